// Strips and pays changed in a machine file's own text: everything else stays as written.
#include <gtest/gtest.h>

#include "engine/machine/MachineText.h"

namespace {

using Zorvan::MachineValues;
using Zorvan::ReadMachineValues;
using Zorvan::WriteMachineValues;

// Odd spacing, a string holding brackets and quotes, keys in an unusual order.
const char* kText = R"({
  "payTable": [ { "pay": 5, "line": [0, 0, 0] },
                { "line": [1, 1, -1], "event": "x" } ],
  "name": "A \"[reels]\" test",
  "reels": [
    {"rows": 3, "symbOrder": [0,1,
                              1]},
    { "symbOrder": [1, 0, 1], "rows": 3 }
  ]
})";

TEST(MachineText, ReadsStripsAndPaysWithMissingPayAsZero) {
    const auto v = ReadMachineValues(kText);
    ASSERT_TRUE(v);
    // The first strip is broken over two lines and the two reels order their keys differently, yet
    // both read alike; the "[reels]" inside the name string must not be taken for the key.
    EXPECT_EQ(v->strips, (std::vector<std::vector<int>>{{0, 1, 1}, {1, 0, 1}}));
    // The second entry has no "pay" but still takes a slot, so pays[i] stays matched to payTable
    // entry i.
    EXPECT_EQ(v->pays, (std::vector<int>{5, 0}));
}

TEST(MachineText, ReplacesOnlyTheChangedValues) {
    MachineValues v = *ReadMachineValues(kText);
    // Strip 0 goes from 0, 1, 1 to 0, 0, 1, so its array is rewritten on one line; strip 1 is
    // unchanged and keeps its text.
    v.strips[0] = {0, 0, 1};
    v.pays[0] = 10;
    const auto out = WriteMachineValues(kText, v);
    ASSERT_TRUE(out);
    EXPECT_EQ(*out, R"({
  "payTable": [ { "pay": 10, "line": [0, 0, 0] },
                { "line": [1, 1, -1], "event": "x" } ],
  "name": "A \"[reels]\" test",
  "reels": [
    {"rows": 3, "symbOrder": [0, 0, 1]},
    { "symbOrder": [1, 0, 1], "rows": 3 }
  ]
})");
    EXPECT_EQ(*ReadMachineValues(*out), v);
}

TEST(MachineText, GivesAnEntryWithoutPayOne) {
    MachineValues v = *ReadMachineValues(kText);
    // This entry read as 0, so 3 counts as a change and needs a new key, expected between "line"
    // and "event".
    v.pays[1] = 3;
    const auto out = WriteMachineValues(kText, v);
    ASSERT_TRUE(out);
    EXPECT_NE(out->find(R"({ "line": [1, 1, -1], "pay": 3, "event": "x" })"), std::string::npos) << *out;
    EXPECT_EQ(ReadMachineValues(*out)->pays, (std::vector<int>{5, 3}));
}

TEST(MachineText, RefusesValuesOfAnotherShapeOrText) {
    MachineValues v = *ReadMachineValues(kText);
    v.strips.pop_back();
    EXPECT_FALSE(WriteMachineValues(kText, v));
    // Read afresh, since the strip removed above would cause a refusal by itself and hide whether
    // the pay count is checked.
    v = *ReadMachineValues(kText);
    v.pays.push_back(1);
    EXPECT_FALSE(WriteMachineValues(kText, v));
    for (const char* bad : {"", "[]", R"({"reels": []})", R"({"reels": [{"symbOrder": [1.5]}], "payTable": []})",
                            R"({"reels": [], "payTable": [{"pay": "5"}]})"})
        EXPECT_FALSE(ReadMachineValues(bad)) << bad;
}

} // namespace
