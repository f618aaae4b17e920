#pragma once
// Particle effects: bursts (and an optional steady rate) of sprites that fly out with a
// speed, spin, shrink or grow and fade over their lifetime. Particles live in world space
// in a fixed pool, so a running effect allocates nothing.
#include <vector>

#include <glm/vec3.hpp>

#include "platform/Component.h"
#include "platform/render/Color.h"
#include "platform/render/Sprite.h"

namespace Goldrift {

class ParticleSystem final : public ComponentT<ParticleSystem> {
public:
    SpritePtr sprite;
    int maxParticles = 64;
    int burstCount = 12;   // emitted at once when the effect starts and every loop
    float rate = 0.0f;     // further particles a second while playing
    float duration = 1.0f; // seconds of one cycle
    bool loop = true;
    bool playOnAwake = true;
    float lifetimeMin = 0.6f, lifetimeMax = 1.0f;
    float speedMin = 1.0f, speedMax = 2.5f;    // world units a second
    float spinMin = -180.0f, spinMax = 180.0f; // degrees a second
    float sizeStart = 0.35f, sizeEnd = 0.1f;   // world units
    Color colorStart = Color::White();
    Color colorEnd = Color::White().WithAlpha(0.0f);
    float gravity = 0.0f;    // world units a second squared, downwards
    float emitRadius = 0.0f; // particles start within this circle
    int sortingLayerID = 0;
    int sortingOrder = 10;

    void Play();
    void Stop(bool clear = false);
    bool IsPlaying() const { return playing_; }
    int ParticleCount() const { return alive_; }

    struct Particle {
        glm::vec3 position{0}, velocity{0};
        float age = 0, lifetime = 1, angle = 0, spin = 0;
    };
    const std::vector<Particle>& Particles() const { return pool_; }

    void Awake() override;
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Emit(int count);

    std::vector<Particle> pool_; // the first alive_ entries are live
    int alive_ = 0;
    bool playing_ = false;
    float cycleTime_ = 0, rateDebt_ = 0;
};

} // namespace Goldrift
