/*
 * Advances a clip's time once per frame, calls the events passed on the way and then writes the
 * track values to the object. Update works out the new time, looped or clamped, and hands it to
 * Sample, which asks SampleTrack for each track's value and sets just the one component that track
 * drives. Tracks are applied in list order, so of two tracks for the same property the later one
 * wins.
 */
#include "platform/anim/AnimationPlayer.h"

#include <algorithm>

#include "platform/Engine.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Graphic.h"

namespace Goldrift {

float SampleTrack(const AnimationTrack& track, float t) {
    const auto& k = track.keys;
    if (k.empty()) return 0;
    if (t <= k.front().time) return k.front().value;
    if (t >= k.back().time) return k.back().value;
    // The returns above leave t strictly between the first and last key, so next is a real key
    // with another before it. Keys 0 and 10 at times 0 and 2 give f = 0.25 and the value 2.5 at t
    // = 0.5.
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
        case AnimatedProperty::PositionX: {
            glm::vec3 p = tr.localPosition();
            p.x = v;
            tr.SetLocalPosition(p);
            break;
        }
        case AnimatedProperty::PositionY: {
            glm::vec3 p = tr.localPosition();
            p.y = v;
            tr.SetLocalPosition(p);
            break;
        }
        case AnimatedProperty::RotationZ: {
            glm::vec3 e = tr.localEulerAngles();
            tr.SetLocalEulerAngles({e.x, e.y, v});
            break;
        }
        case AnimatedProperty::ScaleX: {
            glm::vec3 sc = tr.localScale();
            sc.x = v;
            tr.SetLocalScale(sc);
            break;
        }
        case AnimatedProperty::ScaleY: {
            glm::vec3 sc = tr.localScale();
            sc.y = v;
            tr.SetLocalScale(sc);
            break;
        }
        case AnimatedProperty::Alpha:
            // A sprite renderer takes precedence; a graphic's alpha is set only when there is
            // none.
            if (auto* s = sceneObject().GetComponent<SpriteRenderer>())
                s->color.a = v;
            else if (auto* g = sceneObject().GetComponent<Graphic>())
                g->color.a = v;
            break;
        }
    }
}

void AnimationPlayer::Update() {
    // The floor keeps fmod below from dividing by zero for a clip of no length.
    float length = std::max(clip.length, 1e-4f);
    float step = engine().Clock().deltaTime * speed;
    if (step == 0) return;
    float from = time_, to = time_ + step;
    // Events whose time was passed in this step fire once each, also across a loop's wrap.
    auto fire = [&](float a, float b) {
        for (const AnimationEvent& ev : clip.events) {
            // The start is left out and the end included, so an event exactly on a step's end is
            // not called again by the next step.
            bool passed = step > 0 ? (ev.time > a && ev.time <= b) : (ev.time < a && ev.time >= b);
            if (passed && ev.call) ev.call();
        }
    };
    if (clip.loop) {
        float wrapped = std::fmod(to, length);
        if (wrapped < 0) wrapped += length;
        if (step > 0 && to >= length) {
            fire(from, length);
            // Starting just below 0 lets events at time 0 fire on the wrap. With length 2, a step
            // from 1.9 to 2.2 covers 1.9 to 2, then 0 to 0.2.
            fire(-1e-6f, wrapped);
        } else if (step < 0 && to < 0) {
            fire(from, 0);
            fire(length + 1e-6f, wrapped);
        } else
            fire(from, to);
        time_ = wrapped;
    } else {
        to = std::clamp(to, 0.0f, length);
        fire(from, to);
        time_ = to;
    }
    Sample(time_);
}

} // namespace Goldrift
