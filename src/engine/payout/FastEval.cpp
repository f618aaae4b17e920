/*
 * Evaluates a spin from tables built once in the constructor instead of matching each pay line
 * anew. The lines are merged into a tree of window rows, and the symbols read so far form an index
 * into status tables that tell whether a line's result is already decided. Evaluate starts from a
 * stored state of the first reels, reads the remaining reels either one by one through ReadReel or
 * as a pair from the tail table, and lets Finish add scatter and jackpot. ExpectedFreeSpins uses
 * the same tables to work out an average without playing spins.
 */
#include "engine/payout/FastEval.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <map>
#include <stdexcept>
#include <string>
#include <tuple>

#include <fmt/format.h>

#include "engine/machine/PayTableIndex.h"

namespace Zorvan {

namespace {

using SpinRulesDetail::ClampInt;

// Symbol tables above this many entries are refused rather than built.
constexpr uint64_t kMaxTableEntries = uint64_t{1} << 24;
// New branches are merged with an equal one while the list is this short; longer lists
// simply grow (merging only saves work, it changes no result).
constexpr size_t kMergeScan = 16;
// Stop combinations of the first reels read in advance hold at most this many open branches
// between them.
constexpr uint64_t kMaxPrefixBranches = uint64_t{1} << 20;
// How many times maxPrefixes the first reels may give when reading them in advance leaves
// exactly the last two reels to the spin.
constexpr uint64_t kTailPrefixFactor = 8;

} // namespace

// Turns the hook name of an event into a bit, so that the hooks of many wins can be joined with a
// bitwise or. No event, or a hook that is neither the wheel's nor a level's, gives 0.
uint8_t FastEval::HooksOf(const EventListPtr& event) {
    if (!event) return 0;
    const std::string& hook = event->Hook();
    if (hook == kFortuneWheelHook) return kWheelHook;
    for (std::string_view level : kLevelHooks)
        if (hook == level) return kLevelHook;
    return 0;
}

// The build order matters. The window tables give the codes and reel sizes that the later steps
// use; the prefixes are made by ReadReel, which needs the line tree and the status tables; the
// tails are computed from the open branches of the prefixes and then renumber them. A setup that
// cannot be tabled throws std::invalid_argument.
FastEval::FastEval(const EvalSetup& setup, uint64_t maxPrefixes) : settings_(setup.settings) {
    if (!setup.def) throw std::invalid_argument("no machine definition");
    if (setup.strips.empty() || setup.strips.size() != setup.reelRows.size())
        throw std::invalid_argument("one strip and one window height per reel are needed");
    if (setup.lines.empty()) throw std::invalid_argument("no pay lines");
    BuildWindowTables(setup);
    BuildLineTree(setup);
    BuildLineTables(setup);
    BuildCountTables(setup);
    BuildPrefixes(maxPrefixes);
    BuildTails();
    ShareEqualPrefixes();
}

// Reduces each reel to what one stop contributes: the codes of its rows, its scatter count, its
// jackpot symbol count and, when the most frequent symbol decides the jackpot, a count per symbol.
// It also fixes the code numbering the other tables index by.
void FastEval::BuildWindowTables(const EvalSetup& setup) {
    const SlotMachineDef& def = *setup.def;
    const int reels = static_cast<int>(setup.strips.size());
    symbols_ = static_cast<int>(def.slotIcons.size());

    // A code for "no window point" is needed only when some line skips a reel.
    std::vector<bool> skipped(reels, false);
    // Line entries are row numbers from 1; a value outside 1 to the reel's height means the line
    // does not cross that reel.
    for (const auto& line : setup.lines) {
        if (static_cast<int>(line.size()) != reels)
            throw std::invalid_argument("a pay line has " + std::to_string(line.size()) + " entries for " +
                                        std::to_string(reels) + " reels");
        for (int d = 0; d < reels; ++d)
            if (line[d] < 1 || line[d] > setup.reelRows[d]) skipped[d] = true;
    }
    const bool needNone = std::find(skipped.begin(), skipped.end(), true) != skipped.end();
    // The extra code is the number just after the last symbol. It is added only on demand because
    // table size is codes_ to the power of the reels: with 10 symbols on 5 reels it raises 100,000
    // entries to 161,051.
    noneCode_ = needNone ? symbols_ : -1;
    codes_ = symbols_ + (needNone ? 1 : 0);
    // Codes are stored in a uint8_t per window point, so their number is bounded here, before the
    // narrowing cast below.
    if (codes_ > 255) throw std::invalid_argument("more than 254 symbols");

    jackPotMode_ = JackPotMode::Off;
    if (setup.settings.useMiniJacPot || setup.settings.useMaxiJacPot || setup.settings.useMegaJacPot)
        jackPotMode_ = def.jp_symbol_id == -1 ? JackPotMode::MostFrequent : JackPotMode::Symbol;
    useScatter_ = def.useScatter;

    // The window of every stop, as the game shows it.
    int longest = 0;
    for (const auto& s : setup.strips) {
        if (s.Length() <= 0) throw std::invalid_argument("a reel has an empty strip");
        longest = std::max(longest, s.Length());
    }
    reels_.resize(reels);
    reachable_.assign(reels, {});
    for (int d = 0; d < reels; ++d) {
        Reel& r = reels_[d];
        r.length = setup.strips[d].Length();
        r.rows = std::max(setup.reelRows[d], 0);
        r.codes.resize(static_cast<size_t>(r.length) * r.rows);
        r.scatters.resize(r.length);
        r.jackPotSymbols.resize(r.length);
        // The vector stays empty in the other modes, and later code tests that emptiness to decide
        // whether symbols need counting.
        if (jackPotMode_ == JackPotMode::MostFrequent) r.symbolCounts.resize(static_cast<size_t>(r.length) * symbols_);
    }
    std::vector<int> stops(reels);
    // One window shows all reels at once, so as many windows as the longest strip has stops are
    // enough. With strips of 30 and 40 stops, windows 30 to 39 hold the shorter reel at stop 29,
    // and its repeated column is skipped.
    for (int stop = 0; stop < longest; ++stop) {
        for (int d = 0; d < reels; ++d) stops[d] = std::min(stop, reels_[d].length - 1);
        const SpinWindow window = SpinWindow::AtStops(setup, stops);
        for (int d = 0; d < reels; ++d) {
            Reel& r = reels_[d];
            if (stop >= r.length) continue;
            for (int row = 0; row < r.rows; ++row) {
                const int id = window.At(d, row);
                if (id < 0 || id >= symbols_)
                    throw std::invalid_argument("strip " + std::to_string(d) + " holds symbol id " +
                                                std::to_string(id));
                r.codes[static_cast<size_t>(stop) * r.rows + row] = static_cast<uint8_t>(id);
                r.scatters[stop] += id == def.scatter_id;
                // When jp_symbol_id is -1 this adds nothing, since negative ids were refused just
                // above; that mode relies on symbolCounts instead.
                r.jackPotSymbols[stop] += id == def.jp_symbol_id;
                if (!r.symbolCounts.empty()) ++r.symbolCounts[static_cast<size_t>(stop) * symbols_ + id];
            }
        }
    }
    // reachable_ lists, in ascending order, the codes a line can meet on each reel.
    // BuildLineTables uses it to leave out impossible combinations and to decide lines earlier.
    for (int d = 0; d < reels; ++d) {
        std::vector<bool> seen(codes_, false);
        for (uint8_t c : reels_[d].codes) seen[c] = true;
        if (skipped[d]) seen[noneCode_] = true;
        for (int c = 0; c < codes_; ++c)
            if (seen[c]) reachable_[d].push_back(c);
    }
}

// Joins lines that start with the same window points, so that shared beginnings are read once per
// spin, and then merges nodes whose continuations are equal. The result is a list of classes per
// reel, each with its children in row order.
void FastEval::BuildLineTree(const EvalSetup& setup) {
    const int reels = ReelsCount();
    if (setup.lines.size() > 0xFFFF) throw std::invalid_argument("more than 65535 lines");
    linesCount_ = static_cast<int>(setup.lines.size());

    // The lines as a tree of window points, one level per reel (-1: no point on that reel).
    std::vector<std::vector<std::map<int, int>>> next(reels + 1);
    std::vector<int> leafLines;
    next[0].emplace_back();
    std::map<uint32_t, int> masks;
    for (const auto& line : setup.lines) {
        int node = 0;
        uint32_t mask = 0;
        for (int d = 0; d < reels; ++d) {
            const int row = (line[d] >= 1 && line[d] <= reels_[d].rows) ? line[d] - 1 : -1;
            if (row < 0) mask |= 1u << d;
            auto [it, added] = next[d][node].try_emplace(row, static_cast<int>(next[d + 1].size()));
            if (added) next[d + 1].emplace_back();
            node = it->second;
        }
        if (node >= static_cast<int>(leafLines.size())) leafLines.resize(node + 1, 0);
        ++leafLines[node];
        // Counts the lines for each set of skipped reels, with bit d set for a skipped reel d;
        // ExpectedFreeSpins needs no more than this about the lines.
        ++masks[mask];
    }
    lineMasks_.assign(masks.begin(), masks.end());

    // Nodes with the same continuations behave alike: one class each, built from the leaves up.
    classes_.assign(reels + 1, {});
    children_.assign(reels + 1, {});
    branchCapacity_.assign(reels + 1, 0);
    std::vector<uint32_t> nodeClass(leafLines.size());
    std::vector<uint32_t> classLines;
    {
        // Leaves differ only in how many lines end there.
        std::map<int, uint32_t> byCount;
        for (size_t n = 0; n < leafLines.size(); ++n) {
            auto [it, added] = byCount.try_emplace(leafLines[n], static_cast<uint32_t>(classLines.size()));
            if (added) classLines.push_back(static_cast<uint32_t>(leafLines[n]));
            nodeClass[n] = it->second;
        }
    }
    // Runs from the last reel to the first because a node's shape is written in the class numbers
    // of its children, which must already be final. nodeClass and classLines describe level d + 1
    // at the top of each pass and level d at its end.
    for (int d = reels - 1; d >= 0; --d) {
        std::map<std::vector<std::pair<int, uint32_t>>, uint32_t> byShape;
        std::vector<uint32_t> parentClass(next[d].size());
        std::vector<uint32_t> parentLines;
        for (size_t n = 0; n < next[d].size(); ++n) {
            std::vector<std::pair<int, uint32_t>> shape;
            for (const auto& [row, child] : next[d][n]) shape.emplace_back(row, nodeClass[child]);
            auto [it, added] = byShape.try_emplace(shape, static_cast<uint32_t>(classes_[d].size()));
            if (added) {
                Class c{static_cast<uint32_t>(children_[d].size()), static_cast<uint32_t>(shape.size())};
                uint32_t lines = 0;
                for (const auto& [row, cls] : shape) {
                    // The child carries the number of lines that run through it, so a win decided
                    // at this point can be paid for all of them without walking further.
                    children_[d].push_back(Child{row, cls, classLines[cls]});
                    lines += classLines[cls];
                }
                classes_[d].push_back(c);
                parentLines.push_back(lines);
            }
            parentClass[n] = it->second;
        }
        // A branch stores its class in 16 bits.
        if (classes_[d].size() > 0xFFFF) throw std::invalid_argument("too many different line shapes");
        nodeClass = std::move(parentClass);
        classLines = std::move(parentLines);
        // The unmerged node count is an upper bound for the branches that can be open before this
        // reel; MakeScratch reserves by it.
        branchCapacity_[d] = next[d].size();
    }
}

// Gives equal wins one number, so that status entries can be compared as numbers. The search
// starts at 1 because 0 means no win: an entry that matches but pays nothing still gets its own
// number and counts as a winning line.
uint16_t FastEval::Intern(const LineValue& v) {
    for (size_t i = 1; i < values_.size(); ++i)
        if (values_[i].pay == v.pay && values_[i].freeSpins == v.freeSpins && values_[i].payMult == v.payMult &&
            values_[i].hooks == v.hooks)
            return static_cast<uint16_t>(i);
    // kOpen marks an undecided line in the status tables, so no win may receive that number.
    if (values_.size() >= kOpen) throw std::invalid_argument("too many different line wins");
    if (v.payMult < 0) throw std::invalid_argument("a pay multiplier is negative");
    values_.push_back(v);
    return static_cast<uint16_t>(values_.size() - 1);
}

// Fills one table per number of reels read. An entry is 0 for no win, kOpen while the result still
// depends on later reels, or else the number of a win in values_.
void FastEval::BuildLineTables(const EvalSetup& setup) {
    const int reels = ReelsCount();
    place_.assign(reels + 1, 1);
    uint64_t total = 1;
    for (int d = 0; d < reels; ++d) {
        // place_[d] is codes_ to the power d, so a row of codes is read as a number whose lowest
        // digit is reel 0: with 10 codes, the codes 3, 7, 2 have index 273. Eleven codes fit on
        // six reels (1,771,561 entries) but are refused on seven (19,487,171).
        place_[d] = static_cast<uint32_t>(total);
        total *= static_cast<uint64_t>(codes_);
        if (total > kMaxTableEntries)
            throw std::invalid_argument("too many symbol combinations for the evaluation tables");
    }
    place_[reels] = static_cast<uint32_t>(total);
    values_.assign(1, LineValue{});
    status_.assign(reels + 1, {});

    // Every combination of symbols one line can cross, evaluated by the rule book's line
    // match; "no point" is a reel the line does not cross.
    std::vector<int> shown(reels, -1);
    std::vector<std::vector<bool>> canShow(reels, std::vector<bool>(codes_, false));
    for (int d = 0; d < reels; ++d)
        for (int c : reachable_[d]) canShow[d][c] = true;

    // Only the entries that can match on every reel are tried, in table order, so the line
    // chooses what it would choose from the whole table; "no point" (noneCode_, beyond the
    // symbols) is a reel only -1 accepts.
    const PayTableIndex entries(setup.def->payTableFull, reels, symbols_);
    std::vector<const PayLine*> candidates;

    auto& full = status_[reels];
    full.assign(total, 0);
    std::vector<int> digit(reels, 0);
    for (uint64_t index = 0; index < total; ++index) {
        bool reachable = true;
        for (int d = 0; d < reels; ++d) {
            reachable = reachable && canShow[d][digit[d]];
            shown[d] = digit[d] == noneCode_ ? -1 : digit[d];
        }
        // Combinations the strips cannot show keep the value 0. That does no harm to the shorter
        // prefixes below, which look only at reachable codes.
        if (reachable) {
            entries.Candidates(digit, candidates);
            if (const PayLine* win = BestLineEntry(candidates, shown))
                full[index] = Intern({win->pay, win->freeSpins, win->payMult, HooksOf(win->LineEvent)});
        }
        // Adds one to the digits with carry, reel 0 fastest, which keeps them equal to the digits
        // of `index`.
        for (int d = 0; d < reels && ++digit[d] == codes_; ++d) digit[d] = 0;
    }

    // A prefix of symbols is decided when every symbol the next reel can show leads to the
    // same decided result.
    for (int d = reels - 1; d >= 0; --d) {
        // Works back from the full table, so `below` is finished when it is read. If no entry can
        // start with a certain symbol on reel 0, its entry in status_[1] becomes 0, and lines
        // showing it are dropped after one reel.
        auto& here = status_[d];
        const auto& below = status_[d + 1];
        here.assign(place_[d], kOpen);
        for (uint32_t index = 0; index < place_[d]; ++index) {
            uint16_t common = kOpen;
            bool same = true;
            for (size_t k = 0; k < reachable_[d].size() && same; ++k) {
                // Adding code c on reel d to a prefix moves its index by c * place_[d]; the lower
                // digits stay.
                const uint16_t s = below[index + static_cast<uint32_t>(reachable_[d][k]) * place_[d]];
                if (k == 0)
                    common = s;
                else
                    same = s == common;
            }
            here[index] = same ? common : kOpen;
        }
    }
}

// Prepares what depends only on counts: the scatter win and jackpot for each possible count, and
// how many stop combinations give each pair of counts.
void FastEval::BuildCountTables(const EvalSetup& setup) {
    const SlotMachineDef& def = *setup.def;
    const int reels = ReelsCount();
    int points = 0;
    for (const Reel& r : reels_) points += r.rows;

    // The rule book's scatter and jackpot checks for each count. When the most frequent
    // symbol counts, the count is the most any symbol shows, never 0.
    scatterTable_.assign(points + 1, {});
    // The pointer is null when k scatters win nothing, and the entry then keeps its default value.
    for (int k = 0; k <= points; ++k)
        if (const ScatterPay* win = ScatterEntry(def, k))
            scatterTable_[k] = {true, {win->pay, win->freeSpins, win->payMult, HooksOf(win->WinEvent)}};
    jackPotTable_.assign(points + 1, JackPotType::None);
    if (jackPotMode_ != JackPotMode::Off)
        for (int k = 1; k <= points; ++k) jackPotTable_[k] = JackPotTier(k, setup.settings);

    // Scatter and jackpot counts of the last reels together, by convolution from the right.
    const int side = points + 1;
    std::vector<uint64_t> dist(static_cast<size_t>(side) * side, 0);
    dist[0] = 1;
    restCounts_.assign(reels + 1, {});
    restCounts_[reels] = {CountBin{0, 0, 1}};
    // restCounts_[d] covers the reels from d to the last, so each pass joins reel d to the result
    // for the reels after it.
    for (int d = reels - 1; d >= 0; --d) {
        std::map<std::pair<int, int>, uint64_t> reelBins;
        for (int stop = 0; stop < reels_[d].length; ++stop)
            ++reelBins[{reels_[d].scatters[stop], reels_[d].jackPotSymbols[stop]}];
        std::vector<uint64_t> merged(dist.size(), 0);
        // Counts add and combinations multiply. If 2 of 30 stops show a scatter on one reel and 3
        // of 40 on another, one scatter comes from 2 * 37 + 28 * 3 = 158 combinations, two from 6
        // and none from 1036, together the full 1200.
        for (const CountBin& rest : restCounts_[d + 1])
            for (const auto& [key, n] : reelBins)
                merged[static_cast<size_t>(rest.scatters + key.first) * side + rest.jackPotSymbols + key.second] +=
                    rest.combinations * n;
        for (int s = 0; s < side; ++s)
            for (int j = 0; j < side; ++j)
                if (uint64_t n = merged[static_cast<size_t>(s) * side + j]) restCounts_[d].push_back({s, j, n});
    }
}

FastEval::Acc FastEval::StartAcc() const {
    Acc acc;
    if (jackPotMode_ == JackPotMode::MostFrequent) acc.symbolCounts.assign(symbols_, 0);
    return acc;
}

// Reserves room for the widest tree level, so that reading reels need not allocate during a spin.
// It also sizes the symbol counts, which Evaluate fills but does not resize, so a Scratch has to
// come from here.
FastEval::Scratch FastEval::MakeScratch() const {
    Scratch s;
    size_t most = 1;
    for (size_t c : branchCapacity_) most = std::max(most, c);
    s.a.reserve(most);
    s.b.reserve(most);
    s.acc = StartAcc();
    return s;
}

// Moves all open lines one reel further. Each branch in `in` is extended by the symbol its
// children show: undecided ones go to `out`, wins are added to acc, and losing ones disappear.
// `out` is cleared first, so it must not be the storage that `in` looks at.
void FastEval::ReadReel(int reel, int stop, std::span<const Branch> in, Branches& out, Acc& acc) const {
    out.clear();
    const Reel& r = reels_[reel];
    const uint8_t* column = &r.codes[static_cast<size_t>(stop) * r.rows];
    const uint32_t place = place_[reel];
    const uint16_t* next = status_[reel + 1].data();
    const Class* classes = classes_[reel].data();
    const Child* children = children_[reel].data();
    for (const Branch& b : in) {
        const Class& c = classes[b.cls];
        for (uint32_t k = 0; k < c.count; ++k) {
            const Child& ch = children[c.first + k];
            const int code = ch.row >= 0 ? column[ch.row] : noneCode_;
            // The branch index already holds the codes of the earlier reels; this adds the digit
            // for the present one.
            const uint32_t index = b.index + static_cast<uint32_t>(code) * place;
            const uint16_t s = next[index];
            if (s == kOpen) {
                bool merged = false;
                // Two branches with the same symbols and the same class have the same future, so
                // one branch with the summed weight can stand for both.
                if (out.size() <= kMergeScan)
                    for (Branch& e : out)
                        if (e.index == index && e.cls == ch.cls) {
                            e.weight += b.weight;
                            merged = true;
                            break;
                        }
                if (!merged) out.push_back(Branch{index, static_cast<uint16_t>(ch.cls), b.weight});
            } else if (s != 0) {
                const LineValue& v = values_[s];
                // The weight counts merged branches and ch.lines the lines below this child, so
                // their product is the number of lines that win here.
                const int64_t n = int64_t{b.weight} * ch.lines;
                acc.coins += int64_t{v.pay} * n;
                acc.freeSpins += int64_t{v.freeSpins} * n;
                acc.lines += n;
                acc.hooks |= v.hooks;
                // Each winning line multiplies once: two lines with a multiplier of 3 give 9.
                // Multipliers of 0 and 1 leave the product alone, and the loop stops as soon as
                // the product reaches INT_MAX.
                if (v.payMult > 1)
                    for (int64_t i = 0; i < n && acc.mult < INT_MAX; ++i)
                        acc.mult = std::min<int64_t>(acc.mult * v.payMult, INT_MAX);
            }
        }
    }
    acc.scatters += r.scatters[stop];
    acc.jackPotSymbols += r.jackPotSymbols[stop];
    if (!acc.symbolCounts.empty()) {
        const uint8_t* counts = &r.symbolCounts[static_cast<size_t>(stop) * symbols_];
        for (int s = 0; s < symbols_; ++s) acc.symbolCounts[s] += counts[s];
    }
}

// Turns the collected sums into the result of the spin. Scatter and jackpot can only be settled
// here because they depend on the counts over all reels.
SpinWin FastEval::Finish(const Acc& acc) const {
    SpinWin w;
    int64_t coins = acc.coins, spins = acc.freeSpins, mult = acc.mult;
    w.lineWin = acc.lines > 0;
    w.winningLines = ClampInt(acc.lines);
    if (useScatter_) {
        const ScatterValue& s = scatterTable_[acc.scatters];
        if (s.win) {
            w.scatterWin = true;
            coins += s.value.pay;
            spins += s.value.freeSpins;
            // A scatter multiplier of 0 leaves the line multiplier unchanged rather than clearing
            // it; the product is held at INT_MAX.
            if (s.value.payMult != 0) mult = std::min<int64_t>(mult * s.value.payMult, INT_MAX);
        }
    }
    switch (jackPotMode_) {
    case JackPotMode::Off: break;
    case JackPotMode::Symbol: w.jackPot = jackPotTable_[acc.jackPotSymbols]; break;
    case JackPotMode::MostFrequent:
        // The largest count over all symbols is looked up, whichever symbol reaches it.
        w.jackPot = jackPotTable_[*std::max_element(acc.symbolCounts.begin(), acc.symbolCounts.end())];
        break;
    }
    // The sums were kept in 64 bits and are brought into int range only once, at the end.
    w.coins = ClampInt(coins);
    w.freeSpins = ClampInt(spins);
    w.payMultiplier = ClampInt(mult);
    w.anyWin = w.lineWin || w.scatterWin || w.jackPot != JackPotType::None;
    return w;
}

// Stores the state after the first reels for each combination of their stops, so that a spin can
// begin there. A maxPrefixes of 0 gives depth 0, and Evaluate then reads all the reels.
void FastEval::BuildPrefixes(uint64_t maxPrefixes) {
    const int reels = ReelsCount();
    // As many leading reels as the budget allows (never all when the last ones are many).
    int depth = 0;
    uint64_t count = 1;
    // Takes reels while the product of their lengths stays within the budget: five reels of 30
    // stops and a budget of 1,000,000 give depth 4, since 30 to the fourth is 810,000.
    while (depth < reels && count * static_cast<uint64_t>(reels_[depth].length) <= maxPrefixes)
        count *= static_cast<uint64_t>(reels_[depth++].length);
    // Reading all reels but the last two in advance lets a spin take those two from one
    // lookup per branch (BuildTails), which outweighs a table a few times larger: long strips
    // (90 stops on five reels) would otherwise walk three reels a spin.
    const bool tails = std::none_of(values_.begin(), values_.end(), [](const LineValue& v) { return v.payMult > 1; });
    if (tails && depth == reels - 3 &&
        count * static_cast<uint64_t>(reels_[depth].length) <= maxPrefixes * kTailPrefixFactor)
        count *= static_cast<uint64_t>(reels_[depth++].length);

    while (depth > 0) {
        prefixes_.clear();
        prefixBranches_.clear();
        prefixSymbolCounts_.clear();
        // branches[d] and accs[d] hold the state after d reels, and keeping all the levels lets
        // the next combination reuse the ones before the first changed stop.
        std::vector<Branches> branches(depth + 1);
        std::vector<Acc> accs(depth + 1, StartAcc());
        Root(branches[0]);
        bool fits = true;
        // Odometer over the stops of the first `depth` reels, the last of them fastest.
        std::vector<int> stops(depth, 0);
        int from = 0;
        while (fits) {
            for (int d = from; d < depth; ++d) {
                // The totals are copied before reading because ReadReel adds to them; the state of
                // level d must stay intact for the next stop.
                accs[d + 1] = accs[d];
                ReadReel(d, stops[d], branches[d], branches[d + 1], accs[d + 1]);
            }
            const Acc& a = accs[depth];
            const auto& open = branches[depth];
            Prefix p{};
            p.coins = static_cast<int32_t>(a.coins);
            p.freeSpins = static_cast<int32_t>(a.freeSpins);
            p.mult = static_cast<int32_t>(a.mult);
            p.lines = static_cast<uint16_t>(a.lines);
            p.scatters = static_cast<uint8_t>(a.scatters);
            p.jackPotSymbols = static_cast<uint8_t>(a.jackPotSymbols);
            p.branches = static_cast<uint16_t>(open.size());
            p.hooks = a.hooks;
            p.firstBranch = static_cast<uint32_t>(prefixBranches_.size());
            // A single open branch is kept inside the prefix itself, which saves a jump into the
            // shared list; readers must therefore check for branches == 1 before using
            // firstBranch.
            if (open.size() == 1)
                p.branch = open[0];
            else
                prefixBranches_.insert(prefixBranches_.end(), open.begin(), open.end());
            // Prefixes are stored in odometer order, which defines their id: with 30 stops per
            // reel, stops 2, 5, 7 have id 2 * 900 + 5 * 30 + 7 = 1957.
            prefixes_.push_back(p);
            prefixSymbolCounts_.insert(prefixSymbolCounts_.end(), a.symbolCounts.begin(), a.symbolCounts.end());
            // Tests the wide totals after the narrowing casts above. One value that does not fit
            // ends the pass, and the whole table is built again with one reel fewer.
            fits = prefixBranches_.size() <= kMaxPrefixBranches && open.size() <= 0xFFFF && a.coins <= INT32_MAX &&
                   a.freeSpins <= INT32_MAX && a.mult <= INT32_MAX && a.lines <= 0xFFFF && a.scatters <= 0xFF &&
                   a.jackPotSymbols <= 0xFF;
            int d = depth - 1;
            while (d >= 0 && ++stops[d] == reels_[d].length) stops[d--] = 0;
            if (d < 0) break;
            // Only the reels from the one that moved on need reading again, mostly just the last.
            from = d;
        }
        if (fits) break;
        --depth; // too many open branches: read one reel fewer in advance
    }
    prefixDepth_ = depth;
    // Clears what a failed last attempt may have left behind.
    if (depth == 0) {
        prefixes_.clear();
        prefixBranches_.clear();
        prefixSymbolCounts_.clear();
    }
    prefixBranches_.shrink_to_fit();
}

// Tabulates the outcome of the last two reels for each distinct open branch and pair of stops. It
// applies only when the prefixes leave exactly two reels; on any early return useTails_ is not set
// here, and Evaluate goes on reading reel by reel.
void FastEval::BuildTails() {
    constexpr size_t kMaxTailBytes = size_t{256} << 20;
    const int reels = ReelsCount();
    if (prefixDepth_ == 0 || prefixDepth_ != reels - 2) return;
    for (const LineValue& v : values_)
        if (v.payMult > 1) return;
    const int d3 = prefixDepth_, d4 = prefixDepth_ + 1;
    tailPairs_ = static_cast<uint32_t>(reels_[d3].length) * static_cast<uint32_t>(reels_[d4].length);
    // Number the distinct open branches.
    std::map<std::pair<uint32_t, uint16_t>, uint32_t> ids;
    std::vector<Branch> keys;
    auto visit = [&](const Branch& b) {
        if (ids.try_emplace({b.index, b.cls}, static_cast<uint32_t>(keys.size())).second) keys.push_back(b);
    };
    for (const Prefix& p : prefixes_)
        if (p.branches == 1) visit(p.branch);
    for (const Branch& b : prefixBranches_) visit(b);
    // An entry takes two bytes per branch and stop pair. Two reels of 30 stops make 900 pairs, so
    // about 149,000 distinct branches fit in the limit.
    if (keys.size() * tailPairs_ * sizeof(uint16_t) > kMaxTailBytes) return;

    // Few distinct wins come out of two reels (19 on Pharaoh's Gold): each pair keeps the
    // number of its win, which keeps the table small enough for the caches.
    tails_.assign(keys.size() * tailPairs_, 0);
    tailWins_.clear();
    std::map<std::tuple<int32_t, int32_t, uint16_t, uint8_t>, uint16_t> winIds;
    Branches mid, end;
    for (size_t k = 0; k < keys.size(); ++k) {
        // The weight is set to 1 so that the entry describes a single branch; Evaluate multiplies
        // by the real weight.
        const Branch one{keys[k].index, keys[k].cls, 1};
        for (int s3 = 0; s3 < reels_[d3].length; ++s3) {
            Acc a3; // no symbol counts: only the lines matter here
            ReadReel(d3, s3, std::span<const Branch>(&one, 1), mid, a3);
            for (int s4 = 0; s4 < reels_[d4].length; ++s4) {
                // Starts again from the totals after the first of the two reels, which is thus
                // read once for all stops of the second.
                Acc a = a3;
                ReadReel(d4, s4, mid, end, a);
                if (!end.empty() || a.coins > INT32_MAX || a.freeSpins > INT32_MAX || a.lines > 0xFFFF) {
                    tails_.clear();
                    tailWins_.clear();
                    return;
                }
                const TailWin win{static_cast<int32_t>(a.coins), static_cast<int32_t>(a.freeSpins),
                                  static_cast<uint16_t>(a.lines), a.hooks, 0};
                const auto [it, added] = winIds.try_emplace({win.coins, win.freeSpins, win.lines, win.hooks},
                                                            static_cast<uint16_t>(tailWins_.size()));
                if (added) {
                    // Win numbers are 16 bits wide, so the table is given up when one more would
                    // not fit.
                    if (tailWins_.size() > 0xFFFF) {
                        tails_.clear();
                        tailWins_.clear();
                        return;
                    }
                    tailWins_.push_back(win);
                }
                tails_[k * tailPairs_ + static_cast<size_t>(s3) * reels_[d4].length + s4] = it->second;
            }
        }
    }
    // From here on a branch index is a row of tails_ and no longer a symbol index, so these
    // branches must not go to ReadReel. The change is made last, because each early return above
    // needs the old indexes.
    auto renumber = [&](Branch& b) { b.index = ids.at({b.index, b.cls}); };
    for (Prefix& p : prefixes_)
        if (p.branches == 1) renumber(p.branch);
    for (Branch& b : prefixBranches_) renumber(b);
    useTails_ = true;
}

// Replaces equal prefix states by one copy and a 16-bit number per combination. It works on local
// copies and moves them in at the end, so giving up halfway leaves the members as they were.
void FastEval::ShareEqualPrefixes() {
    if (prefixes_.size() <= 0xFFFF) return;        // small enough as it is
    std::map<std::vector<uint32_t>, uint16_t> ids; // a state's fields and branches -> its number
    std::vector<Prefix> shared;
    std::vector<Branch> branches;
    std::vector<uint16_t> of(prefixes_.size());
    for (size_t k = 0; k < prefixes_.size(); ++k) {
        const Prefix& p = prefixes_[k];
        std::vector<uint32_t> key{static_cast<uint32_t>(p.coins),
                                  static_cast<uint32_t>(p.freeSpins),
                                  static_cast<uint32_t>(p.mult),
                                  p.lines,
                                  p.scatters,
                                  p.jackPotSymbols,
                                  p.branches,
                                  p.hooks};
        const std::span<const Branch> open =
            p.branches == 1 ? std::span<const Branch>(&p.branch, 1)
                            : std::span<const Branch>(prefixBranches_.data() + p.firstBranch, p.branches);
        // The branches enter the key in their stored order, so the same branches in another order
        // count as another state; that costs space but changes no result.
        for (const Branch& b : open) key.insert(key.end(), {b.index, b.cls, b.weight});
        const auto [it, added] = ids.try_emplace(std::move(key), static_cast<uint16_t>(shared.size()));
        if (added) {
            if (shared.size() == 0xFFFF) return; // too many different states: keep one per combination
            Prefix q = p;
            if (p.branches != 1) {
                // The branch list is rebuilt with only the kept states, so the start position has
                // to be set anew.
                q.firstBranch = static_cast<uint32_t>(branches.size());
                branches.insert(branches.end(), open.begin(), open.end());
            }
            shared.push_back(q);
        }
        of[k] = it->second;
    }
    prefixes_ = std::move(shared);
    prefixBranches_ = std::move(branches);
    // The symbol counts are not part of the key and are not shared, so prefixSymbolCounts_ is
    // still indexed by the combination's id.
    prefixIds_ = std::move(of);
}

// `stops` has one stop per reel, each within its strip. `id` is the number of the first
// prefixDepth_ stops in the order of BuildPrefixes; it must agree with `stops`, since those reels
// are not read again.
SpinWin FastEval::Evaluate(const int* stops, uint64_t id, Scratch& scratch) const {
    if (useTails_) {
        // The prefix's state, then one lookup per open branch for the last two reels.
        Acc& acc = scratch.acc;
        const Prefix& p = PrefixAt(id);
        acc.coins = p.coins;
        acc.freeSpins = p.freeSpins;
        acc.lines = p.lines;
        acc.mult = p.mult;
        acc.hooks = p.hooks;
        const int d3 = prefixDepth_, d4 = prefixDepth_ + 1;
        const int s3 = stops[d3], s4 = stops[d4];
        const Reel& r3 = reels_[d3];
        const Reel& r4 = reels_[d4];
        acc.scatters = p.scatters + r3.scatters[s3] + r4.scatters[s4];
        acc.jackPotSymbols = p.jackPotSymbols + r3.jackPotSymbols[s3] + r4.jackPotSymbols[s4];
        if (!acc.symbolCounts.empty()) {
            const uint8_t* c3 = &r3.symbolCounts[static_cast<size_t>(s3) * symbols_];
            const uint8_t* c4 = &r4.symbolCounts[static_cast<size_t>(s4) * symbols_];
            const uint8_t* c = &prefixSymbolCounts_[id * symbols_];
            for (int s = 0; s < symbols_; ++s) acc.symbolCounts[s] = static_cast<uint8_t>(c[s] + c3[s] + c4[s]);
        }
        // Must match the layout in BuildTails: with 30 stops on the last reel, stops 4 and 12 give
        // pair 4 * 30 + 12 = 132.
        const uint32_t pair = static_cast<uint32_t>(s3) * static_cast<uint32_t>(r4.length) + static_cast<uint32_t>(s4);
        const std::span<const Branch> open =
            p.branches == 1 ? std::span<const Branch>(&p.branch, 1)
                            : std::span<const Branch>(prefixBranches_.data() + p.firstBranch, p.branches);
        for (const Branch& b : open) {
            const TailWin& t = tailWins_[tails_[static_cast<size_t>(b.index) * tailPairs_ + pair]];
            acc.coins += int64_t{t.coins} * b.weight;
            acc.freeSpins += int64_t{t.freeSpins} * b.weight;
            acc.lines += int64_t{t.lines} * b.weight;
            acc.hooks |= t.hooks;
        }
        return Finish(acc);
    }
    Acc& acc = scratch.acc;
    std::span<const Branch> in;
    if (prefixDepth_ > 0) {
        const Prefix& p = PrefixAt(id);
        acc.coins = p.coins;
        acc.freeSpins = p.freeSpins;
        acc.lines = p.lines;
        acc.mult = p.mult;
        acc.scatters = p.scatters;
        acc.jackPotSymbols = p.jackPotSymbols;
        acc.hooks = p.hooks;
        if (!acc.symbolCounts.empty())
            std::copy_n(&prefixSymbolCounts_[id * symbols_], symbols_, acc.symbolCounts.begin());
        in = p.branches == 1 ? std::span<const Branch>(&p.branch, 1)
                             : std::span<const Branch>(prefixBranches_.data() + p.firstBranch, p.branches);
    } else {
        // The scratch still holds the previous spin, so the totals are reset; the multiplier
        // starts at 1 because wins multiply it.
        acc.coins = acc.freeSpins = acc.lines = 0;
        acc.mult = 1;
        acc.scatters = acc.jackPotSymbols = 0;
        acc.hooks = 0;
        std::fill(acc.symbolCounts.begin(), acc.symbolCounts.end(), 0);
        Root(scratch.a);
        in = scratch.a;
    }
    // The two buffers take turns as input and output. The first output is b because, without a
    // prefix, a holds the root branch and would be cleared before being read.
    Branches* out = &scratch.b;
    Branches* spare = &scratch.a;
    for (int d = prefixDepth_; d < ReelsCount(); ++d) {
        ReadReel(d, stops[d], in, *out, acc);
        in = *out;
        std::swap(out, spare);
    }
    return Finish(acc);
}

// Adds the averages of the single lines, which is correct even though lines share symbols, because
// the mean of a sum is the sum of the means. The scatter average is added at the end; line bets
// and pay multipliers play no part.
double FastEval::ExpectedFreeSpins() const {
    const int reels = ReelsCount();
    // Share of each code on each reel; "no point" is certain where a line skips the reel.
    std::vector<std::vector<double>> share(reels, std::vector<double>(codes_, 0.0));
    for (int d = 0; d < reels; ++d) {
        // Any row will do: every row of a reel shows each strip entry once per turn.
        for (int stop = 0; stop < reels_[d].length; ++stop)
            if (reels_[d].rows > 0) share[d][reels_[d].codes[static_cast<size_t>(stop) * reels_[d].rows]] += 1.0;
        for (double& s : share[d]) s /= reels_[d].length;
    }
    double expected = 0.0;
    const auto& full = status_[reels];
    // Lines that skip the same reels have the same average, so one is computed for each mask and
    // multiplied by their number. If three reels each show a symbol on 3 of 30 stops and that
    // match gives 10 free spins, a line adds 0.001 * 10 = 0.01, and 20 such lines add 0.2.
    for (const auto& [mask, count] : lineMasks_) {
        double line = 0.0;
        std::vector<int> digit(reels, 0);
        for (uint32_t index = 0; index < full.size(); ++index) {
            double p = 1.0;
            for (int d = 0; d < reels && p > 0.0; ++d) {
                const bool none = digit[d] == noneCode_;
                // A skipped reel must hold the "no point" code and a crossed one must not;
                // combinations that break this get probability 0 and drop out.
                if ((mask >> d & 1u) != 0u)
                    p = none ? p : 0.0;
                else
                    p = none ? 0.0 : p * share[d][digit[d]];
            }
            if (p > 0.0 && full[index] != 0) line += p * values_[full[index]].freeSpins;
            for (int d = 0; d < reels && ++digit[d] == codes_; ++d) digit[d] = 0;
        }
        expected += line * count;
    }
    double combos = 0.0;
    // The sum over the bins is the number of all stop combinations, which turns each bin into a
    // probability.
    for (const CountBin& bin : restCounts_[0]) combos += static_cast<double>(bin.combinations);
    if (useScatter_)
        for (const CountBin& bin : restCounts_[0])
            if (scatterTable_[bin.scatters].win)
                expected += scatterTable_[bin.scatters].value.freeSpins * (bin.combinations / combos);
    return expected;
}

// Returns a warning text if a free spin wins one or more further free spins on average, either at
// any bet or from some line bet within maxLineBet.
std::optional<std::string> EndlessFreeSpinsWarning(const MachineFile& machine, int maxLineBet) {
    double perSpin = 0;
    try {
        // The average needs no stored prefixes, so the budget of 0 skips that costly step.
        perSpin = FastEval(EvalSetup::FromMachine(machine), 0).ExpectedFreeSpins();
    } catch (const std::invalid_argument&) {
        // A machine the tables cannot be built for gets no warning from this function.
        return std::nullopt;
    }
    if (perSpin >= 1.0)
        return fmt::format("free spins never end on average: {:.4f} free spins won per paid spin (1 or more)", perSpin);
    if (machine.controller.useLineBetFreeSpinMultiplier && perSpin > 0) {
        // The smallest whole bet that lifts the average to 1: with 0.3 free spins per spin, 1 /
        // 0.3 rounds up to 4, and 4 * 0.3 = 1.2. The perSpin > 0 test above keeps this division
        // valid.
        const double from = std::ceil(1.0 / perSpin);
        if (from <= maxLineBet)
            return fmt::format(
                "free spins never end on average from line bet {} up: {:.4f} free spins won per "
                "paid spin, times the line bet (useLineBetFreeSpinMultiplier)",
                static_cast<int>(from), perSpin);
    }
    return std::nullopt;
}

} // namespace Zorvan
