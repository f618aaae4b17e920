/*
 * Answers which pay-table entries fit a shown line by intersecting bit sets, where bit e stands
 * for entry e of the table. The constructor fills one set per reel and symbol; Candidates ANDs the
 * sets the shown symbols select and turns the remaining bits into pointers into the table. The
 * sets are built once, so the table must not change while the index is in use.
 */
#include "engine/machine/PayTableIndex.h"

#include <algorithm>
#include <bit>

namespace Zorvan {

// The word count rounds up: 64 entries need one word, 65 need two.
PayTableIndex::PayTableIndex(const std::vector<PayLine>& table, int reels, int symbols)
    : table_(table), reels_(std::max(reels, 0)), symbols_(std::max(symbols, 0)), words_((table.size() + 63) / 64) {
    const size_t perReel = static_cast<size_t>(symbols_ + 1) * words_;
    sets_.assign(static_cast<size_t>(reels_) * perReel, 0);
    for (size_t e = 0; e < table.size(); ++e) {
        const auto& line = table[e].line;
        if (!line || static_cast<int>(line->size()) != reels_) continue;
        const uint64_t bit = uint64_t{1} << (e % 64);
        for (int d = 0; d < reels_; ++d) {
            const int id = (*line)[d];
            uint64_t* reel = sets_.data() + static_cast<size_t>(d) * perReel;
            // A negative id accepts any symbol, so the bit also goes into the extra "no symbol"
            // set at index symbols_.
            if (id < 0) {
                for (int s = 0; s <= symbols_; ++s) reel[static_cast<size_t>(s) * words_ + e / 64] |= bit;
            } else if (id < symbols_) {
                // An id of symbols_ or more sets no bit on this reel, which keeps the entry out of
                // every result.
                reel[static_cast<size_t>(id) * words_ + e / 64] |= bit;
            }
        }
    }
}

const uint64_t* PayTableIndex::Set(int reel, int symbol) const {
    if (symbol < 0 || symbol >= symbols_) symbol = symbols_;
    // With 3 symbols and 2 words a set, reel 1 and symbol 2 start at word (1 * 4 + 2) * 2 = 12.
    return sets_.data() + (static_cast<size_t>(reel) * (symbols_ + 1) + symbol) * words_;
}

void PayTableIndex::Candidates(std::span<const int> shown, std::vector<const PayLine*>& out,
                               std::vector<uint64_t>& scratch) const {
    out.clear();
    if (static_cast<int>(shown.size()) != reels_ || words_ == 0) return;
    // Without reels there is no first set to start from, so the entries with an empty pattern are
    // picked directly.
    if (reels_ == 0) {
        for (const PayLine& entry : table_)
            if (entry.line && entry.line->empty()) out.push_back(&entry);
        return;
    }
    scratch.assign(Set(0, shown[0]), Set(0, shown[0]) + words_);
    for (int d = 1; d < reels_; ++d) {
        const uint64_t* set = Set(d, shown[d]);
        for (size_t w = 0; w < words_; ++w) scratch[w] &= set[w];
    }
    // Lowest bit first within ascending words gives table order; `bits & (bits - 1)` clears the
    // bit just used.
    for (size_t w = 0; w < words_; ++w)
        for (uint64_t bits = scratch[w]; bits != 0; bits &= bits - 1)
            out.push_back(&table_[w * 64 + static_cast<size_t>(std::countr_zero(bits))]);
}

} // namespace Zorvan
