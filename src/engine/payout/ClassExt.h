#pragma once
// Fixed-width text fields for console-style report tables, with the composite formats the
// reports are written in: "{0,8:F2}" is a number with two decimals, right-aligned in eight
// characters; a negative width aligns to the left. Text is never truncated.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Zorvan {

enum class FieldAllign { Left = 0, Right = 1, Center = 2 };

class ClassExt {
public:
    // fNumber in `format` ("F2", "N0", "E3", "G", "P1", or "" for the shortest text),
    // aligned in `field` characters.
    static std::string ToString(float fNumber, std::string_view format, int field);
    // s aligned in `field` characters: right for a positive field, left for a negative one.
    static std::string ToString(std::string_view s, int field);
    // s padded to `field` characters with asterisks after it (Left), around it (Center), or
    // with spaces before it (Right and anything else).
    static std::string ToString(std::string_view s, int field, FieldAllign fAllign);
    // Each element in its field, each followed by one space.
    static std::string ToStrings(const std::vector<float>& a, std::string_view format, int field);
    static std::string ToStrings(const std::vector<std::string>& a, int field, FieldAllign allign);
    // Element-wise products; nothing when the lengths differ.
    static std::optional<std::vector<float>> Mul(const std::vector<float>& a, const std::vector<float>& b);
};

// The shortest text that reads back as the same float ("0.25", "0.33333334", "12").
std::string FloatText(float value);
std::string FloatText(double value);
// A float in a standard numeric format: F/f fixed, N/n fixed with thousands separators,
// E/e scientific, G/g general, P/p percent, each with an optional precision ("F6"). An empty
// or unknown format gives FloatText.
std::string FormatNumber(float value, std::string_view format);

} // namespace Zorvan
