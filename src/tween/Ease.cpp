// The 31 easing curves. Each returns the offset from the start value after time t of a
// tween of duration d whose total change is c. Sine, polynomial, exponential, circular, back
// and bounce are Penner's equations; the elastic ones are this game's own damped sines.
// Everything is single precision, as the animations were tuned with it.
#include <algorithm>
#include <cmath>
#include <iterator>

#include <fmt/format.h>

#include "platform/Log.h"
#include "tween/SimpleTween.h"

namespace Zorvan {

using STO = SimpleTween::SimpleTweenObject;

namespace {
constexpr float kPI = SimpleTween::PI;
constexpr float kPId2 = SimpleTween::PId2;
// Back overshoot 1.70158 (in-out: 1.70158 * 1.525), written out as the curves use them.
constexpr float kBack = 1.70158f, kBack1 = 2.70158f;
// The second constant is the first plus 1, so the bracket in the back curves equals 1 at the end
// of the swing and the curve lands exactly on its target.
constexpr float kBackInOut = 2.5949095f, kBackInOut1 = 3.5949095f;

float Pow2(float x) { return std::pow(2.0f, x); }
} // namespace

float STO::EaseLinear(float t, float c, float d) { return c * t / d; }

// A quarter cosine: cos 0 = 1 gives 0 at the start, and cos(PI/2) = 0 gives c at the end.
float STO::EaseInSine(float t, float c, float d) {
    // This guard, repeated in the curves below, stands before t / d so that a zero duration never
    // divides.
    if (d == 0) return 1;
    return c * (1 - std::cos(t / d * kPId2));
}
float STO::EaseOutSine(float t, float c, float d) {
    if (d == 0) return 1;
    return c * std::sin(t / d * kPId2);
}
float STO::EaseInOutSine(float t, float c, float d) {
    if (d == 0) return 1;
    // Half a cosine wave, from 1 down to -1, so the factor 0.5 brings the result to 0 to c, with c
    // / 2 in the middle.
    return 0.5f * c * (1 - std::cos(t / d * kPI));
}

float STO::EaseInQuad(float t, float c, float d) {
    if (d == 0) return 1;
    float p = t / d;
    return c * p * p;
}
float STO::EaseOutQuad(float t, float c, float d) {
    if (d == 0) return 1;
    float p = t / d;
    // Equal to 1 - (1 - p)^2, the ease-in curve turned around: halfway through the time it has
    // covered 0.75 of c.
    return c * p * (2 - p);
}
float STO::EaseInOutQuad(float t, float c, float d) {
    if (d == 0) return 1;
    float p = t / d;
    if (p < 0.5f) return 2 * c * p * p;
    // Both halves give c / 2 at p = 0.5: 2 * 0.25 on the left, 0.5 * 3 - 1 on the right. Changing
    // one formula alone would make the animation jump there.
    return c * (p * (4 - 2 * p) - 1);
}

float STO::EaseInCubic(float t, float c, float d) {
    if (d == 0) return 1;
    float p = t / d;
    return c * p * p * p;
}
float STO::EaseOutCubic(float t, float c, float d) {
    if (d == 0) return 1;
    // q runs from -1 to 0, so the cube rises from -1 to 0 and adding 1 moves it to 0 to 1; p = 0.5
    // gives 0.875.
    float q = t / d - 1;
    return c * (q * q * q + 1);
}
float STO::EaseInOutCubic(float t, float c, float d) {
    if (d == 0) return 1;
    float p = t / d;
    if (p < 0.5f) return 4 * c * p * p * p;
    float q = p - 1;
    return c * (4 * q * q * q + 1);
}

float STO::EaseInQuart(float t, float c, float d) {
    if (d == 0) return 1;
    float p = t / d;
    return c * p * p * p * p;
}
float STO::EaseOutQuart(float t, float c, float d) {
    if (d == 0) return 1;
    float q = t / d - 1;
    // An even power of the negative q is positive, so it is subtracted here, where the cubic and
    // quintic curves add theirs.
    return c * (1 - q * q * q * q);
}
float STO::EaseInOutQuart(float t, float c, float d) {
    if (d == 0) return 1;
    float p = t / d;
    if (p < 0.5f) return 8 * c * p * p * p * p;
    float q = p - 1;
    return c * (1 - 8 * q * q * q * q);
}

float STO::EaseInQuint(float t, float c, float d) {
    if (d == 0) return 1;
    float p = t / d;
    return c * p * p * p * p * p;
}
float STO::EaseOutQuint(float t, float c, float d) {
    if (d == 0) return 1;
    float q = t / d - 1;
    return c * (q * q * q * q * q + 1);
}
float STO::EaseInOutQuint(float t, float c, float d) {
    if (d == 0) return 1;
    float p = t / d;
    // The factor makes the first half end at c / 2: 0.5 to the fifth is 1/32, times 16 is 0.5. The
    // other powers follow the same rule, with 2, 4 and 8.
    if (p < 0.5f) return 16 * c * p * p * p * p * p;
    float q = p - 1;
    return c * (16 * q * q * q * q * q + 1);
}

float STO::EaseInExpo(float t, float c, float d) {
    if (d == 0) return 1;
    float p = t / d;
    // The power does not reach 0: at p = 0 it is 2^-10, about 0.001 of c, so the start is pinned
    // to avoid a small jump.
    if (p == 0) return 0;
    return c * Pow2(10 * (p - 1));
}
float STO::EaseOutExpo(float t, float c, float d) {
    if (d == 0) return 1;
    float p = t / d;
    // Pins the end for the same reason: the formula stops at 1 - 2^-10, just short of c.
    if (p == 1) return c;
    return c * (1 - Pow2(-10 * p));
}
float STO::EaseInOutExpo(float t, float c, float d) {
    if (d == 0) return 1;
    if (t == 0) return 0;
    if (t == d) return c;
    // q counts in halves of the duration, 0 to 2. At q = 1 both formulas give c / 2; the two exact
    // ends were answered above.
    float q = 2 * (t / d);
    if (q < 1) return 0.5f * c * Pow2(10 * (q - 1));
    return 0.5f * c * (2 - Pow2(-10 * (q - 1)));
}

float STO::EaseInCirc(float t, float c, float d) {
    if (d == 0) return 1;
    float p = t / d;
    // Needs t within 0 to d: beyond that 1 - p * p turns negative and the root is NaN. For
    // example, p = 0.6 gives 1 - 0.8 = 0.2 of c.
    return c * (1 - std::sqrt(1 - p * p));
}
float STO::EaseOutCirc(float t, float c, float d) {
    if (d == 0) return 1;
    float q = t / d - 1;
    return c * std::sqrt(1 - q * q);
}
float STO::EaseInOutCirc(float t, float c, float d) {
    if (d == 0) return 1;
    float q = 2 * (t / d);
    if (q < 1) return 0.5f * c * (1 - std::sqrt(1 - q * q));
    // Shifts the second half to -1 to 0, where the root climbs from 0 to 1 and takes the result
    // from c / 2 to c.
    float r = q - 2;
    return 0.5f * c * (std::sqrt(1 - r * r) + 1);
}

float STO::EaseInBack(float t, float c, float d) {
    if (d == 0) return 1;
    float p = t / d;
    // The bracket is negative until p is about 0.63, so the value first moves backwards: at p =
    // 0.5 it is about -0.088 of c.
    float result = c * p * p * (kBack1 * p - kBack);
    // A trace of every evaluation, kept because curve tuning reads it. Formatted on the
    // stack so that animating with this curve allocates nothing.
    char line[160];
    auto out = fmt::format_to_n(line, sizeof line, "t: {} ;c: {} ;d: {} ; return: {}", p, c, d, result);
    // format_to_n reports the length the full text would have had, which can exceed the buffer;
    // the min keeps the view inside `line`. The trace's "t" is the fraction p, not the time.
    Goldrift::Log::Write({line, std::min(out.size, sizeof line)});
    return result;
}
float STO::EaseOutBack(float t, float c, float d) {
    if (d == 0) return 1;
    float q = t / d - 1;
    // Passes the target before settling: at p = 0.5 the result is already about 1.088 of c.
    return c * (q * q * (kBack1 * q + kBack) + 1);
}
float STO::EaseInOutBack(float t, float c, float d) {
    if (d == 0) return 1;
    float q = 2 * (t / d);
    if (q < 1) return 0.5f * c * q * q * (kBackInOut1 * q - kBackInOut);
    float r = q - 2;
    return 0.5f * c * (r * r * (kBackInOut1 * r + kBackInOut) + 2);
}

float STO::EaseInElastic(float t, float c, float d) {
    if (d == 0) return 1;
    // The formula divides by p, so the start is answered separately. The value 0 fits the curve,
    // since 0.04 / p * sin(25 * p) tends to 1 as p shrinks.
    if (t == 0) return 0;
    float p = t / d;
    return c * ((0.04f - 0.04f / p) * std::sin(25 * p) + 1);
}
float STO::EaseOutElastic(float t, float c, float d) {
    if (d == 0) return 1;
    float p = t / d;
    float q = p - 1;
    if (q == 0) return 0;
    return c * (0.04f * p / q) * std::sin(25 * q);
}
float STO::EaseInOutElastic(float t, float c, float d) {
    if (d == 0) return 1;
    float q = t / d - 0.5f;
    if (q == 0) return 0;
    // The factor is 0 at the outer end of each half: q = -0.5 gives 0.02 - 0.02, so the curve
    // starts at 0, and q = 0.5 likewise leaves exactly c.
    if (q < 0) return c * (0.02f + 0.01f / q) * std::sin(50 * q);
    return c * ((0.02f - 0.01f / q) * std::sin(50 * q) + 1);
}

float STO::EaseInBounce(float t, float c, float d) {
    if (d == 0) return 1;
    // The ease-out bounce played backwards and flipped: t = 0 gives c - c = 0, and t = d gives c -
    // 0 = c.
    return c - EaseOutBounce(d - t, c, d);
}
float STO::EaseOutBounce(float t, float c, float d) {
    if (d == 0) return 1;
    float p = t / d;
    // Four parabolas with the same steepness. As 7.5625 is 2.75 squared, the first reaches c
    // exactly at p = 1 / 2.75.
    if (p < 1 / 2.75f) return c * (7.5625f * p * p);
    if (p < 2 / 2.75f) {
        // Moves p to the middle of this arc, where it is lowest at 0.75 of c. At either edge p is
        // 0.5 / 2.75 away, which adds 0.25 and meets the neighbouring arcs at c. The later arcs
        // work alike, with smaller dips.
        p -= 1.5f / 2.75f;
        return c * (7.5625f * p * p + 0.75f);
    }
    if (p < 2.5f / 2.75f) {
        p -= 2.25f / 2.75f;
        return c * (7.5625f * p * p + 0.9375f);
    }
    p -= 2.625f / 2.75f;
    return c * (7.5625f * p * p + 0.984375f);
}
float STO::EaseInOutBounce(float t, float c, float d) {
    if (d == 0) return 1;
    // Each half runs a whole bounce at double speed and half height. At t = d / 2 both sides give
    // c / 2, because the ease-out bounce is 0 at time 0.
    if (t < d / 2) return 0.5f * (c - EaseOutBounce(d - 2 * t, c, d));
    return 0.5f * EaseOutBounce(2 * t - d, c, d) + 0.5f * c;
}

SimpleTween::EaseFunction STO::EaseFor(EaseAnim ease) {
    // Indexed by the numeric value of the enum, so the order here must follow the enumerators.
    static constexpr EaseFunction kCurves[] = {
        &EaseLinear,      &EaseInSine,    &EaseOutSine,    &EaseInOutSine,    &EaseInQuad,   &EaseOutQuad,
        &EaseInOutQuad,   &EaseInCubic,   &EaseOutCubic,   &EaseInOutCubic,   &EaseInQuart,  &EaseOutQuart,
        &EaseInOutQuart,  &EaseInQuint,   &EaseOutQuint,   &EaseInOutQuint,   &EaseInExpo,   &EaseOutExpo,
        &EaseInOutExpo,   &EaseInCirc,    &EaseOutCirc,    &EaseInOutCirc,    &EaseInBack,   &EaseOutBack,
        &EaseInOutBack,   &EaseInElastic, &EaseOutElastic, &EaseInOutElastic, &EaseInBounce, &EaseOutBounce,
        &EaseInOutBounce,
    };
    // Catches a missing or extra entry, but not two that are swapped.
    static_assert(std::size(kCurves) == 31);
    int i = static_cast<int>(ease);
    // Zero, negative and too large values all get the linear curve, so a bad number cannot read
    // outside the table.
    return (i >= 1 && i <= 30) ? kCurves[i] : &EaseLinear;
}

} // namespace Zorvan
