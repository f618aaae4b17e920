/*
 * Checks the headless engine itself: its fixed time step, wall clock, seeded random draws,
 * injected prefs, refusal of nested steps and the lifetime of extensions. The tests drive frames
 * by hand and compare clocks and counters, so results do not depend on real time. MemoryPrefs
 * stands in for a store, while DrawList and Drawn show that an extension is still there when the
 * objects are destroyed.
 */
#include <gtest/gtest.h>

#include <map>
#include <stdexcept>

#include "support/SceneTestSupport.h"

using namespace Goldrift;

namespace {

// Enough of a store to see that the engine hands out the one it was given.
class MemoryPrefs final : public IPrefs {
public:
    bool HasKey(std::string_view key) const override { return ints_.count(std::string(key)) != 0; }
    int GetInt(std::string_view key, int def) const override {
        auto it = ints_.find(std::string(key));
        return it == ints_.end() ? def : it->second;
    }
    // Integers are the one kind stored. Floats and strings read back as the default, and their
    // setters drop the value.
    float GetFloat(std::string_view, float def) const override { return def; }
    std::string GetString(std::string_view, std::string_view def) const override { return std::string(def); }
    void SetInt(std::string_view key, int value) override { ints_[std::string(key)] = value; }
    void SetFloat(std::string_view, float) override {}
    void SetString(std::string_view, std::string_view) override {}
    void DeleteKey(std::string_view key) override { ints_.erase(std::string(key)); }
    void DeleteAll() override { ints_.clear(); }

private:
    std::map<std::string, int> ints_;
};

} // namespace

TEST(Headless, FixedStepsAdvanceGameTimeAndTheWallClockBySeconds) {
    HeadlessEngine engine;
    LocalTime start = engine.WallClock().Now();
    EXPECT_EQ(FormatLocalTime(start), "01/01/2026 12:00:00");
    engine.RunSeconds(2.5);
    // 2.5 seconds at 60 frames a second.
    EXPECT_EQ(engine.Clock().frameCount, 150u);
    EXPECT_NEAR(engine.Clock().time, 2.5, 1e-4);
    // The wall clock shows whole seconds, but the half second is carried over: 30 more frames
    // bring it to 3.
    EXPECT_EQ(engine.WallClock().Now() - start, std::chrono::seconds(2));
    engine.RunFrames(30);
    EXPECT_EQ(engine.WallClock().Now() - start, std::chrono::seconds(3));
    engine.RunFrames(2, 0.25f);
    // 2.5 + 0.5 from the 30 frames + 2 * 0.25 from the longer steps.
    EXPECT_NEAR(engine.Clock().time, 3.5, 1e-4);
}

TEST(Headless, TheSameSeedGivesTheSameDraws) {
    HeadlessEngine a(HeadlessOptions{.seed = 99});
    HeadlessEngine b(HeadlessOptions{.seed = 99});
    // The draws of the two engines alternate, so a generator shared between them would break the
    // match.
    for (int i = 0; i < 50; ++i) EXPECT_EQ(a.Random().Range(0, 1000), b.Random().Range(0, 1000));
    EXPECT_EQ(a.SeededRandom().Seed(), 99u);
}

TEST(Headless, PrefsAreTheGivenStoreOrAClearError) {
    HeadlessEngine none;
    EXPECT_FALSE(none.HasPrefs());
    EXPECT_THROW(none.Prefs(), std::logic_error);

    HeadlessOptions options;
    options.prefs = std::make_unique<MemoryPrefs>();
    options.wallClockFollowsFrames = false;
    // The options own the prefs through a unique_ptr, so they have to be moved in.
    HeadlessEngine engine(std::move(options));
    engine.Prefs().SetInt("zv_slot_coins", 500);
    EXPECT_EQ(engine.Prefs().GetInt("zv_slot_coins"), 500);
    LocalTime start = engine.WallClock().Now();
    engine.RunSeconds(5);
    EXPECT_EQ(engine.WallClock().Now(), start);
}

TEST(Headless, StepInsideAFrameIsRefused) {
    Log::SetEcho(false);
    Log::Capture captured;
    HeadlessEngine engine;
    auto& r = engine.CreateObject("o").AddComponent<SceneTest::Recorder>("o", nullptr);
    // The update runs inside a frame, so this Step must neither advance time nor count as a frame.
    // Two frames give two refusals.
    r.onUpdate = [](SceneTest::Recorder& self) { self.engine().Step(1.0f); };
    engine.RunFrames(2);
    EXPECT_EQ(engine.Clock().frameCount, 2u);
    EXPECT_EQ(captured.Count("Engine::Step called inside a frame; ignored"), 2u);
    Log::SetEcho(true);
}

namespace {
// The destructor writes the number of names left through destroyedWith, so the pointer must be set
// before the engine goes.
struct DrawList {
    explicit DrawList(Engine& e) : engine(&e) {}
    Engine* engine;
    std::vector<std::string> names;
    ~DrawList() { *destroyedWith = names.size(); }
    size_t* destroyedWith = nullptr;
};
class Drawn : public ComponentT<Drawn> {
public:
    void OnEnable() override { engine().Extension<DrawList>().names.push_back(sceneObject().name); }
    void OnDestroy() override { engine().Extension<DrawList>().names.pop_back(); }
};
} // namespace

TEST(Engine, ExtensionsAreMadeOnceAndOutliveEveryObject) {
    // Starts at a value the test cannot produce by itself, so 0 shows that the destructor ran and
    // found the list empty.
    size_t leftAtTheEnd = 99;
    {
        HeadlessEngine engine;
        // Looking for an extension does not create it; Extension does so on first use and then
        // returns the same one.
        EXPECT_EQ(engine.FindExtension<DrawList>(), nullptr);
        DrawList& list = engine.Extension<DrawList>();
        EXPECT_EQ(list.engine, &engine);
        list.destroyedWith = &leftAtTheEnd;
        engine.CreateObject("a").AddComponent<Drawn>();
        engine.CreateObject("b").AddComponent<Drawn>();
        EXPECT_EQ(&engine.Extension<DrawList>(), &list);
        EXPECT_EQ(list.names, (std::vector<std::string>{"a", "b"}));
    }
    EXPECT_EQ(leftAtTheEnd, 0u) << "the objects' OnDestroy ran while the list still existed";
}
