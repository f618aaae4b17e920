/*
 * Drives the small widgets on a headless scene: a paging carousel, a fill bar, a text with a
 * sorting layer and a button that restyles its label. The carousel tests share one fixture, which
 * hands pages, dots and sprites to the slider and then runs a frame so that its Start can lay the
 * pages out. Timed moves advance only as the tests run frames, while instant steps, setters and
 * presses are checked straight after the call.
 */
#include <gtest/gtest.h>

#include "platform/ui/Button.h"
#include "support/SceneFixture.h"
#include "ui/widgets/Widgets.h"

using namespace Goldrift;
using namespace Zorvan;
using Goldrift::Testing::SceneFixture;

namespace {

// A carousel 400 pixels wide with `pages` pages and as many dots.
struct Carousel : SceneFixture {
    GuiSlider* slider = nullptr;
    std::vector<RectTransform*> pages;
    std::vector<Image*> dots;
    // FullDot recognises the current dot by comparing with this same sprite, so the slider has to
    // be given these two.
    SpritePtr empty = MakeSprite("dot_empty.svg"), full = MakeSprite("dot_full.svg");

    // Every page is created at the same place; the slider's Start spreads them over its spots. The
    // lists and sprites therefore have to be filled before the frame at the end.
    explicit Carousel(int count) {
        SceneObject& canvas = MakeCanvas();
        SceneObject& root = MakeImage(canvas, "Banner", {100, 100}, {400, 200});
        for (int i = 0; i < count; ++i) {
            pages.push_back(MakeImage(root, "Page", {0, 0}, {400, 200}).GetComponent<RectTransform>());
            dots.push_back(MakeImage(canvas, "Dot", {float(100 + 30 * i), 50}, {20, 20}).GetComponent<Image>());
        }
        slider = &root.AddComponent<GuiSlider>();
        for (auto* p : pages) slider->sliderTransforms.emplace_back(p);
        for (auto* d : dots) slider->navs.emplace_back(d);
        slider->emptyNav = empty;
        slider->fullNav = full;
        Frames(1); // Start
    }
    // Gives the index of the first dot showing the full sprite, or -1 when none does.
    int FullDot() const {
        for (size_t i = 0; i < dots.size(); ++i)
            if (dots[i]->sprite == full) return int(i);
        return -1;
    }
    // The index is the order in which the pages were made, not the spot a page stands on now. It
    // isn't range checked.
    float X(int page) const { return pages[size_t(page)]->anchoredPosition().x; }
};

} // namespace

TEST(GuiSlider, OnePageNeverMoves) {
    Carousel c(1);
    EXPECT_FALSE(c.slider->sliderOn);
    float x = c.X(0);
    // Ten seconds would cover three automatic moves if the slider were on.
    c.Seconds(10);
    EXPECT_EQ(c.slider->current, 0);
    EXPECT_EQ(c.X(0), x);
    EXPECT_EQ(c.FullDot(), 0);
}

TEST(GuiSlider, ThreePagesStepLeftEveryThreeSecondsAndTheDotsCycle) {
    Carousel c(3);
    // There is one spot more than pages: spot 0 is left of the view, spot 1 is the view itself,
    // and the others wait to the right, 400 apart.
    ASSERT_EQ(c.slider->sliderPositions.size(), 4u);
    float x0 = c.slider->sliderPositions[1].x;
    EXPECT_FLOAT_EQ(c.slider->sliderPositions[0].x, x0 - 400);
    EXPECT_FLOAT_EQ(c.slider->sliderPositions[3].x, x0 + 800);
    // Pages stand on spots 1, 2, 3 at the start.
    EXPECT_FLOAT_EQ(c.X(0), x0);
    EXPECT_FLOAT_EQ(c.X(2), x0 + 800);
    std::vector<int> dots{c.FullDot()};
    for (int move = 0; move < 3; ++move) {
        // Each turn lasts 3.3 s, so the dots are read at 3.3, 6.6 and 9.9 s: after the first,
        // second and third move and before a fourth.
        c.Seconds(3.0f);
        c.Seconds(0.3f); // the move takes 0.2 s
        dots.push_back(c.FullDot());
    }
    EXPECT_EQ(dots, (std::vector<int>{0, 1, 2, 0}));
    // The index has reached 3, the number of pages, while the dot shown is already the first
    // again.
    EXPECT_EQ(c.slider->current, 3);
    // The first page is in view again; the far-right spot is only where pages re-enter,
    // so the last page now waits left of the view.
    EXPECT_NEAR(c.X(0), x0, 1e-3);
    EXPECT_NEAR(c.X(1), x0 + 400, 1e-3);
    EXPECT_NEAR(c.X(2), x0 - 400, 1e-3);
}

TEST(GuiSlider, AMoveRequestedWhileOneRunsIsIgnoredAndTheCallbackRunsOnArrival) {
    Carousel c(3);
    int done = 0;
    c.slider->MoveLeft(1.0f, [&] { ++done; });
    // Adding 100 makes a wrongly accepted callback stand out from the first one's single step.
    c.slider->MoveLeft(1.0f, [&] { done += 100; });
    // The index moves on when a move starts, not when it arrives, and the ignored request leaves
    // it at 1.
    EXPECT_EQ(c.slider->current, 1);
    c.Seconds(0.5f);
    EXPECT_TRUE(c.slider->moving);
    EXPECT_EQ(done, 0);
    c.Seconds(0.6f);
    EXPECT_FALSE(c.slider->moving);
    EXPECT_EQ(done, 1);
    float x0 = c.slider->sliderPositions[1].x;
    EXPECT_NEAR(c.X(0), x0 - 400, 1e-3); // the first page left to spot 0
    EXPECT_NEAR(c.X(1), x0, 1e-3);
}

TEST(GuiSlider, InstantStepsWrapThePageThatLeavesOnTheLeft) {
    Carousel c(3);
    float x0 = c.slider->sliderPositions[1].x;
    // Without a duration the step is finished when the call returns, so two in a row both count
    // and no frame is needed.
    c.slider->MoveLeft();
    c.slider->MoveLeft();
    EXPECT_EQ(c.slider->current, 2);
    EXPECT_EQ(c.FullDot(), 2);
    // Page 0 went 1 -> 0 -> (wrap) 2; page 1 went 2 -> 1 -> 0.
    EXPECT_FLOAT_EQ(c.X(0), x0 + 400);
    EXPECT_FLOAT_EQ(c.X(1), x0 - 400);
    EXPECT_FLOAT_EQ(c.X(2), x0);
}

TEST(SimpleSlider, ReadsAndWritesTheFillOfItsImage) {
    SceneFixture f;
    SceneObject& canvas = f.MakeCanvas();
    SceneObject& bar = f.MakeImage(canvas, "Bar", {0, 0}, {100, 10});
    auto& slider = bar.AddComponent<SimpleSlider>();
    EXPECT_EQ(slider.value(), 0.0f);
    // The value lives in the image's fill, so without one there is nowhere to keep it and reading
    // gives 0.
    slider.SetValue(0.7f); // without an image: ignored
    EXPECT_EQ(slider.value(), 0.0f);
    slider.fillImage = bar.GetComponent<Image>();
    slider.SetValue(0.4f);
    EXPECT_FLOAT_EQ(bar.GetComponent<Image>()->fillAmount, 0.4f);
    EXPECT_FLOAT_EQ(slider.value(), 0.4f);
}

TEST(SpriteText, PutsItsTextRendererOnAValidLayerAndOrder) {
    SceneFixture f;
    SceneObject& o = f.engine.CreateObject("Prize");
    auto& label = o.AddComponent<TextMesh>();
    auto& st = o.AddComponent<SpriteText>();
    st.sortingOrder = 5;
    st.sortingLayerID = SortingLayer::NameToID("Effects");
    f.Frames(1); // Start sorts
    EXPECT_EQ(label.sortingOrder, 5);
    EXPECT_EQ(label.sortingLayerID, SortingLayer::NameToID("Effects"));
    // From here on the setters reach the text renderer at once, without another frame. A negative
    // order is raised to 0, and an unknown layer id falls back to the first layer.
    st.SetSortingOrder(-4);
    EXPECT_EQ(st.SortingOrder(), 0);
    EXPECT_EQ(label.sortingOrder, 0);
    st.SetSortingLayerID(12345);
    EXPECT_EQ(st.SortingLayerID(), SortingLayer::All()[0].id);
    EXPECT_EQ(label.sortingLayerID, SortingLayer::All()[0].id);
}

TEST(MenuButtonTransition, SwapsTheLabelFontWhileAnInteractableButtonIsHeld) {
    SceneFixture f;
    SceneObject& canvas = f.MakeCanvas();
    SceneObject& b = f.MakeImage(canvas, "Menu", {100, 100}, {200, 60});
    auto& button = b.AddComponent<Button>();
    SceneObject& labelObj = f.engine.CreateObject("Label", &b);
    labelObj.AddComponent<RectTransform>().Fill();
    auto& label = labelObj.AddComponent<Text>();
    // The label covers the whole button, so it is kept out of ray casts and the press meets the
    // button itself.
    label.raycastTarget = false;
    auto& t = b.AddComponent<MenuButtonTransition>();
    t.normalFont = "DejaVuSans";
    t.pressedFont = "DejaVuSans-Bold";
    t.pressedFontMat = std::make_shared<Material>("Glow");
    t.buttonText = &label;
    f.Down(150, 120);
    EXPECT_EQ(label.font, "DejaVuSans-Bold");
    EXPECT_EQ(label.material, t.pressedFontMat);
    f.Up(150, 120);
    EXPECT_EQ(label.font, "DejaVuSans");
    // No material was set for the normal state, so the release puts back none.
    EXPECT_EQ(label.material, nullptr);
    // A press on a button that isn't interactable has to leave the label as it was.
    button.interactable = false;
    f.Down(150, 120);
    EXPECT_EQ(label.font, "DejaVuSans");
    f.Up(150, 120);
}
