#pragma once
// What the game needs of a mobile advertising SDK: initialise, a banner view at a screen
// position, an ad request, load. A phone build serves it with the ad network's SDK; the
// desktop build with HouseAds.
#include <memory>
#include <string>

namespace Zorvan {

enum class AdPosition { Top, Bottom };

// The network's standard banner, 320x50 device points.
struct AdSize {
    int width = 320;
    int height = 50;
    static AdSize Banner() { return {}; }
};

// An ad request: no keywords, test devices or targeting.
struct AdRequest {};

// A banner on the screen. Destroying the view takes its banner off the screen.
class IBannerView {
public:
    virtual ~IBannerView() = default;
    // Loads an advertisement and shows it when it has arrived.
    virtual void LoadAd(const AdRequest& request) = 0;
};

class IAdSdk {
public:
    virtual ~IAdSdk() = default;
    virtual void Initialize(const std::string& applicationId) = 0;
    virtual std::unique_ptr<IBannerView> CreateBannerView(const std::string& adUnitId, AdSize size,
                                                          AdPosition position) = 0;
};

} // namespace Zorvan
