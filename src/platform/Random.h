#pragma once
// The platform random source: uniform integers and floats. Seeded from the OS unless a
// seed is given, so a seeded run repeats exactly.
#include <cstdint>
#include <optional>
#include <random>

namespace Goldrift {

class IRandom {
public:
    virtual ~IRandom() = default;
    // Uniform integer in [lo, hiExclusive); lo when the range is empty.
    virtual int Range(int lo, int hiExclusive) = 0;
    // Uniform float in [lo, hi].
    virtual float Range(float lo, float hi) = 0;
};

class StdRandom final : public IRandom {
public:
    explicit StdRandom(std::optional<uint64_t> seed = std::nullopt);
    int Range(int lo, int hiExclusive) override;
    float Range(float lo, float hi) override;
    uint64_t Seed() const { return seed_; }

private:
    uint64_t seed_;
    std::mt19937_64 gen_;
};

} // namespace Goldrift
