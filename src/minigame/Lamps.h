#pragma once
// The ring of lamps around the wheel: LampsController lights them in one of the LampsFlash
// modes the wheel asks for (random twinkles of at most five lamps, all together, a chase
// round the ring, all on, all off); LampsPositions lays the lamps out on a circle, each half
// a step after its sector.
#include <functional>
#include <vector>

#include "engine/machine/WheelSettings.h"
#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/render/Sprite.h"

namespace Goldrift {
class SpriteRenderer;
}

namespace ZorvanFW {

class LampsController : public Goldrift::ComponentT<LampsController> {
public:
    // Random mode lights at most this many lamps at once.
    static constexpr int kMaxRandomLamps = 5;

    Goldrift::SpritePtr lampOn;                                      // the lit-lamp image
    std::vector<Goldrift::Handle<Goldrift::SpriteRenderer>> lampsOn; // one lit overlay per lamp
    int enabledCount = 0;
    bool cancel = false;
    LampsFlash lampFlash = LampsFlash::Random;
    LampsFlash lampFlashOld = LampsFlash::Random;

    // Lights lamp i for about `lightDuration` seconds (fading in and out over a tenth each).
    void EnableLamp(int i, float lightDuration, std::function<void()> completeCallBack = nullptr);
    void EnableAll();
    void DisableAll();
    void CancelTween();
    bool IndexOk(int i) const { return i >= 0 && i < static_cast<int>(lampsOn.size()); }

    void Start() override;
    void OnDestroy() override;

private:
    Goldrift::Routine Flash();
    void CancelFlashes();
};

class LampsPositions : public Goldrift::ComponentT<LampsPositions> {
public:
    float dist = 7.0f;
    void SetPostion();
};

} // namespace ZorvanFW
