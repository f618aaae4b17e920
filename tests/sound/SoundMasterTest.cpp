// The sound master on the headless engine with the recording backend and the real SQLite
// store: delays and callbacks, the shared effect source, the positioned sources, the music
// fades and the persisted settings.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/Prefs.h"
#include "platform/ui/Button.h"
#include "player/SlotPlayer.h"
#include "sound/ButtonClickSound.h"
#include "sound/SoundBank.h"
#include "sound/SoundMasterBuilder.h"
#include "sound/SoundMasterController.h"
#include "support/CountingNew.h"
#include "support/SceneFixture.h"
#include "support/TempDir.h"

using namespace Goldrift;
using Zorvan::SoundMasterController;
using Event = RecordingAudio::Event;

namespace {

// Each test builds its own world with its own temporary folder and store, so no setting leaks from
// one test to the next. Pass `start` as false when the store must be filled or swapped first, then
// call Build by hand: the sound master reads its settings only once it starts.
struct SoundWorld : Testing::SceneFixture {
    testsupport::TempDir dir;
    SoundMasterController* sm = nullptr;

    // With `player` the settings persist (a saving player exists), else nothing is stored.
    explicit SoundWorld(bool player = true, bool start = true) {
        // The store is in place before the player and the sound master are created, so what they
        // read and write lands in this test's folder.
        engine.SetPrefs(OpenSqlitePrefs(dir.File("prefs.db")));
        if (player) {
            Zorvan::SlotPlayerSettings settings;
            settings.saveData = true;
            engine.CreateObject("Player").AddComponent<Zorvan::SlotPlayer>(settings);
        }
        if (start) Build();
    }
    // Wires a sound master by hand and runs it for one frame. The sources and clips are set after
    // AddComponent and before that frame, because the master's start-up runs in it and needs the
    // music source and clip to begin the fade-in.
    void Build() {
        SceneObject& root = engine.CreateObject("SoundMaster");
        // A fourth source on the master itself, beside the three below. Effects fall back to it
        // when the effect source is gone.
        root.AddComponent<AudioSource>();
        auto source = [&](const char* name, bool loop) {
            AudioSource& s = engine.CreateObject(name, &root).AddComponent<AudioSource>();
            s.loop = loop;
            // A handle rather than a plain pointer, since a test destroys the effect source while
            // the master still refers to it.
            return Handle<AudioSource>(&s);
        };
        sm = &root.AddComponent<SoundMasterController>();
        sm->aSclick = source("Effects", false);
        sm->aSbkg = source("Music", true);
        sm->aSloop = source("Loops", false);
        sm->menuClick = Clip("click", 0.1f);
        sm->menuPopup = Clip("popup", 0.4f);
        sm->winCoins = Clip("coins", 1.0f);
        sm->slotRotation = Clip("rotation", 1.0f);
        sm->reelStop = Clip("reelstop", 0.2f);
        sm->bkgMusic = Clip("music", 8.0f);
        // The master starts here. When Build returns, the settings have been read, or their
        // defaults written, and the music is playing at volume 0 if it is switched on.
        Frames(1);
    }
    AudioClip Clip(const char* name, float seconds) {
        // Silence is enough, because the tests look at recorded events and clip lengths and not at
        // the sound. At 1000 samples a second, 0.1 s becomes 100 samples.
        std::vector<float> samples(size_t(seconds * 1000), 0.0f);
        return audio.CreateClip(name, samples, 1000);
    }
    IPrefs& Store() { return engine.Prefs(); }
    // Returns copies in the order they were recorded, so the result stays valid while later frames
    // add events. It is empty when the clip has no event of that kind.
    std::vector<Event> EventsOf(const std::string& clip, Event::Kind kind) const {
        std::vector<Event> out;
        for (const Event& e : audio.Events())
            if (e.clip == clip && e.kind == kind) out.push_back(e);
        return out;
    }
    // The music's level now: its last play or volume event.
    float MusicLevel() const {
        // Stays -1 if the music never played, which no real volume can equal. A stop is skipped,
        // so after one this still gives the last level heard.
        float level = -1;
        for (const Event& e : audio.Events())
            if (e.clip == "music" && e.kind != Event::Kind::Stop) level = e.volume;
        return level;
    }
    size_t Plays(const std::string& clip) const { return EventsOf(clip, Event::Kind::Play).size(); }
};

} // namespace

TEST(SoundMaster, FirstStartWritesTheDefaultsAndLaterStartsReadTheStore) {
    // This folder lives outside both worlds, so the store file outlasts the first world and the
    // second can open it again.
    testsupport::TempDir dir;
    {
        // Built without starting, so that the world's own store can be replaced by the shared one
        // before the sound master reads it.
        SoundWorld w(true, false);
        w.engine.SetPrefs(OpenSqlitePrefs(dir.File("prefs.db")));
        w.Build();
        // The fallback of -1 is a value the master does not write, so a missing key cannot pass
        // for a stored default.
        EXPECT_EQ(w.Store().GetInt("zv_soundon", -1), 1);
        EXPECT_EQ(w.Store().GetInt("zv_musicon", -1), 1);
        EXPECT_FLOAT_EQ(w.Store().GetFloat("zv_volume", -1), 1.0f);
        w.sm->SetSoundOn(false);
        w.sm->SetMusicOn(false);
        w.sm->SetVolume(0.4f);
    }
    // The block above has ended, so the first world is gone and these values can only have come
    // through the file.
    SoundWorld again(true, false);
    again.engine.SetPrefs(OpenSqlitePrefs(dir.File("prefs.db")));
    again.Build();
    EXPECT_FALSE(again.sm->SoundOn());
    EXPECT_FALSE(again.sm->MusicOn());
    EXPECT_FLOAT_EQ(again.sm->Volume(), 0.4f);
    EXPECT_EQ(again.Plays("music"), 0u) << "music off: the start does not play it";
}

TEST(SoundMaster, WithoutAPlayerNothingIsReadOrWritten) {
    SoundWorld w(false, false);
    // A planted value that contradicts the default. If the master read the store without a player,
    // SoundOn would be false below; if it wrote its defaults, the 0 would have become 1.
    w.Store().SetInt("zv_soundon", 0);
    w.Build();
    EXPECT_TRUE(w.sm->SoundOn()) << "the defaults apply";
    EXPECT_TRUE(w.sm->MusicOn());
    EXPECT_FLOAT_EQ(w.sm->Volume(), 1.0f);
    w.sm->SetVolume(0.2f);
    w.sm->SetMusicOn(false);
    EXPECT_FALSE(w.Store().HasKey("zv_volume"));
    EXPECT_FALSE(w.Store().HasKey("zv_musicon"));
    EXPECT_EQ(w.Store().GetInt("zv_soundon", -1), 0) << "untouched";
}

TEST(SoundMaster, VolumeIsClampedStoredAndApplied) {
    struct Case {
        float given, expected;
    };
    for (Case c : {Case{1.7f, 1.0f}, Case{-0.2f, 0.0f}, Case{0.35f, 0.35f}}) {
        SoundWorld w;
        // Longer than the 3.5 s start-up fade, so the level checked below is the result of
        // SetVolume and not a point on the way up.
        w.Seconds(4.0f); // the music has faded in
        // The loop is started last and without delay, so the last entry of Played() is its voice
        // when the final check reads it.
        w.sm->SoundPlayRotation(0, true);
        w.sm->SetVolume(c.given);
        w.Frames(1);
        EXPECT_FLOAT_EQ(w.sm->Volume(), c.expected) << c.given;
        EXPECT_FLOAT_EQ(w.Store().GetFloat("zv_volume", -1), c.expected) << c.given;
        EXPECT_FLOAT_EQ(w.sm->aSclick->volume, c.expected);
        EXPECT_FLOAT_EQ(w.sm->aSloop->volume, c.expected);
        EXPECT_FLOAT_EQ(w.MusicLevel(), c.expected) << "the playing music follows";
        EXPECT_FLOAT_EQ(w.audio.VoiceVolume(w.audio.Played().back().voice), c.expected) << "so does the loop";
    }
}

TEST(SoundMaster, AnEffectWaitsItsDelayPlaysAndCallsBackWhenItHasEnded) {
    SoundWorld w;
    int called = 0;
    const double start = w.engine.Clock().unscaledTime;
    w.sm->SoundPlayClick(0.5f, [&] { ++called; });
    // Timeline: at 0.45 s nothing has played, at 0.55 s the click has begun but its 0.1 s are not
    // over, and at 0.70 s it has ended and the callback has run.
    w.Seconds(0.45f);
    EXPECT_EQ(w.Plays("click"), 0u);
    w.Seconds(0.1f);
    ASSERT_EQ(w.Plays("click"), 1u);
    // Sounds start on frame boundaries, so the start may miss 0.5 s by up to a frame and a half.
    EXPECT_NEAR(w.EventsOf("click", Event::Kind::Play)[0].at - start, 0.5, 1.5 / 60);
    EXPECT_EQ(called, 0) << "the clip (0.1 s) is still sounding";
    w.Seconds(0.15f);
    EXPECT_EQ(called, 1);
    w.sm->SoundPlayClick(0.0f, nullptr); // a delay of 0 plays at once
    // Counted with no frame in between, so the clip must start inside the call itself and not at
    // the next update.
    EXPECT_EQ(w.Plays("click"), 2u);
}

TEST(SoundMaster, WithSoundOffEffectsNeverPlayNorCallBack) {
    SoundWorld w;
    w.sm->SetSoundOn(false);
    EXPECT_EQ(w.Store().GetInt("zv_soundon", -1), 0);
    int called = 0;
    // One call for each route: the shared effect source, the loop source and a positioned source.
    // The 2 s below outlast the 0.2 s delay and the 0.4 s popup, so a late callback would show.
    w.sm->SoundPlayPopUp(0.2f, [&] { ++called; });
    w.sm->SoundPlayRotation(0.0f, true, [&] { ++called; });
    w.sm->SoundPlayClipAtPos(
        0.0f, w.sm->reelStop, [&] { ++called; }, {}, 1.0f);
    w.Seconds(2.0f);
    EXPECT_EQ(called, 0);
    EXPECT_EQ(w.Plays("popup") + w.Plays("rotation") + w.Plays("reelstop"), 0u);
    EXPECT_GE(w.Plays("music"), 1u) << "music has its own switch";
}

TEST(SoundMaster, TwoEffectsInOneFrameShareTheSourceAndBothCallBackWhenItFallsSilent) {
    SoundWorld w;
    std::vector<std::string> calls;
    w.sm->PlayClip(0.0f, w.sm->winCoins, [&] { calls.push_back("coins"); });
    w.sm->PlayClip(0.0f, w.sm->menuClick, [&] { calls.push_back("click"); });
    // One source holds one clip, so the second call cuts the first off at once. The callbacks wait
    // for the source to fall silent and not for their own clip, so coins reports after about 0.1 s
    // instead of its full 1 s.
    ASSERT_EQ(w.EventsOf("coins", Event::Kind::Stop).size(), 1u) << "the click replaced the coins";
    w.Seconds(0.05f);
    EXPECT_TRUE(calls.empty());
    w.Seconds(0.1f);
    EXPECT_EQ(calls.size(), 2u) << "both end with the click, long before the coins' second";
}

TEST(SoundMaster, AtMostFivePositionedSoundsTheSixthIsDropped) {
    SoundWorld w;
    int called = 0;
    for (int i = 0; i < 6; ++i)
        w.sm->SoundPlayClipAtPos(
            0.0f, w.sm->reelStop, [&] { ++called; }, {float(i), 0, 0}, 0.5f);
    EXPECT_EQ(w.Plays("reelstop"), 5u);
    // The list holds the positioned sounds still in use. Once the 0.2 s clips have ended it
    // empties, and that makes room for another.
    EXPECT_EQ(w.sm->tempAudioSources.size(), 5u);
    for (const Event& e : w.EventsOf("reelstop", Event::Kind::Play)) EXPECT_FLOAT_EQ(e.volume, 0.5f);
    w.Seconds(0.3f);
    EXPECT_EQ(called, 5) << "the dropped one never calls back";
    EXPECT_TRUE(w.sm->tempAudioSources.empty());
    w.sm->SoundPlayClipAtPos(0.0f, w.sm->reelStop, nullptr, {}, 1.0f);
    EXPECT_EQ(w.Plays("reelstop"), 6u) << "room again";
}

// The positioned sources: how many objects carry one, and how many of those play.
std::pair<size_t, size_t> PositionedSources(SoundWorld& w) {
    size_t objects = 0, playing = 0;
    for (AudioSource* s : w.engine.FindObjectsOfType<AudioSource>(true))
        if (s->sceneObject().name == "Positioned sound") {
            ++objects;
            playing += s->isPlaying() ? 1 : 0;
        }
    return {objects, playing};
}

TEST(SoundMaster, PositionedSourcesAreReusedWithoutAllocating) {
    SoundWorld w;
    // A 4x5 machine's reels stop one after another, spin after spin; each stop sound is
    // heard from its reel's place and sometimes a sound waits a moment first.
    auto spin = [&](int i) {
        for (int reel = 0; reel < 5; ++reel) {
            // Odd spins wait 0.05 s and even ones play at once, so the two warm-up spins take both
            // paths before allocations are counted.
            w.sm->SoundPlayClipAtPos(i % 2 ? 0.05f : 0.0f, w.sm->reelStop, nullptr, {float(reel), 0, 0}, 0.8f);
            w.Frames(3);
        }
        w.Seconds(0.5f);
    };
    spin(0);
    spin(1);
    EXPECT_EQ(PositionedSources(w), std::make_pair(size_t(5), size_t(0))) << "five kept, none sounding";
    // Set to zero before counting is switched on. The counted stretch includes the frames run by
    // each spin, so the per-frame update must not allocate either.
    testsupport::countingnew::allocations = 0;
    testsupport::countingnew::counting = true;
    for (int i = 0; i < 20; ++i) spin(i);
    testsupport::countingnew::counting = false;
    EXPECT_EQ(testsupport::countingnew::allocations, 0u);
    EXPECT_EQ(PositionedSources(w).first, 5u) << "no new objects";
    // 22 spins of 5 reels, 2 to warm up and 20 counted, make 110 plays. A lower number would mean
    // that a stop sound was dropped for want of a free source.
    EXPECT_EQ(w.Plays("reelstop"), 110u);
    // A reused source plays from its new place at its new volume.
    w.sm->SoundPlayClipAtPos(0.0f, w.sm->reelStop, nullptr, {7, 8, 0}, 0.25f);
    ASSERT_EQ(w.sm->tempAudioSources.size(), 1u);
    AudioSource& s = *w.sm->tempAudioSources[0];
    EXPECT_EQ(s.transform().Position(), glm::vec3(7, 8, 0));
    EXPECT_FLOAT_EQ(w.audio.Played().back().volume, 0.25f);
    EXPECT_FALSE(w.audio.Played().back().loop);
}

TEST(SoundMaster, EffectsFromAShortLivedClipPlayTheClipGiven) {
    SoundWorld w;
    // A clip made for the call only (a named clip looked up on the spot) is gone before the delay ends.
    w.sm->PlayClip(0.2f, AudioClip(w.sm->winCoins), nullptr);
    w.sm->SoundPlayClipAtPos(0.2f, AudioClip(w.sm->menuClick), nullptr, {}, 1.0f);
    w.Seconds(0.3f);
    EXPECT_EQ(w.Plays("coins"), 1u);
    EXPECT_EQ(w.Plays("click"), 1u);
    // Delayed effects, one after another, allocate nothing once warm, even with clips named
    // by their files' long paths (as the game's are).
    const std::string path = "/usr/local/share/goldrift/sound/popup.wav";
    // A name this long does not fit the short-string storage of the usual standard libraries, so
    // copying it would allocate. The short names used elsewhere would hide that.
    w.sm->menuPopup = w.Clip(path.c_str(), 0.4f);
    for (int i = 0; i < 3; ++i) {
        w.sm->SoundPlayPopUp(0.2f);
        w.Seconds(0.8f);
    }
    testsupport::countingnew::allocations = 0;
    testsupport::countingnew::counting = true;
    for (int i = 0; i < 10; ++i) {
        w.sm->SoundPlayPopUp(0.2f);
        w.sm->SoundPlayClick(0.0f);
        // 0.8 s covers the 0.2 s delay and the 0.4 s popup, so each round starts with a silent
        // source. The click ends at about 0.1 s, before the popup needs the same source.
        w.Seconds(0.8f);
    }
    testsupport::countingnew::counting = false;
    EXPECT_EQ(testsupport::countingnew::allocations, 0u);
    // 3 warm-up rounds and 10 counted ones.
    EXPECT_EQ(w.Plays(path), 13u);
}

TEST(SoundMaster, TheStartUpFadeRisesToThePlayersVolume) {
    SoundWorld w(true, false);
    // Stored before Build, so the start-up fade already has 0.3 as its target. Halfway through its
    // 3.5 s, at 1.75 s, the level is 0.15.
    w.Store().SetFloat("zv_volume", 0.3f);
    w.Build();
    ASSERT_EQ(w.Plays("music"), 1u);
    EXPECT_FLOAT_EQ(w.EventsOf("music", Event::Kind::Play)[0].volume, 0.0f) << "from silence";
    w.Seconds(1.75f);
    EXPECT_NEAR(w.MusicLevel(), 0.15f, 0.02f) << "linear over 3.5 s";
    w.Seconds(2.0f);
    EXPECT_FLOAT_EQ(w.MusicLevel(), 0.3f) << "not 0.45: the player chose 0.3";
    const auto volumes = w.EventsOf("music", Event::Kind::Volume);
    // No volume event is lower than the one before it, so the fade never dips or overshoots and
    // comes back.
    EXPECT_TRUE(std::is_sorted(volumes.begin(), volumes.end(),
                               [](const Event& a, const Event& b) { return a.volume < b.volume; }));
}

TEST(SoundMaster, MusicOffFadesOutOverTwoSecondsThenStops) {
    SoundWorld w;
    w.Seconds(4.0f);
    w.sm->SetMusicOn(false);
    EXPECT_EQ(w.Store().GetInt("zv_musicon", -1), 0);
    w.Seconds(1.0f);
    // Half of the 2 s fade from 1.0 has passed. The stop may come only at the end, so none is
    // recorded yet; at 2.1 s there is exactly one.
    EXPECT_NEAR(w.MusicLevel(), 0.5f, 0.03f);
    EXPECT_TRUE(w.EventsOf("music", Event::Kind::Stop).empty());
    w.Seconds(1.1f);
    EXPECT_EQ(w.EventsOf("music", Event::Kind::Stop).size(), 1u);
    w.sm->SetMusicOn(true);
    EXPECT_EQ(w.Plays("music"), 2u) << "on again: a new fade-in";
}

TEST(SoundMaster, MusicTurnedOnDuringItsFadeOutRisesAgainAndIsNeverStopped) {
    SoundWorld w;
    w.Seconds(4.0f);
    w.sm->SetMusicOn(false);
    w.Seconds(1.0f);
    const float low = w.MusicLevel();
    w.sm->SetMusicOn(true);
    // Runs well past the moment, 1 s from here, when the old fade-out would have ended. A fade-out
    // that was still alive would record a Stop by then.
    w.Seconds(3.0f);
    EXPECT_TRUE(w.EventsOf("music", Event::Kind::Stop).empty()) << "the cancelled fade-out must not stop it";
    EXPECT_EQ(w.Plays("music"), 1u) << "the same voice plays on";
    EXPECT_GT(w.MusicLevel(), low);
    EXPECT_FLOAT_EQ(w.MusicLevel(), 1.0f);
}

TEST(SoundMaster, SettingMusicOnToItsValueOnlyPersistsIt) {
    SoundWorld w;
    w.Seconds(4.0f);
    // With the key removed, finding it again proves that the call wrote it. The start-up fade is
    // already over, so any new audio event would come from the call as well.
    w.Store().DeleteKey("zv_musicon");
    const size_t before = w.audio.Events().size();
    w.sm->SetMusicOn(true);
    w.Seconds(1.0f);
    EXPECT_EQ(w.audio.Events().size(), before);
    EXPECT_EQ(w.Store().GetInt("zv_musicon", -1), 1);
}

TEST(SoundMaster, StopAllClipStopsTheMusicOnlyWhenAsked) {
    SoundWorld w;
    w.sm->SoundPlayRotation(0.0f, true);
    w.sm->SoundPlayClipAtPos(0.0f, w.sm->reelStop, nullptr, {}, 1.0f);
    w.sm->StopAllClip(false);
    EXPECT_EQ(w.EventsOf("rotation", Event::Kind::Stop).size(), 1u);
    EXPECT_EQ(w.EventsOf("reelstop", Event::Kind::Stop).size(), 1u);
    EXPECT_TRUE(w.EventsOf("music", Event::Kind::Stop).empty());
    EXPECT_TRUE(w.sm->aSbkg->isPlaying());
    w.sm->StopAllClip(true);
    EXPECT_FALSE(w.sm->aSbkg->isPlaying());
}

TEST(SoundMaster, TheLoopSourceLoopsAndFallsBackToTheMastersOwnSource) {
    SoundWorld w;
    w.sm->SoundPlayRotation(0.0f, true);
    ASSERT_EQ(w.Plays("rotation"), 1u);
    EXPECT_TRUE(w.audio.Played().back().loop);
    // The clip lasts 1 s, so a source still playing after 2.5 s has really looped.
    w.Seconds(2.5f);
    EXPECT_TRUE(w.sm->aSloop->isPlaying());
    w.sm->StopLoopClip();
    EXPECT_FALSE(w.sm->aSloop->isPlaying());
    // Without an effect source the sound master's own source plays.
    w.engine.DestroyImmediate(&w.sm->aSclick->sceneObject());
    w.sm->SoundPlayClick(0.0f);
    EXPECT_EQ(w.Plays("click"), 1u);
    EXPECT_TRUE(w.sm->GetComponent<AudioSource>()->isPlaying());
}

TEST(SoundMaster, EveryButtonGetsOneClickSound) {
    SoundWorld w;
    SceneObject& a = w.engine.CreateObject("A");
    auto& buttonA = a.AddComponent<Button>();
    SceneObject& b = w.engine.CreateObject("B");
    b.AddComponent<Button>();
    b.SetActive(false);
    // B is inactive, so a count of 2 shows that buttons on hidden screens are reached too.
    EXPECT_EQ(Zorvan::AttachButtonClickSounds(w.engine), 2);
    EXPECT_EQ(Zorvan::AttachButtonClickSounds(w.engine), 0) << "never twice";
    w.Frames(1);
    buttonA.onClick.Invoke();
    EXPECT_EQ(w.Plays("click"), 1u);
    w.sm->SetSoundOn(false);
    // The click sound stays attached. It is the master that keeps quiet while sound is off.
    buttonA.onClick.Invoke();
    EXPECT_EQ(w.Plays("click"), 1u);
}

TEST(SoundMaster, TheLobbyDecodesOnlyItsOwnSoundsTheRestComeWhenNeeded) {
    Testing::SceneFixture f;
    testsupport::TempDir dir;
    namespace fs = std::filesystem;
    fs::create_directories(dir.Path() / "data/sound");
    for (const char* name : {"click", "popup", "reel_stop", "wheel_tick"})
        fs::copy_file(std::string(GOLDRIFT_SOURCE_DIR) + "/data/sound/" + name + ".json",
                      dir.Path() / "data/sound" / (std::string(name) + ".json"));
    // A sound of a screen's own, known only by its name.
    fs::copy_file(std::string(GOLDRIFT_SOURCE_DIR) + "/data/sound/click.json", dir.Path() / "data/sound/chime.json");
    const fs::path wavs = dir.Path() / "wav";
    Zorvan::SoundBank bank(dir.File("data"), wavs.string());
    // The bank writes a WAV when a clip is first asked for, so the presence of the file tells
    // whether that sound has been made yet.
    auto made = [&](const char* name) { return fs::exists(wavs / (std::string(name) + ".wav")); };

    SoundMasterController& sm = Zorvan::BuildSoundMaster(f.engine, {}, bank, "", false);
    EXPECT_TRUE(sm.menuClick && sm.menuPopup) << "the interface sounds at once";
    EXPECT_FALSE(sm.reelStop);
    EXPECT_FALSE(made("reel_stop") || made("wheel_tick")) << "nothing of the machines yet";

    Zorvan::LoadMachineSounds(sm, {}, bank, f.audio);
    EXPECT_TRUE(sm.reelStop && made("reel_stop")) << "the first machine brings its sounds";
    EXPECT_TRUE(sm.wheelClips.pointerTick && made("wheel_tick"));
    EXPECT_FALSE(made("chime")) << "a named clip waits until a screen asks for it";
    const AudioClip chime = sm.NamedClip("chime");
    EXPECT_TRUE(chime && made("chime"));
    // The same id means that the second lookup returns the clip already made instead of creating
    // another.
    EXPECT_EQ(sm.NamedClip("chime").id, chime.id);
    EXPECT_FALSE(sm.NamedClip("no_such_sound"));
}

// Each win tier sounds its own clip, on the loop source as the big win (so a new spin's
// StopAllClip ends it), and the game's recipes for them run longer the higher the tier.
TEST(SoundMaster, EachWinTierPlaysItsOwnClipOnTheLoopSourceLongerTheHigher) {
    SoundWorld w;
    w.sm->bigWin = w.Clip("big", 3.0f);
    w.sm->megaWin = w.Clip("mega", 5.0f);
    w.sm->epicWin = w.Clip("epic", 8.0f);
    // Called through the interface, so the test covers what a caller that knows only ISlotSound
    // gets.
    Zorvan::ISlotSound& sound = *w.sm;
    for (const auto& [tier, clip] : {std::pair{Zorvan::WinTier::Big, "big"}, std::pair{Zorvan::WinTier::Mega, "mega"},
                                     std::pair{Zorvan::WinTier::Epic, "epic"}}) {
        SCOPED_TRACE(clip);
        sound.SoundPlayWinTier(tier, 0.0f);
        w.Frames(2);
        EXPECT_EQ(w.Plays(clip), 1u);
        EXPECT_EQ(w.sm->aSloop->clip.name, clip);
        sound.StopAllClip(false);
        w.Frames(1);
        EXPECT_FALSE(w.sm->aSloop->isPlaying());
    }
    sound.SoundPlayWinTier(Zorvan::WinTier::None, 0.0f);
    w.Frames(2);
    // Still the three plays from the loop above, one for each tier.
    EXPECT_EQ(w.Plays("big") + w.Plays("mega") + w.Plays("epic"), 3u) << "no tier, no sound";

    testsupport::TempDir wavs;
    // The clips above have made-up lengths, so the order of the tiers is checked on the game's own
    // recipes, rendered into an empty folder.
    Zorvan::SoundBank bank(std::string(GOLDRIFT_SOURCE_DIR) + "/data", wavs.Path().string());
    const float big = bank.Load(w.audio, Zorvan::DefaultRecipes::bigWin).length;
    const float mega = bank.Load(w.audio, Zorvan::DefaultRecipes::megaWin).length;
    const float epic = bank.Load(w.audio, Zorvan::DefaultRecipes::epicWin).length;
    // Shows that the recipe gave a clip at all, so the two comparisons below do not start from an
    // empty one.
    EXPECT_GT(big, 0.0f);
    EXPECT_GT(mega, big);
    EXPECT_GT(epic, mega);
}
