#pragma once
// The game's own Mersenne Twister (MT19937, 32-bit outputs in 64-bit words) with its dice
// helpers. Its seeding is the older multiplicative one (x <- x * 69069 over the state), not
// the init_genrand of the reference code, so its sequences differ from std::mt19937.
#include <array>
#include <cstdint>

namespace Zorvan {

class RandomMT {
public:
    static constexpr int N = 624;
    static constexpr int M = 397;
    static constexpr uint64_t K = 0x9908B0DFu;
    static constexpr uint64_t DEFAULT_SEED = 4357;

    // Seeded with DEFAULT_SEED; seedValue stays 0.
    RandomMT();
    // Seeded with `_seed`, which is kept in seedValue.
    explicit RandomMT(uint64_t _seed);

    // Restarts the sequence from `_seed` (its low 32 bits count).
    void SeedMT(uint64_t _seed);
    // Next output, below 2^32.
    uint64_t RandomInt();
    // A value in [lo, hi], both included; lo when the range is empty (hi < lo).
    int RandomRange(int lo, int hi);
    // Sum of number_of_dice throws of RandomRange(1, face); 0 for no dice.
    int RollDice(int face, int number_of_dice);
    int D6(int die_count) { return RollDice(6, die_count); }
    int D8(int die_count) { return RollDice(8, die_count); }
    int D10(int die_count) { return RollDice(10, die_count); }
    int D12(int die_count) { return RollDice(12, die_count); }
    int D20(int die_count) { return RollDice(20, die_count); }
    int D25(int die_count) { return RollDice(25, die_count); }
    // The next output as a signed 32-bit value modulo 2, keeping its sign: -1, 0 or 1.
    int HeadsOrTails();

    static constexpr uint64_t hiBit(uint64_t u) { return u & 0x80000000u; }
    static constexpr uint64_t loBit(uint64_t u) { return u & 1u; }
    static constexpr uint64_t loBits(uint64_t u) { return u & 0x7FFFFFFFu; }
    static constexpr uint64_t mixBits(uint64_t u, uint64_t v) { return hiBit(u) | loBits(v); }

    // Words 0..623 are the state; word 624 is written by seeding only.
    std::array<uint64_t, N + 1> state{};
    int next = 0;
    uint64_t seedValue = 0;

private:
    void ReloadMT();
    bool needsTwist_ = true;
};

} // namespace Zorvan
