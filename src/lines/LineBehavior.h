#pragma once
// One pay line of a machine, a component on the line's own scene object under the line set
// (LinesController). It holds the window point it crosses on each reel and the win the rule
// book found on it in the last spin (shown, never decided here); whether the player has it
// in play (selection); its row of dot sprites with their burn and flashing (drawing); and
// the animation of its winning tiles (win show). Outside a scene it has no dots and the
// drawing calls do nothing.
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/machine/MachineDef.h"
#include "engine/reels/RayCaster.h"
#include "lines/WinData.h"
#include "platform/ChangeEvent.h"
#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/Routine.h"
#include "platform/render/Color.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"

namespace Goldrift {
class SceneObject;
}

namespace Zorvan {

class LinesController;
class LineButtonBehavior;

// Marks a dot object of a drawn pay line; it has no behaviour of its own.
class DotLine final : public Goldrift::ComponentT<DotLine> {};

class LineBehavior : public Goldrift::ComponentT<LineBehavior> {
public:
    using DotList = std::vector<Goldrift::Handle<Goldrift::SpriteRenderer>>;
    using WinCallBack = std::function<void(const WinData*)>;

    LineBehavior() = default;
    // Line `number` (1-based) over `rayCasters`, one per reel (null where it crosses none).
    LineBehavior(int number, std::vector<RayCaster*> rayCasters) : number(number), rayCasters(std::move(rayCasters)) {}
    // A template copy: the configuration and the selection, no dots, no win, no listeners.
    LineBehavior(const LineBehavior& other);
    LineBehavior& operator=(const LineBehavior&) = delete;

    // ---- the win it shows ----

    // Shows the win the rule book found on this line: `entry` matched, on `tiles` (the tiles
    // its pattern names, reel order).
    void PresentWin(const PayLine& entry, std::span<SlotSymbol* const> tiles);
    void ResetLineWinning() { ReleaseWin(win, spare_); }

    bool IsSelected() const { return isSelected_; }
    void IsSelected(bool selected) { isSelected_ = selected; }
    bool IsWinningLine() const { return win.has_value(); }
    int WonCoins() const { return win ? win->Pay() : 0; }
    int WonSpins() const { return win ? win->FreeSpins() : 0; }

    int number = 0;
    std::vector<RayCaster*> rayCasters;
    std::optional<WinData> win;

    // ---- selection ----

    // Puts the line in play and plays its burn (setVisible has no effect), then announces.
    void Select(bool setVisible, float burnDelay);
    void Select(bool setVisible, bool burn, float burnDelay);
    // Takes the line out of play, hides it and stops its burn, then announces.
    void DeSelect();
    // Fires ChangeSelectionEvent with IsSelected.
    void OnChangeSelectionEvent();
    // The line's button was pressed: the line set decides what changes.
    void ButtonClickHandler();

    Goldrift::ChangeEvent<bool> ChangeSelectionEvent;
    Goldrift::Handle<LinesController> linesController; // set by InitStart
    Goldrift::Handle<LineButtonBehavior> LineButton;   // found by InitStart

    // ---- drawing ----

    // Prepares the line once, at the line set's start: path, dots (hidden), property
    // blocks, button wiring. Generated lines take their dot look from the line set.
    void InitStart(LinesController* linesController, bool useLinesControllerMaterial);
    // Dots along the polyline `positions` (none for fewer than 2 points), shown or hidden.
    std::optional<DotList> CreateDotLine(const std::vector<glm::vec3>& positions, const Goldrift::SpritePtr& sprite,
                                         const Goldrift::MaterialRef& material, int sortingLayerID, int sortingOrder,
                                         float distance, bool setActive);
    // Dots along one segment, about `dist` apart, appended to `dList`.
    void CreateDotLine(DotList& dList, const Goldrift::SpritePtr& sprite, const Goldrift::MaterialRef& material,
                       glm::vec3 start, glm::vec3 end, int sortingLayerID, int sortingOrder, float dist,
                       bool createStartPoint, bool createEndPoint);
    // Shows or hides every dot.
    void SetLineVisible(bool visible);
    void SetLineRenderOrder(int order);
    // Switches the dots' "_FadeEnable" material property: the dot shader pulses them.
    void LineFlashing(bool flashing);
    // Hides the line and stops a running burn; with burn, starts a new one. The callback
    // comes when the burn has finished (never for a burn that is stopped).
    void LineBurn(bool burn, float burnDelay, std::function<void()> completeCallBack = {});
    bool IsBurning() const { return burnRoutine_.Running(); }
    // The world points the dots were laid along.
    const std::vector<glm::vec3>& Path() const { return path_; }

    Goldrift::SpritePtr dotSprite;
    Goldrift::MaterialRef dotMaterial;
    int dotSortingLayerID = 0; // carried over to generated lines; the dots use layer 0
    int dotSortingOrder = 0;
    float dotDistance = 2.0f;
    std::optional<DotList> dotList;                   // path order; the renderers (`rend`) too
    std::vector<Goldrift::MaterialPropertyBlock> mpB; // one per dot, same order
    bool burnCancel = false;
    Goldrift::Color lineInfoColor = Goldrift::Color::White();
    // The amount this line pays, shown beside its button during its turn of the win show
    // (set by the line set's builder; absent on lines without a button).
    Goldrift::ObjectHandle winAmountLabel;
    // The line's turn of the win show begins (its amount `coins` beside its lit button) or ends.
    void ShowWinAmount(int coins);
    void HideWinAmount();
    Goldrift::Color lineInfoBGColor = Goldrift::Color::Hex(0x0000ff);

    // ---- win show ----

    // Animate this line's winning tiles together: jump copies, zoom pulses or glow blinks.
    // The callback gets `win` when every tile has finished (none when there is no win).
    // The delay does not reach the tiles: they start at once.
    void LineWinJumps(float delay, Goldrift::SceneObject* topJumpTarget, Goldrift::SceneObject* bottomJumpTarget,
                      WinCallBack comleteCallBack);
    void LineWinZoom(float delay, int count, WinCallBack comleteCallBack);
    void LineWinLight(float delay, WinCallBack comleteCallBack);
    void LineWinJumpCancel();
    void LineWinZoomCancel();
    void LineWinLightCancel();
    // Puts (or removes) the particle effect `particles` on every tile of the win.
    void ShowWinSymbolsParticles(bool activate, const Goldrift::SceneObject* particles);
    bool IsWinTweenComplete() const { return winTweenComplete; }

    bool winTweenComplete = true;

    void OnDestroy() override;

private:
    Goldrift::Routine LineBurnC(int dotCount, float burnDelay, std::function<void()> completeCallBack);
    // Animates the win's tiles with `kind`; then `cancelAfter` (when set) and the callback.
    void LineWinShow(WinShowType kind, int count, Goldrift::SceneObject* top, Goldrift::SceneObject* bottom,
                     bool cancelAfter, WinCallBack callBack);

    bool isSelected_ = false;
    // What the dots are known to show, so that hiding a hidden line or switching off the
    // flashing of a line that does not flash costs nothing: every dot hidden (false when
    // unknown or some may show), and the flashing last set on every dot (none: unknown).
    bool dotsHidden_ = false;
    std::optional<bool> flashing_;
    // The storage of the last win's tile list: kept so that showing a win allocates nothing
    // once the line has won before.
    std::vector<SlotSymbol*> spare_;

    std::vector<glm::vec3> path_;
    Goldrift::RoutineHandle burnRoutine_;
    // The button's press and the button's picture, while the line has a button.
    Goldrift::Subscription buttonPress_, buttonRefresh_;
};

} // namespace Zorvan
