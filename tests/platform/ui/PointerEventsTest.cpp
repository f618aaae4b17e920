/*
 * Feeds made-up mouse and touch input into a small scene and checks which objects hear of it, and
 * in what order. Recorder components write the events they get into one log per test, which is
 * compared whole, so a missing, extra or reordered event fails. Input without an id is the mouse
 * and is logged as pointer -1, while touches carry the id given. Where only the hit matters, the
 * tests ask Raycast directly, and the button tests read the tint, the picture and the click count
 * instead.
 */
#include <gtest/gtest.h>

#include "platform/ui/Button.h"
#include "platform/ui/PointerEvents.h"
#include "support/SceneFixture.h"

using namespace Goldrift;
using Goldrift::Testing::SceneFixture;

namespace {

// Writes every pointer event it receives into a shared log as "name:Event:pointer".
class Recorder final : public ComponentT<Recorder>,
                       public IPointerDownHandler,
                       public IPointerUpHandler,
                       public IPointerClickHandler,
                       public IPointerEnterHandler,
                       public IPointerExitHandler,
                       public IBeginDragHandler,
                       public IDragHandler,
                       public IEndDragHandler,
                       public IDropHandler {
public:
    // Not owned. While it is null, events are dropped silently, which covers the time between
    // adding the component and Target setting the log.
    std::vector<std::string>* log = nullptr;
    void Note(const char* what, const PointerEventData& e) {
        if (log) log->push_back(sceneObject().name + ":" + what + ":" + std::to_string(e.pointerId));
    }
    void OnPointerDown(PointerEventData& e) override { Note("Down", e); }
    void OnPointerUp(PointerEventData& e) override { Note("Up", e); }
    void OnPointerClick(PointerEventData& e) override { Note("Click", e); }
    void OnPointerEnter(PointerEventData& e) override { Note("Enter", e); }
    void OnPointerExit(PointerEventData& e) override { Note("Exit", e); }
    void OnBeginDrag(PointerEventData& e) override { Note("BeginDrag", e); }
    void OnDrag(PointerEventData& e) override { Note("Drag", e); }
    void OnEndDrag(PointerEventData& e) override { Note("EndDrag", e); }
    void OnDrop(PointerEventData& e) override { Note("Drop", e); }
};

struct PointerWorld : SceneFixture {
    std::vector<std::string> log;
    SceneObject& canvas = MakeCanvas();
    // Makes an image that records its events, on the canvas unless a parent is given. An object
    // made with MakeImage alone has no recorder, which the bubbling test relies on.
    SceneObject& Target(const char* name, glm::vec2 at, glm::vec2 size, SceneObject* parent = nullptr) {
        SceneObject& o = MakeImage(parent ? *parent : canvas, name, at, size);
        o.AddComponent<Recorder>().log = &log;
        return o;
    }
};

using Log = std::vector<std::string>;

} // namespace

TEST(PointerEvents, MouseClickIsPressAndReleaseOverTheSameObject) {
    PointerWorld w;
    w.Target("A", {100, 100}, {100, 100});
    w.Target("B", {300, 100}, {100, 100});
    w.Down(150, 150);
    w.Up(150, 150);
    // There is no Exit after the click, because a mouse stays where it is when its button goes up.
    // That is why the second log, after the clear, starts with Down and has no new Enter.
    EXPECT_EQ(w.log, (Log{"A:Enter:-1", "A:Down:-1", "A:Up:-1", "A:Click:-1"}));
    w.log.clear();
    // Released over another object: the pressed one gets its release, nobody a click.
    w.Down(150, 150);
    w.Move(350, 150);
    w.Up(350, 150);
    // The hover changes are reported before the drag starts. On release the pressed object hears
    // Up first, then the object under the pointer gets Drop, and EndDrag closes the drag on the
    // object where it began.
    EXPECT_EQ(w.log, (Log{"A:Down:-1", "A:Exit:-1", "B:Enter:-1", "A:BeginDrag:-1", "A:Drag:-1", "A:Up:-1", "B:Drop:-1",
                          "A:EndDrag:-1"}));
}

TEST(PointerEvents, TouchesAreFollowedApartByTheirIdsAndLeaveWhenLifted) {
    PointerWorld w;
    w.Target("A", {100, 100}, {100, 100});
    w.Target("B", {300, 100}, {100, 100});
    // Both fingers are down at once. Each keeps its own pressed object, so the second press does
    // not cost the first its click, and lifting a finger also ends its hover with an Exit.
    w.Down(150, 150, 0);
    w.Down(350, 150, 1);
    w.Up(150, 150, 0);
    w.Up(350, 150, 1);
    EXPECT_EQ(w.log, (Log{"A:Enter:0", "A:Down:0", "B:Enter:1", "B:Down:1", "A:Up:0", "A:Click:0", "A:Exit:0", "B:Up:1",
                          "B:Click:1", "B:Exit:1"}));
}

TEST(PointerEvents, DragStartsPastTheThresholdAndDropsOnWhatIsUnderTheRelease) {
    PointerWorld w;
    w.Target("A", {100, 100}, {100, 100});
    w.Target("B", {300, 100}, {100, 100});
    w.Down(150, 150, 0);
    w.Move(155, 150, 0); // within the threshold: no drag yet
    EXPECT_EQ(w.log, (Log{"A:Enter:0", "A:Down:0"}));
    // This is 20 pixels from the press, where the move before was 5, so the threshold lies between
    // the two. The move that crosses it brings both BeginDrag and the first Drag.
    w.Move(170, 150, 0);
    w.Move(350, 150, 0);
    w.Up(350, 150, 0);
    // A gets no Click, as the release is over B. B's Exit comes last, after the drop, because the
    // lifted touch leaves what it was over.
    EXPECT_EQ(w.log, (Log{"A:Enter:0", "A:Down:0", "A:BeginDrag:0", "A:Drag:0", "A:Exit:0", "B:Enter:0", "A:Drag:0",
                          "A:Up:0", "B:Drop:0", "A:EndDrag:0", "B:Exit:0"}));
}

TEST(PointerEvents, TheTopmostCatchingGraphicWinsAndEventsBubbleToTheHandler) {
    PointerWorld w;
    SceneObject& parent = w.Target("Parent", {100, 100}, {200, 200});
    SceneObject& child = w.MakeImage(parent, "Child", {0, 0}, {100, 100}); // no handler: the parent handles it
    w.Down(120, 120);
    w.Up(120, 120);
    EXPECT_EQ(w.log, (Log{"Parent:Enter:-1", "Parent:Down:-1", "Parent:Up:-1", "Parent:Click:-1"}));
    // Raycast names the graphic that was hit, not the object that handles the event. The search up
    // to the parent's handler happens only when events are sent.
    EXPECT_EQ(w.host.Events().Raycast({120, 120}), &child);
    // A later sibling on top catches the pointer; one that does not catch lets it through.
    SceneObject& top = w.Target("Top", {100, 100}, {50, 50});
    EXPECT_EQ(w.host.Events().Raycast({120, 120}), &top);
    top.GetComponent<Image>()->raycastTarget = false;
    EXPECT_EQ(w.host.Events().Raycast({120, 120}), &child);
    // A canvas drawn above takes precedence whatever the creation order.
    SceneObject& over = w.MakeCanvas(5, "Over");
    SceneObject& cover = w.MakeImage(over, "Cover", {0, 0}, {1280, 720});
    EXPECT_EQ(w.host.Events().Raycast({120, 120}), &cover);
    // Switching off the canvas is enough to take Cover out of the hit test, though Cover itself
    // was not touched.
    over.SetActive(false);
    EXPECT_EQ(w.host.Events().Raycast({120, 120}), &child);
}

TEST(PointerEvents, MasksClipHitsAndWorldCollidersCatchWhatTheInterfaceDoesNot) {
    PointerWorld w;
    SceneObject& mask = w.MakeImage(w.canvas, "Mask", {100, 100}, {100, 100});
    mask.AddComponent<RectMask>();
    // The mask's own image would otherwise catch the pointer inside its area. With it off, a hit
    // there can only come from Wide.
    mask.GetComponent<Image>()->raycastTarget = false;
    // Wide reaches from x = 100 to 500, but the mask shows it only up to 200. The point at 350 is
    // therefore on the image and still must not hit.
    w.MakeImage(mask, "Wide", {0, 0}, {400, 100});
    EXPECT_EQ(w.host.Events().Raycast({150, 150})->name, "Wide");
    EXPECT_EQ(w.host.Events().Raycast({350, 150}), nullptr); // outside the mask
    w.MakeCamera();                                          // 100 pixels a unit around the screen centre
    SceneObject& box = w.engine.CreateObject("Box");
    box.transform().SetLocalPosition({1, 0, 0}); // screen (740, 360)
    box.AddComponent<BoxCollider2D>().size = {1, 1};
    EXPECT_EQ(w.host.Events().Raycast({740, 360}), &box);
    // The box is one unit, or 100 pixels, wide around x = 740 and so ends at 790, well short of
    // 900.
    EXPECT_EQ(w.host.Events().Raycast({900, 360}), nullptr);
}

TEST(Button, ClicksRunListenersOnlyWhileInteractableAndTintThePressedLook) {
    PointerWorld w;
    SceneObject& b = w.MakeImage(w.canvas, "Button", {100, 100}, {200, 80});
    auto* button = &b.AddComponent<Button>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    w.Frames(1);
    w.Down(150, 120);
    EXPECT_TRUE(button->IsPressed());
    // No frame has run since the press, so the pressed tint has to be set by the event itself. The
    // other tints are read after half a second, which gives them time to settle.
    EXPECT_EQ(b.GetComponent<Image>()->tint, button->pressedColor);
    w.Up(150, 120);
    EXPECT_EQ(clicks, 1);
    w.Seconds(0.5f);
    EXPECT_EQ(b.GetComponent<Image>()->tint, button->highlightedColor); // the mouse still hovers
    button->interactable = false;
    w.Down(150, 120);
    w.Up(150, 120);
    // The press and release went through while the button was off, so the count has to stay at 1.
    EXPECT_EQ(clicks, 1);
    w.Seconds(0.5f);
    EXPECT_EQ(b.GetComponent<Image>()->tint, button->disabledColor);
    // Pressed, dragged off and back on, then released: still a click.
    button->interactable = true;
    w.Down(150, 120, 3);
    w.Move(600, 500, 3);
    // Pressed means held with the pointer on the button, so it ends when the touch slides off and
    // returns with it. The long way travelled does not cost the click, since the release is over
    // the button again.
    EXPECT_FALSE(button->IsPressed());
    w.Move(150, 120, 3);
    w.Up(150, 120, 3);
    EXPECT_EQ(clicks, 2);
}

// The pressed picture shows while the button is held with the pointer on it, and only then.
TEST(Button, ShowsItsPressedPictureWhileHeld) {
    PointerWorld w;
    SceneObject& b = w.MakeImage(w.canvas, "Button", {100, 100}, {200, 80});
    Image& image = *b.GetComponent<Image>();
    image.sprite = MakeSprite("art/common/button.svg", {2.0f, 0.8f});
    // Holds on to the button's own picture for comparison, because the button swaps image.sprite
    // itself.
    const SpritePtr own = image.sprite;
    auto& button = b.AddComponent<Button>();
    button.pressedSprite = MakeSprite("art/common/button_pressed.svg", {2.0f, 0.8f});
    w.Frames(1);
    w.Down(150, 120, 3);
    EXPECT_EQ(image.sprite, button.pressedSprite);
    w.Move(600, 500, 3); // dragged off: the button's own picture again
    EXPECT_EQ(image.sprite, own);
    w.Move(150, 120, 3);
    EXPECT_EQ(image.sprite, button.pressedSprite);
    w.Up(150, 120, 3);
    EXPECT_EQ(image.sprite, own);
    // Held while it stops taking input (a spin starts): the pressed look goes with the next frame.
    w.Down(150, 120, 3);
    button.interactable = false;
    // interactable is a plain field, so setting it changes nothing on screen by itself. The button
    // notices in its next frame, whereas the swaps above came with the events.
    w.Frames(1);
    EXPECT_EQ(image.sprite, own);
    // Ends the held press, so that the Down after it is a fresh one on a button that is already
    // off.
    w.Up(150, 120, 3);
    w.Down(150, 120, 3); // not interactable: no pressed picture
    EXPECT_EQ(image.sprite, own);
}
