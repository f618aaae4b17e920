// Behaviour of the drawable components: sprite colours, the camera and particles, and the
// render world they join while enabled. Drawing itself is the scene renderer's.
#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "platform/Device.h"
#include "platform/Engine.h"
#include "platform/Services.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextMesh.h"

namespace Goldrift {

// The pulse scales only the alpha of a copy, so the stored colour never drifts from frame to
// frame: an alpha of 0.5 under a factor of 0.4 draws at 0.2.
Color SpriteRenderer::DrawColor(double time) const {
    Color c = color;
    c.a *= FadePulse(sharedMaterial.get(), &block_, time);
    return c;
}

// Drawables join their host's render world while they are enabled on an active object.
template <class T> static void Join(T* self, std::vector<T*> RenderWorld::*list) {
    // Add skips an item already listed, so enabling twice leaves one entry; new ones go to the
    // end, which keeps each list in the order of enabling.
    RenderWorld::Add(RenderWorldOf(self->engine()).*list, self);
}
template <class T> static void Leave(T* self, std::vector<T*> RenderWorld::*list) {
    RenderWorld::Remove(RenderWorldOf(self->engine()).*list, self);
}

void Camera::OnEnable() { Join(this, &RenderWorld::cameras); }
void Camera::OnDisable() { Leave(this, &RenderWorld::cameras); }
void SpriteRenderer::OnEnable() { Join(this, &RenderWorld::sprites); }
void SpriteRenderer::OnDisable() { Leave(this, &RenderWorld::sprites); }
void TextMesh::OnEnable() { Join(this, &RenderWorld::texts); }
void TextMesh::OnDisable() { Leave(this, &RenderWorld::texts); }
void ParticleSystem::OnEnable() { Join(this, &RenderWorld::particles); }
void ParticleSystem::OnDisable() { Leave(this, &RenderWorld::particles); }

// The first enabled camera flagged as main wins; with none flagged the earliest enabled one
// serves, and the result is null when no camera is enabled.
Camera* Camera::Main(Engine& engine) {
    RenderWorld& w = RenderWorldOf(engine);
    for (Camera* c : w.cameras)
        if (c->main) return c;
    return w.cameras.empty() ? nullptr : w.cameras.front();
}

OrthoView Camera::View() const {
    OrthoView v;
    v.position = transform().Position();
    v.rotation = transform().Rotation();
    // The floor keeps the view's height above zero, whatever the field holds.
    v.orthographicSize = std::max(orthographicSize, 1e-4f);
    // Stands in for the screen when the engine has no device.
    glm::ivec2 screen{1280, 720};
    if (IDevice* d = Services(engine()).device) screen = d->ScreenSize();
    v.width = std::max(1, screen.x);
    v.height = std::max(1, screen.y);
    return v;
}

void ParticleSystem::Awake() {
    pool_.resize(size_t(std::max(0, maxParticles)));
    if (playOnAwake) Play();
}

// A restart resets the cycle and the rate's remainder but not the live count, so particles from an
// earlier run finish their lives beside the new burst.
void ParticleSystem::Play() {
    if (pool_.size() != size_t(std::max(0, maxParticles))) pool_.resize(size_t(std::max(0, maxParticles)));
    playing_ = true;
    cycleTime_ = 0;
    rateDebt_ = 0;
    Emit(burstCount);
}

// Without `clear` the live particles still age and move, because Update handles them before it
// looks at playing_.
void ParticleSystem::Stop(bool clear) {
    playing_ = false;
    if (clear) alive_ = 0;
}

// Stops when the pool is full; particles that do not fit are dropped, not queued.
void ParticleSystem::Emit(int count) {
    IRandom& rnd = engine().EffectsRandom();
    glm::vec3 origin = transform().Position();
    for (int i = 0; i < count && alive_ < int(pool_.size()); ++i) {
        Particle& p = pool_[size_t(alive_++)];
        float dir = rnd.Range(0.0f, 6.2831853f);
        // The square root spreads the starts evenly over the disc: a draw of 0.25 gives half the
        // radius, which encloses a quarter of the area.
        float r = emitRadius > 0 ? emitRadius * std::sqrt(rnd.Range(0.0f, 1.0f)) : 0.0f;
        glm::vec3 out(std::cos(dir), std::sin(dir), 0.0f);
        p.position = origin + out * r;
        p.velocity = out * rnd.Range(speedMin, std::max(speedMin, speedMax));
        p.age = 0;
        // The inner maximum keeps the range in order when the upper limit is below the lower one.
        p.lifetime = std::max(0.01f, rnd.Range(lifetimeMin, std::max(lifetimeMin, lifetimeMax)));
        p.angle = rnd.Range(0.0f, 360.0f);
        p.spin = rnd.Range(spinMin, std::max(spinMin, spinMax));
    }
}

void ParticleSystem::Update() {
    float dt = engine().Clock().deltaTime;
    // Age and move the live particles; dead ones swap with the last live one.
    for (int i = 0; i < alive_;) {
        Particle& p = pool_[size_t(i)];
        p.age += dt;
        if (p.age >= p.lifetime) {
            // Live particles stay packed at the front of the pool. The index does not advance,
            // since the particle moved into this slot has yet to be aged this frame.
            p = pool_[size_t(--alive_)];
            continue;
        }
        p.velocity.y -= gravity * dt;
        p.position += p.velocity * dt;
        p.angle += p.spin * dt;
        ++i;
    }
    if (!playing_) return;
    cycleTime_ += dt;
    if (rate > 0) {
        // The fraction carries over so low rates still emit: a rate of 10 at 0.25 s gives 2.5,
        // emits 2 and keeps 0.5, and the next such frame emits 3.
        rateDebt_ += rate * dt;
        int n = int(rateDebt_);
        rateDebt_ -= float(n);
        Emit(n);
    }
    if (cycleTime_ >= duration) {
        if (loop) {
            // Subtracting instead of zeroing keeps the overrun: 2.1 s into a 2 s cycle restarts at
            // 0.1. The floor makes the time fall even when the duration is zero.
            cycleTime_ -= std::max(duration, 1e-3f);
            Emit(burstCount);
        } else {
            playing_ = false;
        }
    }
}

RenderWorld& RenderWorldOf(Engine& engine) { return engine.Extension<RenderWorld>(); }

} // namespace Goldrift
