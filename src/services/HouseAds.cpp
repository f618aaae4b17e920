/*
 * Serves the ad interface with banners for the game's own machines. HouseAds picks the next
 * machine and hands a copy of it to a banner view, which draws nothing until LoadAd builds the
 * canvas. The banner starts hidden; a small component on the canvas counts frames, then shows it
 * and keeps updating whether it can be pressed. Destroying the view removes the canvas.
 */
#include "services/HouseAds.h"

#include "platform/Engine.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "services/ServiceUi.h"

namespace Zorvan {

namespace {

// Shows the banner when its advertisement has "arrived", and lets it take presses only
// when the game says so.
class HouseBannerArrival : public Goldrift::ComponentT<HouseBannerArrival> {
public:
    int framesLeft = 0;
    Goldrift::ObjectHandle banner;
    std::function<bool()> pressable;
    void Update() override {
        // A count of 12 shows the banner on the twelfth Update, and 0 or 1 on the first.
        // Afterwards -1 ends the count, so a banner hidden later is not switched on again; a
        // negative starting value never shows it.
        if (framesLeft >= 0 && --framesLeft <= 0) {
            framesLeft = -1;
            if (Goldrift::SceneObject* o = banner.Get()) o->SetActive(true);
        }
        Goldrift::SceneObject* o = banner.Get();
        if (auto* button = o ? o->GetComponent<Goldrift::Button>() : nullptr)
            button->interactable = !pressable || pressable();
    }
};

class HouseBannerView final : public IBannerView {
public:
    // The machine is copied because the pointer leads into the settings' vector, which may change
    // during the view's life. A null pointer gives an empty machine: no name, no picture, scene 0.
    HouseBannerView(Goldrift::Engine& engine, const HouseAdsSettings::Machine* machine, int loadFrames,
                    int sortingOrder, AdPosition position, std::function<bool()> pressable)
        : engine_(engine),
          machine_(machine ? *machine : HouseAdsSettings::Machine{}),
          loadFrames_(loadFrames),
          sortingOrder_(sortingOrder),
          position_(position),
          pressable_(std::move(pressable)) {}
    ~HouseBannerView() override {
        // The canvas is looked up through its handle, so one that no longer exists is skipped.
        if (Goldrift::SceneObject* o = root_.Get()) engine_.Destroy(o);
    }

    void LoadAd(const AdRequest&) override {
        // If the canvas has gone while the view lives on, a further call builds a new one.
        if (root_.Get()) return; // loaded already: the banner stays
        Goldrift::SceneObject& root = MakeFittedCanvas(engine_, "AdBannerCanvas", sortingOrder_);
        root_ = root.Handle();
        const bool top = position_ == AdPosition::Top;
        Goldrift::SceneObject& banner = engine_.CreateObject("AdBanner", &root);
        // Anchor and pivot share the chosen edge, so only the sign of the margin differs. At the
        // top the banner covers 4 to 86 of the 90-pixel band.
        banner.AddComponent<Goldrift::RectTransform>().Set({0.5f, top ? 1.0f : 0.0f}, {0.5f, top ? 1.0f : 0.0f},
                                                           {0.0f, top ? -kBannerMargin : kBannerMargin},
                                                           {kBannerWidth, kBannerHeight}, {0.5f, top ? 1.0f : 0.0f});
        banner.AddComponent<Goldrift::Image>().sprite =
            Goldrift::MakeSprite("art/common/panel.svg", glm::vec2(kBannerWidth, kBannerHeight) / 100.0f);
        auto& button = banner.AddComponent<Goldrift::Button>();
        const int scene = machine_.scene;
        Goldrift::Engine* engine = &engine_;
        // Captures the engine and scene number rather than the view, so a press does not depend on
        // the view still existing. A scene the engine lacks is ignored.
        button.onClick.AddListener([engine, scene] {
            if (engine->Scenes().HasScene(scene)) engine->Scenes().LoadScene(scene);
        });
        if (!machine_.picture.empty()) {
            Goldrift::SceneObject& pic = engine_.CreateObject("Picture", &banner);
            pic.AddComponent<Goldrift::RectTransform>().Set({0, 0.5f}, {0, 0.5f}, {8, 0}, {66, 66}, {0, 0.5f});
            auto& image = pic.AddComponent<Goldrift::Image>();
            image.sprite = Goldrift::MakeSprite(machine_.picture, {0.66f, 0.66f});
            image.preserveAspect = true;
            // Lets a press on the picture reach the button beneath it.
            image.raycastTarget = false;
        }
        Goldrift::SceneObject& text = engine_.CreateObject("Text", &banner);
        text.AddComponent<Goldrift::RectTransform>().Set({0, 0}, {1, 1}, {36, 0}, {-88, -8});
        MakeLabel(engine_, text, "Name", machine_.name.empty() ? "GOLDRIFT" : "PLAY " + machine_.name + "!", 24,
                  Goldrift::Color::Hex(0xffd860));
        Goldrift::SceneObject& ad = engine_.CreateObject("AdMark", &banner);
        ad.AddComponent<Goldrift::RectTransform>().Set({1, 1}, {1, 1}, {-8, -4}, {44, 24}, {1, 1});
        MakeLabel(engine_, ad, "Text", "AD", 20, Goldrift::Color::Hex(0xc8b8e0));
        banner.SetActive(false);
        // Sits on the canvas, which stays active while the banner itself is hidden.
        auto& arrival = root.AddComponent<HouseBannerArrival>();
        arrival.framesLeft = loadFrames_;
        arrival.banner = banner.Handle();
        arrival.pressable = pressable_;
        // Sets the starting state, as the arrival component has not had an Update yet.
        if (pressable_) button.interactable = pressable_();
    }

private:
    Goldrift::Engine& engine_;
    HouseAdsSettings::Machine machine_;
    int loadFrames_;
    int sortingOrder_;
    AdPosition position_;
    std::function<bool()> pressable_;
    Goldrift::ObjectHandle root_;
};

} // namespace

void HouseAds::Initialize(const std::string& applicationId) {
    (void)applicationId; // the house network needs no id; a real one would
    initialized_ = true;
}

const HouseAdsSettings::Machine* HouseAds::NextMachine() {
    if (settings.machines.empty()) return nullptr;
    const int shown = engine_.Scenes().ActiveSceneIndex();
    // Tries each entry at most once, continuing where the last call stopped. With machines in
    // scenes 1 and 2 and scene 1 showing, turn 0 is skipped and the second is returned, leaving
    // turn_ at 2. The first entry is the fallback when all of them belong to the scene showing.
    for (size_t k = 0; k < settings.machines.size(); ++k) {
        const auto& m = settings.machines[turn_++ % settings.machines.size()];
        if (m.scene != shown) return &m;
    }
    return &settings.machines.front();
}

std::unique_ptr<IBannerView> HouseAds::CreateBannerView(const std::string& adUnitId, AdSize size, AdPosition position) {
    (void)adUnitId;
    (void)size; // one size: the banner band of the game's screens
    ++viewsMade_;
    // The machine's turn is used up here, not at LoadAd. The view keeps its own copies, so later
    // changes to the settings affect only views made after them.
    return std::make_unique<HouseBannerView>(engine_, NextMachine(), settings.loadFrames, settings.sortingOrder,
                                             position, settings.pressable);
}

} // namespace Zorvan
