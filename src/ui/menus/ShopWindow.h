#pragma once
// The shop window: one entry ShopItem1, ShopItem2, ... per product the coin store lists (its
// picture, amount, old amount struck through, price "$0.99"; pressing it buys the pack),
// three a page, with PrevTabButton and NextTabButton when there are more.
#include <functional>
#include <vector>

#include "engine/machine/GameSettings.h"
#include "platform/Handle.h"
#include "ui/windows/PopUpsController.h"

namespace Goldrift {
class Button;
class Engine;
class Image;
class RectTransform;
class Text;
} // namespace Goldrift

namespace Zorvan {

// One entry of the shop.
class ShopThingHelper : public Goldrift::ComponentT<ShopThingHelper> {
public:
    Goldrift::Handle<Goldrift::Image> thingImage, thingLabelImage;
    Goldrift::Handle<Goldrift::Text> thingTextCount, thingTextCountOld, thingTextPrice;
    Goldrift::Handle<Goldrift::Button> thingBuyButton;
    Goldrift::Handle<Goldrift::Image> strike; // the line through the old amount

    void SetData(const ShopThingData& shopThing);
};

// The template of one entry (ShopThingHelper and its parts), for shopThingTemplate.
Goldrift::SceneObject& BuildShopThingTemplate(Goldrift::Engine& engine);

// The shop's window. Its entries are made again each time it shows, from the products
// `listedThings` gives (set by whoever builds the coin store); while there are none the
// frame says that coin packs are coming.
class ShopWindowController : public Goldrift::ComponentT<ShopWindowController, PopUpsController> {
public:
    static constexpr int kPerPage = 3;

    Goldrift::ObjectHandle shopThingTemplate;               // copied once an entry
    Goldrift::Handle<Goldrift::RectTransform> ThingsParent; // where the entries go
    std::vector<Goldrift::Handle<ShopThingHelper>> shopThings;
    Goldrift::Handle<Goldrift::Text> emptyText; // "coming soon", shown without entries
    Goldrift::ObjectHandle emptyPicture;        // shown without entries too
    // The products the shop lists, in the store's order; empty without a store.
    std::function<std::vector<const ShopThingData*>()> listedThings;

    // Destroys the entries there are, then makes one for each listed product (page 0).
    void CreateThingTab();
    // Entry `index` (from 0) for `thing`: a copy of shopThingTemplate on its page's place.
    void CreateThing(const ShopThingData& thing, int index);
    // The window's close button (the close plays the window's sound).
    void Cancel_Click();
    // Each time the window shows: the entries made again, the empty look without any.
    void RefreshWindow() override;

    int Page() const { return page_; }
    int Pages() const;
    void ShowPage(int page);

private:
    void DestroyThings();
    Goldrift::ObjectHandle prev_, next_;
    int page_ = 0;
};

} // namespace Zorvan
