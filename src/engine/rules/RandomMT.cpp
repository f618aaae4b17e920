/*
 * Produces a repeatable random sequence and maps it onto ranges, dice and a signed coin value.
 * Seeding fills the state and marks it stale, so the first draw twists the whole block. Later
 * draws temper one word each until all 624 are used, and then the block is twisted again.
 */
#include "engine/rules/RandomMT.h"

namespace Zorvan {

RandomMT::RandomMT() { SeedMT(DEFAULT_SEED); }

RandomMT::RandomMT(uint64_t _seed) : seedValue(_seed) { SeedMT(_seed); }

void RandomMT::SeedMT(uint64_t _seed) {
    // The low bit is forced to 1, so seeds 4356 and 4357 give the same sequence.
    uint32_t x = (static_cast<uint32_t>(_seed) & 0xFFFFFFFEu) | 1u;
    for (int j = N; j >= 0; --j) {
        x *= 69069u; // wraps modulo 2^32
        state[j] = x;
    }
    next = 0;
    needsTwist_ = true;
}

void RandomMT::ReloadMT() {
    auto twist = [this](int i, uint64_t far, uint64_t nextWord) {
        return state[far] ^ (mixBits(state[i], nextWord) >> 1) ^ (loBit(nextWord) ? K : 0);
    };
    for (int i = 0; i < N - M; ++i) state[i] = twist(i, i + M, state[i + 1]);
    // The twist works in place: from i = 227 the far word, here state[0], is already a new one.
    for (int i = N - M; i < N - 1; ++i) state[i] = twist(i, i + M - N, state[i + 1]);
    state[N - 1] = twist(N - 1, M - 1, state[0]);
    next = 0;
    needsTwist_ = false;
}

uint64_t RandomMT::RandomInt() {
    if (needsTwist_ || next >= N) ReloadMT();
    uint64_t y = state[next++];
    y ^= y >> 11;
    y ^= (y << 7) & 0x9D2C5680u;
    y ^= (y << 15) & 0xEFC60000u;
    y ^= y >> 18;
    return y;
}

int RandomMT::RandomRange(int lo, int hi) {
    // The output's low 32 bits read as a signed value; outputs of 2^31 and above are negative.
    const int64_t r = static_cast<int32_t>(static_cast<uint32_t>(RandomInt()));
    const int64_t n = static_cast<int64_t>(hi) - lo + 1;
    // An empty range has still used up one draw. For 1 to 6, r = -8 leaves rem = -2 and returns 3.
    if (n <= 0) return lo;
    const int64_t rem = r % n; // truncated, sign of the dividend
    return static_cast<int>(lo + (rem < 0 ? -rem : rem));
}

int RandomMT::RollDice(int face, int number_of_dice) {
    int sum = 0;
    for (int i = 0; i < number_of_dice; ++i) sum += RandomRange(1, face);
    return sum;
}

int RandomMT::HeadsOrTails() { return static_cast<int32_t>(static_cast<uint32_t>(RandomInt())) % 2; }

} // namespace Zorvan
