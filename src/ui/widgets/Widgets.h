#pragma once
// Small interface widgets: a banner carousel with page dots (GuiSlider with its Slides), a
// progress bar over a filled image (SimpleSlider), a text renderer placed on a sorting layer
// among sprites (SpriteText), and a button label that changes font and material while the
// button is held (MenuButtonTransition).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/render/Sprite.h"
#include "platform/render/TextMesh.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/RectTransform.h"

namespace Zorvan {

template <class T> using ComponentRef = Goldrift::Handle<T>;

// One page of a carousel: which spot it stands on, among the spots shared by all pages.
class Slide {
public:
    ComponentRef<Goldrift::RectTransform> rT;
    int position = 0;
    std::shared_ptr<const std::vector<glm::vec2>> positions;

    // Puts the page at spot `position` at once.
    Slide(Goldrift::RectTransform* rect, int position, std::shared_ptr<const std::vector<glm::vec2>> positions);
    // One spot to the left at once; a page leaving the first spot re-enters second from last.
    void MoveLeft();
    // The same, animated over `time` seconds; `completeCallBack` runs when it has arrived.
    void MoveLeft(float time, std::function<void()> completeCallBack);

private:
    void Place(glm::vec2 at);
};

class GuiSlider final : public Goldrift::ComponentT<GuiSlider> {
public:
    std::vector<ComponentRef<Goldrift::RectTransform>> sliderTransforms;
    std::vector<ComponentRef<Goldrift::Image>> navs;
    Goldrift::SpritePtr emptyNav, fullNav;
    float changeTime = 3.0f;
    std::vector<Slide> slides;
    ComponentRef<Goldrift::RectTransform> parent;
    std::vector<glm::vec2> sliderPositions;
    int current = 0;
    int length = 0;
    bool sliderOn = false;
    float dTime = 0;
    bool moving = false;

    // An animated step to the left; ignored while one runs.
    void MoveLeft(float time, std::function<void()> completeCallBack);
    // An instant step to the left.
    void MoveLeft();
    // Shows the current page's dot full and the others empty.
    void SetNavi();

    void Start() override;
    void Update() override;
};

class SimpleSlider final : public Goldrift::ComponentT<SimpleSlider> {
public:
    ComponentRef<Goldrift::Image> fillImage;
    // The bar's fill amount (0 without an image); setting it is ignored without one.
    float value() const;
    void SetValue(float v);
};

class SpriteText final : public Goldrift::ComponentT<SpriteText> {
public:
    int SortingOrder() const { return sortingOrder; }
    // Stores max(0, value) and re-sorts.
    void SetSortingOrder(int value);
    int SortingLayerID() const { return sortingLayerID; }
    // Stores the id when it names a sorting layer, else the first layer's, and re-sorts.
    void SetSortingLayerID(int value);
    // Gives the text renderer on this object the layer and order.
    void RefreshSort();
    void Start() override { RefreshSort(); }

    int sortingOrder = 0;
    int sortingLayerID = 0;
    ComponentRef<Goldrift::TextMesh> rend;
};

class MenuButtonTransition final : public Goldrift::ComponentT<MenuButtonTransition>,
                                   public Goldrift::IPointerDownHandler,
                                   public Goldrift::IPointerUpHandler {
public:
    std::string normalFont, pressedFont;
    Goldrift::MaterialRef normalFontMat, pressedFontMat;
    ComponentRef<Goldrift::Text> buttonText;

    void OnPointerDown(Goldrift::PointerEventData& e) override;
    void OnPointerUp(Goldrift::PointerEventData& e) override;

private:
    void Apply(const std::string& font, const Goldrift::MaterialRef& material);
};

} // namespace Zorvan
