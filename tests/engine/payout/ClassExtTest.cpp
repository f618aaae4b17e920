// Fixed-width fields and number formats of the report toolkit.
#include <gtest/gtest.h>

#include "engine/payout/ClassExt.h"

namespace {

using Zorvan::ClassExt;
using Zorvan::FieldAllign;

struct TextCase {
    std::string s;
    int field;
    FieldAllign align;
    std::string expected;
};

class AlignedText : public ::testing::TestWithParam<TextCase> {};

TEST_P(AlignedText, PadsAsAsked) {
    const TextCase& c = GetParam();
    EXPECT_EQ(ClassExt::ToString(c.s, c.field, c.align), c.expected);
}

// Center splits the padding with the smaller half in front: "ab" in 5 has 3 to fill, 1 before and
// 2 after, and "abc" in 4 gets its single one behind. Left and Center fill with asterisks, Right
// and the plain field with spaces.
INSTANTIATE_TEST_SUITE_P(
    Fields, AlignedText,
    ::testing::Values(TextCase{"ab", 5, FieldAllign::Center, "*ab**"}, TextCase{"ab", 5, FieldAllign::Left, "ab***"},
                      TextCase{"ab", 5, FieldAllign::Right, "   ab"}, TextCase{"abc", 4, FieldAllign::Center, "abc*"},
                      // Not shorter than the field: the plain field, never cut.
                      TextCase{"abcdef", 3, FieldAllign::Center, "abcdef"}, TextCase{"ab", 2, FieldAllign::Left, "ab"},
                      // A negative field is never longer than the text.
                      TextCase{"ab", -5, FieldAllign::Left, "ab   "}));

TEST(ClassExt, PlainFieldsAlignRightOrLeft) {
    EXPECT_EQ(ClassExt::ToString("ab", 5), "   ab");
    EXPECT_EQ(ClassExt::ToString("ab", -5), "ab   ");
    EXPECT_EQ(ClassExt::ToString("abcdef", 3), "abcdef");
}

struct NumberCase {
    float value;
    std::string format;
    int field;
    std::string expected;
};

class Numbers : public ::testing::TestWithParam<NumberCase> {};

TEST_P(Numbers, FormatAndAlign) {
    const NumberCase& c = GetParam();
    EXPECT_EQ(ClassExt::ToString(c.value, c.format, c.field), c.expected);
}

// Formatting comes first and padding second: 3.14159 becomes "3.14", and a field of 8 adds four
// spaces. The sign of the field picks the side, and 0 adds nothing. F0 turns the tie 2.5 into 2,
// not 3. An empty format gives the shortest text.
INSTANTIATE_TEST_SUITE_P(
    Formats, Numbers,
    ::testing::Values(NumberCase{3.14159f, "F2", 8, "    3.14"}, NumberCase{3.14159f, "F2", -8, "3.14    "},
                      NumberCase{2.5f, "F0", 0, "2"}, NumberCase{1234567.0f, "N0", 0, "1,234,567"},
                      NumberCase{-1234.5f, "N1", 0, "-1,234.5"}, NumberCase{1234.5f, "E2", 0, "1.23E+003"},
                      NumberCase{0.25f, "P1", 0, "25.0 %"}, NumberCase{0.25f, "", 6, "  0.25"},
                      NumberCase{1.0f / 3.0f, "G", 0, "0.33333334"}, NumberCase{123.456f, "G4", 0, "123.5"},
                      // Unknown formats fall back to the shortest text.
                      NumberCase{0.5f, "Q", 0, "0.5"}));

TEST(ClassExt, ListsEachFieldFollowedByASpace) {
    // Each item is padded to its own field before the space is added, so the last one also leaves
    // a trailing space. An empty list gives an empty text.
    EXPECT_EQ(ClassExt::ToStrings(std::vector<float>{1.0f, 22.5f}, "F1", 5), "  1.0  22.5 ");
    EXPECT_EQ(ClassExt::ToStrings(std::vector<std::string>{"a", "bcd"}, 3, FieldAllign::Left), "a** bcd ");
    EXPECT_EQ(ClassExt::ToStrings(std::vector<float>{}, "F1", 5), "");
}

TEST(ClassExt, MulNeedsEqualLengths) {
    // Unequal lengths give no value at all, rather than a product cut to the shorter list.
    EXPECT_EQ(ClassExt::Mul({1.5f, 2.0f}, {2.0f, 3.0f}), (std::vector<float>{3.0f, 6.0f}));
    EXPECT_FALSE(ClassExt::Mul({1.0f}, {1.0f, 2.0f}).has_value());
}

TEST(FloatText, ShortestTextThatReadsBack) {
    EXPECT_EQ(Zorvan::FloatText(0.5f), "0.5");
    EXPECT_EQ(Zorvan::FloatText(0.25f), "0.25");
    EXPECT_EQ(Zorvan::FloatText(0.0f), "0");
    EXPECT_EQ(Zorvan::FloatText(100.0f), "100");
    // The float sum rounds to the same float as 0.3f, so "0.3" is enough to read it back.
    EXPECT_EQ(Zorvan::FloatText(0.1f + 0.2f), "0.3");
}

} // namespace
