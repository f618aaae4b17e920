#pragma once
// Shows one banner advertisement through the advertising SDK: at its start it initialises
// the SDK and requests a banner at the top of the screen. It owns one banner view at a
// time: a new request replaces the view it had, and the view goes with the component, so
// banners never pile up from scene to scene.
#include <memory>
#include <string>

#include "platform/Component.h"
#include "services/AdSdk.h"

namespace Zorvan {

class AdManager : public Goldrift::ComponentT<AdManager> {
public:
    // The SDK (not owned) and the deployment settings.
    IAdSdk* sdk = nullptr;
    std::string applicationId;
    std::string bannerUnitId;

    std::unique_ptr<IBannerView> bannerView;

    AdManager() = default;
    // A template copy: the SDK and settings, no view.
    AdManager(const AdManager& other)
        : ComponentT<AdManager>(other),
          sdk(other.sdk),
          applicationId(other.applicationId),
          bannerUnitId(other.bannerUnitId) {}

    void RequestBanner();

    void Start() override;
    void OnDestroy() override { bannerView.reset(); }
};

} // namespace Zorvan
