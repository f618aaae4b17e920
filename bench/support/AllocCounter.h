#pragma once
// Counts heap allocations in a benchmark program by replacing the global operator new.
// The replacement functions are defined here, so include this header from exactly one
// source file of a program (each bench/**/NAME.cpp is a program of its own).
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace BenchAlloc {

// Every operator new (and new[], which goes through it) since the program started.
// Atomic so that benchmarks running work on several threads still count right.
inline std::atomic<uint64_t> allocations{0};

inline uint64_t Count() { return allocations.load(std::memory_order_relaxed); }

// The allocations made between its construction and the call to Count().
class Scope {
public:
    Scope() : start_(BenchAlloc::Count()) {}
    uint64_t Count() const { return BenchAlloc::Count() - start_; }

private:
    uint64_t start_;
};

} // namespace BenchAlloc

// GCC pairs the inlined malloc below with the frees of the matching deletes and warns of a
// mismatch that is not there: new and delete are both replaced, malloc to free.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

void* operator new(std::size_t n) {
    BenchAlloc::allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
