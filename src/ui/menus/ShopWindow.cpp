/*
 * Builds the cards of the coin shop and pages through them. BuildShopThingTemplate makes one card
 * whose ShopThingHelper holds handles to its parts. Each refresh destroys the old cards, copies
 * the template for every listed product, has SetData fill the copy, and adds two arrows when one
 * page is not enough. The cards of all pages exist together, and ShowPage switches them on and off
 * by their index in shopThings, so the order of that list is the page order.
 */
#include "ui/menus/ShopWindow.h"

#include <algorithm>
#include <string>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace Zorvan {

namespace {

// Three cards and two gaps take 3 * 184 + 2 * 24 = 600 across; the card places and the arrows are
// both worked out from these sizes.
constexpr glm::vec2 kCard{184.0f, 300.0f};
constexpr float kCardGap = 24.0f;
constexpr glm::vec2 kArrow{36.0f, 84.0f};
constexpr const char* kButtonArt = "art/common/button.svg";

// Adds a new rectangle, so it is for objects that have none yet.
Goldrift::RectTransform& RectOn(Goldrift::SceneObject& o, glm::vec2 at, glm::vec2 size) {
    auto& r = o.AddComponent<Goldrift::RectTransform>();
    r.Set({0.5f, 0.5f}, {0.5f, 0.5f}, at, size);
    return r;
}

Goldrift::RectTransform& Rect(Goldrift::Engine& e, const char* name, Goldrift::SceneObject& parent, glm::vec2 at,
                              glm::vec2 size) {
    return RectOn(e.CreateObject(name, &parent), at, size);
}

Goldrift::Text& TextOn(Goldrift::SceneObject& o, int fontSize, uint32_t color) {
    auto& t = o.AddComponent<Goldrift::Text>();
    t.fontSize = fontSize;
    t.bold = true;
    t.role = Goldrift::FontRole::Display;
    t.color = Goldrift::Color::Hex(color);
    t.alignment = Goldrift::TextAnchor::MiddleCenter;
    // Texts take no pointer hits, so a press on one reaches the button behind it.
    t.raycastTarget = false;
    return t;
}

Goldrift::Text& TextAt(Goldrift::Engine& e, const char* name, Goldrift::SceneObject& parent, glm::vec2 at,
                       glm::vec2 size, int fontSize, uint32_t color) {
    return TextOn(Rect(e, name, parent, at, size).sceneObject(), fontSize, color);
}

// A page arrow: a gold plate with its sign.
Goldrift::SceneObject& Arrow(Goldrift::Engine& e, Goldrift::SceneObject& parent, const char* name, const char* sign,
                             glm::vec2 at) {
    Goldrift::SceneObject& o = Rect(e, name, parent, at, kArrow).sceneObject();
    // Sprite sizes are the rectangle's divided by 100: 36 by 84 becomes 0.36 by 0.84.
    o.AddComponent<Goldrift::Image>().sprite = Goldrift::MakeSprite(kButtonArt, kArrow / 100.0f);
    o.AddComponent<Goldrift::Button>();
    Goldrift::SceneObject& label = e.CreateObject("Label", &o);
    label.AddComponent<Goldrift::RectTransform>().Fill();
    TextOn(label, int(kArrow.y * 0.42f), 0x2a1400).text = sign;
    return o;
}

} // namespace

// A part whose handle is empty is skipped. Both the present and the absent case are set for each
// part, so a card filled a second time shows nothing of the product before.
void ShopThingHelper::SetData(const ShopThingData& shopThing) {
    if (Goldrift::Image* image = thingImage.Get()) {
        image->sprite =
            shopThing.thingImage.IsSet() ? Goldrift::MakeSprite(shopThing.thingImage.path, {1.3f, 1.3f}) : nullptr;
        image->SetEnabled(image->sprite != nullptr);
    }
    if (Goldrift::Text* t = thingTextCount.Get())
        t->text = shopThing.thingCount > 0 ? std::to_string(shopThing.thingCount) : "";
    if (Goldrift::Text* t = thingTextCountOld.Get()) {
        t->text = shopThing.thingCountOld > 0 ? std::to_string(shopThing.thingCountOld) : "";
        // The line follows the old amount's text: it is on only when there are digits, and its
        // width comes from them. "5000" at font size 22 gives 4 * 0.62 * 22 + 10, about 65. The
        // strike object must have a RectTransform, as the template's has.
        if (Goldrift::Image* line = strike.Get()) {
            line->SetEnabled(!t->text.empty());
            // Across the digits (bold digits are about 0.62 of the font size wide).
            line->GetComponent<Goldrift::RectTransform>()->sizeDelta = {
                float(t->text.size()) * 0.62f * float(t->fontSize) + 10.0f, 3.0f};
        }
    }
    if (Goldrift::Text* t = thingTextPrice.Get()) t->text = PriceText(shopThing);
    if (Goldrift::Image* label = thingLabelImage.Get()) {
        const bool has = shopThing.thingLabelImage.IsSet();
        if (has) label->sprite = Goldrift::MakeSprite(shopThing.thingLabelImage.path, {0.8f, 0.4f});
        label->sceneObject().SetActive(has);
    }
    if (Goldrift::Button* button = thingBuyButton.Get()) {
        // Clearing first keeps a card that is filled twice from firing twice on one press. The
        // listener holds its own copy of the event pointer and no reference to shopThing; without
        // an event the button does nothing.
        button->onClick.RemoveAllListeners();
        if (EventListPtr click = shopThing.clickEvent) button->onClick.AddListener([click] { click->Invoke(); });
    }
}

// SetData works on copies through the handles set here, so it relies on a copy's handles leading
// to the copy's own parts. A new part needs its handle set here as well.
Goldrift::SceneObject& BuildShopThingTemplate(Goldrift::Engine& e) {
    Goldrift::SceneObject& card = e.CreateTemplate("ShopItem");
    RectOn(card, {0, 0}, kCard);
    card.AddComponent<Goldrift::Image>().sprite = Goldrift::MakeSprite("art/common/panel.svg", kCard / 100.0f);
    auto& helper = card.AddComponent<ShopThingHelper>();
    // The whole card is the button, which is why the pictures, the plate and the texts on it all
    // have raycastTarget off.
    helper.thingBuyButton = &card.AddComponent<Goldrift::Button>();

    Goldrift::SceneObject& picture = Rect(e, "Picture", card, {0, 70}, {130, 130}).sceneObject();
    auto& image = picture.AddComponent<Goldrift::Image>();
    image.preserveAspect = true;
    image.raycastTarget = false;
    helper.thingImage = &image;
    Goldrift::SceneObject& label = Rect(e, "LabelImage", card, {52, 126}, {80, 40}).sceneObject();
    auto& labelImage = label.AddComponent<Goldrift::Image>();
    labelImage.raycastTarget = false;
    helper.thingLabelImage = &labelImage;

    helper.thingTextCount = &TextAt(e, "Count", card, {0, -16}, {170, 40}, 32, 0xffd860);
    Goldrift::Text& old = TextAt(e, "CountOld", card, {0, -52}, {170, 28}, 22, 0xb8a8d0);
    helper.thingTextCountOld = &old;
    // A child of the old amount and centred on it, so the line moves with the text and lies across
    // its centred digits.
    Goldrift::SceneObject& strike = Rect(e, "Strike", old.sceneObject(), {0, 0}, {80, 3}).sceneObject();
    auto& line = strike.AddComponent<Goldrift::Image>();
    line.color = Goldrift::Color::Hex(0xff5060);
    line.raycastTarget = false;
    helper.strike = &line;

    Goldrift::SceneObject& plate = Rect(e, "PricePlate", card, {0, -108}, {150, 52}).sceneObject();
    auto& plateImage = plate.AddComponent<Goldrift::Image>();
    plateImage.sprite = Goldrift::MakeSprite(kButtonArt, {1.5f, 0.52f});
    plateImage.raycastTarget = false;
    helper.thingTextPrice = &TextAt(e, "Price", plate, {0, 0}, {150, 52}, 26, 0x2a1400);
    return card;
}

// Uses DestroyImmediate so the old cards have gone before new ones are made and before
// RefreshWindow looks for children. Handles whose object is already gone are skipped.
void ShopWindowController::DestroyThings() {
    for (const auto& handle : shopThings)
        if (ShopThingHelper* h = handle.Get()) engine().DestroyImmediate(h->sceneObject());
    shopThings.clear();
    if (Goldrift::SceneObject* o = prev_.Get()) engine().DestroyImmediate(o);
    if (Goldrift::SceneObject* o = next_.Get()) engine().DestroyImmediate(o);
    prev_ = next_ = {};
    page_ = 0;
}

void ShopWindowController::CreateThingTab() {
    DestroyThings();
    Goldrift::RectTransform* parent = Goldrift::Need(ThingsParent.Get(), "ShopWindowController.ThingsParent");
    // The old cards are destroyed by now, so without a parent or a product source the shop is left
    // empty, on page 0.
    if (!parent || !listedThings) return;
    const std::vector<const ShopThingData*> listed = listedThings();
    // Each entry is dereferenced unchecked, so listedThings may not return null pointers.
    for (size_t k = 0; k < listed.size(); ++k) CreateThing(*listed[k], int(k));
    // Pages counts shopThings, so this test has to come after the cards are made.
    if (Pages() > 1) {
        Goldrift::Engine& e = engine();
        // 276 + 24 + 18 = 318 is the arrow's centre, which puts its inner edge at 300, just where
        // the outer card ends.
        const float x = 1.5f * kCard.x + kCardGap + 0.5f * kArrow.x;
        // The listeners hold a handle instead of `this`, so a press does nothing once the window
        // is gone. They pass the neighbouring page unchecked because ShowPage clamps it.
        const Goldrift::Handle<ShopWindowController> self(this);
        Goldrift::SceneObject& prev = Arrow(e, parent->sceneObject(), "PrevTabButton", "<", {-x, 0});
        prev.GetComponent<Goldrift::Button>()->onClick.AddListener([self] {
            if (ShopWindowController* w = self.Get()) w->ShowPage(w->page_ - 1);
        });
        Goldrift::SceneObject& next = Arrow(e, parent->sceneObject(), "NextTabButton", ">", {x, 0});
        next.GetComponent<Goldrift::Button>()->onClick.AddListener([self] {
            if (ShopWindowController* w = self.Get()) w->ShowPage(w->page_ + 1);
        });
        prev_ = prev.Handle();
        next_ = next.Handle();
    }
    ShowPage(0);
}

void ShopWindowController::CreateThing(const ShopThingData& thing, int index) {
    const Goldrift::SceneObject* templ =
        Goldrift::Need(shopThingTemplate.Get(), "ShopWindowController.shopThingTemplate");
    Goldrift::RectTransform* parent = Goldrift::Need(ThingsParent.Get(), "ShopWindowController.ThingsParent");
    if (!templ || !parent) return;
    Goldrift::SceneObject& card = engine().Instantiate(*templ, &parent->sceneObject());
    card.name = "ShopItem" + std::to_string(index + 1);
    // The place on the page, 0 to 2, becomes x = -208, 0 or 208. Index 4 gives place 1, the middle
    // of the second page; cards of different pages share places, and ShowPage keeps them from
    // showing together.
    const int slot = index % kPerPage;
    if (auto* rect = card.GetComponent<Goldrift::RectTransform>())
        rect->SetAnchoredPosition({(float(slot) - 1.0f) * (kCard.x + kCardGap), 0.0f});
    ShopThingHelper* helper = card.GetComponent<ShopThingHelper>();
    if (!Goldrift::Need(helper, "ShopThingHelper of shopThingTemplate")) return;
    helper->SetData(thing);
    // Only a filled card joins the list that Pages and ShowPage work from.
    shopThings.emplace_back(helper);
}

void ShopWindowController::Cancel_Click() { CloseButton_click(); }

void ShopWindowController::RefreshWindow() {
    CreateThingTab();
    const Goldrift::RectTransform* parent = ThingsParent.Get();
    // The text goes by whatever stands under ThingsParent, so a child put there by other code
    // hides it too. The picture below goes by the cards alone.
    const bool none = !parent || parent->sceneObject().Children().empty();
    if (Goldrift::Text* empty = emptyText.Get()) empty->SetEnabled(none);
    // The frame's coin picture belongs to its "coming soon" look; the packs take its place.
    if (Goldrift::SceneObject* picture = emptyPicture.Get()) picture->SetActive(shopThings.empty());
}

// Rounds up: 0 cards give 0 pages, 3 give 1 and 4 give 2.
int ShopWindowController::Pages() const { return (int(shopThings.size()) + kPerPage - 1) / kPerPage; }

void ShopWindowController::ShowPage(int page) {
    // Without cards Pages() - 1 is -1; the inner max lifts it to 0, because std::clamp needs an
    // upper bound no lower than the lower one.
    page_ = std::clamp(page, 0, std::max(Pages() - 1, 0));
    for (size_t k = 0; k < shopThings.size(); ++k)
        if (ShopThingHelper* h = shopThings[k].Get()) h->sceneObject().SetActive(int(k) / kPerPage == page_);
    // The pages do not wrap, so each arrow hides at its end. With 7 cards, page 2 shows only the
    // card of index 6 and no next arrow.
    if (Goldrift::SceneObject* o = prev_.Get()) o->SetActive(page_ > 0);
    if (Goldrift::SceneObject* o = next_.Get()) o->SetActive(page_ + 1 < Pages());
}

} // namespace Zorvan
