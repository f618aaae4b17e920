#include "engine/reels/SlotGroupBehavior.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>
#include <glm/gtc/quaternion.hpp>

#include "platform/Engine.h"
#include "platform/Log.h"

namespace Zorvan {

namespace {

constexpr float kDegToRad = 0.017453292f;

TweenOwner OwnerOf(Goldrift::SceneObject& object) { return TweenOwner(object); }

} // namespace

// A copy has the settings and the strip, never the drum of the original.
SlotGroupBehavior::SlotGroupBehavior(const SlotGroupBehavior& other)
    : Goldrift::ComponentT<SlotGroupBehavior>(other),
      ReelWindow(),
      SlotGroupSettings(other),
      symbOrder(std::make_shared<std::vector<int>>(*other.symbOrder)) {}

Goldrift::SceneObject* SlotGroupBehavior::Drum() const { return TilesGroup.Get(); }

void SlotGroupBehavior::CreateSlotCylinder(const std::vector<SlotIcon>& sprites, int tileCount,
                                           const Goldrift::SceneObject* tileTemplate) {
    this->sprites = &sprites;
    this->tileCount = std::max(tileCount, 1);
    slotSymbols.assign(this->tileCount, nullptr);
    tileAngles_.assign(this->tileCount, 0.0f);

    Goldrift::Engine& eng = engine();
    Goldrift::SceneObject& drum = eng.CreateObject("Reel(" + sceneObject().name + ")", &sceneObject());
    TilesGroup = &drum;

    anglePerTileDeg = 360.0f / static_cast<float>(this->tileCount);
    anglePerTileRad = anglePerTileDeg * kDegToRad;
    radius_ = Radius(this->tileCount);
    const int rows = static_cast<int>(rayCasters.size());
    float a0 = StartAngle(rows, this->tileCount);
    // Behind the reel plane by one radius, so the front tile lies in the reel plane.
    drum.transform().SetLocalPosition({0.0f, 0.0f, radius_});

    if (baseLink && rows > 0 && rayCasters[rows - 1]) {
        const float y = rayCasters[rows - 1]->transform().localPosition().y - drum.transform().localPosition().y;
        if (-radius_ < y && y < radius_) {
            a0 = std::asin(y / radius_);
        } else {
            Goldrift::Log::Write("Base Rc position out of reel radius");
        }
    }

    for (int i = 0; i < this->tileCount; ++i) {
        Goldrift::SceneObject& o =
            tileTemplate ? eng.Instantiate(*tileTemplate, &drum) : eng.CreateObject("tile", &drum);
        SlotSymbol* tile = o.GetComponent<SlotSymbol>();
        if (!tile) tile = &o.AddComponent<SlotSymbol>();
        slotSymbols[i] = tile;
        const float a = a0 + anglePerTileRad * static_cast<float>(i);
        tileAngles_[i] = a;
        o.transform().SetLocalPosition({0.0f, radius_ * std::sin(a), -radius_ * std::cos(a)});
        o.transform().SetLocalScale(glm::vec3(1.0f));
        // Tangent to the drum: turned about X by its own angle.
        o.transform().SetLocalRotation(glm::angleAxis(a, glm::vec3(1.0f, 0.0f, 0.0f)));
        o.name = fmt::format("SlotSymbol: {:02}", i);
    }

    // Tiles whose centre turns further from the front than the window's rows and one more
    // tile are out of sight; they are switched off so nothing shows through the window from
    // the back of the drum and the window points never hit them.
    visibleAngle_ = anglePerTileRad * (static_cast<float>(rows) + 1.0f) * 0.5f + 0.01f;
    ApplyDrumRotation();

    const int length = static_cast<int>(symbOrder->size());
    for (int i = 0; i < this->tileCount; ++i) {
        const int index = GetNextSymb();
        const int id = length > 0 ? (*symbOrder)[index] : 0;
        if (id >= 0 && id < static_cast<int>(sprites.size())) slotSymbols[i]->SetIcon(sprites[id], id);
        slotSymbols[i]->Position(i);
    }

    nextReelSymbolToSet = this->tileCount;
    symbProbabilities_ = GetReelSymbHitPropabilities(sprites);
    currOrderPosition = 0;

    if (randomStartPosition && length > 0) {
        nextOrderPosition_ = engine().Random().Range(0, length);
        TurnAndReskin(-GetAngleToNextSymb(nextOrderPosition_));
        currOrderPosition = nextOrderPosition_;
    }
}

void SlotGroupBehavior::TurnDrum(float deltaDeg) {
    if (spinning_) spin_.turned += static_cast<double>(deltaDeg);
    // The angle is kept as a number and the rotation set from it, so thousands of spins do
    // not pile up rounding in the drum's rotation.
    drumAngle_ = std::fmod(drumAngle_ + static_cast<double>(deltaDeg), 360.0);
    ApplyDrumRotation();
}

void SlotGroupBehavior::ApplyDrumRotation() {
    const float turn = static_cast<float>(glm::radians(drumAngle_));
    if (Goldrift::SceneObject* drum = Drum())
        drum->transform().SetLocalRotation(glm::angleAxis(turn, glm::vec3(1.0f, 0.0f, 0.0f)));
    constexpr float kPi = 3.14159265f;
    for (size_t i = 0; i < slotSymbols.size(); ++i) {
        if (!slotSymbols[i]) continue;
        const float a = std::remainder(tileAngles_[i] + turn, 2.0f * kPi);
        const bool visible = std::abs(a) < visibleAngle_;
        Goldrift::SceneObject& tile = slotSymbols[i]->sceneObject();
        if (tile.ActiveSelf() != visible) tile.SetActive(visible);
    }
}

void SlotGroupBehavior::TurnAndReskin(float deltaDeg) {
    // At most one tile step at a time, re-skinning after each: a turn of any size (a long
    // frame, the random start) leaves the tiles as a steady turn would. Turned further at
    // once, a tile could pass the whole drum and come round to the front un-skinned.
    const float step = std::copysign(anglePerTileDeg, deltaDeg);
    while (std::abs(deltaDeg) > anglePerTileDeg) {
        TurnDrum(step);
        while (ChangeIcon()) {
        }
        deltaDeg -= step;
    }
    TurnDrum(deltaDeg);
    while (ChangeIcon()) {
    }
}

bool SlotGroupBehavior::ChangeIcon() {
    if (tileCount <= 0 || symbOrder->empty() || !sprites) return false;
    // Tile i always stands for strip counters i, i + tileCount, i + 2 tileCount ..., so the
    // one tile that may be due is known without a search.
    SlotSymbol* tile = slotSymbols[static_cast<size_t>(nextReelSymbolToChange % tileCount)];
    if (!tile || tile->Position() != nextReelSymbolToChange) return false;

    // The tile's offset from the drum's centre as the drum stands now, in drum units.
    const glm::quat turn = glm::angleAxis(static_cast<float>(glm::radians(drumAngle_)), glm::vec3(1.0f, 0.0f, 0.0f));
    pos = turn * tile->transform().localPosition();
    if (pos.z <= kReskinDepth) return false;

    tile->Position(nextReelSymbolToSet);
    const int id = (*symbOrder)[GetNextSymb()];
    if (id >= 0 && id < static_cast<int>(sprites->size())) tile->SetIcon((*sprites)[id], id);
    ++nextReelSymbolToChange;
    ++nextReelSymbolToSet;
    return true;
}

float SlotGroupBehavior::DrumRadius(const SlotGroupSettings& settings, int tileCount) {
    const float angle = 360.0f / static_cast<float>(std::max(tileCount, 1)) * kDegToRad;
    return ((settings.tileSizeY + settings.gapY) * 0.5f) / std::tan(angle * 0.5f);
}

float SlotGroupBehavior::StartAngle(int rows, int tileCount) {
    // Tile 0 sits one tile below the centre for an odd number of rows, at the lowest of the
    // rows centred on the middle for an even number.
    const float step = 360.0f / static_cast<float>(std::max(tileCount, 1)) * kDegToRad;
    if (rows % 2 != 0) return -step;
    const int h = rows / 2;
    return -step * static_cast<float>(h - 1) - step / 2.0f;
}

float SlotGroupBehavior::WindowPointHeight(int row, int rows, int tileCount) const {
    const float step = 360.0f / static_cast<float>(std::max(tileCount, 1)) * kDegToRad;
    const int fromBottom = rows - 1 - row;
    return Radius(tileCount) * std::sin(StartAngle(rows, tileCount) + step * static_cast<float>(fromBottom));
}

int SlotGroupBehavior::GetNextSymb() {
    const int count = static_cast<int>(symbOrder->size());
    if (count == 0) return 0;
    const int result = static_cast<int>(std::fmod(static_cast<double>(next), static_cast<double>(count)));
    ++next;
    return result;
}

float SlotGroupBehavior::GetAngleToNextSymb(int nextOrderPosition) const {
    const int count = static_cast<int>(symbOrder->size());
    const int d = nextOrderPosition > currOrderPosition ? nextOrderPosition - currOrderPosition
                                                        : count + nextOrderPosition - currOrderPosition;
    return anglePerTileDeg * static_cast<float>(d);
}

std::vector<float> SlotGroupBehavior::GetReelSymbHitPropabilities(const std::vector<SlotIcon>& symSprites) const {
    std::vector<float> result;
    if (symSprites.empty()) return result;
    result.assign(symSprites.size(), 0.0f);
    if (symbOrder->empty()) return result;
    for (int id : *symbOrder)
        if (id >= 0 && id < static_cast<int>(result.size())) result[id] += 1.0f;
    for (float& r : result) r /= static_cast<float>(symbOrder->size());
    return result;
}

template <class Done>
void SlotGroupBehavior::Turn(float angle, float time, EaseAnim ease, float delay, bool reskin, Done done) {
    lastValue_ = 0.0f;
    SimpleTween::Value(OwnerOf(sceneObject()), 0.0f, angle, time)
        .SetEase(ease)
        .SetDelay(delay)
        .SetOnUpdate([this, reskin](float v) {
            if (reskin)
                TurnAndReskin(v - lastValue_);
            else
                TurnDrum(v - lastValue_);
            lastValue_ = v;
        })
        .AddCompleteCallBack(std::move(done));
}

void SlotGroupBehavior::NextRotateCylinderEase(EaseAnim mainRotType, EaseAnim inRotType, EaseAnim outRotType,
                                               float mainRotTime, float mainRotateTimeRandomize, float inRotTime,
                                               float outRotTime, float inRotAngle, float outRotAngle,
                                               int nextOrderPosition, std::function<void()> rotCallBack) {
    nextOrderPosition_ = simulate ? simPos : nextOrderPosition;
    Goldrift::IRandom& random = engine().Random();

    spinStartDelay = std::max(0.0f, spinStartDelay);
    const float scale = std::clamp(timeScale, 0.0f, 1.0f);
    const float f = std::clamp(static_cast<float>(spinStartRandomize) / 100.0f, 0.0f, 0.2f);
    const float delay = spinStartDelay * scale;
    const float startDelay = random.Range(delay * (1.0f - f), delay * (1.0f + f));

    // The spin's settings, read by its later steps. The steps follow each other through the
    // tweens' completions, which keep their callbacks inline: a turning reel allocates
    // nothing, also when one step hands over to the next.
    spin_.mainRotType = mainRotType;
    spin_.outRotType = outRotType;
    spin_.scale = scale;
    spin_.mainTimed = false;
    spin_.turned = 0.0;
    spin_.mainRotTime = mainRotTime;
    spin_.spread = std::clamp(mainRotateTimeRandomize, 0.0f, 0.2f);
    spin_.inRotAngle = std::clamp(inRotAngle, 0.0f, 10.0f);
    spin_.outRotTime = std::clamp(outRotTime, 0.0f, 1.0f) * scale;
    spin_.outRotAngle = std::clamp(outRotAngle, 0.0f, 10.0f);
    spin_.rotCallBack = std::move(rotCallBack);
    spinning_ = true;

    // Wind-up: the tiles move up a little.
    Turn(spin_.inRotAngle, std::clamp(inRotTime, 0.0f, 1.0f) * scale, inRotType, startDelay, false, [this] {
        // An endless spin turns until a target is given.
        if (nextOrderPosition_ == -1)
            RecurRotation(spin_.mainRotTime * spin_.scale, [this] { MainRotation(); });
        else
            MainRotation();
    });
}

void SlotGroupBehavior::MainRotation() {
    // Takes back the wind-up and overshoots the target by outRotAngle.
    const float time = MainRotationTime();
    spinSpeedMultiplier = std::max(0, spinSpeedMultiplier);
    const float angleX = GetAngleToNextSymb(nextOrderPosition_) + anglePerTileDeg *
                                                                      static_cast<float>(symbOrder->size()) *
                                                                      static_cast<float>(spinSpeedMultiplier);
    Turn(-(angleX + spin_.outRotAngle + spin_.inRotAngle), time, spin_.mainRotType, 0.0f, true, [this] {
        // Settle: back by the overshoot onto the target.
        Turn(spin_.outRotAngle, spin_.outRotTime, spin_.outRotType, 0.0f, false, [this] { FinishSpin(); });
    });
}

float SlotGroupBehavior::MainRotationTime() {
    if (!spin_.mainTimed) {
        addRotateTime = std::max(0.0f, addRotateTime);
        spin_.mainTime =
            spin_.scale * (addRotateTime + engine().Random().Range(spin_.mainRotTime * (1.0f - spin_.spread),
                                                                   spin_.mainRotTime * (1.0f + spin_.spread)));
        spin_.mainTimed = true;
    }
    return spin_.mainTime;
}

void SlotGroupBehavior::QuickStop() {
    if (!spinning_ || nextOrderPosition_ == -1) return;
    SimpleTween::Cancel(OwnerOf(sceneObject()), false);
    recurDone_ = nullptr;
    MainRotationTime(); // the draw a spin that ran its course would have taken
    // A whole spin turns the drum down by the angle to the target plus the extra strips; what
    // is left of that is turned now, re-skinning on the way down.
    spinSpeedMultiplier = std::max(0, spinSpeedMultiplier);
    const double total = GetAngleToNextSymb(nextOrderPosition_) + static_cast<double>(anglePerTileDeg) *
                                                                      static_cast<double>(symbOrder->size()) *
                                                                      static_cast<double>(spinSpeedMultiplier);
    if (spin_.turned > 0.0) TurnDrum(static_cast<float>(-spin_.turned)); // the wind-up back
    const double left = -total - spin_.turned;
    if (left < 0.0)
        TurnAndReskin(static_cast<float>(left));
    else
        TurnDrum(static_cast<float>(left)); // settling back from the overshoot
    FinishSpin();
}

void SlotGroupBehavior::FinishSpin() {
    currOrderPosition = nextOrderPosition_;
    // At rest the drum stands on a whole tile step; drop what rounding added on the way.
    drumAngle_ = std::round(drumAngle_ / anglePerTileDeg) * anglePerTileDeg;
    ApplyDrumRotation();
    spinning_ = false;
    // Taken out first: the callback may start the next spin, which sets a new one.
    std::function<void()> done = std::move(spin_.rotCallBack);
    spin_.rotCallBack = nullptr;
    if (done) done();
}

void SlotGroupBehavior::RecurRotation(float rotTime, std::function<void()> completeCallBack) {
    recurDone_ = std::move(completeCallBack);
    recurTime_ = rotTime;
    RecurTurn();
}

void SlotGroupBehavior::RecurTurn() {
    const float angle = -(anglePerTileDeg * static_cast<float>(symbOrder->size()));
    Turn(angle, recurTime_, EaseAnim::EaseLinear, 0.0f, true, [this] {
        if (nextOrderPosition_ == -1) {
            RecurTurn();
            return;
        }
        std::function<void()> done = std::move(recurDone_);
        recurDone_ = nullptr;
        if (done) done();
    });
}

void SlotGroupBehavior::SetNextOrder(int r) {
    if (nextOrderPosition_ == -1) nextOrderPosition_ = r;
}

void SlotGroupBehavior::CancelRotation() {
    SimpleTween::Cancel(OwnerOf(sceneObject()), false);
    spin_.rotCallBack = nullptr;
    recurDone_ = nullptr;
    spinning_ = false;
}

void SlotGroupBehavior::OnDisable() { CancelRotation(); }

} // namespace Zorvan
