#pragma once
// A keyframe animation player: tracks that drive the object's local position, rotation
// about z, scale or sprite alpha, and events called at given times (a pointer's tick).
// It runs while enabled, at `speed` times game time.
#include <functional>
#include <string>
#include <vector>

#include "platform/Component.h"

namespace Goldrift {

struct AnimationKey {
    float time = 0, value = 0;
};

enum class AnimatedProperty { PositionX, PositionY, RotationZ, ScaleX, ScaleY, Alpha };

struct AnimationTrack {
    AnimatedProperty property = AnimatedProperty::RotationZ;
    std::vector<AnimationKey> keys; // in time order; values between keys are linear
};

struct AnimationEvent {
    float time = 0;
    std::function<void()> call;
};

struct AnimationClip {
    std::string name;
    float length = 1.0f;
    bool loop = true;
    std::vector<AnimationTrack> tracks;
    std::vector<AnimationEvent> events;
};

class AnimationPlayer final : public ComponentT<AnimationPlayer> {
public:
    AnimationClip clip;
    float speed = 1.0f;

    float Time() const { return time_; }
    void Rewind() { time_ = 0; }
    // Puts the tracks' values for time `t` on the object at once.
    void Sample(float t);
    void Update() override;

private:
    float time_ = 0;
};

// The value of `track` at time t (clamped to its first and last keys).
float SampleTrack(const AnimationTrack& track, float t);

} // namespace Goldrift
