// Behaviour of the drawable components: sprite colours, the camera, particles and the
// animation player. Drawing itself is the scene renderer's.
#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "platform/Device.h"
#include "platform/Engine.h"
#include "platform/Services.h"
#include "platform/render/AnimationPlayer.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextMesh.h"
#include "platform/ui/Graphic.h"

namespace Goldrift {

Color SpriteRenderer::DrawColor(double time) const {
    Color c = color;
    c.a *= FadePulse(sharedMaterial.get(), &block_, time);
    return c;
}

// Drawables join their host's render world while they are enabled on an active object.
template <class T> static void Join(T* self, std::vector<T*> RenderWorld::*list) {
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

Camera* Camera::Main(Engine& engine) {
    RenderWorld& w = RenderWorldOf(engine);
    for (Camera* c : w.cameras) if (c->main) return c;
    return w.cameras.empty() ? nullptr : w.cameras.front();
}

OrthoView Camera::View() const {
    OrthoView v;
    v.position = transform().Position();
    v.rotation = transform().Rotation();
    v.orthographicSize = std::max(orthographicSize, 1e-4f);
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

void ParticleSystem::Play() {
    if (pool_.size() != size_t(std::max(0, maxParticles))) pool_.resize(size_t(std::max(0, maxParticles)));
    playing_ = true;
    cycleTime_ = 0;
    rateDebt_ = 0;
    Emit(burstCount);
}

void ParticleSystem::Stop(bool clear) {
    playing_ = false;
    if (clear) alive_ = 0;
}

void ParticleSystem::Emit(int count) {
    IRandom& rnd = engine().Random();
    glm::vec3 origin = transform().Position();
    for (int i = 0; i < count && alive_ < int(pool_.size()); ++i) {
        Particle& p = pool_[size_t(alive_++)];
        float dir = rnd.Range(0.0f, 6.2831853f);
        float r = emitRadius > 0 ? emitRadius * std::sqrt(rnd.Range(0.0f, 1.0f)) : 0.0f;
        glm::vec3 out(std::cos(dir), std::sin(dir), 0.0f);
        p.position = origin + out * r;
        p.velocity = out * rnd.Range(speedMin, std::max(speedMin, speedMax));
        p.age = 0;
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
        rateDebt_ += rate * dt;
        int n = int(rateDebt_);
        rateDebt_ -= float(n);
        Emit(n);
    }
    if (cycleTime_ >= duration) {
        if (loop) {
            cycleTime_ -= std::max(duration, 1e-3f);
            Emit(burstCount);
        } else {
            playing_ = false;
        }
    }
}

float SampleTrack(const AnimationTrack& track, float t) {
    const auto& k = track.keys;
    if (k.empty()) return 0;
    if (t <= k.front().time) return k.front().value;
    if (t >= k.back().time) return k.back().value;
    auto next = std::upper_bound(k.begin(), k.end(), t, [](float v, const AnimationKey& key) { return v < key.time; });
    auto prev = next - 1;
    float span = next->time - prev->time;
    float f = span > 0 ? (t - prev->time) / span : 1.0f;
    return prev->value + (next->value - prev->value) * f;
}

void AnimationPlayer::Sample(float t) {
    Transform& tr = transform();
    for (const AnimationTrack& track : clip.tracks) {
        float v = SampleTrack(track, t);
        switch (track.property) {
        case AnimatedProperty::PositionX: { glm::vec3 p = tr.localPosition(); p.x = v; tr.SetLocalPosition(p); break; }
        case AnimatedProperty::PositionY: { glm::vec3 p = tr.localPosition(); p.y = v; tr.SetLocalPosition(p); break; }
        case AnimatedProperty::RotationZ: {
            glm::vec3 e = tr.localEulerAngles();
            tr.SetLocalEulerAngles({e.x, e.y, v});
            break;
        }
        case AnimatedProperty::ScaleX: { glm::vec3 sc = tr.localScale(); sc.x = v; tr.SetLocalScale(sc); break; }
        case AnimatedProperty::ScaleY: { glm::vec3 sc = tr.localScale(); sc.y = v; tr.SetLocalScale(sc); break; }
        case AnimatedProperty::Alpha:
            if (auto* s = sceneObject().GetComponent<SpriteRenderer>()) s->color.a = v;
            else if (auto* g = sceneObject().GetComponent<Graphic>()) g->color.a = v;
            break;
        }
    }
}

void AnimationPlayer::Update() {
    float length = std::max(clip.length, 1e-4f);
    float step = engine().Clock().deltaTime * speed;
    if (step == 0) return;
    float from = time_, to = time_ + step;
    // Events whose time was passed in this step fire once each, also across a loop's wrap.
    auto fire = [&](float a, float b) {
        for (const AnimationEvent& ev : clip.events) {
            bool passed = step > 0 ? (ev.time > a && ev.time <= b) : (ev.time < a && ev.time >= b);
            if (passed && ev.call) ev.call();
        }
    };
    if (clip.loop) {
        float wrapped = std::fmod(to, length);
        if (wrapped < 0) wrapped += length;
        if (step > 0 && to >= length) { fire(from, length); fire(-1e-6f, wrapped); }
        else if (step < 0 && to < 0) { fire(from, 0); fire(length + 1e-6f, wrapped); }
        else fire(from, to);
        time_ = wrapped;
    } else {
        to = std::clamp(to, 0.0f, length);
        fire(from, to);
        time_ = to;
    }
    Sample(time_);
}

} // namespace Goldrift
