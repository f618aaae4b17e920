/*
 * Builds pay-line patterns and expands a machine's line pay table with its wild variants.
 * BuildFullPayTable walks payTable in order, asks GetWildLines for the variants of each entry and
 * puts them right behind it, so it has to run again whenever the table, the symbols or the wild
 * settings change. Each variant owns its pattern array but shares the event list of its source. A
 * negative id means "any" throughout, and the pattern methods accept an entry whose pattern array
 * is absent.
 */
#include "engine/machine/MachineDef.h"

#include <filesystem>

namespace Zorvan {

// stem() drops only the last extension: "icons/seven.big.png" is named "seven.big".
SpriteRef SpriteRef::FromPath(const std::string& path) { return {path, std::filesystem::path(path).stem().string()}; }

SlotIcon::SlotIcon(SpriteRef iconSprite, SpriteRef addIconSprite)
    : iconSprite(std::move(iconSprite)), addIconSprite(std::move(addIconSprite)) {}

SlotIcon::SlotIcon(SpriteRef iconSprite, SpriteRef addIconSprite, std::string winTemplate, bool useWildSubstitute)
    : iconSprite(std::move(iconSprite)),
      addIconSprite(std::move(addIconSprite)),
      useWildSubstitute(useWildSubstitute),
      winTemplate(std::move(winTemplate)) {}

ReelData::ReelData(std::shared_ptr<std::vector<int>> symbOrder) : symbOrder(std::move(symbOrder)) {}

PayLine::PayLine() : PayLine(5) {}

PayLine::PayLine(int reelsCount)
    : line(std::make_shared<std::vector<int>>(reelsCount > 0 ? reelsCount : 0, -1)),
      LineEvent(std::make_shared<EventList>()) {}

PayLine::PayLine(CopyPattern, const PayLine& pLine) {
    if (!pLine.line) {
        line = std::make_shared<std::vector<int>>(5, -1);
        return;
    }
    line = std::make_shared<std::vector<int>>(*pLine.line);
    pay = pLine.pay;
    freeSpins = pLine.freeSpins;
    // Shared on purpose: a change made through the source's event list is also seen by its
    // variants.
    LineEvent = pLine.LineEvent;
    payMult = pLine.payMult;
}

PayLine::PayLine(std::shared_ptr<std::vector<int>> line, int pay, int freeSpins)
    : LineEvent(std::make_shared<EventList>()) {
    // Leaving here keeps the pattern absent and both amounts at 0, whatever was passed.
    if (!line) return;
    this->line = std::move(line);
    this->pay = pay;
    this->freeSpins = freeSpins;
}

bool PayLine::IsMatchN(int n) const {
    if (!line) return false;
    const auto& l = *line;
    const int size = static_cast<int>(l.size());
    if (size < n) return false;
    for (int i = 0; i < n; ++i)
        if (l[i] < 0) return false;
    // l[n] is read only when the line is longer than n. {4, 4, 4, -1, 2} is a match of 3, although
    // its last entry is specific.
    return size == n || l[n] < 0;
}

bool PayLine::IsEqual(const PayLine* pLine) const {
    if (!pLine || !pLine->line || !line) return false;
    return *line == *pLine->line;
}

bool PayLine::ContainEqualLine(const std::vector<PayLine>* pList, const PayLine* pLine) {
    if (!pList || !pLine || !pLine->line) return false;
    for (const auto& p : *pList)
        if (p.IsEqual(pLine)) return true;
    return false;
}

namespace {

using Subsets = std::vector<std::vector<int>>;

// Subsets of the candidate positions: by decreasing size, then by decreasing lexicographic
// order of their sorted positions. The order decides which duplicate variant survives.
const Subsets kSubsets3{{1, 2}, {2}, {1}};
// Position 0 is in no subset, so the first symbol of a line is never replaced by the wild.
const Subsets kSubsets4{{1, 2, 3}, {2, 3}, {1, 3}, {1, 2}, {3}, {2}, {1}};
const Subsets kSubsets5{{1, 2, 3, 4}, {2, 3, 4}, {1, 3, 4}, {1, 2, 4}, {1, 2, 3}, {3, 4}, {2, 4}, {2, 3},
                        {1, 4},       {1, 3},    {1, 2},    {4},       {3},       {2},    {1}};

} // namespace

std::vector<PayLine> PayLine::GetWildLines(const SlotMachineDef* sC) const {
    std::vector<PayLine> result;
    if (!sC || !sC->useWild || !line || line->empty()) return result;
    const int first = (*line)[0];
    // A line that starts with "any" or with the wild itself gets no variants.
    if (first < 0 || first == sC->wild_id) return result;

    const Subsets* subsets = nullptr;
    if (IsMatch3())
        subsets = &kSubsets3;
    else if (IsMatch4())
        subsets = &kSubsets4;
    else if (IsMatch5())
        subsets = &kSubsets5;
    else
        return result;

    const int iconCount = static_cast<int>(sC->slotIcons.size());
    for (const auto& subset : *subsets) {
        PayLine copy(copyPattern, *this);
        for (int p : subset) {
            int& id = (*copy.line)[p];
            // An id outside the symbol set cannot be looked up; it is kept like a symbol
            // that the wild may not replace.
            if (id >= 0 && id < iconCount && sC->slotIcons[id].useWildSubstitute) id = sC->wild_id;
        }
        // A symbol the wild may not replace makes subsets collapse. With wild 0 and a protected 5,
        // {2, 2, 5} gives {2, 0, 5} for subset {1, 2}, the unchanged line for {2} and {2, 0, 5}
        // again for {1}, so one variant is left.
        if (copy.IsEqual(this) || ContainEqualLine(&result, &copy)) continue;
        result.push_back(std::move(copy));
    }
    return result;
}

std::optional<std::vector<std::string>> PayLine::Names(const std::vector<SlotIcon>& sprites) const {
    if (!line) return std::nullopt;
    std::vector<std::string> names;
    names.reserve(line->size());
    for (int id : *line) {
        if (id < 0)
            names.emplace_back("any");
        else if (id >= static_cast<int>(sprites.size()) || !sprites[id].iconSprite.IsSet())
            names.emplace_back("failed");
        else
            names.push_back(sprites[id].iconSprite.name);
    }
    return names;
}

std::string PayLine::ToString(const std::vector<SpriteRef>& images) const {
    std::string s;
    if (!line) return s;
    for (size_t i = 0; i < line->size(); ++i) {
        const int id = (*line)[i];
        if (i > 0) s += ';';
        if (id < 0)
            s += "any";
        else if (id >= static_cast<int>(images.size()))
            s += "failed";
        else
            s += images[id].name;
    }
    return s;
}

void SlotMachineDef::BuildFullPayTable() {
    // Assembled aside and moved in at the end, so a repeated call replaces the old table instead
    // of adding to it.
    std::vector<PayLine> full;
    full.reserve(payTable.size());
    for (const auto& entry : payTable) {
        full.push_back(entry);
        if (!useWild) continue;
        for (auto& variant : entry.GetWildLines(this)) full.push_back(std::move(variant));
    }
    payTableFull = std::move(full);
}

} // namespace Zorvan
