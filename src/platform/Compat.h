#pragma once
// What the web build's standard library (libc++ 13, with clang 14) lacks of C++20, in one
// place: coroutines live in <experimental/coroutine> there, and std::from_chars and
// std::to_chars take no floating-point numbers. With GCC's library these are the std ones.
#include <charconv>
#include <string_view>
#include <system_error>

#if __has_include(<coroutine>)
#include <coroutine>
namespace Goldrift::coro {
using std::coroutine_handle;
using std::noop_coroutine;
using std::suspend_always;
using std::suspend_never;
} // namespace Goldrift::coro
#else
#include <experimental/coroutine>
namespace Goldrift::coro {
using std::experimental::coroutine_handle;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
} // namespace Goldrift::coro
#endif

#if !defined(__cpp_lib_to_chars)
#include <cerrno>
#include <cstdlib>
#include <string>
#include <type_traits>

#include <fmt/format.h>
#endif

namespace Goldrift {

#if defined(__cpp_lib_to_chars)
using std::from_chars;
using std::to_chars;
#else
using std::from_chars; // the integer ones are there
using std::to_chars;

namespace detail {
// std::from_chars of the general format: no leading space or '+', no "0x" prefix.
template <class F> std::from_chars_result FloatFromChars(const char* first, const char* last, F& value) {
    if (first == last || *first == ' ' || *first == '\t' || *first == '\n' || *first == '+')
        return {first, std::errc::invalid_argument};
    std::string text(first, last); // strtod wants a terminated string
    const size_t digits = text[0] == '-' ? 1 : 0;
    if (text.size() > digits + 1 && text[digits] == '0' && (text[digits + 1] == 'x' || text[digits + 1] == 'X'))
        text.resize(digits + 1); // "0x1p3" reads as the "0" before the x
    char* end = nullptr;
    errno = 0;
    const F v = std::is_same_v<F, float> ? F(std::strtof(text.c_str(), &end)) : F(std::strtod(text.c_str(), &end));
    if (end == text.c_str()) return {first, std::errc::invalid_argument};
    const char* ptr = first + (end - text.c_str());
    if (errno == ERANGE) return {ptr, std::errc::result_out_of_range};
    value = v;
    return {ptr, std::errc()};
}
} // namespace detail

inline std::from_chars_result from_chars(const char* first, const char* last, double& value) {
    return detail::FloatFromChars(first, last, value);
}
inline std::from_chars_result from_chars(const char* first, const char* last, float& value) {
    return detail::FloatFromChars(first, last, value);
}
// The shortest text that reads back as the same number.
template <class F>
requires std::is_floating_point_v<F> std::to_chars_result to_chars(char* first, char* last, F value) {
    const auto r = fmt::format_to_n(first, size_t(last - first), "{}", value);
    if (r.size > size_t(last - first)) return {last, std::errc::value_too_large};
    return {r.out, std::errc()};
}
#endif

} // namespace Goldrift
