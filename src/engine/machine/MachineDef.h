#pragma once
// The static description of one slot machine: symbols, reel strips, the line and scatter
// pay tables, the shared enumerations, and the expansion of the line pay table into the
// full table with every wild variant that the win evaluation matches against.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/machine/EventList.h"
#include "platform/render/Sprite.h"

namespace Zorvan {

enum class JackPotType { None = 0, Mini = 1, Maxi = 2, Mega = 3 };
enum class JackPotIncType { Const = 0, Percent = 1 };
enum class WinShowType { JumpSymbols = 0, Zoom = 1, LightFlashing = 2 };
enum class WinLineFlashing { All = 0, Sequenced = 1, None = 2 };
enum class RNGType { PlatformRandom = 0, MersenneTwister = 1 };
enum class SpinTypes { Single = 0, Auto = 1 };

// A picture of the data folder: its path relative to the data folder and the display name
// that goes with it (the file's base name unless the data gives another).
struct SpriteRef {
    std::string path;
    std::string name;

    // A reference to `path` named after the file's base name without extension.
    static SpriteRef FromPath(const std::string& path);
    bool IsSet() const { return !path.empty(); }
};

// One symbol; its index in the machine's `slotIcons` is the symbol id.
struct SlotIcon {
    SpriteRef iconSprite;
    SpriteRef addIconSprite;       // second image, used by the flashing win effect
    bool useWildSubstitute = true; // the wild may stand in for this symbol
    std::string winTemplate;       // optional win-effect template (scene asset name)
    // The two pictures as a scene draws them, sized for its tiles; set by the machine scene
    // (none outside a scene).
    Goldrift::SpritePtr iconRender;
    Goldrift::SpritePtr addIconRender;

    SlotIcon() = default;
    SlotIcon(SpriteRef iconSprite, SpriteRef addIconSprite);
    SlotIcon(SpriteRef iconSprite, SpriteRef addIconSprite, std::string winTemplate, bool useWildSubstitute);
};

// The strip of one reel as the random generator sees it. `symbOrder` is the reel's own
// strip object (shared, not copied), so both always agree.
struct ReelData {
    std::shared_ptr<std::vector<int>> symbOrder;

    ReelData() = default;
    explicit ReelData(std::shared_ptr<std::vector<int>> symbOrder);
    // Entries of the strip; 0 when there is none.
    int Length() const { return symbOrder ? static_cast<int>(symbOrder->size()) : 0; }
};

struct SlotMachineDef;
class SlotMachineReport;

// One line pay-table entry, and one pattern of the full pay table. `line` holds one symbol
// id per reel, negative for "any"; an absent `line` (nullptr) never equals anything.
//
// The C++ copy constructor copies member by member, so a copy shares the pattern array and
// the event list and is, for every purpose of the game, the same entry. The pattern-copying
// constructor of the pay-table model (fresh pattern array, shared event list, `showEvent`
// left false) is the one tagged with `PayLine::copyPattern`.
struct PayLine {
    struct CopyPattern {};
    static constexpr CopyPattern copyPattern{};

    std::shared_ptr<std::vector<int>> line;
    int pay = 0;
    int freeSpins = 0;
    bool showEvent = false;
    EventListPtr LineEvent;
    int payMult = 1;

    // Five reels of "any", no pay, a fresh empty event list.
    PayLine();
    // `reelsCount` entries of "any" (none when negative), a fresh empty event list.
    explicit PayLine(int reelsCount);
    // Copies the pattern into a new array and shares the event list; `showEvent` stays false.
    // A source without a pattern gives five "any" entries and copies nothing else.
    PayLine(CopyPattern, const PayLine& pLine);
    // Stores `line` itself (shared, not copied); an absent `line` stores nothing.
    PayLine(std::shared_ptr<std::vector<int>> line, int pay, int freeSpins);

    // The pattern asks for exactly its first three (four, five) symbols: that many entries,
    // all specific, or more entries with the next one "any" (later ones are not examined).
    bool IsMatch3() const { return IsMatchN(3); }
    bool IsMatch4() const { return IsMatchN(4); }
    bool IsMatch5() const { return IsMatchN(5); }

    // Same pattern length and the same value everywhere; pays and events are not compared.
    bool IsEqual(const PayLine* pLine) const;
    bool IsEqual(const PayLine& pLine) const { return IsEqual(&pLine); }
    // Some element of `pList` IsEqual to `pLine`; false when either or the pattern is absent.
    static bool ContainEqualLine(const std::vector<PayLine>* pList, const PayLine* pLine);
    static bool ContainEqualLine(const std::vector<PayLine>& pList, const PayLine& pLine) {
        return ContainEqualLine(&pList, &pLine);
    }

    // The wild variants of this line for machine `sC` (empty when none apply or `sC` is null).
    std::vector<PayLine> GetWildLines(const SlotMachineDef* sC) const;

    // Per position "any", the symbol's display name, or "failed" for an unknown symbol or one
    // without image. Nothing when the pattern is absent.
    std::optional<std::vector<std::string>> Names(const std::vector<SlotIcon>& sprites) const;
    // Per position "any" or the name of images[id] ("failed" past the array), joined by ";".
    std::string ToString(const std::vector<SpriteRef>& images) const;

    // Chance that this pattern shows on one pay line in one spin, the reels drawn independently;
    // 0 without a machine, without a pattern or for a pattern of another length (PayoutReport.cpp).
    float GetProbability(const SlotMachineReport* sC) const;
    // GetProbability x 100 x pay: this pattern's share of the payout percentage.
    float GetPayOutProb(const SlotMachineReport* sC) const;

private:
    bool IsMatchN(int n) const;
};

// One scatter pay-table entry: pays for exactly `scattersCount` visible scatters.
struct ScatterPay {
    int scattersCount = 3;
    int pay = 0;
    int freeSpins = 0;
    int payMult = 1;
    EventListPtr WinEvent = std::make_shared<EventList>();
};

// A pay table kept as data; nothing in the game reads it.
struct PayTable {
    int reelsCount = 0;
    std::vector<PayLine> payLines;
};

// The machine-definition fields of the spin controller; `SlotController` derives from it.
struct SlotMachineDef {
    std::vector<SlotIcon> slotIcons;
    std::vector<PayLine> payTable;
    std::vector<PayLine> payTableFull; // built by BuildFullPayTable
    bool useWild = false;
    int wild_id = 0;
    bool useScatter = false;
    int scatter_id = 0;
    std::vector<ScatterPay> scatterPayTable;
    int jp_symbol_id = -1;

    // payTableFull <- every payTable entry followed, when useWild is on, by its wild variants.
    void BuildFullPayTable();
};

} // namespace Zorvan
