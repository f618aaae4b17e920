/*
 * Draws ints and floats from one shared generator, so the order of calls decides which values a
 * given seed yields.
 */
#include "platform/Random.h"

namespace Goldrift {

StdRandom::StdRandom(std::optional<uint64_t> seed)
    : seed_(seed ? *seed : (static_cast<uint64_t>(std::random_device{}()) << 32) ^ std::random_device{}()),
      gen_(seed_) {}

int StdRandom::Range(int lo, int hiExclusive) {
    if (hiExclusive <= lo + 1) return lo;
    std::uniform_int_distribution<int> d(lo, hiExclusive - 1);
    return d(gen_);
}

float StdRandom::Range(float lo, float hi) {
    // The negated test also returns lo when either bound is NaN.
    if (!(hi > lo)) return lo;
    std::uniform_real_distribution<float> d(lo, hi);
    float v = d(gen_);
    return v > hi ? hi : v;
}

} // namespace Goldrift
