// The pending-spin record's text, written by hand into a reused buffer at every payment: the
// same text a JSON library writes for the same fields (names that need escaping too), read
// back to the same record, and once the buffer has held a record as long, no allocation.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "slot/PendingSpin.h"
#include "support/CountingNew.h"

namespace {

using Zorvan::PendingSpin;

std::string LibraryText(const PendingSpin& p) {
    const nlohmann::json j = {{"machine", p.machine}, {"lineBet", p.lineBet}, {"lines", p.lines}, {"stops", p.stops},
                              {"free", p.freeSpin},   {"paid", p.paid},       {"won", p.won}};
    return j.dump();
}

TEST(PendingText, IsTheJsonTextOfTheRecordAndReadsBack) {
    struct Row {
        PendingSpin p;
        bool readable; // fields the reader takes (the others are only written)
    };
    const Row rows[] = {
        {{"Frost & Gems", 5, {1, 2, 3, 40}, {0, 17, 3, 9, 128}, false, PendingSpin::Nothing, 0}, true},
        {{"Fruit \"Fiesta\" \\ 7", 1, {1}, {999, 0, 5}, true, PendingSpin::WinCoins, 2147483647}, true},
        {{std::string("tab\there\nnew\x01line", 18), 100, {}, {}, false, PendingSpin::FreeSpins, -3}, false},
        {{"Pharaoh \xc3\xa9\xe2\x82\xac", -2147483647 - 1, {-1}, {7}, true, PendingSpin::JackPot, 12}, false},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(row.p.ToText(), LibraryText(row.p)) << row.p.machine;
        if (!row.readable) continue;
        std::string error;
        const auto back = PendingSpin::Parse(row.p.ToText(), error);
        ASSERT_TRUE(back) << error;
        EXPECT_EQ(*back, row.p);
    }
}

TEST(PendingText, RewritingTheRecordAllocatesNothingOnceWarm) {
    PendingSpin p{"Frost & Gems", 5, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, {0, 17, 3, 9, 128}, false, 0, 0};
    std::string out;
    p.ToText(out);
    testsupport::countingnew::allocations = 0;
    testsupport::countingnew::counting = true;
    for (int paid = 0; paid < 4; ++paid) {
        p.paid = paid;
        p.won = paid * 1000;
        p.ToText(out);
    }
    testsupport::countingnew::counting = false;
    EXPECT_EQ(testsupport::countingnew::allocations, 0u);
    EXPECT_EQ(out, LibraryText(p));
}

} // namespace
