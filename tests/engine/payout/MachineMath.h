#pragma once
// A quick estimate of a machine's figures for the data tests: the exact expected line pay
// (every symbol combination weighted by the strips' frequencies), the exact scatter pays,
// free spins, and a sampled hit rate. It applies the game's matching rule (position by
// position against the full pay table, best entry by coins, then free spins) but is no
// substitute for the payout tools: jackpots, the wheel and level rewards are left out.
#include <algorithm>
#include <cstdint>
#include <map>
#include <vector>

#include "engine/machine/MachineFile.h"
#include "engine/rules/RandomMT.h"

namespace MachineMath {

struct Best {
    int pay = 0, freeSpins = 0;
    bool found = false;
};

// The best full-table entry for the symbols under one line (-1 where it crosses no point).
inline Best BestEntry(const std::vector<Zorvan::PayLine>& table, const std::vector<int>& symbols) {
    Best best;
    for (const auto& entry : table) {
        const auto& pattern = *entry.line;
        if (pattern.size() != symbols.size()) continue;
        bool match = true;
        for (size_t i = 0; i < pattern.size() && match; ++i) match = pattern[i] < 0 || pattern[i] == symbols[i];
        if (!match) continue;
        if (!best.found || best.pay < entry.pay || (best.pay == entry.pay && best.freeSpins < entry.freeSpins))
            best = {entry.pay, entry.freeSpins, true};
    }
    return best;
}

// The symbol at window point `row` (1 = top) of a reel stopped at `stop`.
inline int SymbolAt(const Zorvan::MachineReel& reel, int stop, int row) {
    const auto& s = *reel.symbOrder;
    return s[(stop + reel.rows - row) % s.size()];
}

inline std::vector<std::vector<int>> Lines(const Zorvan::MachineFile& m) {
    if (!m.createAllPossibleLines) return m.lines;
    std::vector<std::vector<int>> lines{{}};
    for (const auto& reel : m.reels) {
        std::vector<std::vector<int>> longer;
        for (const auto& l : lines)
            for (int row = 1; row <= reel.rows; ++row) {
                longer.push_back(l);
                longer.back().push_back(row);
            }
        lines = std::move(longer);
    }
    return lines;
}

struct Figures {
    double linePay = 0;       // expected coins per line and unit of line bet
    double lineFreeSpins = 0; // expected free spins per line
    double scatterPay = 0;    // expected scatter coins per spin and unit of line bet
    double scatterFreeSpins = 0;
    size_t lines = 0;
    double freeSpinsPerSpin() const { return lineFreeSpins * lines + scatterFreeSpins; }
    // Return to player of the line and scatter pays, free spins played out included.
    double rtp() const { return (linePay * lines + scatterPay) / lines / (1 - freeSpinsPerSpin()); }
};

inline Figures Compute(const Zorvan::MachineFile& m) {
    Figures f;
    f.lines = Lines(m).size();
    const int symbols = static_cast<int>(m.def.slotIcons.size());
    std::vector<std::vector<double>> p;
    for (const auto& reel : m.reels) {
        std::vector<double> freq(symbols, 0.0);
        for (int id : *reel.symbOrder) freq[id] += 1.0 / reel.symbOrder->size();
        p.push_back(freq);
    }
    // Every line sees each reel's strip frequencies, so one line's expectation serves all.
    std::vector<int> tuple(m.reels.size(), 0);
    for (;;) {
        double prob = 1;
        for (size_t i = 0; i < tuple.size(); ++i) prob *= p[i][tuple[i]];
        if (prob > 0) {
            const Best b = BestEntry(m.def.payTableFull, tuple);
            f.linePay += prob * b.pay;
            f.lineFreeSpins += prob * b.freeSpins;
        }
        size_t i = tuple.size();
        while (i > 0 && ++tuple[i - 1] == symbols) tuple[--i] = 0;
        if (i == 0) break;
    }
    if (m.def.useScatter) {
        std::map<int, double> total{{0, 1.0}};
        for (const auto& reel : m.reels) {
            std::map<int, double> perReel, next;
            const int length = static_cast<int>(reel.symbOrder->size());
            for (int stop = 0; stop < length; ++stop) {
                int n = 0;
                for (int row = 1; row <= reel.rows; ++row) n += SymbolAt(reel, stop, row) == m.def.scatter_id;
                perReel[n] += 1.0 / length;
            }
            for (auto [a, pa] : total)
                for (auto [b, pb] : perReel) next[a + b] += pa * pb;
            total = std::move(next);
        }
        for (const auto& s : m.def.scatterPayTable) {
            f.scatterPay += total[s.scattersCount] * s.pay;
            f.scatterFreeSpins += total[s.scattersCount] * s.freeSpins;
        }
    }
    return f;
}

// Share of `spins` random spins that pay anything on all lines.
inline double HitRate(const Zorvan::MachineFile& m, int spins, uint64_t seed) {
    Zorvan::RandomMT mt(seed);
    const auto lines = Lines(m);
    std::vector<int> stops(m.reels.size()), symbols(m.reels.size());
    int hits = 0;
    for (int s = 0; s < spins; ++s) {
        for (size_t i = 0; i < m.reels.size(); ++i)
            stops[i] = mt.RandomRange(0, static_cast<int>(m.reels[i].symbOrder->size()) - 1);
        bool hit = false;
        if (m.def.useScatter) {
            int n = 0;
            for (size_t i = 0; i < m.reels.size(); ++i)
                for (int row = 1; row <= m.reels[i].rows; ++row)
                    n += SymbolAt(m.reels[i], stops[i], row) == m.def.scatter_id;
            for (const auto& sp : m.def.scatterPayTable) hit = hit || sp.scattersCount == n;
        }
        for (size_t k = 0; k < lines.size() && !hit; ++k) {
            for (size_t i = 0; i < m.reels.size(); ++i)
                symbols[i] = lines[k][i] > 0 ? SymbolAt(m.reels[i], stops[i], lines[k][i]) : -1;
            const Best b = BestEntry(m.def.payTableFull, symbols);
            hit = b.pay > 0 || b.freeSpins > 0;
        }
        hits += hit;
    }
    return static_cast<double>(hits) / spins;
}

} // namespace MachineMath
