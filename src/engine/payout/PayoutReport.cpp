/*
 * Works out the return of each pay-table pattern from symbol counts alone, without evaluating
 * windows. The share of a symbol on a strip is its chance on that reel, PayLine multiplies these
 * shares along a pattern, and the product times the pay gives the pattern's return. CreatePayTable
 * sums the returns over the rebuilt full table and then adds the worth of the free spins.
 */
#include "engine/payout/PayoutReport.h"

#include <fmt/format.h>

#include "platform/Log.h"

namespace Zorvan {

std::vector<float> SymbolFrequencies(const ReelData& strip, int symbolCount) {
    std::vector<float> shares(symbolCount > 0 ? symbolCount : 0, 0.0f);
    const int length = strip.Length();
    if (length == 0) return shares;
    // Ids outside the range are skipped but still count in the length, so the shares can sum to
    // less than 1: ids 0, 0, 1, 5 with three symbols give 0.5, 0.25 and 0.
    for (int id : *strip.symbOrder)
        if (id >= 0 && id < symbolCount) shares[id] += 1.0f;
    for (float& s : shares) s /= static_cast<float>(length);
    return shares;
}

namespace {

// Share of symbol `id` on one strip, counted afresh (the strips may have been edited).
float Frequency(const ReelData& strip, int id) {
    const int length = strip.Length();
    if (length == 0) return 0.0f;
    int count = 0;
    for (int s : *strip.symbOrder) count += s == id;
    return static_cast<float>(count) / static_cast<float>(length);
}

} // namespace

float PayLine::GetProbability(const SlotMachineReport* sC) const {
    if (!sC || !line || line->size() != sC->reelsData.size()) return 0.0f;
    const auto& pattern = *line;
    float p = 1.0f;
    // A negative entry accepts any symbol and leaves the product as it is: shares 0.1 and 0.2
    // followed by -1 give 0.02.
    for (size_t k = 0; k < pattern.size(); ++k)
        if (pattern[k] >= 0) p *= Frequency(sC->reelsData[k], pattern[k]);
    return p;
}

float PayLine::GetPayOutProb(const SlotMachineReport* sC) const {
    return GetProbability(sC) * 100.0f * static_cast<float>(pay);
}

std::optional<std::vector<std::string>> SlotMachineReport::GetIconNames(bool addAny) const {
    if (slotIcons.empty()) return std::nullopt;
    std::vector<std::string> names;
    names.reserve(slotIcons.size() + 1);
    if (addAny) names.emplace_back("any");
    for (size_t id = 0; id < slotIcons.size(); ++id)
        names.push_back(slotIcons[id].iconSprite.IsSet() ? slotIcons[id].iconSprite.name : std::to_string(id));
    return names;
}

ReportTable SlotMachineReport::CreatePropabilityTable() const {
    const int symbols = static_cast<int>(slotIcons.size());
    const int reels = static_cast<int>(reelsData.size());
    ReportTable table(reels + 1, std::vector<ReportCell>(symbols + 1));
    table[0][0] = "reel / icon";
    if (auto names = GetIconNames(false)) SetRow(table, *names, 1, 0);
    for (int i = 1; i <= reels; ++i) {
        table[i][0] = "reel #" + std::to_string(i);
        SetRow(table, SymbolFrequencies(reelsData[i - 1], symbols), 1, i);
    }
    return table;
}

ReportTable SlotMachineReport::CreatePayTable(float& sumPayOut, float& sumPayoutFreeSpins) {
    sumPayOut = 0.0f;
    // Has to come first: the row count below is taken from the rebuilt list, and withFreeSpins
    // keeps pointers into it, so the list must not change before the last loop ends.
    BuildFullPayTable();
    const int reels = static_cast<int>(reelsData.size());
    ReportTable table(payTableFull.size() + 1, std::vector<ReportCell>(reels + 3));

    table[0][0] = "PayLine / reel";
    for (int i = 1; i <= reels; ++i) table[0][i] = "reel #" + std::to_string(i);
    table[0][reels + 1] = "Payout";
    table[0][reels + 2] = "Payout, %";

    std::vector<const PayLine*> withFreeSpins;
    for (size_t r = 1; r <= payTableFull.size(); ++r) {
        const PayLine& entry = payTableFull[r - 1];
        table[r][0] = "Payline #" + std::to_string(r);
        if (auto names = entry.Names(slotIcons)) SetRow(table, *names, 1, static_cast<int>(r));
        table[r][reels + 1] = std::to_string(entry.pay);
        const float v = entry.GetPayOutProb(this);
        table[r][reels + 2] = fmt::format("{:.6f}", v);
        sumPayOut += v;
        if (entry.freeSpins > 0) withFreeSpins.push_back(&entry);
    }
    Goldrift::Log::Write("sum (without free spins) % = " + FloatText(sumPayOut));

    // Each free spin is valued at one average paid spin.
    sumPayoutFreeSpins = sumPayOut;
    // The base is sumPayOut, not the growing total, so free spins won during free spins are left
    // out: at 90 percent, a pattern of probability 0.01 with 10 free spins adds 90 * 0.01 * 10 =
    // 9.
    for (const PayLine* entry : withFreeSpins)
        sumPayoutFreeSpins += sumPayOut * entry->GetProbability(this) * static_cast<float>(entry->freeSpins);
    Goldrift::Log::Write("sum (with free spins) % = " + FloatText(sumPayoutFreeSpins));
    return table;
}

} // namespace Zorvan
