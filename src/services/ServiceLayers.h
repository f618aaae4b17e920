#pragma once
// The game's services for one engine, kept across scenes: the desktop layers (the local
// social account, the local store, the house ads) and the controllers on them (FBholder
// and Purchaser, on the persistent "ServiceLayers" object). Made on the first Open; an
// engine extension, so it is destroyed after every scene object: the controllers, which
// use the layers, always go first.
#include <memory>
#include <string>

#include "engine/machine/GameSettings.h"
#include "services/HouseAds.h"
#include "services/LocalSocialSdk.h"
#include "services/LocalStore.h"

namespace Goldrift {
class Engine;
class SceneObject;
} // namespace Goldrift

namespace Zorvan {

class AdManager;
class FBholder;
class Purchaser;

struct ServiceSettings {
    PurchaserSettings store;
    AdSettings ads;
    std::string storePageLink; // what FacebookInvite shares
    LocalSocialSettings social;
    LocalStoreSettings localStore; // its catalogue is filled from `store`
    HouseAdsSettings houseAds;
};

class ServiceLayers {
public:
    explicit ServiceLayers(Goldrift::Engine& engine) : engine_(engine) {}
    ~ServiceLayers();
    ServiceLayers(const ServiceLayers&) = delete;
    ServiceLayers& operator=(const ServiceLayers&) = delete;

    // Makes the layers and the controllers the first time; later calls change nothing.
    void Open(const ServiceSettings& settings);
    bool IsOpen() const { return social_ != nullptr; }

    LocalSocialSdk* Social() const { return social_.get(); }
    LocalStore* Store() const { return store_.get(); }
    HouseAds* Ads() const { return ads_.get(); }
    FBholder* Account() const;
    Purchaser* Shop() const;

    // An AdManager on a new "AdManager" object of the scene being built: the scene's banner.
    AdManager& AddBanner();

    // One frame of the layers' answers (the "ServiceLayers" object does this every frame).
    void Tick();

private:
    Goldrift::Engine& engine_;
    std::unique_ptr<LocalSocialSdk> social_;
    std::unique_ptr<LocalStore> store_;
    std::unique_ptr<HouseAds> ads_;
    AdSettings adSettings_;
    Goldrift::ObjectHandle object_;
};

} // namespace Zorvan
