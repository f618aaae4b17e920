#pragma once
// The desktop's advertising: house banners, the game's own artwork advertising one of its
// other machines. A banner view makes the AdBanner canvas at the top of the screen, shows
// it a few frames after its load (as a network's banner arrives), and pressing it opens the
// machine it advertises. Its size on the screen: BannerBand() design pixels at the top,
// which the game's screens keep free of their controls.
#include <functional>
#include <string>
#include <vector>

#include "services/AdSdk.h"

namespace Goldrift {
class Engine;
}

namespace Zorvan {

// The band at the top of a screen (design pixels of a canvas fitted as the game's screens
// are: at least 1280x720, or 720x1280 upright) that a banner may cover.
constexpr float kBannerBand = 90.0f;
// The banner inside it, centred, with a margin above.
constexpr float kBannerWidth = 456.0f, kBannerHeight = 82.0f, kBannerMargin = 4.0f;

struct HouseAdsSettings {
    struct Machine {
        std::string name;
        std::string picture; // art shown on the banner (data path)
        int scene = 0;       // opened by a press
    };
    std::vector<Machine> machines;
    int loadFrames = 12;   // frames from the load to the banner showing
    int sortingOrder = 15; // above the screens' own canvases (10), under the popup windows (20, 30)
    // Whether the banner takes presses now (none: always); the game says no while a window
    // is open, as the window's answers are then the only controls.
    std::function<bool()> pressable;
};

class HouseAds final : public IAdSdk {
public:
    HouseAds(Goldrift::Engine& engine, HouseAdsSettings settings) : settings(std::move(settings)), engine_(engine) {}

    HouseAdsSettings settings;

    void Initialize(const std::string& applicationId) override;
    std::unique_ptr<IBannerView> CreateBannerView(const std::string& adUnitId, AdSize size,
                                                  AdPosition position) override;

    bool Initialized() const { return initialized_; }
    int ViewsMade() const { return viewsMade_; }
    // The machine the next banner advertises: one that is not on the screen, in turn.
    const HouseAdsSettings::Machine* NextMachine();

private:
    Goldrift::Engine& engine_;
    bool initialized_ = false;
    int viewsMade_ = 0;
    size_t turn_ = 0;
};

} // namespace Zorvan
