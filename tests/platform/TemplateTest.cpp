/*
 * Checks how the engine copies scene objects, both from templates and from live objects. A test
 * builds a small hierarchy, fills in its components, calls Instantiate and compares the copy with
 * its source. Recorder writes its callbacks to a Journal, so the strings there show what ran and
 * in which order, while Panel carries the settings and links that a copy must keep or redirect.
 * Base and Sliced supply a component that Instantiate has to reject.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "support/SceneTestSupport.h"

using namespace Goldrift;
using namespace SceneTest;
using V = std::vector<std::string>;

namespace {

// A window-like component: settings, a link to its own panel (inside the template), a link
// to something outside it, and a list of links.
class Panel : public ComponentT<Panel> {
public:
    float fadeTime = 0.3f;
    std::string caption = "none";
    ObjectHandle panel;
    ObjectHandle outside;
    Handle<Recorder> recorder;
    std::vector<ObjectHandle> items;
    // The handle hides inside a closure here, and a copy has to redirect that one as well as the
    // plain handle members.
    std::function<bool()> panelAlive;
    // -1 means Awake has not run. Awake then stores 1 if its search found a Recorder and 0 if it
    // did not.
    int awakeSawChildren = -1;
    void Awake() override { awakeSawChildren = GetComponentInChildren<Recorder>() ? 1 : 0; }
};

class Base : public ComponentT<Base> {
public:
    int a = 1;
};
// Forgets to say ComponentT<Derived, Base>: its copy would lose what Derived adds.
class Sliced : public Base {
public:
    // ComponentT was given Base, so a copy made through it would be a plain Base without this
    // field.
    int b = 2;
};

} // namespace

TEST(Templates, TemplatesNeverRunAndCopiesDo) {
    Journal j;
    HeadlessEngine engine;
    auto& templ = engine.CreateTemplate("window");
    templ.AddComponent<Recorder>("t", &j);
    auto& child = engine.CreateObject("panel", &templ);
    // An object created under a template belongs to the template without a further call.
    EXPECT_TRUE(child.IsTemplate());
    EXPECT_FALSE(templ.ActiveInHierarchy());
    engine.RunFrames(2);
    EXPECT_TRUE(j.empty());

    auto& copy = engine.Instantiate(templ);
    EXPECT_FALSE(copy.IsTemplate());
    EXPECT_TRUE(copy.ActiveInHierarchy());
    // No frame has run since Instantiate, so Awake and OnEnable happen inside that call. Start
    // waits for the next frame and comes before the first Update.
    EXPECT_EQ(j, (V{"t.Awake", "t.OnEnable"}));
    engine.RunFrames(1);
    EXPECT_EQ(j, (V{"t.Awake", "t.OnEnable", "t.Start", "t.Update", "t.LateUpdate"}));
}

TEST(Templates, CopiesCarrySettingsChildrenAndPlacementAndStayIndependent) {
    HeadlessEngine engine;
    auto& outside = engine.CreateObject("canvas");
    auto& templ = engine.CreateTemplate("window");
    templ.transform().SetLocalPosition({1, 2, 0});
    templ.transform().SetLocalScale({2, 2, 2});
    auto& panelObj = engine.CreateObject("panel", &templ);
    panelObj.transform().SetLocalPosition({0, 5, 0});
    auto& hidden = engine.CreateObject("hidden", &panelObj);
    hidden.SetActive(false);
    auto& rec = hidden.AddComponent<Recorder>("r", nullptr);
    // The object is inactive and the component is disabled: two separate flags, checked separately
    // on the copy.
    rec.SetEnabled(false);
    auto& item = engine.CreateObject("item", &templ);

    auto& p = templ.AddComponent<Panel>();
    p.fadeTime = 1.25f;
    p.caption = "Big win";
    p.panel = panelObj.Handle();
    p.outside = outside.Handle();
    p.recorder = &rec;
    p.items = {item.Handle(), panelObj.Handle()};
    ObjectHandle captured = panelObj.Handle();
    // The lambda holds its own handle and does not read p.panel, so redirecting the field alone
    // would leave the copy's closure pointing at the template's panel.
    p.panelAlive = [captured] { return static_cast<bool>(captured); };

    auto& copy = engine.Instantiate(templ, &outside);
    auto* cp = copy.GetComponent<Panel>();
    ASSERT_NE(cp, nullptr);
    ASSERT_EQ(copy.Children().size(), 2u);
    SceneObject* copyPanel = copy.Children()[0];
    SceneObject* copyItem = copy.Children()[1];
    EXPECT_EQ(copyPanel->name, "panel");
    EXPECT_EQ(copyItem->name, "item");
    ASSERT_EQ(copyPanel->Children().size(), 1u);
    SceneObject* copyHidden = copyPanel->Children()[0];

    // Settings are copied, links into the template lead into the copy, others stay.
    EXPECT_FLOAT_EQ(cp->fadeTime, 1.25f);
    EXPECT_EQ(cp->caption, "Big win");
    EXPECT_EQ(cp->panel.Get(), copyPanel);
    EXPECT_EQ(cp->outside.Get(), &outside);
    EXPECT_EQ(cp->recorder.Get(), copyHidden->GetComponent<Recorder>());
    EXPECT_EQ(cp->items, (std::vector<ObjectHandle>{copyItem->Handle(), copyPanel->Handle()}));
    // Active flags and enabled flags come along; the inactive child stays asleep.
    EXPECT_FALSE(copyHidden->ActiveSelf());
    EXPECT_FALSE(copyHidden->GetComponent<Recorder>()->Enabled());
    EXPECT_EQ(cp->awakeSawChildren, 0) << "the only Recorder sits under an inactive child";

    // The local placement is kept, under the new parent.
    EXPECT_EQ(copy.Parent(), &outside);
    EXPECT_EQ(copy.transform().localPosition(), glm::vec3(1, 2, 0));
    // The copy sits at (1, 2, 0) with scale 2 and the panel's local offset is (0, 5, 0), so y is 2
    // + 2 * 5 = 12. The parent "canvas" stands at the origin and adds nothing.
    EXPECT_EQ(copyPanel->transform().Position(), glm::vec3(1, 12, 0));

    // Independent afterwards: changing or destroying one leaves the other alone.
    cp->caption = "changed";
    EXPECT_EQ(p.caption, "Big win");
    // No frame is needed for the handles to go empty. The copy's field and closure both turn false
    // while the template's stay true, which proves that the captured handle was redirected too.
    engine.DestroyImmediate(copyPanel);
    EXPECT_FALSE(cp->panel);
    EXPECT_FALSE(cp->panelAlive());
    EXPECT_TRUE(p.panel);
    EXPECT_TRUE(p.panelAlive());
}

TEST(Templates, AwakeOfACopySeesTheWholeCopy) {
    HeadlessEngine engine;
    auto& templ = engine.CreateTemplate("t");
    templ.AddComponent<Panel>();
    engine.CreateObject("child", &templ).AddComponent<Recorder>("c", nullptr);
    auto& copy = engine.Instantiate(templ);
    // The child and its Recorder come after Panel in the hierarchy, so a 1 here means the whole
    // copy was built before Awake ran.
    EXPECT_EQ(copy.GetComponent<Panel>()->awakeSawChildren, 1);
}

TEST(Templates, CopiesOfLiveObjectsAndPlacedCopies) {
    HeadlessEngine engine;
    auto& parent = engine.CreateObject("parent");
    parent.transform().SetLocalScale({2, 2, 2});
    auto& live = engine.CreateObject("live");
    live.AddComponent<Panel>().caption = "live";
    live.transform().SetLocalEulerAngles({0, 0, 45});
    // The position and rotation given are world values. The quaternion takes w first, so this is
    // no turn at all and replaces the 45 degrees of the source; under a parent of scale 2 the
    // local position becomes (1.5, 2, 0).
    auto& copy = engine.Instantiate(live, glm::vec3(3, 4, 0), glm::quat(1, 0, 0, 0), &parent);
    EXPECT_EQ(copy.GetComponent<Panel>()->caption, "live");
    EXPECT_EQ(copy.transform().Position(), glm::vec3(3, 4, 0));
    EXPECT_EQ(copy.transform().localPosition(), glm::vec3(1.5f, 2, 0));
    EXPECT_NEAR(copy.transform().EulerAngles().z, 0.0f, 1e-4f);
    EXPECT_EQ(engine.FindObjectsOfType<Panel>().size(), 2u);
}

TEST(Templates, AComponentThatWouldCopyAsAnotherClassIsRefused) {
    HeadlessEngine engine;
    auto& templ = engine.CreateTemplate("t");
    templ.AddComponent<Sliced>();
    EXPECT_THROW(engine.Instantiate(templ), std::logic_error);
}
