#pragma once
// The shop window's list of coin packs: one entry ShopItem1, ShopItem2, ... per product the
// store lists (its picture, amount, old amount struck through, price "$0.99"; pressing it
// buys the pack), three a page, with PrevTabButton and NextTabButton when there are more.
// The window's frame is the menus' (ShopWindowController); this fills its items rectangle.
#include <string>
#include <vector>

#include "engine/machine/GameSettings.h"
#include "platform/Component.h"
#include "platform/Handle.h"

namespace Goldrift {
class Button;
class Image;
class RectTransform;
class Text;
} // namespace Goldrift

namespace Zorvan {

class Purchaser;

// The price as the entry shows it: the currency directly before the number in its shortest
// form (0.99, 4.99, 5).
std::string PriceText(const ShopThingData& thing);

// One entry of the list.
class ShopThingHelper : public Goldrift::ComponentT<ShopThingHelper> {
public:
    Goldrift::Handle<Goldrift::Image> thingImage, thingLabelImage;
    Goldrift::Handle<Goldrift::Text> thingTextCount, thingTextCountOld, thingTextPrice;
    Goldrift::Handle<Goldrift::Button> thingBuyButton;
    Goldrift::Handle<Goldrift::Image> strike; // the line through the old amount

    void SetData(const ShopThingData& shopThing);
};

// On the items rectangle: makes the entries and turns the pages.
class ShopThingList : public Goldrift::ComponentT<ShopThingList> {
public:
    static constexpr int kPerPage = 3;
    std::vector<Goldrift::Handle<ShopThingHelper>> shopThings;

    // Destroys the entries there are, then makes one for each product the store lists.
    void CreateThingTab();
    void CreateThing(const ShopThingData& thing, int index);
    int Page() const { return page_; }
    int Pages() const;
    void ShowPage(int page);

private:
    void DestroyEntries();
    Goldrift::ObjectHandle prev_, next_;
    int page_ = 0;
};

} // namespace Zorvan
