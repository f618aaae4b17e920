/*
 * Drives a touch pad with simulated presses, moves and releases and checks which messages reach
 * the targets under them. PadWorld lays a pad over two targets that write what they receive into
 * one shared log, so a test can compare both the order of the messages and who got them. The pad
 * follows one pointer from press to release and refuses others meanwhile; that open press and the
 * input switch belong to one engine. The remaining tests cover the event arguments, callback
 * targets, interface lookup and device check on their own.
 */
#include <gtest/gtest.h>

#include "input/TouchPad.h"
#include "support/SceneFixture.h"

using namespace Goldrift;
using namespace Zorvan;
using Goldrift::Testing::SceneFixture;

namespace {

// A touch target that logs "name:Message" for each message and remembers the args object.
class LoggingTarget final : public ComponentT<LoggingTarget>, public ICustomMessageTarget {
public:
    std::vector<std::string>* log = nullptr;
    // The address of the args last received, kept so that a test can check that one object serves
    // a whole press.
    TouchPadEventArgs* last = nullptr;
    void Note(const char* m, TouchPadEventArgs& t) {
        last = &t;
        if (log) log->push_back(sceneObject().name + ":" + m);
    }
    void PointerDown(TouchPadEventArgs& t) override { Note("PointerDown", t); }
    void DragBegin(TouchPadEventArgs& t) override { Note("DragBegin", t); }
    void DragEnter(TouchPadEventArgs& t) override { Note("DragEnter", t); }
    void DragExit(TouchPadEventArgs& t) override { Note("DragExit", t); }
    void DragDrop(TouchPadEventArgs& t) override { Note("DragDrop", t); }
    void PointerUp(TouchPadEventArgs& t) override { Note("PointerUp", t); }
    void Drag(TouchPadEventArgs& t) override { Note("Drag", t); }
    SceneObject* GetDataIcon() override { return nullptr; }
    SceneObject* GetSceneObject() override { return &sceneObject(); }
};

using Log = std::vector<std::string>;

// A pad covering the screen over a world of 100 pixels a unit centred on (640, 360), with
// targets A at world (-2, 0) and B at (2, 0), one unit square each.
struct PadWorld : SceneFixture {
    Log log;
    TouchPad* pad = nullptr;
    PadWorld() {
        MakeCamera();
        SceneObject& canvas = MakeCanvas();
        SceneObject& surface = MakeImage(canvas, "Pad", {0, 0}, {1280, 720});
        // Fully transparent, yet it still has to take the presses for the area it covers.
        surface.GetComponent<Image>()->color = Color::Clear();
        pad = &surface.AddComponent<TouchPad>();
        Target("A", {-2, 0});
        Target("B", {2, 0});
        Frames(1);
    }
    SceneObject& Target(const char* name, glm::vec2 at) {
        SceneObject& o = engine.CreateObject(name);
        o.transform().SetLocalPosition(glm::vec3(at, 0));
        o.AddComponent<BoxCollider2D>().size = {1, 1};
        o.AddComponent<LoggingTarget>().log = &log;
        return o;
    }
    // Screen points: world x -2 is 640 - 2 * 100 = 440, and kEmpty lies 240 pixels, or 2.4 units,
    // from the centre, clear of both squares.
    static constexpr glm::vec2 kA{440, 360}, kB{840, 360}, kEmpty{640, 600};
};

} // namespace

TEST(TouchPad, DraggingFromOneTargetOntoAnotherSendsTheMessagesInOrder) {
    PadWorld w;
    w.Down(w.kA.x, w.kA.y, 0);
    w.Move(w.kA.x + 20, w.kA.y, 0); // drag start: DragBegin to the press point's targets, no DragEnter
    w.Move(w.kB.x, w.kB.y, 0);      // crosses onto B
    w.Move(w.kB.x + 10, w.kB.y, 0); // stays over B
    // The release sends PointerUp to the targets held since the last event, then PointerUp and
    // DragDrop to those under the release point. Here both are B, so B hears PointerUp twice and
    // A, left behind, hears nothing.
    w.Up(w.kB.x + 10, w.kB.y, 0);
    EXPECT_EQ(w.log, (Log{"A:PointerDown", "A:DragBegin", "A:Drag", "A:DragExit", "B:DragEnter", "B:Drag",
                          "B:PointerUp", "B:PointerUp", "B:DragDrop"}));
    EXPECT_FALSE(TouchPad::IsTouched(w.engine));
}

TEST(TouchPad, FollowsOnePressAtATimeAndIgnoresOtherPointers) {
    PadWorld w;
    w.Down(w.kA.x, w.kA.y, 0);
    w.Down(w.kB.x, w.kB.y, 1); // a second finger is ignored entirely
    w.Move(w.kB.x + 30, w.kB.y, 1);
    w.Up(w.kB.x + 30, w.kB.y, 1);
    EXPECT_EQ(w.log, (Log{"A:PointerDown"}));
    // The second finger's release must not end the press of the first.
    EXPECT_TRUE(TouchPad::IsTouched(w.engine));
    w.Up(w.kA.x, w.kA.y, 0);
    EXPECT_EQ(w.log, (Log{"A:PointerDown", "A:PointerUp", "A:PointerUp", "A:DragDrop"}));
    EXPECT_FALSE(TouchPad::IsTouched(w.engine));
}

TEST(TouchPad, APressOverNothingSendsNothingButIsFollowedUntilReleased) {
    PadWorld w;
    w.Down(w.kEmpty.x, w.kEmpty.y);
    // The flag means that a press is being followed, not that a target was hit.
    EXPECT_TRUE(TouchManager::IsTouched(w.engine));
    w.Up(w.kEmpty.x, w.kEmpty.y);
    EXPECT_FALSE(TouchManager::IsTouched(w.engine));
    EXPECT_TRUE(w.log.empty());
    // A release with no press followed (a mouse hovering out of the pad) sends nothing.
    w.Move(w.kA.x, w.kA.y);
    w.Up(w.kA.x, w.kA.y);
    EXPECT_TRUE(w.log.empty());
}

TEST(TouchPad, SwitchedOffItSendsNothingAndAStalePressEndsOnItsRelease) {
    PadWorld w;
    TouchManager::SetTouchActivity(w.engine, false);
    w.Down(w.kA.x, w.kA.y, 0);
    w.Up(w.kA.x, w.kA.y, 0);
    EXPECT_TRUE(w.log.empty());
    EXPECT_FALSE(TouchPad::IsTouched(w.engine));
    // A press followed when input goes off stays open; after input is back only its own
    // release ends it.
    TouchManager::SetTouchActivity(w.engine, true);
    w.Down(w.kA.x, w.kA.y, 0);
    TouchManager::SetTouchActivity(w.engine, false);
    // Ignored while input is off, so the press of pointer 0 is left open and no PointerUp is sent.
    w.Up(w.kA.x, w.kA.y, 0);
    EXPECT_TRUE(TouchPad::IsTouched(w.engine));
    TouchManager::SetTouchActivity(w.engine, true);
    w.Down(w.kB.x, w.kB.y, 1); // refused: the stale press is still followed
    w.Up(w.kB.x, w.kB.y, 1);
    EXPECT_EQ(w.log, (Log{"A:PointerDown"}));
    w.Down(w.kB.x, w.kB.y, 0); // the followed id: its press is refused, its release ends the old press
    EXPECT_TRUE(TouchPad::IsTouched(w.engine));
    w.Up(w.kB.x, w.kB.y, 0);
    EXPECT_FALSE(TouchPad::IsTouched(w.engine));
    // The closing release came over B, so A, held since the old press, gets the first PointerUp,
    // and B gets the second with the DragDrop. B has no PointerDown, since its presses were
    // refused.
    EXPECT_EQ(w.log, (Log{"A:PointerDown", "A:PointerUp", "B:PointerUp", "B:DragDrop"}));
}

TEST(TouchPad, APressOrASwitchInOneEngineLeavesAnotherEnginesPadsAlone) {
    PadWorld one, two;
    one.Down(one.kA.x, one.kA.y, 0); // followed in the first engine, not released
    // Switching input off does not end the press already open here, as the last check shows, and
    // the second engine keeps both its own switch and its own press.
    TouchManager::SetTouchActivity(one.engine, false);
    EXPECT_FALSE(TouchPad::IsTouched(two.engine));
    two.Down(two.kB.x, two.kB.y, 0);
    two.Up(two.kB.x, two.kB.y, 0);
    EXPECT_EQ(two.log, (Log{"B:PointerDown", "B:PointerUp", "B:PointerUp", "B:DragDrop"}));
    EXPECT_TRUE(TouchPad::IsTouched(one.engine));
}

TEST(TouchPad, EveryTargetOfAPressSharesOneEventArgsWithTheLatestMovement) {
    PadWorld w;
    w.Down(w.kA.x, w.kA.y, 0);
    auto* a = w.engine.Find("A")->GetComponent<LoggingTarget>();
    TouchPadEventArgs* args = a->last;
    ASSERT_NE(args, nullptr);
    // The cast moves the pointer to the interface part of the component, which is the address
    // firstSelected gives back.
    EXPECT_EQ(args->firstSelected.Get(), static_cast<ICustomMessageTarget*>(a));
    EXPECT_NEAR(args->WorldPos().x, -2.0f, 1e-4);
    w.Move(w.kA.x + 20, w.kA.y + 5, 0);
    w.Move(w.kA.x + 24, w.kA.y + 9, 0);
    // The step since the previous move, 24 - 20 and 9 - 5, not the way from the press, which would
    // be (24, 9). Equal parts choose the y axis.
    EXPECT_EQ(args->DragDirection(), glm::vec2(4, 4));
    EXPECT_EQ(args->PriorAxe(), glm::vec2(0, 1));
    w.Up(w.kA.x + 24, w.kA.y + 9, 0);
    EXPECT_EQ(a->last, args);
    // The release is not a movement: the last drag's direction and axis stay.
    EXPECT_EQ(args->LastDragDirection(), glm::vec2(4, 4));
    EXPECT_EQ(args->PriorAxe(), glm::vec2(0, 1));
}

TEST(TouchPad, CollidersDestroyedDuringAPressAreSkipped) {
    PadWorld w;
    w.Down(w.kA.x, w.kA.y, 0);
    // A goes away between press and release, so the pad must drop it from the targets it holds
    // instead of calling through a stale pointer. The log belongs to the world and outlasts A.
    w.engine.DestroyImmediate(w.engine.Find("A"));
    w.Up(w.kA.x, w.kA.y, 0);
    EXPECT_EQ(w.log, (Log{"A:PointerDown"}));
}

TEST(TouchPadEventArgs, PriorityAxisIsTheLargerComponent) {
    struct Case {
        glm::vec2 d, axis;
    };
    // The sign is dropped and a tie, zero included, goes to y: (3, -3) gives (0, 1) while (-4, 3)
    // gives (1, 0).
    for (Case c : {Case{{3, -3}, {0, 1}}, Case{{-4, 3}, {1, 0}}, Case{{0, 0}, {0, 1}}, Case{{0.5f, -7}, {0, 1}},
                   Case{{-9, 0}, {1, 0}}})
        EXPECT_EQ(TouchPadEventArgs::GetPriorityOneDirAbs(c.d), c.axis) << c.d.x << "," << c.d.y;
    TouchPadEventArgs fresh;
    EXPECT_EQ(fresh.PriorAxe(), glm::vec2(0));
    EXPECT_TRUE(fresh.hits.empty());
    EXPECT_FALSE(fresh.firstSelected);
    fresh.SetTouch({10, 10}, {1, 2}, TouchPhase::Moved); // no engine: no camera, no hits
    EXPECT_TRUE(fresh.hits.empty());
    EXPECT_EQ(fresh.LastDragDirection(), glm::vec2(1, 2));
    EXPECT_EQ(fresh.GetIconDrag(), nullptr);
}

TEST(CustomMessageTarget, ForwardsToTheCallbacksThatAreSet) {
    SceneFixture f;
    SceneObject& o = f.engine.CreateObject("T");
    SceneObject& icon = f.engine.CreateObject("Icon");
    auto* t = &o.AddComponent<CustomMessageTarget>();
    t->dataIcon = icon.Handle();
    TouchPadEventArgs args;
    int downs = 0;
    t->PointerDownDel = [&](TouchPadEventArgs& a) {
        EXPECT_EQ(&a, &args);
        ++downs;
    };
    t->PointerDown(args);
    t->DragDrop(args); // no callback: nothing happens
    EXPECT_EQ(downs, 1);
    EXPECT_EQ(t->GetDataIcon(), &icon);
    EXPECT_EQ(t->GetSceneObject(), &o);
    // GetIconDrag() asks the first selected target for its data icon, so it has nothing to give
    // until one is set.
    args.firstSelected = t;
    EXPECT_EQ(args.GetIconDrag(), &icon);
}

TEST(SceneObjectExtensions, FindsInterfaceComponentsAndRefusesOtherTypes) {
    SceneFixture f;
    SceneObject& root = f.engine.CreateObject("Root");
    SceneObject& child = f.engine.CreateObject("Child", &root);
    SceneObject& hidden = f.engine.CreateObject("Hidden", &root);
    auto* first = &root.AddComponent<CustomMessageTarget>();
    auto* second = &root.AddComponent<CustomMessageTarget>();
    auto* inChild = &child.AddComponent<CustomMessageTarget>();
    hidden.AddComponent<CustomMessageTarget>();
    hidden.SetActive(false);
    EXPECT_EQ(SceneObjectExtensions::GetInterfaces<ICustomMessageTarget>(root),
              (std::vector<ICustomMessageTarget*>{first, second}));
    EXPECT_EQ(SceneObjectExtensions::GetInterface<ICustomMessageTarget>(root), first);
    // The root's own components come first, in the order they were added, then the child's; the
    // inactive child is passed over.
    EXPECT_EQ(SceneObjectExtensions::GetInterfacesInChildren<ICustomMessageTarget>(root),
              (std::vector<ICustomMessageTarget*>{first, second, inChild}));
    EXPECT_EQ(SceneObjectExtensions::GetInterfaceInChildren<ICustomMessageTarget>(child), inChild);
    // Asked directly, the inactive object still gives its component; only the search through
    // children leaves it out.
    EXPECT_EQ(SceneObjectExtensions::GetInterface<ICustomMessageTarget>(hidden.transform().sceneObject()),
              SceneObjectExtensions::GetInterfaces<ICustomMessageTarget>(hidden).front());
    try {
        // The type is checked at run time, so this compiles and throws; FAIL() is reached only if
        // the check lets a concrete class through.
        SceneObjectExtensions::GetInterfaces<CustomMessageTarget>(root);
        FAIL() << "a component class is not an interface";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "Specified type is not an interface!");
    }
    EXPECT_THROW(SceneObjectExtensions::GetInterfaceInChildren<int>(root), std::invalid_argument);
}

TEST(TouchManager, IsMobileOnlyOnHandheldDevices) {
    SceneFixture f;
    for (auto [type, mobile] : {std::pair{DeviceType::Handheld, true}, std::pair{DeviceType::Desktop, false},
                                std::pair{DeviceType::Console, false}, std::pair{DeviceType::Unknown, false}}) {
        // Changed between calls on one engine, so the answer must follow the device and not be
        // remembered from the first call.
        f.device.type = type;
        EXPECT_EQ(TouchManager::IsMobileDevice(f.engine), mobile);
    }
}
