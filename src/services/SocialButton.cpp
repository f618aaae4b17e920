/*
 * Ties a screen's social button to the account, which outlives the screen. WireFacebookButton adds
 * the picture slot and works out both label placements; the view's Update then polls the account
 * each frame, so it needs no login or logout events. Presses go to the account, and the login
 * bonus is passed on to the player.
 */
#include "services/SocialButton.h"

#include "platform/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "player/SlotPlayer.h"
#include "services/FBholder.h"

namespace Zorvan {

void FacebookButtonView::Update() {
    FBholder* account = FBholder::Instance(engine());
    if (Goldrift::Text* t = label.Get()) {
        const std::string& name = account ? account->playerFirstName : std::string();
        const std::string& shown = name.empty() ? loginText : name;
        if (t->text != shown) t->text = shown;
    }
    // Each new screen's button has to hand its own slot to the lasting account.
    if (account && picture && account->facebookButton != picture) account->facebookButton = picture;
    const int beside = picture && picture->Enabled() ? 1 : 0;
    Goldrift::RectTransform* r = label ? label->GetComponent<Goldrift::RectTransform>() : nullptr;
    // placed_ starts at -1, so the first pass places the label in either case; later only a change
    // does.
    if (r && beside != placed_) {
        placed_ = beside;
        r->Set({0.5f, 0.5f}, {0.5f, 0.5f}, beside ? besideAt : plainAt, beside ? besideSize : plainSize);
    }
}

FacebookButtonView& WireFacebookButton(Goldrift::SceneObject& button, bool bindPress) {
    Goldrift::Engine& e = button.engine();
    Goldrift::Text* text = nullptr;
    // Takes just the first Text found; with none, the label handle stays empty and Update handles
    // the picture alone.
    for (Goldrift::Text* t : button.GetComponentsInChildren<Goldrift::Text>(true)) {
        text = t;
        break;
    }
    // The picture's slot: a square at the button's left end; the label moves over to the right.
    Goldrift::SceneObject& slot = e.CreateObject("FacebookPicture", &button);
    const Goldrift::RectTransform* r = button.GetComponent<Goldrift::RectTransform>();
    // A height of 64 gives a square of 56, the same as the fallback for a button without a rect.
    const float side = r ? r->sizeDelta.y - 8.0f : 56.0f;
    slot.AddComponent<Goldrift::RectTransform>().Set({0, 0.5f}, {0, 0.5f}, {4, 0}, {side, side}, {0, 0.5f});
    auto& image = slot.AddComponent<Goldrift::Image>();
    image.raycastTarget = false;
    image.SetEnabled(false); // until there is a picture
    auto& view = button.AddComponent<FacebookButtonView>();
    const glm::vec2 size = r ? r->sizeDelta : glm::vec2(150, 64);
    view.plainSize = size;
    // For a button of 150 by 64, side is 56: the label moves 30 right of the centre and becomes 84
    // wide, spanning -12 to 72, while the picture spans -71 to -15.
    view.besideAt = {0.5f * (side + 4.0f), 0};
    view.besideSize = {size.x - side - 10.0f, size.y};
    view.label = text;
    view.picture = &image;
    if (auto* b = bindPress ? button.GetComponent<Goldrift::Button>() : nullptr)
        b->onClick.AddListener([&e] { FacebookButtonPress(e); });
    return view;
}

void FacebookButtonPress(Goldrift::Engine& engine) {
    FBholder* account = FBholder::Instance(engine);
    // A press while the account is busy is dropped, not queued.
    if (!account || account->Busy()) return;
    if (account->IsLogined())
        account->FBlogOut();
    else
        account->FBlogin();
}

void PayLoginBonus(Goldrift::Engine& engine, bool loggedIn) {
    SlotPlayer* player = SlotPlayer::Instance(engine);
    // Whether the bonus was already paid is not tested here; that is left to AddFbCoins.
    if (!loggedIn || !player) return;
    // The bonus's flag and its coins reach the store together or not at all.
    if (engine.HasPrefs())
        engine.Prefs().Atomically([player] { player->AddFbCoins(); });
    else
        player->AddFbCoins();
}

} // namespace Zorvan
