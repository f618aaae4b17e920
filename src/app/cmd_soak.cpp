// `goldrift soak`: auto-play headless on a store file, announcing on stdout what the store
// holds of the player after every durable step. Not listed in --help: the crash-safety test
// kills it at random moments and holds the file against the last announcement.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>

#include <fmt/format.h>

#include "app/Commands.h"
#include "app/Scenes.h"
#include "platform/Prefs.h"
#include "platform/headless/HeadlessEngine.h"
#include "player/SlotPlayer.h"
#include "slot/PendingSpin.h"
#include "slot/SlotController.h"
#include "tween/SimpleTween.h"
#include "ui/windows/GuiController.h"
#include "ui/windows/WarningMessController.h"

namespace Goldrift::App {

namespace {

using Zorvan::SlotPlayer;

// Writes a whole line straight to stdout: a kill right after it must not lose it in a buffer.
void Announce(const std::string& line) {
    const std::string text = line + "\n";
    for (size_t done = 0; done < text.size();) {
        const ssize_t n = ::write(STDOUT_FILENO, text.data() + done, text.size() - done);
        if (n <= 0) return;
        done += static_cast<size_t>(n);
    }
}

// A store that announces the player's stored values around each durable step: "step ..."
// once its writes are made and before they are committed, "saved ..." once they are on disk.
// A write outside a step is a step of its own. With torn writes each write is committed on
// its own, as if the one-step writes were not there.
class AnnouncingPrefs : public IPrefs {
public:
    AnnouncingPrefs(std::unique_ptr<IPrefs> inner, bool tornWrites) : inner_(std::move(inner)), torn_(tornWrites) {}

    bool HasKey(std::string_view key) const override { return inner_->HasKey(key); }
    int GetInt(std::string_view key, int def) const override { return inner_->GetInt(key, def); }
    float GetFloat(std::string_view key, float def) const override { return inner_->GetFloat(key, def); }
    std::string GetString(std::string_view key, std::string_view def) const override {
        return inner_->GetString(key, def);
    }
    void SetInt(std::string_view key, int value) override {
        Step([&] { inner_->SetInt(key, value); });
    }
    void SetFloat(std::string_view key, float value) override {
        Step([&] { inner_->SetFloat(key, value); });
    }
    void SetString(std::string_view key, std::string_view value) override {
        Step([&] { inner_->SetString(key, value); });
    }
    void DeleteKey(std::string_view key) override {
        Step([&] { inner_->DeleteKey(key); });
    }
    void DeleteAll() override {
        Step([&] { inner_->DeleteAll(); });
    }
    bool Atomically(const std::function<void()>& writes) override { return Step(writes); }
    std::string NotSavedReason() const override { return inner_->NotSavedReason(); }

    // Durable steps saved so far.
    long Saved() const { return saved_; }

    // The player's values as the store holds them, with what is owed: the free spins left,
    // the fortune wheel ("none", "owed" before it is drawn, else "S:C", sector S paying C) and
    // the level-up reward not yet collected.
    std::string Values() const {
        std::string error;
        const auto owed = Zorvan::OwedFreeSpins::Parse(inner_->GetString(Zorvan::OwedFreeSpins::kKey), error);
        const auto wheel = Zorvan::PendingWheel::Parse(inner_->GetString(Zorvan::PendingWheel::kKey), error);
        const std::string wheelText = !inner_->HasKey(Zorvan::PendingWheel::kKey) ? "none"
                                      : !wheel                                    ? "unreadable"
                                      : wheel->sector == Zorvan::PendingWheel::kNotDrawn
                                          ? "owed"
                                          : fmt::format("{}:{}", wheel->sector, wheel->coins);
        const Zorvan::JackPotPools pools = SlotPlayer::StoredJackPots(*inner_, -1);
        return fmt::format("coins={} level={} progress={} mini={} maxi={} mega={} freespins={} wheel={} reward={}",
                           inner_->GetInt(SlotPlayer::saveCoinsKey, -1), inner_->GetInt(SlotPlayer::saveLevelKey, -1),
                           inner_->GetFloat(SlotPlayer::saveLevelProgressKey, -1.0f), pools.mini, pools.maxi,
                           pools.mega, owed ? owed->count : 0, wheelText,
                           inner_->GetInt(SlotPlayer::saveLevelRewardKey, 0));
    }

private:
    bool Step(const std::function<void()>& writes) {
        if (depth_ > 0 || torn_) {
            ++depth_;
            writes();
            --depth_;
            if (depth_ == 0) {
                ++saved_;
                Announce("saved " + Values());
            }
            return true;
        }
        ++depth_;
        const bool saved = inner_->Atomically([&] {
            writes();
            Announce("step " + Values());
        });
        --depth_;
        if (saved) {
            ++saved_;
            Announce("saved " + Values());
        }
        return saved;
    }

    std::unique_ptr<IPrefs> inner_;
    bool torn_;
    int depth_ = 0;
    long saved_ = 0;
};

// Presses COLLECT when the window on top is a level-up congratulation.
bool CollectLevelUp(Zorvan::GuiController& gui) {
    for (auto it = gui.PopupsList.rbegin(); it != gui.PopupsList.rend(); ++it) {
        Zorvan::PopUpsController* window = it->Get();
        if (!window) continue;
        auto* box = dynamic_cast<Zorvan::WarningMessController*>(window);
        if (!box || window->sceneObject().name.find("LevelUpCongratulation") == std::string::npos) return false;
        box->Yes_Click();
        return true;
    }
    return false;
}

// Resident memory in KB, from /proc/self/statm.
long ResidentKb() {
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

} // namespace

int Soak(const SoakArgs& args) {
    if (args.frames < 0) {
        std::fprintf(stderr, "goldrift soak: --frames must be 0 or more\n");
        return 2;
    }
    const std::string dataDir = DataDir(args.dataDir);
    auto announcing = std::make_unique<AnnouncingPrefs>(
        OpenSqlitePrefs(args.prefsFile.empty() ? DefaultPrefsPath() : args.prefsFile, PrefsAccess::OneGame),
        args.tornWrites);
    AnnouncingPrefs& prefs = *announcing;
    Announce("start " + prefs.Values());
    HeadlessOptions options;
    options.prefs = std::move(announcing);
    options.seed =
        args.seed ? *args.seed : static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    HeadlessEngine engine(std::move(options));
    if (std::string broken = RegisterGameScenes(engine, GameContext{dataDir}); !broken.empty()) {
        std::fprintf(stderr, "goldrift soak: %s\n", broken.c_str());
        return 1;
    }
    if (!engine.Scenes().HasScene(args.scene) || args.scene < 1) {
        std::fprintf(stderr, "goldrift soak: no machine scene %d\n", args.scene);
        return 2;
    }
    engine.Scenes().LoadScene(args.scene);

    double windowOpenFor = 0;
    // The tween host's pooled objects: the most seen since the last sample and in the run.
    size_t tweenPeak = 0, tweenPeakEver = 0;
    for (int frame = 0; frame < args.frames; ++frame) {
        engine.RunFrames(1);
        const Zorvan::SimpleTween* tweens = Zorvan::SimpleTween::Instance(engine);
        const size_t pooled = tweens ? tweens->PoolSize() : 0;
        tweenPeak = std::max(tweenPeak, pooled);
        tweenPeakEver = std::max(tweenPeakEver, pooled);
        if (args.memoryEvery > 0 && frame % args.memoryEvery == 0) {
            std::fprintf(stderr, "soak frame %d resident %ld KB tweens %zu (peak %zu, %zu in the run) steps %ld\n",
                         frame, ResidentKb(), pooled, tweenPeak, tweenPeakEver, prefs.Saved());
            tweenPeak = 0;
        }
        Zorvan::SlotController* c = Zorvan::SlotController::Instance(engine);
        SlotPlayer* player = SlotPlayer::Instance(engine);
        if (!c || !player) continue;
        // A window stays open for at most 3 s: the player taps it away; a level-up reward is
        // collected after 1 s.
        Zorvan::GuiController* gui = Zorvan::GuiController::Instance(engine);
        windowOpenFor = gui && !gui->HasNoPopUp() ? windowOpenFor + HeadlessEngine::kFrameStep : 0;
        if ((windowOpenFor > 1.0 && CollectLevelUp(*gui)) || (windowOpenFor > 3.0 && gui->CloseTopWindow()))
            windowOpenFor = 0;
        if (c->SpinRoutineRunning() || c->slotsRunned) continue;
        // Out of coins, the player buys more (a durable step like any other).
        if (!player->HasFreeSpin() && !player->HasMoneyForBet()) player->AddCoins(player->defCoinsCount);
        player->SetAutoSpinsCount(player->maxAutoSpins);
        c->SetAutoPlay(true);
        c->SpinPress();
    }
    return 0;
}

} // namespace Goldrift::App
