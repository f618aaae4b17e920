/*
 * Turns numbers and strings into padded text columns. A number first becomes text in FormatNumber,
 * which falls back to FloatText when it cannot use the format, and Align then pads that text with
 * spaces. Asterisk padding is a separate path in the overload that takes a FieldAllign, and the
 * ToStrings overloads join such fields into one row. The functions keep no state between calls, so
 * their order does not matter.
 */
#include "engine/payout/ClassExt.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include <fmt/format.h>

#include "platform/Compat.h"

namespace Zorvan {

namespace {

// Spaces before (positive field) or after (negative field) up to |field| characters.
std::string Align(std::string s, int field) {
    const size_t width = static_cast<size_t>(std::abs(field));
    // Text as wide as the field or wider comes back whole, so a long value pushes its row out
    // instead of losing characters; a field of 0 never pads.
    if (s.size() >= width) return s;
    const std::string pad(width - s.size(), ' ');
    return field > 0 ? pad + s : s + pad;
}

// "1234567.891" -> "1,234,567.891"; the sign and the decimals are kept.
std::string Group(const std::string& fixed) {
    size_t start = (!fixed.empty() && fixed[0] == '-') ? 1 : 0;
    size_t end = fixed.find('.');
    if (end == std::string::npos) end = fixed.size();
    std::string out = fixed.substr(0, start);
    for (size_t i = start; i < end; ++i) {
        out += fixed[i];
        const size_t left = end - i - 1;
        // `left` counts the integer digits still to come. In "1234567.891" it is 6 after the 1 and
        // 3 after the 4, which places the two commas; at 0 no comma may follow.
        if (left > 0 && left % 3 == 0) out += ',';
    }
    return out + fixed.substr(end);
}

// Mantissa and exponent written as "1.5E+003" (at least `expDigits` exponent digits).
std::string Scientific(double v, int precision, bool upper, int expDigits) {
    std::string s = fmt::format("{:.{}e}", v, precision);
    const size_t e = s.find('e');
    if (e == std::string::npos) return s;
    // fmt writes at least two exponent digits, so the exponent is read back as a number and
    // written again at the wanted width: 1500 with precision 1 goes from "1.5e+03" to "1.5E+003".
    const int exponent = std::atoi(s.c_str() + e + 1);
    return s.substr(0, e) + (upper ? "E" : "e") + (exponent < 0 ? "-" : "+") +
           fmt::format("{:0{}d}", std::abs(exponent), expDigits);
}

} // namespace

namespace {

// A template, so that a float is converted as a float; widened to double first, 0.1f would need
// many more digits to read back exactly.
template <class F> std::string ShortestText(F value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    char buf[64];
    const auto res = Goldrift::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, res.ptr);
}

} // namespace

std::string FloatText(float value) { return ShortestText(value); }
std::string FloatText(double value) { return ShortestText(value); }

std::string FormatNumber(float value, std::string_view format) {
    if (format.empty() || std::isnan(value) || std::isinf(value)) return FloatText(value);
    const char kind = format[0];
    int precision = -1;
    if (format.size() > 1) {
        int p = 0;
        const auto res = std::from_chars(format.data() + 1, format.data() + format.size(), p);
        // The precision must fill the whole rest of the format and be at most 99, so "F2x" and
        // "F100" both give the shortest text.
        if (res.ec != std::errc() || res.ptr != format.data() + format.size() || p > 99) return FloatText(value);
        precision = p;
    }
    const double v = value;
    switch (kind) {
    case 'F':
    case 'f': return fmt::format("{:.{}f}", v, precision < 0 ? 2 : precision);
    case 'N':
    case 'n': return Group(fmt::format("{:.{}f}", v, precision < 0 ? 2 : precision));
    case 'E':
    case 'e': return Scientific(v, precision < 0 ? 6 : precision, kind == 'E', 3);
    case 'P':
    // The value is a fraction: 0.125 with "P1" gives "12.5 %".
    case 'p': return fmt::format("{:.{}f} %", v * 100.0, precision < 0 ? 2 : precision);
    case 'G':
    case 'g': {
        if (precision <= 0) return FloatText(value);
        // Fixed while the exponent lies in [-5, precision), scientific beyond, no trailing zeros.
        const int exponent = v == 0 ? 0 : static_cast<int>(std::floor(std::log10(std::fabs(v))));
        if (exponent >= -5 && exponent < precision) {
            // The precision counts significant digits, so the decimals are what the integer part
            // leaves over: 1234.5 with "G6" has exponent 3, gets 6 - 1 - 3 = 2 decimals, and
            // "1234.50" is trimmed to "1234.5".
            std::string s = fmt::format("{:.{}f}", v, std::max(precision - 1 - exponent, 0));
            // Without this test the zeros of a whole number such as "1200" would be stripped too.
            if (s.find('.') != std::string::npos) {
                while (s.back() == '0') s.pop_back();
                if (s.back() == '.') s.pop_back();
            }
            return s;
        }
        // One digit stands before the point, hence precision - 1 decimals: 1500000 with "G3"
        // becomes "1.50E+06", then "1.5E+06".
        std::string s = Scientific(v, precision - 1, kind == 'G', 2);
        const size_t e = s.find_first_of("Ee");
        std::string mantissa = s.substr(0, e);
        if (mantissa.find('.') != std::string::npos) {
            while (mantissa.back() == '0') mantissa.pop_back();
            if (mantissa.back() == '.') mantissa.pop_back();
        }
        return mantissa + s.substr(e);
    }
    default: return FloatText(value);
    }
}

std::string ClassExt::ToString(float fNumber, std::string_view format, int field) {
    return Align(FormatNumber(fNumber, format), field);
}

std::string ClassExt::ToString(std::string_view s, int field) { return Align(std::string(s), field); }

std::string ClassExt::ToString(std::string_view s, int field, FieldAllign fAllign) {
    const int length = static_cast<int>(s.size());
    // A negative field always ends here, so it is padded with spaces on the right whatever fAllign
    // says.
    if (length >= field) return Align(std::string(s), field);
    const int d = field - length;
    switch (fAllign) {
    case FieldAllign::Left: return std::string(s) + std::string(d, '*');
    // An odd remainder goes to the right: "abc" in 8 characters becomes "**abc***".
    case FieldAllign::Center: return std::string(d / 2, '*') + std::string(s) + std::string(d - d / 2, '*');
    default: return Align(std::string(s), field);
    }
}

std::string ClassExt::ToStrings(const std::vector<float>& a, std::string_view format, int field) {
    std::string out;
    for (float f : a) out += ToString(f, format, field) + " ";
    return out;
}

std::string ClassExt::ToStrings(const std::vector<std::string>& a, int field, FieldAllign allign) {
    std::string out;
    for (const auto& s : a) out += ToString(s, field, allign) + " ";
    return out;
}

std::optional<std::vector<float>> ClassExt::Mul(const std::vector<float>& a, const std::vector<float>& b) {
    if (a.size() != b.size()) return std::nullopt;
    std::vector<float> out(a.size());
    for (size_t i = 0; i < a.size(); ++i) out[i] = a[i] * b[i];
    return out;
}

} // namespace Zorvan
