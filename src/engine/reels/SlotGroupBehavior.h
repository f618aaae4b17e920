#pragma once
// One reel of the machine: a drum of symbol tiles on a cylinder that turns to an order
// position of its strip with a wind-up, a main spin and an overshoot that settles back. The
// drum has a fixed number of tiles and re-skins each tile once it has left the window, so
// the window always shows a consecutive slice of the strip: after a spin to position r the
// bottom window point shows symbOrder[r], the points above the next strip entries. The
// window points (rayCasters, top to bottom) read their tiles with the physics point query.
#include <functional>
#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/machine/MachineDef.h"
#include "engine/machine/Settings.h"
#include "engine/reels/ReelWindow.h"
#include "engine/reels/SlotSymbol.h"
#include "platform/Component.h"
#include "platform/Handle.h"
#include "tween/SimpleTween.h"

namespace Goldrift {
class SceneObject;
}

namespace Zorvan {

class SlotGroupBehavior : public Goldrift::ComponentT<SlotGroupBehavior>, public ReelWindow, public SlotGroupSettings {
public:
    // Offset along the viewing axis (drum units, the drum's centre at 0, the front at -R)
    // beyond which a tile counts as out of the window and may be re-skinned.
    static constexpr float kReskinDepth = -10.0f;

    SlotGroupBehavior() = default;
    SlotGroupBehavior(const SlotGroupBehavior& other);

    // The reel's strip, shared with the random generator's ReelData.
    std::shared_ptr<std::vector<int>> symbOrder = std::make_shared<std::vector<int>>();

    const std::vector<RayCaster*>& RayCasters() const { return rayCasters; }

    // Builds the drum: `tileCount` copies of `tileTemplate` (which must carry a SlotSymbol)
    // around the cylinder, tile i showing strip entry i. `sprites` is the machine's symbol
    // set and must outlive the reel. Called once, by the spin controller at start.
    void CreateSlotCylinder(const std::vector<SlotIcon>& sprites, int tileCount,
                            const Goldrift::SceneObject* tileTemplate);

    // Starts one spin towards `nextOrderPosition` (simPos when simulate is on); `rotCallBack`
    // runs once when the reel has come to rest. Times in seconds, angles in degrees,
    // mainRotateTimeRandomize a fraction (0.1 = +-10 %).
    void NextRotateCylinderEase(EaseAnim mainRotType, EaseAnim inRotType, EaseAnim outRotType, float mainRotTime,
                                float mainRotateTimeRandomize, float inRotTime, float outRotTime, float inRotAngle,
                                float outRotAngle, int nextOrderPosition, std::function<void()> rotCallBack);
    // Turns one whole strip length per `rotTime` until a target is set, then calls back.
    // The main rotation of a spin without a target starts this way.
    void RecurRotation(float rotTime, std::function<void()> completeCallBack);
    // A late stop for an endless spin: takes `r` only while there is no target.
    void SetNextOrder(int r);
    // Stops the rotation where it is, without running its completions.
    void CancelRotation();
    // Ends the running spin at once on the position it was turning to, as its settle step
    // would: the same tiles in the window, the completion called. The random draws the spin
    // still had to take are taken, so what comes after sees the same random numbers as after
    // a spin that ran its course. Nothing happens without a spin or while it has no target.
    void QuickStop();

    // The share of their time the next spins take (1 at the machine's pace, 0.5 twice as
    // fast): the wind-up, the main turn, the settle and the start delay. The angles stay.
    float timeScale = 1.0f;

    // Re-skins the next tile that has left the window, if there is one; true when it did.
    bool ChangeIcon();
    // The next strip index handed out to a tile (counts up, wraps at the strip length).
    int GetNextSymb();
    // Degrees to turn from the current position to `nextOrderPosition`; the current
    // position itself costs a whole strip length.
    float GetAngleToNextSymb(int nextOrderPosition) const;
    // Share of each symbol of `symSprites` on this strip; empty without symbols.
    std::vector<float> GetReelSymbHitPropabilities(const std::vector<SlotIcon>& symSprites) const;

    // Drum radius (reel units) for `tileCount` tiles of the size and gap of `settings`: the
    // radius at which neighbouring tiles touch, with the gap.
    static float DrumRadius(const SlotGroupSettings& settings, int tileCount);
    float Radius(int tileCount) const { return DrumRadius(*this, tileCount); }
    // Angle (radians) of tile 0, the start row, on a drum of `tileCount` tiles with `rows`
    // window points: one tile below the centre for odd `rows`, the lowest of the rows
    // centred on the middle for even ones.
    static float StartAngle(int rows, int tileCount);
    // Where window point `row` (0 = top) of `rows` belongs: the height (reel units) of the
    // centre of the tile that rests there on a drum of `tileCount` tiles.
    float WindowPointHeight(int row, int rows, int tileCount) const;

    int NextOrderPosition() const { return nextOrderPosition_; }
    void NextOrderPosition(int value) { nextOrderPosition_ = value; }
    const std::vector<float>& SymbProbabilities() const { return symbProbabilities_; }
    // The drum's turn about its X axis, in degrees (positive moves the front tiles up).
    double DrumAngle() const { return drumAngle_; }
    // True from the start of a spin until its settle step has ended.
    bool IsSpinning() const { return spinning_; }

    void OnDisable() override;

    // Run-time state.
    int tileCount = 0;
    std::vector<SlotSymbol*> slotSymbols; // tiles, owned by the drum below this reel
    const std::vector<SlotIcon>* sprites = nullptr;
    Goldrift::ObjectHandle TilesGroup;
    float anglePerTileDeg = 0.0f;
    float anglePerTileRad = 0.0f;
    int currOrderPosition = 0;
    int nextReelSymbolToChange = 0;
    int nextReelSymbolToSet = 0;
    int next = 0;
    glm::vec3 pos{0.0f};

private:
    // Turns the drum by `deltaDeg` about its X axis.
    void TurnDrum(float deltaDeg);
    void ApplyDrumRotation();
    // Turns the drum and re-skins the tiles that leave the window on the way.
    void TurnAndReskin(float deltaDeg);
    // Turns the drum from 0 to `angle` over `time` (re-skinning when asked), then `done`.
    template <class Done> void Turn(float angle, float time, EaseAnim ease, float delay, bool reskin, Done done);
    void MainRotation();
    // The main turn's length: one random draw, taken once per spin.
    float MainRotationTime();
    void FinishSpin();
    void RecurTurn();

    // The running spin's settings, read by its later steps.
    struct SpinSteps {
        EaseAnim mainRotType = EaseAnim::EaseLinear;
        EaseAnim outRotType = EaseAnim::EaseLinear;
        float mainRotTime = 0.0f;
        float spread = 0.0f;
        float inRotAngle = 0.0f;
        float outRotTime = 0.0f;
        float outRotAngle = 0.0f;
        float scale = 1.0f;     // timeScale when the spin began
        bool mainTimed = false; // the main turn's time has been drawn
        float mainTime = 0.0f;  // and is this
        double turned = 0.0;    // degrees the drum has turned since the spin began
        std::function<void()> rotCallBack;
    };
    SpinSteps spin_;
    std::function<void()> recurDone_;
    float recurTime_ = 0.0f;
    Goldrift::SceneObject* Drum() const;

    std::vector<float> tileAngles_; // each tile's angle on the drum (radians, 0 the front)
    float visibleAngle_ = 0.0f;     // tiles further from the front are switched off
    int nextOrderPosition_ = -1;
    std::vector<float> symbProbabilities_;
    double drumAngle_ = 0.0;
    float radius_ = 0.0f;
    float lastValue_ = 0.0f; // last value of the running turn tween
    bool spinning_ = false;
};

} // namespace Zorvan
