// The recording format: what it reads, what it refuses, and that inputs come back bit for bit.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/host/InputRecording.h"

using namespace Goldrift;

namespace {

const std::string kHeader =
    "goldrift-replay 1\nseed 42\nclock 03/04/2026 10:20:30\nsize 1080 1920\nscene 2\nstep 60\nstore fresh\n";

std::string Slurp(const std::filesystem::path& p) {
    // Binary mode keeps the line ends as they are in the file, which the exact comparison of the
    // golden recordings needs. A file that cannot be opened gives an empty string.
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

} // namespace

TEST(InputRecording, ReadsEveryLineKind) {
    std::string error;
    auto r = ParseRecording(kHeader +
                                "# a comment\n\n0 move -1 10.5 20\n0 down 3 10.5 20\n4 up 3 11 21\n"
                                "5 cancel 0 1 2\n7 keydown left ctrl\n8 keyup space\nend 9\n",
                            error);
    ASSERT_TRUE(r) << error;
    EXPECT_EQ(r->seed, 42u);
    EXPECT_EQ(FormatLocalTime(r->clockStart), "03/04/2026 10:20:30");
    EXPECT_EQ(r->width, 1080);
    EXPECT_EQ(r->height, 1920);
    EXPECT_EQ(r->scene, "2");
    // Comment and blank lines are not inputs, which leaves six. ASSERT stops the test on a wrong
    // count before the indexing below could run past the end.
    ASSERT_EQ(r->inputs.size(), 6u);
    EXPECT_EQ(r->inputs[1].kind, RecordedInput::Kind::Down);
    EXPECT_EQ(r->inputs[1].pointerId, 3);
    EXPECT_EQ(r->inputs[4].key, "left ctrl");
    EXPECT_EQ(r->inputs[5].kind, RecordedInput::Kind::KeyUp);
    EXPECT_EQ(r->TotalFrames(), 9);
}

TEST(InputRecording, RefusesWhatIsNoRecordingNamingTheLine) {
    struct Case {
        std::string text, error;
    };
    const Case cases[] = {
        {"", "empty file"},
        {"seed 1\n", "line 1: not a recording"},
        {"goldrift-replay 2\n", "line 1: recording version 2 is not known"},
        {"goldrift-replay 1\nclock 01/01/2026 00:00:00\n", "needs its seed and clock"},
        {kHeader + "3 move -1 1 2\n2 move -1 1 2\n", "line 9: frames go backwards"},
        {kHeader + "3 move -1 nan 2\n", "line 8: a pointer input takes"},
        {kHeader + "3 move -1 1e300 2\n", "line 8: a pointer input takes"},
        {kHeader + "3 move -2 1 2\n", "line 8: a pointer input takes"},
        {kHeader + "3 move -1 1\n", "line 8: a pointer input takes"},
        {kHeader + "3 wiggle -1 1 2\n", "line 8: unknown input 'wiggle'"},
        {kHeader + "-3 move -1 1 2\n", "line 8: unknown line"},
        {kHeader + "3 keydown\n", "line 8: a key input takes a key name"},
        {kHeader + "3 keydown " + std::string(40, 'a') + "\n", "line 8: a key input takes a key name"},
        {kHeader + "5 move -1 1 2\nend 4\n", "line 9: the end comes before the last input"},
        {kHeader + "end 5\n0 move -1 1 2\n", "line 9: nothing may follow the end line"},
        {kHeader + "size 0 720\n", "line 8: size takes"},
        {kHeader + "step 0\n", "line 8: step takes"},
        {kHeader + "clock tomorrow\n", "line 8: clock takes"},
        {kHeader + "store maybe\n", "line 8: store is"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(ParseRecording(c.text, error)) << c.text;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.text << "\ngave: " << error;
    }
}

TEST(InputRecording, APointerComesBackBitForBitThroughTheText) {
    const int heights[] = {720, 1080, 1920, 2400};
    const float values[] = {0.0f, 0.1f, 1.0f / 3.0f, 359.99997f, 719.99994f, 1234.5677f, 3.1e-5f};
    for (int h : heights)
        for (float x : values)
            for (float y : values) {
                Recording r;
                // The recording measures y from the top, so height minus y must keep more digits
                // than a float has: 2400 - 0.000031 would round to 2400 as a float and come back
                // as 0.
                r.inputs.push_back(FromPointerInput(PointerInput{PointerPhase::Down, 2, {x, y}}, h, 7));
                // The end must not come before the input at frame 7, or the text would be refused
                // on reading.
                r.frames = 8;
                std::string error;
                auto back = ParseRecording(FormatRecording(r), error);
                ASSERT_TRUE(back) << error;
                const PointerInput e = ToPointerInput(back->inputs.at(0), h);
                // memcmp is stricter than ==, which would take -0.0 for 0.0.
                EXPECT_EQ(std::memcmp(&e.position.x, &x, sizeof x), 0) << x << " on " << h;
                EXPECT_EQ(std::memcmp(&e.position.y, &y, sizeof y), 0) << y << " on " << h;
                EXPECT_EQ(e.phase, PointerPhase::Down);
                EXPECT_EQ(e.pointerId, 2);
                EXPECT_EQ(back->inputs[0].frame, 7);
            }
}

TEST(InputRecording, TheRecorderWritesWhatItIsGivenAtTheFrameItCame) {
    Recording header;
    header.seed = 9;
    header.height = 720;
    std::ostringstream out;
    InputRecorder rec(out, header);
    // An input gets the number of FrameDone calls made before it: one for the pointer, three for
    // the key. The pointer's y of 700 counts from the bottom, so at height 720 it is written as
    // 20.
    rec.FrameDone();
    rec.Pointer(PointerInput{PointerPhase::Move, kMousePointerId, {100, 700}}, 720);
    rec.FrameDone();
    rec.FrameDone();
    rec.Key(KeyInput{KeyName("space"), true});
    ASSERT_TRUE(rec.Finish());
    std::string error;
    auto r = ParseRecording(out.str(), error);
    ASSERT_TRUE(r) << error;
    ASSERT_EQ(r->inputs.size(), 2u);
    EXPECT_EQ(r->inputs[0].frame, 1);
    EXPECT_EQ(r->inputs[0].y, 20.0) << "picture coordinates: top-left origin";
    EXPECT_EQ(r->inputs[1].frame, 3);
    EXPECT_EQ(r->TotalFrames(), 3);
}

TEST(InputRecording, TheClockFollowsTheFramesWithoutDrift) {
    Recording r;
    r.clockStart = *MakeLocalTime(2026, 1, 1, 12, 0, 0);
    EXPECT_EQ(r.ClockAt(0), LocalTicks(r.clockStart));
    // 108000 frames at 60 a second are exactly 30 minutes. A frame is 166,666.67 ticks of 100 ns;
    // adding up the truncated 166,666 would lag by 72,000 ticks, or 7.2 ms, by then, so the time
    // has to be worked out from the frame number.
    EXPECT_EQ(r.ClockAt(60 * 60 * 30), LocalTicks(r.clockStart + std::chrono::minutes(30)));
    EXPECT_EQ(r.ClockAt(1) - r.ClockAt(0), LocalTicksDuration(166'666));
}

TEST(InputRecording, TheGoldenRecordingsReadAndWriteBackAsTheyAre) {
    int seen = 0;
    for (const auto& f : std::filesystem::directory_iterator(std::string(GOLDRIFT_SOURCE_DIR) + "/tests/app/replays")) {
        if (f.path().extension() != ".replay") continue;
        ++seen;
        const std::string text = Slurp(f.path());
        std::string error;
        auto r = ParseRecording(text, error);
        ASSERT_TRUE(r) << f.path() << ": " << error;
        EXPECT_EQ(FormatRecording(*r), text) << f.path();
    }
    // Without this count the test would pass on a folder that holds no recordings.
    EXPECT_GE(seen, 3);
}
