/*
 * Builds the desktop service layers once and keeps their controllers alive across scenes. Open
 * makes the social account, the store and the house ads first, then a persistent object whose
 * components hold raw pointers to the layers. Each frame the ticker on that object calls Tick,
 * which lets the social layer and the store give their answers. Banners stand apart: AddBanner
 * makes an ordinary scene object on each call, from the ad settings that Open saved.
 */
#include "services/ServiceLayers.h"

#include "engine/machine/GameSettings.h"

#include "platform/Engine.h"
#include "services/AdManager.h"
#include "services/FBholder.h"
#include "services/Purchaser.h"
#include "services/SocialButton.h"

namespace Zorvan {

namespace {

// Runs the layers' answers once per frame, from the persistent object.
class ServiceTicker : public Goldrift::ComponentT<ServiceTicker> {
public:
    ServiceLayers* layers = nullptr;
    void Update() override {
        if (layers) layers->Tick();
    }
};

} // namespace

ServiceLayers::~ServiceLayers() = default;

void ServiceLayers::Open(const ServiceSettings& settings) {
    if (IsOpen()) return;
    adSettings_ = settings.ads;
    // From here on IsOpen is true, as it tests this pointer alone.
    social_ = std::make_unique<LocalSocialSdk>(settings.social);
    LocalStoreSettings storeSettings = settings.localStore;
    // The catalogue has to be complete before storeSettings is moved into the store below.
    // Products without an id are left out.
    for (const auto* list : {&settings.store.consumable, &settings.store.nonConsumable, &settings.store.subscriptions})
        for (const ShopThingData& thing : *list)
            if (!thing.kProductID.empty())
                storeSettings.catalog.emplace(thing.kProductID,
                                              LocalStoreSettings::CatalogEntry{thing.name, PriceText(thing)});
    store_ = std::make_unique<LocalStore>(engine_, std::move(storeSettings));
    ads_ = std::make_unique<HouseAds>(engine_, settings.houseAds);

    Goldrift::SceneObject& o = engine_.CreateObject("ServiceLayers");
    engine_.DontDestroyOnLoad(o);
    object_ = o.Handle();
    // Set up while inactive: the controllers wake (and FBholder initialises its SDK) with
    // their layers in place.
    o.SetActive(false);
    o.AddComponent<ServiceTicker>().layers = this;
    auto& account = o.AddComponent<FBholder>();
    account.sdk = social_.get();
    account.storePageLink = settings.storePageLink;
    // The one-time login bonus: paid by the player, who keeps the flag.
    account.LoginEvent.push_back([this](bool loggedIn, const std::string&) { PayLoginBonus(engine_, loggedIn); });
    auto& shop = o.AddComponent<Purchaser>();
    shop.purchasing = store_.get();
    shop.Configure(settings.store);
    o.SetActive(true);
}

// Looked up through the handle on each call, so callers must expect null once the object is gone.
FBholder* ServiceLayers::Account() const {
    Goldrift::SceneObject* o = object_.Get();
    return o ? o->GetComponent<FBholder>() : nullptr;
}

Purchaser* ServiceLayers::Shop() const {
    Goldrift::SceneObject* o = object_.Get();
    return o ? o->GetComponent<Purchaser>() : nullptr;
}

AdManager& ServiceLayers::AddBanner() {
    Goldrift::SceneObject& o = engine_.CreateObject("AdManager");
    auto& ads = o.AddComponent<AdManager>();
    // Open must have run: until then ads_ is null and adSettings_ holds nothing from the game's
    // settings.
    ads.sdk = ads_.get();
    ads.applicationId = adSettings_.applicationId;
    ads.bannerUnitId = adSettings_.bannerUnitId;
    return ads;
}

void ServiceLayers::Tick() {
    // The checks let a call before Open pass without effect.
    if (social_) social_->Tick();
    if (store_) store_->Tick();
}

} // namespace Zorvan
