#include "services/AdManager.h"

namespace Zorvan {

void AdManager::Start() {
    if (!sdk) return;
    sdk->Initialize(applicationId);
    RequestBanner();
}

void AdManager::RequestBanner() {
    if (!sdk) return;
    bannerView.reset(); // the old banner leaves before the new one comes
    bannerView = sdk->CreateBannerView(bannerUnitId, AdSize::Banner(), AdPosition::Top);
    if (bannerView) bannerView->LoadAd(AdRequest{});
}

} // namespace Zorvan
