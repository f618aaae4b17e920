#pragma once
// The fortune wheel's spin and result: the wheel (WheelController) winds back, turns several
// full turns forward onto the drawn sector, overshoots and settles, then the sector plays its
// hit, a highlight blinks and the prize (coins, big-win flag) goes to whoever started the
// spin. Around it: the prize fields (Sector), the blinking hint that invites a spin
// (ArrowBeviour), the pointer's tick (PointerBehavior), the wheel's own touch button
// (SpinButton), the layout aid for the sectors (SetTextPosition) and log targets for the
// scene's event lists (TestEvent). Every link between them is optional.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/machine/EventList.h"
#include "engine/machine/WheelSettings.h"
#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/audio/Audio.h"
#include "tween/SimpleTween.h"
#include "tween/TweenSeq.h"

namespace Goldrift {
class AnimationPlayer;
class AudioSource;
class Collider2D;
class SpriteRenderer;
class TextMesh;
} // namespace Goldrift

namespace Zorvan {
class ISoundControls;
}

namespace ZorvanFW {

using Zorvan::EaseAnim;
using Zorvan::EventList;
using Zorvan::TweenSeq;

class LampsController;

// The wheel's sounds: the loop while it spins, the hit of the winning sector, the pointer's
// tick. The sound master provides them; empty clips are simply not played.
struct WheelClips {
    Goldrift::AudioClip spin, hit, tick;
    bool Any() const { return spin || hit || tick; }
};

// The sound master as the wheel reads it (its effects switch and volume); null without one.
const Zorvan::ISoundControls* FindSoundMaster(const Goldrift::Engine& engine);

// The prize text of the wheel: thousands grouped with commas, no decimals (2,500,000).
std::string FormatN0(long long value);

// One prize field of the wheel.
class Sector : public Goldrift::ComponentT<Sector> {
public:
    int coins = 0;
    bool bigWin = false;
    std::vector<Goldrift::ObjectHandle> hitTemplates; // copied at the wheel on a hit
    float destroyTime = 3.0f;                         // lifetime of each copy
    EventList hitEvent;
    Goldrift::AudioClip hitSound; // played by the wheel when this sector wins
    Goldrift::Handle<Goldrift::TextMesh> textMesh;

    int Coins() const { return coins; }
    void SetCoins(int value);
    bool BigWin() const { return bigWin; }
    void RefreshText();
    void PlayHit(glm::vec3 position);

    void Start() override;
};

// A blinking arrow that invites the player to spin.
class ArrowBeviour : public Goldrift::ComponentT<ArrowBeviour> {
public:
    bool showArrow = true;
    EaseAnim ease = EaseAnim::EaseInElastic;
    float fadeTime = 0.25f;
    float stayTime = 0.8f;
    Goldrift::Handle<Goldrift::SpriteRenderer> sR;
    std::optional<TweenSeq> tS;

    void Show(int count, float delay);
    void ArrowTween(int count, float delay, std::function<void()> completeCallBack);
    void CancelTween();

    void OnDestroy() override;

private:
    void SetAlpha(float alpha);
};

// The pointer's tick, struck by its flapping animation.
class PointerBehavior : public Goldrift::ComponentT<PointerBehavior> {
public:
    Goldrift::AudioClip pointerHit;
    Goldrift::Handle<Goldrift::AudioSource> audioSource;

    void Hithandler();
    void Start() override;
};

// The wheel's own touch button.
class SpinButton : public Goldrift::ComponentT<SpinButton> {
public:
    EventList clickEvent;
    bool interactable = true;
    Goldrift::Handle<Goldrift::Collider2D> bCollider;
    std::vector<Goldrift::Collider2D*> hitList;
    Goldrift::Handle<Goldrift::SpriteRenderer> sR;

    void OnClickEvent();

    void Start() override;
    void Update() override;

private:
    // Presses through the point queries at `screen` (pixels, bottom-left origin).
    void PressAt(glm::vec2 screen);
    bool mouseWasHeld_ = false;
};

// Places the sectors under its object on a circle, sector 0 at the top, the others clockwise.
class SetTextPosition : public Goldrift::ComponentT<SetTextPosition> {
public:
    float dist = 2.5f;
    void SetPostion();
};

// Log lines for the scene's event lists while testing.
class TestEvent : public Goldrift::ComponentT<TestEvent> {
public:
    void TestEvent_1();
    void HitEvent_2500000();
    void HitEvent_10000000();
    void ResultEvent();
};

// The wheel: draws its result, spins onto it and reports the prize.
class WheelController : public Goldrift::ComponentT<WheelController>, public WheelControllerSettings {
public:
    using CompleteCallBack = std::function<void(int coins, bool isBigWin)>;

    WheelController() = default;
    // Settings from a machine file's wheel (the sectors are the template's).
    explicit WheelController(const WheelControllerSettings& settings) : WheelControllerSettings(settings) {}

    Goldrift::ObjectHandle Reel; // the rotating wheel
    Goldrift::Handle<Goldrift::AnimationPlayer> pointerAnimator;
    Goldrift::Handle<LampsController> lampsController;
    Goldrift::Handle<SpinButton> spinButton;
    Goldrift::Handle<ArrowBeviour> arrowBeviour;
    Goldrift::Handle<Goldrift::SpriteRenderer> sectorLight;
    // inRotTime ... debug: the settings, from WheelControllerSettings.
    Goldrift::AudioClip spinSound;
    EventList resultEvent;

    std::vector<Goldrift::Handle<Sector>> sectors;
    int rand = 0;
    int sectorsCount = 0;
    float angleSpeed = 0.0f;
    float sectorAngleRad = 0.0f, sectorAngleDeg = 0.0f;
    int currSector = 0;
    int nextSector = 0;
    std::optional<TweenSeq> tS;
    std::optional<TweenSeq> lightTS;
    Goldrift::Handle<Goldrift::AudioSource> audioSource;

    // Gives the wheel, its sectors and its pointer their sounds (before the wheel starts).
    void ApplyClips(const WheelClips& clips);

    void StartSpin(CompleteCallBack completeCallBack);
    void StartSpin() { StartSpin(nullptr); }
    void CancelSpin();
    void CancelLight();
    // The prize of the sector under the pointer; 0 and false when there is none.
    int GetWin(bool& isBigWin) const;
    void UpdateRand();
    // The sector a spin started now lands on: the latest draw, or the test sector.
    int DrawnSector() const;
    float GetAngleToNextSector(int nextOrderPosition) const;
    void CheckResult();
    void SectorLightShow(std::function<void()> completeCallBack);
    void RotateWheel(std::function<void()> rotCallBack);
    // Holds the settings' bounds (WheelControllerSettings::Validate) for this wheel's sectors.
    void Validate();
    const Zorvan::ISoundControls* SSound() const { return FindSoundMaster(engine()); }

    // True while a spin runs.
    bool Spinning() const { return tS.has_value(); }
    // The reel's turn in degrees since the wheel started (counter-clockwise positive).
    double ReelAngle() const { return reelAngle_; }

    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void TurnReel(float degrees);
    void StopPointer();
    void SetLamps(LampsFlash mode);
    void EndOfSpin(const CompleteCallBack& completeCallBack, bool soundOn);

    double reelAngle_ = 0.0;
};

} // namespace ZorvanFW
