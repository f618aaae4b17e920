#pragma once
// Which pay-table entries can match a line that shows given symbols. For every reel and
// symbol it keeps the set of entries whose pattern accepts that symbol there (-1 or that
// very symbol); a line's candidates are the entries in every one of its reels' sets. Large
// tables are matched against their candidates only: a 4,800-entry table no longer tries
// every entry for every combination of symbols.
#include <cstdint>
#include <span>
#include <vector>

#include "engine/machine/MachineDef.h"

namespace Zorvan {

class PayTableIndex {
public:
    // `table` must outlive the index; `reels` symbols a line, symbol ids 0..symbols-1.
    PayTableIndex(const std::vector<PayLine>& table, int reels, int symbols);

    // The entries that can match a line showing `shown` (one id a reel; an id outside
    // 0..symbols-1 is a reel the line crosses no symbol on, which only -1 accepts), in table
    // order, so the first best match among them is the one the whole table gives. An entry
    // whose pattern is not one id a reel is never a candidate (it matches no line).
    void Candidates(std::span<const int> shown, std::vector<const PayLine*>& out) const {
        Candidates(shown, out, scratch_);
    }
    // The same with working storage of the caller's, so that several threads may share one index.
    void Candidates(std::span<const int> shown, std::vector<const PayLine*>& out, std::vector<uint64_t>& scratch) const;

private:
    const std::vector<PayLine>& table_;
    int reels_ = 0;
    int symbols_ = 0;
    size_t words_ = 0; // 64-bit words of one entry set
    // Entry sets by reel, then by symbol (symbols_ + 1 sets: the last is "no symbol").
    std::vector<uint64_t> sets_;
    mutable std::vector<uint64_t> scratch_;

    const uint64_t* Set(int reel, int symbol) const;
};

} // namespace Zorvan
