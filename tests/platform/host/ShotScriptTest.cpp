/*
 * Feeds script text straight to ParseShotScript and checks what comes back, with no engine or
 * files involved. A good script yields a list of steps in script order, each carrying its kind,
 * its arguments and its source line. A bad one yields a false result and fills the error string
 * with the line number and the reason.
 */
#include <gtest/gtest.h>

#include "platform/host/ShotScript.h"

using namespace Goldrift;

TEST(ShotScript, ParsesEveryStepAndSkipsCommentsAndBlankLines) {
    std::string error;
    auto steps = ParseShotScript(
        "# a comment\n"
        "wait 0.5\n"
        "\n"
        "frames 3   # trailing comment\n"
        "tap 10 20\npress 1.5 2\ndrag 30 40\nrelease 30 40\n"
        "click Spin Button\nkey space\nshot out/a.png\nobjects out/objects.json\n"
        "open NoCredit\nhook StartFortuneWheel\n",
        error);
    // Stops the test here on failure, since every check below dereferences the result.
    ASSERT_TRUE(steps) << error;
    // Fourteen lines, less one comment and one blank; the checks below index up to 11, so a short
    // list must stop here.
    ASSERT_EQ(steps->size(), 12u);
    using K = ScriptStep::Kind;
    EXPECT_EQ((*steps)[0].kind, K::Wait);
    EXPECT_FLOAT_EQ((*steps)[0].seconds, 0.5f);
    EXPECT_EQ((*steps)[0].line, 2);
    EXPECT_EQ((*steps)[1].frames, 3);
    EXPECT_EQ((*steps)[2].kind, K::Tap);
    EXPECT_EQ((*steps)[2].point, glm::vec2(10, 20));
    EXPECT_EQ((*steps)[3].point, glm::vec2(1.5f, 2));
    EXPECT_EQ((*steps)[5].kind, K::Release);
    // An object name may hold spaces, so click keeps the rest of the line, while shot, objects and
    // open reject a second word.
    EXPECT_EQ((*steps)[6].text, "Spin Button");
    EXPECT_EQ((*steps)[7].text, "space");
    EXPECT_EQ((*steps)[8].kind, K::Shot);
    EXPECT_EQ((*steps)[8].text, "out/a.png");
    EXPECT_EQ((*steps)[9].kind, K::Objects);
    EXPECT_EQ((*steps)[9].text, "out/objects.json");
    EXPECT_EQ((*steps)[9].line, 12);
    EXPECT_EQ((*steps)[10].kind, K::Open);
    EXPECT_EQ((*steps)[10].text, "NoCredit");
    EXPECT_EQ((*steps)[11].kind, K::Hook);
    EXPECT_EQ((*steps)[11].text, "StartFortuneWheel");
}

TEST(ShotScript, RejectsBadLinesNamingTheLine) {
    struct Case {
        const char* script;
        const char* error;
    };
    for (Case c :
         {Case{"wait 1\njump 3", "line 2: unknown step 'jump'"},
          Case{"wait soon", "line 1: wait needs seconds (a number of 0 to 86400)"},
          Case{"wait -1", "line 1: wait needs seconds (a number of 0 to 86400)"},
          Case{"wait 1e30", "line 1: wait needs seconds (a number of 0 to 86400)"},
          Case{"frames 2.5", "line 1: frames needs a count of 0 to 100000000"},
          Case{"frames 100000001", "line 1: frames needs a count of 0 to 100000000"},
          Case{"tap 10", "line 1: tap needs a screen point X Y"},
          Case{"tap 10 20 30", "line 1: tap needs a screen point X Y"},
          Case{"click", "line 1: click needs an object name"}, Case{"key", "line 1: key needs a key name"},
          Case{"shot a.png b.png", "line 1: shot takes one word"},
          Case{"frames 1\nobjects", "line 2: objects needs a file"},
          Case{"objects a.json b.json", "line 1: objects takes one word"},
          Case{"open", "line 1: open needs a window name"}, Case{"open Big Win", "line 1: open takes one word"},
          Case{"hook", "line 1: hook needs a hook name"}}) {
        // Fresh for each case, so a message left by the one before cannot satisfy the comparison.
        std::string error;
        EXPECT_FALSE(ParseShotScript(c.script, error)) << c.script;
        EXPECT_EQ(error, c.error) << c.script;
    }
}
