// Line authoring: a line's hand-shaped path (LineCreator) from its window points and by
// hand, the machine file's optional handles (loader and validator), and the dots following
// them in the real line set.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include <fmt/format.h>

#include "lines/LineCreator.h"
#include "platform/Log.h"
#include "support/LinesFixture.h"

namespace linestest {
namespace {

// Checks line paths made of handles from three sides: a LineCreator edited directly, handles read
// from machine JSON, and the dots of a built line set. Row gives the creator tests a line over
// five window points, and Xs reduces the handles to their x values for comparison. WithLine feeds
// the loader tests by splicing one line entry into a shipped machine's text. Nothing starts until
// a frame is run, so a test that wants the initial path calls Frames(1) first, while one that sets
// its own handles does not.
std::vector<float> Xs(const LineCreator& c) {
    std::vector<float> xs;
    for (const glm::vec3& p : c.handlesPositions) xs.push_back(p.x);
    return xs;
}

struct Row : Testing::SceneFixture {
    LineBehavior* line = nullptr;
    LineCreator* creator = nullptr;
    // A line over five window points at x = 0, 2, 4, 6, 8 on one row.
    Row() {
        // The points come first because the line takes them when it is added. Their spacing of 2
        // makes half a step exactly 1, which gives the end handles whole coordinates.
        std::vector<RayCaster*> points;
        for (int i = 0; i < 5; ++i) {
            SceneObject& p = engine.CreateObject("RayCaster");
            p.transform().SetPosition({2.0f * i, 1.0f, 0.0f});
            points.push_back(&p.AddComponent<RayCaster>());
        }
        SceneObject& o = engine.CreateObject("Line 1");
        line = &o.AddComponent<LineBehavior>(1, points);
        creator = &o.AddComponent<LineCreator>();
    }
};

TEST(LineCreator, TheInitialPathRunsHalfAReelBeyondTheFirstAndLastWindow) {
    Row r;
    Log::Capture log;
    r.Frames(1); // started: the initial path
    // Five window points plus one handle at each end: 0 - 1 = -1 and 8 + 1 = 9.
    EXPECT_THAT(Xs(*r.creator), ::testing::ElementsAre(-1.0f, 0.0f, 2.0f, 4.0f, 6.0f, 8.0f, 9.0f));
    EXPECT_TRUE(r.creator->curveCreated);
    EXPECT_THAT(log.Lines(), ::testing::Contains("create initial curve"));
    // Made once: a second start keeps what the designer shaped.
    r.creator->handlesPositions.pop_back();
    r.creator->CreateInitialHandles();
    EXPECT_EQ(r.creator->HandlesCount(), 6);
    // SetInitial rebuilds the path even though one was already made, so the handle popped above
    // comes back and the count goes from 6 to 7.
    r.creator->SetInitial();
    EXPECT_EQ(r.creator->HandlesCount(), 7);
}

TEST(LineCreator, PointsAreInsertedAtMidpointsAndIndexesOutsideTheListDoNothing) {
    Row r;
    r.creator->curveCreated = true;
    r.creator->handlesPositions = {{0, 0, 0}, {4, 2, 0}, {8, 0, 0}};
    Log::Capture log;
    // The new handle goes between handles 0 and 1, halfway in both axes: (0, 0) and (4, 2) give
    // (2, 1).
    r.creator->AddPoint(0);
    EXPECT_THAT(Xs(*r.creator), ::testing::ElementsAre(0.0f, 2.0f, 4.0f, 8.0f));
    EXPECT_EQ(r.creator->handlesPositions[1].y, 1.0f);
    EXPECT_THAT(log.Lines(), ::testing::Contains("Add point: 0"));
    for (int index : {3, 4, -1}) r.creator->AddPoint(index); // the last handle has no next one
    EXPECT_EQ(r.creator->HandlesCount(), 4);
    r.creator->RemovePoint(1);
    EXPECT_THAT(Xs(*r.creator), ::testing::ElementsAre(0.0f, 4.0f, 8.0f));
    // Three handles are left, with indexes 0 to 2, so 3 is now the first index past the end.
    for (int index : {3, -1}) r.creator->RemovePoint(index);
    EXPECT_EQ(r.creator->HandlesCount(), 3);
    EXPECT_THAT(log.Lines(), ::testing::Contains("Remove point: 1"));
}

TEST(LineCreator, DrawsItsPathInWhiteAndTakesTheLinesColourWhenAsked) {
    Row r;
    r.Frames(1);
    int segments = 0;
    r.creator->debugLine = [&](glm::vec3, glm::vec3, Color c) {
        EXPECT_EQ(c, Color::White());
        ++segments;
    };
    Log::Capture log;
    r.creator->Display();
    // The seven handles of the initial path are joined by 7 - 1 = 6 segments.
    EXPECT_EQ(segments, 6);
    EXPECT_THAT(log.Lines(), ::testing::Contains("drawLine 1"));
    r.line->lineInfoColor = Color::Hex(0x12ab34);
    EXPECT_EQ(r.creator->GetLineColor(), Color::Hex(0x12ab34));
    // With the switch off the colour falls back to white, although lineInfoColor still holds
    // 0x12ab34.
    r.creator->useLineInfoColor = false;
    EXPECT_EQ(r.creator->GetLineColor(), Color::White());
}

// Puts `line` in front of the machine's own lines, so it has index 0 and its errors are reported
// under "lines[0]". The file must spell the key exactly as searched for, and needs a line after it
// because a comma follows the inserted entry.
std::string WithLine(const std::string& line) {
    std::ifstream in(DataPath("machines/pharaoh.json"));
    std::stringstream s;
    s << in.rdbuf();
    std::string text = s.str();
    const auto at = text.find("\"lines\": [");
    // The searched text is 10 characters long, so at + 10 resumes just behind the bracket.
    return text.substr(0, at) + "\"lines\": [" + line + ", " + text.substr(at + 10);
}

TEST(LineHandles, TheMachineFileMayGiveALineAPathOfHandles) {
    auto loaded = LoadMachineText(WithLine(R"({"rows": [2, 1, 1, 1, 2], "handles": [[0.5, 2], [3, 0.5], [5.5, 2]]})"),
                                  "pharaoh+", DataPath(""));
    // Stops here on failure, since the value is dereferenced below. The message looks at errors[0]
    // only when there is one.
    ASSERT_TRUE(loaded.value) << (loaded.report.errors.empty() ? "" : loaded.report.errors[0].ToString());
    EXPECT_TRUE(loaded.report.errors.empty());
    const MachineFile& m = *loaded.value;
    EXPECT_THAT(m.lines[0], ::testing::ElementsAre(2, 1, 1, 1, 2));
    // lineHandles runs parallel to lines: one entry per line, left empty where the file gives no
    // handles.
    ASSERT_EQ(m.lineHandles.size(), m.lines.size());
    EXPECT_EQ(m.lineHandles[0].size(), 3u);
    EXPECT_EQ(m.lineHandles[0][1][1], 0.5f);
    EXPECT_TRUE(m.lineHandles[1].empty()) << "the plain lines have none";
}

TEST(LineHandles, BadHandlesAreReportedWhereTheyAre) {
    struct Case {
        const char* line;
        const char* path;
        const char* says;
    };
    // Each entry has one defect. A fault in a single handle is reported at that handle's index,
    // and a fault in the list as a whole at "handles" itself. Handles do not replace rows, which
    // stay required.
    for (const Case c :
         {Case{R"({"rows": [2, 1, 1, 1, 2], "handles": [[1, 1]]})", "lines[0].handles", "at least 2"},
          Case{R"({"rows": [2, 1, 1, 1, 2], "handles": [[1, 1], [9, 1]]})", "lines[0].handles[1]",
               "outside the window"},
          Case{R"({"rows": [2, 1, 1, 1, 2], "handles": [[1, 1], [2]]})", "lines[0].handles[1]", "two numbers"},
          Case{R"({"rows": [2, 1, 1, 1, 2], "handles": 3})", "lines[0].handles", "[reel, row]"},
          Case{R"({"handles": [[1, 1], [2, 2]]})", "lines[0].rows", "missing"},
          Case{R"({"rows": [2, 1, 1, 1, 2], "path": []})", "lines[0].path", "unknown key"}}) {
        SCOPED_TRACE(c.line);
        auto loaded = LoadMachineText(WithLine(c.line), "pharaoh+", DataPath(""));
        bool found = false;
        // One matching error is enough, whatever else is reported. The path must be equal, while
        // `says` need only occur somewhere in the message.
        for (const auto& issue : loaded.report.errors)
            found = found || (issue.path == c.path && issue.message.find(c.says) != std::string::npos);
        EXPECT_TRUE(found) << (loaded.report.errors.empty() ? "no errors" : loaded.report.errors[0].ToString());
    }
}

TEST(LineHandles, TheDotsFollowTheHandles) {
    MachineFile file = StraightLines(2);
    // Handles are {reel, row} counted from 1, so in steps x = reel - 3 and y = 2 - row. {3, 0.5}
    // lands at x = 0, y = 1.5, and {0.5, 2} at x = -2.5, y = 0.
    file.lineHandles = {{{0.5f, 2.0f}, {3.0f, 0.5f}, {5.5f, 2.0f}}, {}};
    LinesWorld w;
    w.Build(file);
    const LineBehavior& shaped = w.Line(1);
    ASSERT_NE(shaped.GetComponent<LineCreator>(), nullptr);
    // Reels at x = -2, -1, 0, 1, 2 reel steps; row 1 on top, at one step above the middle row.
    const std::vector<glm::vec3> expected = {
        {-2.5f * kRowStep, 0.0f, 0.0f}, {0.0f, 1.5f * kRowStep, 0.0f}, {2.5f * kRowStep, 0.0f, 0.0f}};
    ASSERT_EQ(shaped.Path().size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(shaped.Path()[i].x, expected[i].x, 1e-4f) << i;
        EXPECT_NEAR(shaped.Path()[i].y, expected[i].y, 1e-4f) << i;
    }
    ASSERT_TRUE(shaped.dotList);
    float highest = -1e9f;
    for (const auto& dot : *shaped.dotList) highest = std::max(highest, dot->transform().Position().y);
    // The tolerance is far wider than for the path itself, because the dots are spaced along the
    // path and none has to sit exactly on its peak.
    EXPECT_NEAR(highest, 1.5f * kRowStep, 0.2f) << "the dots climb to the middle handle";
    EXPECT_EQ(w.Line(2).GetComponent<LineCreator>(), nullptr);
    EXPECT_EQ(w.Line(2).Path().size(), 5u) << "a line without handles runs through its window points";
}

} // namespace
} // namespace linestest
