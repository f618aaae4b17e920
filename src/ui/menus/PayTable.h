#pragma once
// The pay table window of a machine: pages (tabs) of symbol rows (PayTableIcon), the special
// symbols and a picture of every pay line (PayLineHelper), or the ways text on a machine where
// every combination pays; NextTabButton and PrevTabButton turn the pages.
#include <string>
#include <vector>

#include "platform/Handle.h"
#include "platform/render/Color.h"
#include "platform/render/Sprite.h"
#include "ui/windows/PopUpsController.h"

namespace Goldrift {
class Image;
class RectTransform;
class SceneObject;
class Text;
} // namespace Goldrift

namespace Zorvan {

class LineBehavior;
class SlotGroupBehavior;
struct SlotControllerSettings;

class PayTableIcon : public Goldrift::ComponentT<PayTableIcon> {
public:
    Goldrift::Handle<Goldrift::Image> iconImage;
    Goldrift::Handle<Goldrift::Text> iconText_3, iconText_4, iconText_5;
    int iconId = 0;
    // The picture and the id; the pays are accepted, the labels stay as the window has them.
    void Init(const Goldrift::SpritePtr& picture, int iconId, int iconCost_3, int iconCost_4, int iconCost_5);
};

// The small picture of one pay line: one row of cells per window row, one cell per reel, the
// cells the line crosses in its colour and the others in its background colour.
class PayLineHelper : public Goldrift::ComponentT<PayLineHelper> {
public:
    Goldrift::ObjectHandle imagePanel;           // template of one cell (an Image with a rectangle)
    Goldrift::ObjectHandle Line;                 // template of one row (a rectangle)
    float spacing = 3.0f;                        // between cells and between rows, in canvas pixels
    Goldrift::Handle<Goldrift::Text> numberText; // the line's number under the picture; may be missing

    // Draws lb over the reels sGB. Nothing without a line, reels or window points. A reel with
    // fewer rows than the tallest leaves its lower cells empty; entries beyond the reels are
    // ignored.
    void Create(const LineBehavior* lb, const std::vector<SlotGroupBehavior*>& sGB);
    void CreateRow(const std::vector<Goldrift::Color>& colors);

    int RowsMade() const { return rows_; }

private:
    int rows_ = 0;
};

// A text of the pay table that quotes pays: `format` with one {} per pay, each pay shown as
// the rule book pays it at the player's line bet (engine/rules WinCoins) when the window opens.
class PayAtBet : public Goldrift::ComponentT<PayAtBet> {
public:
    std::string format;
    std::vector<int> pays; // coins per unit of line bet, as the pay table holds them
    Goldrift::Handle<Goldrift::Text> text;
    void Show(int lineBet, const SlotControllerSettings& settings);
};

class PayTableController : public Goldrift::ComponentT<PayTableController, PopUpsController> {
public:
    std::vector<Goldrift::ObjectHandle> tabs;
    int currTabIndex = 0;
    Goldrift::ObjectHandle payLineHelperTemplate;
    Goldrift::Handle<Goldrift::RectTransform> payLinesGridParent;
    bool createPayLinesAuto = true;
    Goldrift::Handle<Goldrift::Text> pageText; // "2 / 4"; may be missing
    Goldrift::Handle<Goldrift::Text> betText;  // "PAYS AT LINE BET 3"; may be missing
    int gridColumns = 5;                       // pictures a row of the grid holds

    void Start() override;
    // The pays quoted at the player's line bet (PayAtBet), and the bet they are quoted at.
    void ShowPaysAtBet();
    void CreatePayLinesInfo();
    // With no pages these do nothing (there is nothing to wrap around).
    void NextTab_Click();
    void PrevTab_Click();
    void SetActiveTab(int index);
    void Cancel_Click();
    void RefreshWindow() override {}
    static void GetChilds(Goldrift::SceneObject* object, std::vector<Goldrift::SceneObject*>& list);
};

} // namespace Zorvan
