/*
 * Connects the engine-wide service layers (shop, ads, banner) to whatever screen is showing.
 * SceneServices opens the layers on the first call and reuses them later, while the banner and the
 * hooks on the HUD, lobby and window manager are set on each call, because they belong to objects
 * found in the current scene. Each of those objects may be absent, and its step is then skipped.
 */
#include "app/SceneServices.h"

#include <cctype>

#include "engine/machine/MachineLoader.h"
#include "platform/Engine.h"
#include "platform/ui/RectTransform.h"
#include "services/AdManager.h"
#include "services/HouseAds.h"
#include "services/LocalStore.h"
#include "services/Purchaser.h"
#include "services/SocialButton.h"
#include "ui/hud/HudLayout.h"
#include "ui/lobby/LobbyBuilder.h"
#include "ui/lobby/LobbyMenuController.h"
#include "ui/menus/MenuControllers.h"
#include "ui/windows/GuiController.h"

namespace Goldrift::App {

namespace {

std::string Lower(std::string text) {
    // The cast is needed because tolower is undefined for negative char values, such as bytes of
    // UTF-8 text.
    for (char& c : text) c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// The picture a machine's banner shows: its top symbol that is no wild or scatter.
std::string BannerPicture(const Zorvan::MachineFile& machine) {
    const auto& icons = machine.def.slotIcons;
    // The search runs from the last icon to the first and tests name and path together, so a
    // "wild" in either one rules the icon out; jackpot symbols are passed over as well. If all are
    // ruled out, the first icon serves.
    for (auto it = icons.rbegin(); it != icons.rend(); ++it) {
        const std::string name = Lower(it->iconSprite.name + " " + it->iconSprite.path);
        if (name.find("wild") == std::string::npos && name.find("scatter") == std::string::npos &&
            name.find("jackpot") == std::string::npos)
            return it->iconSprite.path;
    }
    return icons.empty() ? std::string() : icons.front().iconSprite.path;
}

std::string Upper(std::string text) {
    for (char& c : text) c = char(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

} // namespace

Zorvan::ServiceSettings GameServiceSettings(Engine& engine, const Zorvan::GameData& game) {
    Zorvan::ServiceSettings s;
    s.store = game.game.store;
    s.ads = game.game.ads;
    s.storePageLink = game.game.links.ANDROID_RATE_URL;
    // The window manager is looked up at each query, not stored, since it can change with the
    // screen. With no manager the ads count as pressable.
    s.houseAds.pressable = [&engine] {
        const Zorvan::GuiController* gui = Zorvan::GuiController::Instance(engine);
        return !gui || gui->HasNoPopUp();
    };
    // Machines are numbered from 1 here, so game.machines[0] is passed as 1.
    for (size_t k = 0; k < game.machines.size(); ++k)
        s.houseAds.machines.push_back({Upper(game.machines[k].name), BannerPicture(game.machines[k]), int(k) + 1});
    return s;
}

Zorvan::ServiceLayers& SceneServices(Engine& engine, const Zorvan::GameData& game) {
    auto& layers = engine.Extension<Zorvan::ServiceLayers>();
    // Settings are built only on this first opening; a later call with other game data does not
    // change them.
    if (!layers.IsOpen()) {
        layers.Open(GameServiceSettings(engine, game));
        // Through whichever window manager the screen has when the message comes.
        layers.Shop()->showMessage = [&engine](const std::string& caption, const std::string& text, float seconds) {
            if (Zorvan::GuiController* gui = Zorvan::GuiController::Instance(engine))
                gui->ShowMessage(caption, text, seconds, nullptr);
        };
    }
    layers.AddBanner();
    // The banner's band stays free of the screen's controls.
    if (auto* hud = engine.FindObjectOfType<Zorvan::HudLayout>()) hud->topReserve = Zorvan::kBannerBand;
    if (auto* lobby = engine.FindObjectOfType<Zorvan::LobbyLayout>()) {
        lobby->topReserve = Zorvan::kBannerBand;
        lobby->bannerWidth = Zorvan::kBannerWidth;
    }
    // The lobby's social button: its press through the lobby's hook.
    if (SceneObject* button = engine.Find("FacebookButton")) {
        // The press is not bound here because the lobby's faceBookLogin hook below carries it;
        // binding both could run it twice.
        Zorvan::WireFacebookButton(*button, /*bindPress=*/false);
        if (auto* lobby = Zorvan::LobbyMenuController::Instance(engine))
            lobby->faceBookLogin = [&engine] { Zorvan::FacebookButtonPress(engine); };
    }
    // The shop window lists the store's packs each time it shows.
    if (Zorvan::GuiController* gui = Zorvan::GuiController::Instance(engine)) {
        // Escape (a phone's Back) answers the purchase confirmation with CANCEL.
        gui->closeOverlay = [&layers] { return layers.Store() && layers.Store()->CancelSheet(); };
        // The list source is set on the window's template, and the lambda asks for the store at
        // each call, returning an empty list when there is none.
        SceneObject* templ = gui->ShopWindowTemplate.Get();
        if (auto* shop = templ ? templ->GetComponent<Zorvan::ShopWindowController>() : nullptr) {
            shop->listedThings = [&engine] {
                const Zorvan::Purchaser* store = Zorvan::Purchaser::Instance(engine);
                return store ? store->ShopThings() : std::vector<const Zorvan::ShopThingData*>{};
            };
        }
    }
    return layers;
}

} // namespace Goldrift::App
