#pragma once
// Replaces the global operator new and delete of a test program so that a test can count
// the heap allocations a stretch of code makes: set `counting`, run it, read `allocations`.
// The replacements are defined here: include this header from exactly one source file of a
// test program (a test folder is one program).
#include <cstdlib>
#include <new>

namespace testsupport::countingnew {
inline bool counting = false;
inline std::size_t allocations = 0;

inline void* Allocate(std::size_t size) {
    if (counting) ++allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
} // namespace testsupport::countingnew

void* operator new(std::size_t size) { return testsupport::countingnew::Allocate(size); }
void* operator new[](std::size_t size) { return testsupport::countingnew::Allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    if (testsupport::countingnew::counting) ++testsupport::countingnew::allocations;
    return std::malloc(size ? size : 1);
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
