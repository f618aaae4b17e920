// The spin button on the real event system and frame host: taps spin, a hold of more than
// two seconds arms automatic spinning, a tap while armed only disarms, and a press dragged off
// the button sends nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "support/SceneFixture.h"
#include "ui/hud/StartButtonBehavior.h"

namespace {

using Goldrift::Testing::SceneFixture;
using Zorvan::SpinTypes;
using Zorvan::StartButtonBehavior;

// A 200x100 spin button with its AUTO label at the bottom-left of a 1280x720 canvas.
struct SpinButtonWorld : SceneFixture {
    StartButtonBehavior* button = nullptr;
    Goldrift::Text* label = nullptr;
    int clicks = 0;
    std::vector<bool> armed; // every state ChangeStateDelegate was told

    SpinButtonWorld() {
        Goldrift::SceneObject& canvas = MakeCanvas();
        Goldrift::SceneObject& o = MakeImage(canvas, "SpinButton", {100, 100}, {200, 100});
        o.AddComponent<Goldrift::Button>();
        Goldrift::SceneObject& text = MakeImage(o, "AutoLabel", {0, 0}, {200, 40});
        label = &text.AddComponent<Goldrift::Text>();
        button = &o.AddComponent<StartButtonBehavior>();
        button->autoText = label;
        button->ClickDelegate = [this] { ++clicks; };
        button->ChangeStateDelegate = [this](bool on) { armed.push_back(on); };
        Frames(1);
    }
    void Press(float seconds) {
        Down(200, 150);
        Seconds(seconds);
    }
    void Release() {
        Up(200, 150);
        Frames(1);
    }
    void Tap() {
        Press(0.1f);
        Release();
    }
};

struct PressCase {
    const char* name;
    float holdSeconds;
    bool armedBefore;
    int clicks;
    SpinTypes after;
    const char* label;
};

class SpinButtonPress : public ::testing::TestWithParam<PressCase> {};

TEST_P(SpinButtonPress, SpinsArmsOrDisarms) {
    const PressCase& p = GetParam();
    SpinButtonWorld w;
    if (p.armedBefore) w.button->SetSpinType(SpinTypes::Auto);
    w.Press(p.holdSeconds);
    w.Release();
    EXPECT_EQ(w.clicks, p.clicks);
    EXPECT_EQ(w.button->SpinType(), p.after);
    EXPECT_EQ(w.label->text, p.label);
}

INSTANTIATE_TEST_SUITE_P(
    Holds, SpinButtonPress,
    ::testing::Values(PressCase{"ATapSpinsOnce", 0.1f, false, 1, SpinTypes::Single, ""},
                      // The hold must exceed two seconds: a press released just before stays a single spin.
                      PressCase{"JustUnderTwoSecondsDoesNotArm", 1.95f, false, 1, SpinTypes::Single, ""},
                      PressCase{"AHoldArmsAndItsReleaseStarts", 2.2f, false, 1, SpinTypes::Auto, "AUTO"},
                      // Disarming must not also ask for a spin: during a win show that would charge one.
                      PressCase{"ATapWhileArmedOnlyDisarms", 0.1f, true, 0, SpinTypes::Single, ""},
                      PressCase{"AHoldWhileArmedOnlyDisarms", 3.0f, true, 0, SpinTypes::Single, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// The hold must exceed two seconds: at exactly two it is not armed yet, a moment later it is.
TEST(SpinButton, AHoldOfExactlyTwoSecondsDoesNotArmYet) {
    SpinButtonWorld w;
    // From a whole second on in quarters: the press and every check of the hold fall on times
    // a float holds exactly, so that the hold reaches 2.0 s to the bit.
    w.Frames(1, 1.0f - 1.0f / 60.0f);
    ASSERT_EQ(static_cast<float>(w.engine.Clock().time), 1.0f);
    w.Down(200, 150);
    w.Frames(8, 0.25f); // the press counts from the time its frame starts at
    ASSERT_EQ(static_cast<float>(w.engine.Clock().time) - w.button->downTime, 2.0f);
    EXPECT_EQ(w.button->SpinType(), SpinTypes::Single);
    EXPECT_TRUE(w.armed.empty());
    EXPECT_EQ(w.label->text, "");
    w.Frames(1, 1.0f / 64.0f);
    EXPECT_EQ(w.button->SpinType(), SpinTypes::Auto);
    EXPECT_EQ(w.armed, std::vector<bool>{true});
    w.Release();
    EXPECT_EQ(w.clicks, 1);
}

TEST(SpinButton, APressDraggedOffTheButtonSendsNothingAndDoesNotArm) {
    SpinButtonWorld w;
    w.Down(200, 150);
    w.Frames(2);
    w.Move(700, 500); // off the button
    w.Seconds(2.5f);
    w.Up(700, 500);
    w.Frames(1);
    EXPECT_EQ(w.clicks, 0);
    EXPECT_EQ(w.button->SpinType(), SpinTypes::Single);
}

TEST(SpinButton, ArmingTellsTheControllerAndTheReleaseLogsTheButton) {
    SpinButtonWorld w;
    Goldrift::Log::Capture log;
    w.Press(2.2f);
    EXPECT_EQ(w.armed, std::vector<bool>{true}); // armed while still held
    w.Release();
    w.Tap(); // disarms
    EXPECT_EQ(w.armed, (std::vector<bool>{true, false}));
    EXPECT_TRUE(log.Has("SpinButton Was up. SpinType: Auto"));
    EXPECT_TRUE(log.Has("SpinButton Was up. SpinType: Single"));
}

TEST(SpinButton, ANotInteractableButtonIgnoresPresses) {
    SpinButtonWorld w;
    w.button->GetComponent<Goldrift::Button>()->interactable = false;
    w.Press(2.5f);
    w.Release();
    EXPECT_EQ(w.clicks, 0);
    EXPECT_EQ(w.button->SpinType(), SpinTypes::Single);
}

// The ring round the button shows the hold filling up: segment by segment with the time
// held, full once armed, and dark again when the press ends early or the tap disarms.
TEST(SpinButton, TheRingFillsWithTheHoldAndStaysFullWhileArmed) {
    SpinButtonWorld w;
    Goldrift::SceneObject& o = w.button->sceneObject();
    for (int i = 0; i < 8; ++i) {
        auto& segment = *w.MakeImage(o, "Segment", {0, 0}, {10, 10}).GetComponent<Goldrift::Image>();
        segment.raycastTarget = false;
        segment.color.a = 0.0f;
        w.button->ring.emplace_back(&segment);
    }
    auto lit = [&] {
        int n = 0;
        for (const auto& s : w.button->ring) n += s->color.a > 0.5f;
        return n;
    };
    w.Press(1.0f);
    EXPECT_EQ(lit(), 4);
    w.Seconds(0.5f);
    EXPECT_EQ(lit(), 6);
    w.Release(); // a tap of 1.5 s: one spin, the ring empties
    EXPECT_EQ(lit(), 0);
    w.Press(2.2f);
    EXPECT_EQ(lit(), 8);
    w.Release();
    EXPECT_EQ(lit(), 8) << "full while armed";
    w.Tap();
    EXPECT_EQ(w.button->SpinType(), SpinTypes::Single);
    EXPECT_EQ(lit(), 0);
}

} // namespace
