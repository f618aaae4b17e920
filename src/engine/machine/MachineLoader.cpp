// Reading and checking the data files: the JSON schema of each record, then the checks
// that span records, then the loaders.
//
// Sections:
//   1. Load reports and MachineFile::ReelsData
//   2. Schemas (namespace Json): enumerations by value name; field helpers (hooks,
//      optional paths, links, pay lines, Seconds); the machine file's records (symbols,
//      lines, scatters, reels, the controllers', lines' and wheel's settings, MachineFile);
//      the game file's records (player, lobby, sound, links, shop, ads, GameFile)
//   3. Checks across records: CheckReels, CheckPayTables, CheckLines, CheckJackpots,
//      CheckMachine, CheckGame
//   4. Reading a file: ReadText, DuplicateKeys, Parse, LoadText, LoadPath
//   5. The public loaders: DataFolderFor, DetectFileKind, LoadMachineText/File,
//      LoadGameText/File, LoadGame
#include "engine/machine/MachineLoader.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <tuple>

#include "engine/machine/JsonFields.h"
#include "engine/machine/MachineLines.h"

namespace fs = std::filesystem;

namespace Zorvan {

// The result reads "file: path: message". An issue about the file as a whole has an empty path, so
// it prints as "game.json: : file not found".
std::string LoadIssue::ToString() const { return fmt::format("{}: {}: {}", file, path, message); }

// Adds the other report's issues after the ones already here and keeps their order. Nothing is
// merged or dropped, so appending the same report twice lists its issues twice.
void LoadReport::Append(const LoadReport& other) {
    errors.insert(errors.end(), other.errors.begin(), other.errors.end());
    warnings.insert(warnings.end(), other.warnings.begin(), other.warnings.end());
}

// Each ReelData gets the reel's own strip pointer, so no strip is copied and a later change to a
// reel's strip is seen by the generator too. Entry i belongs to reel i, and a machine without
// reels gives an empty vector.
std::vector<ReelData> MachineFile::ReelsData() const {
    std::vector<ReelData> data;
    data.reserve(reels.size());
    for (const auto& reel : reels) data.emplace_back(reel.symbOrder);
    return data;
}

namespace Json {

// ---- enumerations by value name -------------------------------------------------------

template <> struct EnumNames<JackPotIncType> {
    // The enum reader takes the value from the pair at the index ReadName found, so the order of
    // the pairs need not follow the numeric values. A new enumerator can be named in a file once
    // it has a pair here. The list is a function-local static, so it is built on first use and the
    // returned reference stays valid.
    static const auto& List() {
        static const std::vector<std::pair<std::string_view, JackPotIncType>> list{
            {"Const", JackPotIncType::Const}, {"Percent", JackPotIncType::Percent}};
        return list;
    }
};
template <> struct EnumNames<WinShowType> {
    static const auto& List() {
        static const std::vector<std::pair<std::string_view, WinShowType>> list{
            {"JumpSymbols", WinShowType::JumpSymbols},
            {"Zoom", WinShowType::Zoom},
            {"LightFlashing", WinShowType::LightFlashing}};
        return list;
    }
};
template <> struct EnumNames<WinLineFlashing> {
    static const auto& List() {
        static const std::vector<std::pair<std::string_view, WinLineFlashing>> list{
            {"All", WinLineFlashing::All}, {"Sequenced", WinLineFlashing::Sequenced}, {"None", WinLineFlashing::None}};
        return list;
    }
};
// The spellings in this list are what wheel files must use for the three lamp keys
// (lampsFlashAtStart, lampsFlashDuringSpin, lampsFlashEnd). Renaming one here makes files with the
// old spelling fail to load.
template <> struct EnumNames<ZorvanFW::LampsFlash> {
    static const auto& List() {
        using ZorvanFW::LampsFlash;
        static const std::vector<std::pair<std::string_view, LampsFlash>> list{
            {"Random", LampsFlash::Random},
            {"All", LampsFlash::All},
            {"Sequence", LampsFlash::Sequence},
            {"NoneEnabled", LampsFlash::NoneEnabled},
            {"NoneDisabled", LampsFlash::NoneDisabled}};
        return list;
    }
};

namespace {

// The scene hooks a pay-table event may name.
const std::vector<std::string_view> kHooks{"StartFortuneWheel", "Scatter_3", "Scatter_5", "Bonus5", "LineEventAAA"};

// Turns a hook name into a new event list. `event` is replaced on success only, so after an
// unknown name the record keeps the list it was constructed with. CheckPayTables relies on this:
// it dereferences an entry's LineEvent without a null test.
bool ReadHook(const json& j, EventListPtr& event, Reader& r, const std::string& path) {
    int index = 0;
    if (!ReadName(j, index, kHooks, r, path)) return false;
    event = std::make_shared<EventList>(std::string(kHooks[index]));
    return true;
}

// A string field holding an optional data-folder path ("" for none).
template <class T> Field<T> OptionalPath(std::string_view key, std::string T::*m) {
    // The member pointer is captured by value because the lambda lives on in the static field
    // table long after this function has returned. The short circuit matters as well: "" means no
    // file and passes before CheckDataPath could look for it.
    return Custom<T>(key, [m](T& o, const json& j, Reader& r, const std::string& p) {
        if (!ReadValue(j, o.*m, r, p)) return false;
        return (o.*m).empty() || r.CheckDataPath(p, o.*m);
    });
}

// How a string is quoted in a message: its start only, control characters as \xNN, so
// that the message stays one line.
std::string Shown(const std::string& text) {
    // Counts bytes of the source, not of the output, so an escaped byte such as \x0A uses up one
    // of the 57. A 57-byte text is shown whole; a 60-byte one shows its first 57 bytes, then "..."
    // and "(60 bytes)".
    std::string shown;
    for (size_t i = 0; i < text.size() && i < 57; ++i) {
        // The unsigned cast keeps bytes from 0x80 up out of the control test. As a signed char
        // they would be negative and so count as below 0x20, and accented letters would be printed
        // as escapes.
        const auto u = static_cast<unsigned char>(text[i]);
        shown += u < 0x20 || u == 0x7F ? fmt::format("\\x{:02X}", u) : std::string(1, text[i]);
    }
    return text.size() > 57 ? fmt::format("\"{}...\" ({} bytes)", shown, text.size()) : fmt::format("\"{}\"", shown);
}

// A string field shown on screen: at most kMaxTextChars characters, no control characters.
template <class T> Field<T> Text(std::string_view key, std::string T::*m, bool required = false) {
    // A reader of its own is used instead of Member because the type alone cannot express these
    // rules. An empty text passes here; CheckMachine is what refuses an empty machine name.
    return Custom<T>(
        key,
        [m](T& o, const json& j, Reader& r, const std::string& p) {
            if (!ReadValue(j, o.*m, r, p)) return false;
            const std::string& text = o.*m;
            size_t chars = 0;
            for (const char c : text) {
                const auto u = static_cast<unsigned char>(c);
                // Counts UTF-8 characters rather than bytes. Continuation bytes have the form
                // 10xxxxxx, so masking with 0xC0 gives 0x80 and they are skipped: "é" is the two
                // bytes C3 A9 and adds one.
                if ((u & 0xC0) != 0x80) ++chars;
                if (u < 0x20 || u == 0x7F) {
                    r.Error(p, fmt::format("{} holds a control character (a line break or tab); it is one line of text",
                                           Shown(text)));
                    return false;
                }
            }
            // Tested after the loop, so a text that is both too long and holds a control character
            // is reported for the control character, and one fault per field is enough to refuse
            // it.
            if (chars > kMaxTextChars) {
                r.Error(p, fmt::format("{} is {} characters long; at most {}", Shown(text), chars, kMaxTextChars));
                return false;
            }
            return true;
        },
        required);
}

// A string field holding an outside link: "" or an http(s) address of plain URL characters,
// so that no opener, shell or page can read more into it than the address.
template <class T> Field<T> Link(std::string_view key, std::string T::*m) {
    // The tests run from coarse to fine (scheme, length, characters, host) and stop at the first
    // failure, so a link gets at most one message. An empty link passes, because "" stands for
    // having none.
    return Custom<T>(key, [m](T& o, const json& j, Reader& r, const std::string& p) {
        if (!ReadValue(j, o.*m, r, p)) return false;
        const std::string& url = o.*m;
        if (url.empty()) return true;
        const size_t scheme = url.starts_with("https://") ? 8 : url.starts_with("http://") ? 7 : 0;
        if (!scheme) {
            r.Error(p, fmt::format("{} is not an http(s) address", Shown(url)));
            return false;
        }
        if (url.size() > kMaxLinkBytes) {
            r.Error(p, fmt::format("{} is longer than {} characters", Shown(url), kMaxLinkBytes));
            return false;
        }
        // Quotes, the backslash, ';', '$', angle brackets and blanks are absent from this set, as
        // they can end or extend an argument in a shell or a page. The message prints the same
        // constant, so the rule and its explanation cannot drift apart.
        static constexpr std::string_view kAllowed = "-._~:/?#[]@!&()*+,=%";
        for (const char c : url) {
            const auto u = static_cast<unsigned char>(c);
            // The u < 0x80 test comes first because isalnum depends on the locale for higher
            // bytes. With it, a link with a raw non-ASCII letter is refused everywhere and must be
            // written with %XX.
            if (u < 0x80 && (std::isalnum(u) || kAllowed.find(c) != std::string_view::npos)) continue;
            // Picks a readable form for the offending byte: its hex value for control and
            // non-ASCII bytes, words for a space, which would be invisible between quotes, and the
            // character itself otherwise.
            const std::string shown = u < 0x20 || u >= 0x7F ? fmt::format("byte 0x{:02X}", u)
                                      : c == ' '            ? std::string("a space")
                                                            : fmt::format("'{}'", c);
            r.Error(p, fmt::format("{} holds {}; a link may hold letters, digits and {} only (write others as %XX)",
                                   Shown(url), shown, kAllowed));
            return false;
        }
        const size_t hostEnd = url.find_first_of("/?#", scheme);
        if (hostEnd == scheme || url.size() == scheme) {
            r.Error(p, fmt::format("{} names no host", Shown(url)));
            return false;
        }
        return true;
    });
}

// One pay line: its window points, or {"rows": [...], "handles": [[reel, row], ...]} with a
// hand-shaped path for its drawing.
bool ReadLine(const json& j, std::vector<int>& rows, std::vector<std::array<float, 2>>& handles, Reader& r,
              const std::string& path) {
    // The short form, a plain array of window points, goes straight to the array reader and leaves
    // `handles` empty, which means a line without a hand-shaped path. Anything that is neither
    // array nor object gets its type error there as well.
    if (!j.is_object()) return ReadValue(j, rows, r, path);
    bool ok = true;
    // An unknown key fails the line but reading goes on, so mistakes in 'rows' and 'handles' are
    // still found in the same pass.
    for (const auto& [key, value] : j.items())
        if (key != "rows" && key != "handles") {
            r.Error(Key(path, key), "unknown key (a line has 'rows' and, optionally, 'handles')");
            ok = false;
        }
    if (!j.contains("rows")) {
        r.Error(Key(path, "rows"), "missing: the line's window point on each reel");
        return false;
    }
    // The call stands left of `&& ok` so that it runs even when an unknown key has already made
    // `ok` false. Swapped round, the short circuit would skip reading the rows and hide their
    // errors.
    ok = ReadValue(j["rows"], rows, r, Key(path, "rows")) && ok;
    if (!j.contains("handles")) return ok;
    const std::string hp = Key(path, "handles");
    const json& list = j["handles"];
    if (!list.is_array()) {
        r.Error(hp, "expected an array of [reel, row] pairs, got " + Describe(list));
        return false;
    }
    for (size_t i = 0; i < list.size(); ++i) {
        const json& h = list[i];
        // The size is tested before h[0] and h[1] are touched, since indexing a const JSON array
        // past its end is undefined behaviour. Whole numbers and fractions both count as numbers
        // here; both are stored as float.
        if (!h.is_array() || h.size() != 2 || !h[0].is_number() || !h[1].is_number()) {
            r.Error(Index(hp, i), "expected [reel, row] (two numbers), got " + Describe(h));
            ok = false;
            continue;
        }
        handles.push_back({h[0].get<float>(), h[1].get<float>()});
    }
    return ok;
}

bool ReadLines(MachineFile& m, const json& j, Reader& r, const std::string& path) {
    if (!j.is_array()) {
        r.Error(path, "expected an array of lines, got " + Describe(j));
        return false;
    }
    bool ok = true;
    // Both lists get their full length before any line is read. This keeps lineHandles as long as
    // lines, and a line that fails still holds its place, so index k in later messages matches the
    // file.
    m.lines.assign(j.size(), {});
    m.lineHandles.assign(j.size(), {});
    for (size_t k = 0; k < j.size(); ++k) ok = ReadLine(j[k], m.lines[k], m.lineHandles[k], r, Index(path, k)) && ok;
    return ok;
}

// featureOdds: {"wheel": [FROM, TO], ...}, each a band of "1 in N spins" with 1 <= FROM <= TO.
bool ReadFeatureOdds(MachineFile& m, const json& j, Reader& r, const std::string& path) {
    if (!j.is_object()) {
        r.Error(path, "expected an object of bands, got " + Describe(j));
        return false;
    }
    // Ties each key to the member it fills. A new feature needs a row here, its name in the
    // message below, and an entry in each of the three parallel arrays in CheckMachine.
    const std::vector<std::pair<std::string_view, std::optional<OddsBand> FeatureOddsBands::*>> keys{
        {"wheel", &FeatureOddsBands::wheel},
        {"freeSpins", &FeatureOddsBands::freeSpins},
        {"mini", &FeatureOddsBands::mini},
        {"maxi", &FeatureOddsBands::maxi},
        {"mega", &FeatureOddsBands::mega}};
    bool ok = true;
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string p = Key(path, it.key());
        const auto key = std::find_if(keys.begin(), keys.end(), [&](const auto& k) { return k.first == it.key(); });
        if (key == keys.end()) {
            std::vector<std::string_view> known;
            for (const auto& k : keys) known.push_back(k.first);
            std::string message = "unknown feature (wheel, freeSpins, mini, maxi, mega)";
            if (auto near = NearestKey(it.key(), known)) message += fmt::format("; did you mean '{}'?", *near);
            r.Error(p, std::move(message));
            ok = false;
            continue;
        }
        const json& b = it.value();
        if (!b.is_array() || b.size() != 2 || !b[0].is_number() || !b[1].is_number()) {
            r.Error(p, "expected [from, to] (1 in FROM to 1 in TO spins), got " + Describe(b));
            ok = false;
            continue;
        }
        const double from = b[0].get<double>(), to = b[1].get<double>();
        // Written as negated comparisons so that a NaN would fail too. [0.5, 20] is refused
        // because FROM is below 1, [30, 20] because the band runs backwards, and [20, 20] is
        // accepted as a single value. FROM needs no finite test of its own, as it cannot exceed a
        // finite TO.
        if (!(from >= 1.0) || !(to >= from) || !std::isfinite(to)) {
            r.Error(p, fmt::format("[{}, {}]: a band of odds runs from 1 in FROM to 1 in TO spins, 1 <= FROM <= TO",
                                   b[0].dump(), b[1].dump()));
            ok = false;
            continue;
        }
        // Reached only once the pair has passed every test above, so a stored band always
        // satisfies 1 <= from <= to.
        m.featureOdds.*(key->second) = OddsBand{from, to};
    }
    return ok;
}

// No time of a spin, a reel or the wheel takes longer than this; anything beyond is a slip
// of the author (a delay of 1e30 s would stop the game for ever).
constexpr float kMaxSeconds = 60.0f;

// A float field holding a time or delay in seconds: refused outside 0..kMaxSeconds. Within
// it the struct's own bounds still apply, with their note.
template <class T, class B> Field<T> Seconds(std::string_view key, float B::*m) {
    // Starts from Member to inherit its bounds note and replaces just the reader. A time that
    // passes here but is changed by the struct's own bounds therefore still gives the "out of
    // bounds; the game uses" warning.
    Field<T> f = Member<T>(key, m);
    f.read = [m](T& o, const json& j, Reader& r, const std::string& p) {
        if (!ReadValue(j, o.*m, r, p)) return false;
        // Both ends are allowed: 0 and 60 pass, -0.5 and 60.5 are refused. The value has already
        // been stored at this point, but the error keeps the loaders from returning it.
        if (o.*m >= 0.0f && o.*m <= kMaxSeconds) return true;
        r.Error(p, fmt::format("{} s: a time or delay must be within 0..{} s", j.dump(), kMaxSeconds));
        return false;
    };
    return f;
}

// A number field refused outside lo..hi (docs/machine-format.md lists every range). The
// ranges keep every figure the game works out inside its type: no win, balance, pool or
// counter in range can overflow, and no frame can hang on a length or a count.
template <class T, class B, class V> Field<T> Within(std::string_view key, V B::*m, double lo, double hi) {
    Field<T> f = Member<T>(key, m);
    f.read = [m, lo, hi](T& o, const json& j, Reader& r, const std::string& p) {
        // The range is tested on the JSON number before anything is stored, so a refused value
        // leaves the field at its default. A value that is not a number skips this test and goes
        // to ReadValue, which reports the wrong type, so no value draws both messages.
        if (j.is_number() && !(j.get<double>() >= lo && j.get<double>() <= hi)) {
            auto text = [](double v) {
                // Prints whole bounds as integers and others as they are, so a bound written 1e+08
                // in a table reads 100000000 in the message while 0.01 stays 0.01.
                return v == std::floor(v) ? fmt::format("{}", static_cast<int64_t>(v)) : fmt::format("{}", v);
            };
            r.Error(p, fmt::format("{}: must be {} to {}", j.dump(), text(lo), text(hi)));
            return false;
        }
        return ReadValue(j, o.*m, r, p);
    };
    return f;
}

} // namespace

// ---- machine file ---------------------------------------------------------------------

template <> struct Schema<SlotIcon> {
    // "name" and "image" both write into iconSprite, which is why they have readers of their own.
    // "image" is the one required key; a symbol without addImage keeps an empty second picture.
    static const std::vector<Field<SlotIcon>>& Fields() {
        static const std::vector<Field<SlotIcon>> fields{
            Custom<SlotIcon>("name", [](SlotIcon& o, const json& j, Reader& r,
                                        const std::string& p) { return ReadValue(j, o.iconSprite.name, r, p); }),
            Custom<SlotIcon>(
                "image",
                [](SlotIcon& o, const json& j, Reader& r, const std::string& p) {
                    // A "name" read earlier stays the display name.
                    const std::string name = o.iconSprite.name;
                    // The earlier name is put back after the picture is read, so it survives
                    // whatever the picture's reader stores as a name. When "name" is read after
                    // "image", its own reader simply overwrites the field. An authored name
                    // therefore wins in either order.
                    const bool ok = ReadValue(j, o.iconSprite, r, p);
                    if (!name.empty()) o.iconSprite.name = name;
                    return ok;
                },
                true),
            Custom<SlotIcon>("addImage", [](SlotIcon& o, const json& j, Reader& r,
                                            const std::string& p) { return ReadValue(j, o.addIconSprite, r, p); }),
            Member<SlotIcon>("useWildSubstitute", &SlotIcon::useWildSubstitute),
        };
        return fields;
    }
};

template <> struct Schema<PayLine> {
    // The table judges each key by itself. Limits that need the rest of the machine, such as
    // symbol ids, one entry per reel and the size of pay times payMult, are left to
    // CheckPayTables, which is why pay and payMult have no range here.
    static const std::vector<Field<PayLine>>& Fields() {
        static const std::vector<Field<PayLine>> fields{
            Member<PayLine>("line", &PayLine::line, true),
            Member<PayLine>("pay", &PayLine::pay),
            Within<PayLine>("freeSpins", &PayLine::freeSpins, 0, 1000),
            Member<PayLine>("payMult", &PayLine::payMult),
            Member<PayLine>("showEvent", &PayLine::showEvent),
            Custom<PayLine>("event", [](PayLine& o, const json& j, Reader& r,
                                        const std::string& p) { return ReadHook(j, o.LineEvent, r, p); }),
        };
        return fields;
    }
};

template <> struct Schema<ScatterPay> {
    // payMult is raised to at least 1 after the fields are read but before the bounds notes are
    // taken. A file with payMult 0 therefore loads with 1 and a warning that 0 is out of bounds
    // and the game uses 1.
    static const std::vector<Field<ScatterPay>>& Fields() {
        static const std::vector<Field<ScatterPay>> fields{
            Member<ScatterPay>("scattersCount", &ScatterPay::scattersCount),
            Member<ScatterPay>("pay", &ScatterPay::pay),
            Within<ScatterPay>("freeSpins", &ScatterPay::freeSpins, 0, 1000),
            Member<ScatterPay>("payMult", &ScatterPay::payMult),
            Custom<ScatterPay>("event", [](ScatterPay& o, const json& j, Reader& r,
                                           const std::string& p) { return ReadHook(j, o.WinEvent, r, p); }),
        };
        return fields;
    }
    // The spin controller raises scatter multipliers below 1 to 1.
    static void Fix(ScatterPay& s) { s.payMult = std::max(s.payMult, 1); }
};

template <> struct Schema<MachineReel> {
    // The settings inherited from SlotGroupSettings are listed beside the reel's own keys, because
    // Member accepts a pointer to a member of a base. rows and simPos carry no range, as their
    // limits depend on the layout and on the strip's length; CheckReels tests them.
    static const std::vector<Field<MachineReel>>& Fields() {
        using S = SlotGroupSettings;
        static const std::vector<Field<MachineReel>> fields{
            Member<MachineReel>("symbOrder", &MachineReel::symbOrder, true),
            Member<MachineReel>("rows", &MachineReel::rows, true),
            Within<MachineReel>("tileSizeY", &S::tileSizeY, 1, 4096),
            Within<MachineReel>("gapY", &S::gapY, 0, 4096),
            Member<MachineReel>("baseLink", &S::baseLink),
            Member<MachineReel>("randomStartPosition", &S::randomStartPosition),
            Seconds<MachineReel>("spinStartDelay", &S::spinStartDelay),
            Member<MachineReel>("spinStartRandomize", &S::spinStartRandomize),
            Within<MachineReel>("spinSpeedMultiplier", &S::spinSpeedMultiplier, 1, 20),
            Seconds<MachineReel>("addRotateTime", &S::addRotateTime),
            Member<MachineReel>("simulate", &S::simulate),
            Member<MachineReel>("simPos", &S::simPos),
        };
        return fields;
    }
};

template <> struct Schema<SlotControllerSettings> {
    // The three jackpot counts are bounded here without regard to the window; CheckJackpots
    // compares them with what the machine can show. slotTilesCount likewise has a second, stricter
    // lower limit in CheckMachine. The Ease fields are written as curve names in the file and
    // stored as the name's index.
    static const std::vector<Field<SlotControllerSettings>>& Fields() {
        using S = SlotControllerSettings;
        static const std::vector<Field<S>> fields{
            Within<S>("slotTilesCount", &S::slotTilesCount, 1, 64),
            Ease<S>("inRotType", &S::inRotType),
            Ease<S>("outRotType", &S::outRotType),
            Ease<S>("mainRotateType", &S::mainRotateType),
            Seconds<S>("inRotTime", &S::inRotTime),
            Member<S>("inRotAngle", &S::inRotAngle),
            Seconds<S>("outRotTime", &S::outRotTime),
            Member<S>("outRotAngle", &S::outRotAngle),
            Seconds<S>("mainRotateTime", &S::mainRotateTime),
            Member<S>("mainRotateTimeRandomize", &S::mainRotateTimeRandomize),
            Member<S>("winShowType", &S::winShowType),
            Member<S>("winLineFlashing", &S::winLineFlashing),
            Member<S>("winSymbolParticles", &S::winSymbolParticles),
            Member<S>("useLineBetMultiplier", &S::useLineBetMultiplier),
            Member<S>("useLineBetFreeSpinMultiplier", &S::useLineBetFreeSpinMultiplier),
            Member<S>("debugPredictSymbols", &S::debugPredictSymbols),
            Member<S>("useMiniJacPot", &S::useMiniJacPot),
            Member<S>("useMaxiJacPot", &S::useMaxiJacPot),
            Member<S>("useMegaJacPot", &S::useMegaJacPot),
            Within<S>("miniJackPotCount", &S::miniJackPotCount, 1, 100),
            Within<S>("maxiJackPotCount", &S::maxiJackPotCount, 1, 100),
            Within<S>("megaJackPotCount", &S::megaJackPotCount, 1, 100),
            Member<S>("jackPotIncType", &S::jackPotIncType),
            Within<S>("jackPotIncValue", &S::jackPotIncValue, 0, 1e+06),
            Member<S>("useLineBetProgressMultiplier", &S::useLineBetProgressMultiplier),
            Within<S>("loseSpinLevelProgress", &S::loseSpinLevelProgress, 0, 100),
            Within<S>("winSpinLevelProgress", &S::winSpinLevelProgress, 0, 100),
        };
        return fields;
    }
};

template <> struct Schema<LinesControllerSettings> {
    static const std::vector<Field<LinesControllerSettings>>& Fields() {
        using S = LinesControllerSettings;
        static const std::vector<Field<S>> fields{
            Member<S>("selectAllLines", &S::selectAllLines),   Member<S>("burnLinesAtStart", &S::burnLinesAtStart),
            Member<S>("dotDistance", &S::dotDistance),         Member<S>("dotSprite", &S::dotSprite),
            Member<S>("dotSortingOrder", &S::dotSortingOrder),
        };
        return fields;
    }
};

template <> struct Schema<ZorvanFW::SectorData> {
    // A sector's coins may be 0, for a sector that pays nothing, but never negative. These records
    // are read through the "sectors" list of the wheel, so messages carry paths like
    // "wheel.sectors[2].coins".
    static const std::vector<Field<ZorvanFW::SectorData>>& Fields() {
        using S = ZorvanFW::SectorData;
        static const std::vector<Field<S>> fields{
            Within<S>("coins", &S::coins, 0, 1e+08),
            Member<S>("bigWin", &S::bigWin),
            Seconds<S>("destroyTime", &S::destroyTime),
        };
        return fields;
    }
};

template <> struct Schema<ZorvanFW::WheelSettings> {
    // The wheel itself is optional in a machine file. Once the key is present the optional is
    // filled, even if a field fails, so later tests of `m.wheel` mean "the file has a wheel" and
    // not "the wheel is correct".
    static const std::vector<Field<ZorvanFW::WheelSettings>>& Fields() {
        using S = ZorvanFW::WheelSettings;
        static const std::vector<Field<S>> fields{
            Seconds<S>("inRotTime", &S::inRotTime),
            Member<S>("inRotAngle", &S::inRotAngle),
            Seconds<S>("mainRotTime", &S::mainRotTime),
            Ease<S>("mainRotEase", &S::mainRotEase),
            Seconds<S>("outRotTime", &S::outRotTime),
            Member<S>("outRotAngle", &S::outRotAngle),
            Seconds<S>("spinStartDelay", &S::spinStartDelay),
            Within<S>("spinSpeedMultiplier", &S::spinSpeedMultiplier, 1, 20),
            Member<S>("lampsFlashAtStart", &S::lampsFlashAtStart),
            Member<S>("lampsFlashDuringSpin", &S::lampsFlashDuringSpin),
            Member<S>("lampsFlashEnd", &S::lampsFlashEnd),
            Within<S>("lightBlinkCount", &S::lightBlinkCount, 0, 100),
            Within<S>("arrowBlinkCount", &S::arrowBlinkCount, 0, 100),
            Member<S>("simulate", &S::simulate),
            Member<S>("simPos", &S::simPos),
            Member<S>("debug", &S::debug),
            Member<S>("sectors", &S::sectors),
        };
        return fields;
    }
};

template <> struct Schema<MachineFile> {
    // The Nested rows fill the SlotMachineDef inside the file record, so authors write those keys
    // at the top level. rows and reelsCount are not keys: CheckMachine derives them from the
    // layout. "lines" is not marked required because createAllPossibleLines can take its place;
    // CheckLines demands one of the two.
    static const std::vector<Field<MachineFile>>& Fields() {
        using M = MachineFile;
        using D = SlotMachineDef;
        static const std::vector<Field<M>> fields{
            Text<M>("name", &M::name, true),
            Member<M>("layout", &M::layout, true),
            Nested<M>("slotIcons", &M::def, &D::slotIcons, true),
            Member<M>("reels", &M::reels, true),
            Nested<M>("payTable", &M::def, &D::payTable, true),
            Nested<M>("useWild", &M::def, &D::useWild),
            Nested<M>("wild_id", &M::def, &D::wild_id),
            Nested<M>("useScatter", &M::def, &D::useScatter),
            Nested<M>("scatter_id", &M::def, &D::scatter_id),
            Nested<M>("scatterPayTable", &M::def, &D::scatterPayTable),
            Nested<M>("jp_symbol_id", &M::def, &D::jp_symbol_id),
            Custom<M>("lines", ReadLines),
            Member<M>("createAllPossibleLines", &M::createAllPossibleLines),
            Member<M>("controller", &M::controller),
            Member<M>("linesController", &M::linesController),
            Member<M>("wheel", &M::wheel),
            Custom<M>("featureOdds", ReadFeatureOdds),
        };
        return fields;
    }
};

// ---- game file ------------------------------------------------------------------------

template <> struct Schema<SlotPlayerSettings> {
    // Each range limits one number alone. The relations between them are tested later: CheckGame
    // demands that the win tiers climb, and LoadGame compares the line bets with defCoinsCount for
    // each machine.
    static const std::vector<Field<SlotPlayerSettings>>& Fields() {
        using S = SlotPlayerSettings;
        static const std::vector<Field<S>> fields{
            Within<S>("defCoinsCount", &S::defCoinsCount, 0, 1e+09),
            Within<S>("defFBCoinsCount", &S::defFBCoinsCount, 0, 1e+09),
            Within<S>("defFreeSpins", &S::defFreeSpins, 0, 1000),
            Within<S>("maxLineBet", &S::maxLineBet, 1, 1e+06),
            Within<S>("defLineBet", &S::defLineBet, 1, 1e+06),
            Member<S>("useLevelRevard", &S::useLevelRevard),
            Within<S>("levelUpReward", &S::levelUpReward, 0, 1e+09),
            Within<S>("maxAutoSpins", &S::maxAutoSpins, 1, 10000),
            Within<S>("defAutoSpins", &S::defAutoSpins, 1, 10000),
            Member<S>("useBigWinCongratulation", &S::useBigWinCongratulation),
            Within<S>("minWin", &S::minWin, 1, 1e+09),
            Within<S>("megaWin", &S::megaWin, 1, 1e+09),
            Within<S>("epicWin", &S::epicWin, 1, 1e+09),
            Member<S>("autoPlayFreeSpins", &S::autoPlayFreeSpins),
            Within<S>("miniStart", &S::miniStart, 0, 1e+09),
            Within<S>("maxiStart", &S::maxiStart, 0, 1e+09),
            Within<S>("megaStart", &S::megaStart, 0, 1e+09),
            Member<S>("saveData", &S::saveData),
        };
        return fields;
    }
};

template <> struct Schema<LobbySettings> {
    // Each countdown part is capped at one year in its own unit: 365 days, 8760 hours, 525600
    // minutes and 31536000 seconds. At these caps the parts add up to 32070725, so the plain int
    // sum in CheckGame cannot overflow.
    static const std::vector<Field<LobbySettings>>& Fields() {
        using S = LobbySettings;
        static const std::vector<Field<S>> fields{
            Member<S>("enableTimer", &S::enableTimer),
            Member<S>("createNewTimer", &S::createNewTimer),
            Within<S>("dealTimerDays", &S::dealTimerDays, 0, 365),
            Within<S>("dealTimerHours", &S::dealTimerHours, 0, 8760),
            Within<S>("dealTimerMinutes", &S::dealTimerMinutes, 0, 525600),
            Within<S>("dealTimerSeconds", &S::dealTimerSeconds, 0, 3.1536e+07),
            Member<S>("dealTimerName", &S::dealTimerName),
        };
        return fields;
    }
};

template <> struct Schema<FreeCoinSettings> {
    // dailyCoins is a plain list here, so a wrong length or a negative amount passes this table
    // and is refused in CheckGame. dailyStreakHours is also compared with dailyHours there.
    static const std::vector<Field<FreeCoinSettings>>& Fields() {
        using S = FreeCoinSettings;
        static const std::vector<Field<S>> fields{
            Within<S>("hourlyHours", &S::hourlyHours, 1, 8760),
            Within<S>("hourlyCoins", &S::hourlyCoins, 0, 1e+09),
            Within<S>("hourlyCoinsPerLevel", &S::hourlyCoinsPerLevel, 0, 1e+07),
            Within<S>("dailyHours", &S::dailyHours, 1, 8760),
            Within<S>("dailyStreakHours", &S::dailyStreakHours, 1, 8760),
            Member<S>("dailyCoins", &S::dailyCoins),
        };
        return fields;
    }
};

template <> struct Schema<SoundSettings> {
    // The sounds are optional paths: a key that is missing or "" is accepted, while a name that is
    // given goes through CheckDataPath. Except for the shared path check, a sound key is
    // independent of the others.
    static const std::vector<Field<SoundSettings>>& Fields() {
        using S = SoundSettings;
        static const std::vector<Field<S>> fields{
            Member<S>("soundOn", &S::soundOn),
            Member<S>("musicOn", &S::musicOn),
            Within<S>("volume", &S::volume, 0, 1),
            Within<S>("audioSoucesMaxCount", &S::audioSoucesMaxCount, 1, 256),
            OptionalPath<S>("menuClick", &S::menuClick),
            OptionalPath<S>("menuPopup", &S::menuPopup),
            OptionalPath<S>("menuCheck", &S::menuCheck),
            OptionalPath<S>("screenChange", &S::screenChange),
            OptionalPath<S>("bkgMusic", &S::bkgMusic),
            OptionalPath<S>("winCoins", &S::winCoins),
            OptionalPath<S>("slotRotation", &S::slotRotation),
            OptionalPath<S>("slotLoose", &S::slotLoose),
            OptionalPath<S>("bigWin", &S::bigWin),
            OptionalPath<S>("megaWin", &S::megaWin),
            OptionalPath<S>("epicWin", &S::epicWin),
            OptionalPath<S>("reelStop", &S::reelStop),
            OptionalPath<S>("miniJackPot", &S::miniJackPot),
            OptionalPath<S>("maxiJackPot", &S::maxiJackPot),
            OptionalPath<S>("megaJackPot", &S::megaJackPot),
            OptionalPath<S>("winFreeSpin", &S::winFreeSpin),
        };
        return fields;
    }
};

template <> struct Schema<LinkSettings> {
    // Every link passes through the Link reader, so what reaches the code that opens it is either
    // "" or an http(s) address of the permitted characters.
    static const std::vector<Field<LinkSettings>>& Fields() {
        using S = LinkSettings;
        static const std::vector<Field<S>> fields{
            Link<S>("ANDROID_RATE_URL", &S::ANDROID_RATE_URL),
            Link<S>("IOS_RATE_URL", &S::IOS_RATE_URL),
            Link<S>("SUPPORT_URL", &S::SUPPORT_URL),
        };
        return fields;
    }
};

template <> struct Schema<ShopThingData> {
    // "image" and "labelImage" are the file's names for thingImage and thingLabelImage, so a hint
    // for a mistyped key shows the file's spelling. The lower price limit of 0.01 refuses a price
    // of 0, and addCoins starts at 1, so a listed product always gives something.
    static const std::vector<Field<ShopThingData>>& Fields() {
        using S = ShopThingData;
        static const std::vector<Field<S>> fields{
            Member<S>("name", &S::name),
            Member<S>("image", &S::thingImage),
            Member<S>("labelImage", &S::thingLabelImage),
            Within<S>("thingCount", &S::thingCount, 0, 1e+09),
            Within<S>("thingCountOld", &S::thingCountOld, 0, 1e+09),
            Within<S>("thingPrice", &S::thingPrice, 0.01, 10000),
            Member<S>("currency", &S::currency),
            Member<S>("kProductID", &S::kProductID),
            Member<S>("showInShop", &S::showInShop),
            Within<S>("addCoins", &S::addCoins, 1, 1e+09),
        };
        return fields;
    }
};

template <> struct Schema<PurchaserSettings> {
    // The three product lists share one record type and one schema. Which list a product stands in
    // is the sole mark of its kind, and CheckGame makes sure that a product id occurs once across
    // all of them.
    static const std::vector<Field<PurchaserSettings>>& Fields() {
        using S = PurchaserSettings;
        static const std::vector<Field<S>> fields{
            Member<S>("appKey", &S::appKey),
            Member<S>("googleKey", &S::googleKey),
            Member<S>("consumable", &S::consumable),
            Member<S>("nonConsumable", &S::nonConsumable),
            Member<S>("subscriptions", &S::subscriptions),
        };
        return fields;
    }
};

template <> struct Schema<AdSettings> {
    static const std::vector<Field<AdSettings>>& Fields() {
        using S = AdSettings;
        static const std::vector<Field<S>> fields{
            Member<S>("applicationId", &S::applicationId),
            Member<S>("bannerUnitId", &S::bannerUnitId),
        };
        return fields;
    }
};

template <> struct Schema<GameFile> {
    // "machines" is the one required key; other sections that are left out keep the defaults of
    // their structs. The cross-checks in CheckGame still run on those defaults.
    static const std::vector<Field<GameFile>>& Fields() {
        using G = GameFile;
        static const std::vector<Field<G>> fields{
            Text<G>("title", &G::title),
            Custom<G>(
                "machines",
                [](G& o, const json& j, Reader& r, const std::string& p) {
                    // When the list itself cannot be read (not an array, or an entry that is not a
                    // string) no path is looked up, since failed entries hold empty strings and
                    // would draw a second error each.
                    if (!ReadValue(j, o.machines, r, p)) return false;
                    bool ok = true;
                    // Each path is checked under its own index, for example "machines[1]".
                    // LoadGame asks for errors at exactly that path to decide which machine files
                    // it can go on to open.
                    for (size_t k = 0; k < o.machines.size(); ++k)
                        ok = r.CheckDataPath(Index(p, k), o.machines[k]) && ok;
                    return ok;
                },
                true),
            Member<G>("player", &G::player),
            Member<G>("lobby", &G::lobby),
            Member<G>("freeCoins", &G::freeCoins),
            Member<G>("sound", &G::sound),
            Member<G>("links", &G::links),
            Member<G>("store", &G::store),
            Member<G>("ads", &G::ads),
        };
        return fields;
    }
};

} // namespace Json

namespace {

using Json::Index;
using Json::json;
using Json::Key;
using Json::Reader;

// Largest number of `id` that one window of `rows` consecutive strip entries shows.
int MostInWindow(const std::vector<int>& strip, int rows, int id) {
    // Treats the strip as a ring: every entry is tried as the top of the window and the index
    // wraps past the end. For the strip 7, 1, 2, 7 with 3 rows and id 7, start 2 shows 2, 7, 7, so
    // the result is 2 although no unwrapped window has more than one. An empty strip never enters
    // the loop, which also avoids the modulo by zero, and gives 0.
    const size_t length = strip.size();
    int best = 0;
    for (size_t start = 0; start < length; ++start) {
        int count = 0;
        for (int j = 0; j < rows; ++j) count += strip[(start + j) % length] == id;
        best = std::max(best, count);
    }
    return best;
}

// The most coins per coin of line bet one pay-table entry may pay in one spin.
constexpr int64_t kMaxSpinPay = 10'000'000;

// Describes the valid ids for a message, for example "0..7" for 8 symbols. The case without
// symbols has its own words, because "0..-1" would tell an author nothing.
std::string SymbolRange(int count) {
    return count > 0 ? fmt::format("0..{}", count - 1) : std::string("none: there are no symbols");
}

void CheckReels(MachineFile& m, Reader& r, int icons) {
    // reelsCount is still 0 when the layout was refused, so an unknown layout is not reported
    // again as a wrong number of reels. The same test guards the other comparisons with the
    // layout.
    if (m.reelsCount > 0 && !r.HasErrorAt("reels") && static_cast<int>(m.reels.size()) != m.reelsCount)
        r.Error("reels", fmt::format("{} reels, but layout {} needs {}", m.reels.size(), m.layout, m.reelsCount));
    for (size_t i = 0; i < m.reels.size(); ++i) {
        const std::string path = Index("reels", i);
        // Skips a reel that is not an object at all, since its fields are mere defaults. Errors
        // deeper inside, say in the strip, do not skip the reel; the tests below ask about those
        // one by one.
        if (r.HasErrorAt(path)) continue;
        const MachineReel& reel = m.reels[i];
        // The pointer can be dereferenced without a test: a reel starts with an empty strip and
        // the strip's reader puts a new vector in its place before it reads anything, even when
        // the value turns out to have the wrong type.
        const auto& strip = *reel.symbOrder;
        // A strip of the wrong type also arrives empty, so the error test keeps it from being
        // called empty as well. The second branch covers a strip of one entry too, because all its
        // entries equal the first.
        if (strip.empty() && !r.HasErrorUnder(Key(path, "symbOrder")))
            r.Error(Key(path, "symbOrder"), "the strip is empty");
        else if (!strip.empty() && std::all_of(strip.begin(), strip.end(), [&](int id) { return id == strip[0]; }))
            r.Error(Key(path, "symbOrder"),
                    fmt::format("the strip holds symbol {} only: the reel shows the same at every stop", strip[0]));
        // Each bad id gets its own message with its position. With no symbols defined, every id is
        // refused.
        for (size_t k = 0; k < strip.size(); ++k)
            if (strip[k] < 0 || strip[k] >= icons)
                r.Error(Index(Key(path, "symbOrder"), k),
                        fmt::format("symbol id {} is not a symbol ({})", strip[k], SymbolRange(icons)));
        if (m.rows > 0 && reel.rows != m.rows && !r.HasErrorUnder(Key(path, "rows")))
            r.Error(Key(path, "rows"), fmt::format("{} rows, but layout {} has {}", reel.rows, m.layout, m.rows));
        // simPos matters with `simulate` on and is ignored otherwise. -1 is accepted besides the
        // strip's positions. The size is cast to int first; compared as unsigned, -1 would turn
        // into a huge number and fail.
        if (reel.simulate && !strip.empty() && (reel.simPos < -1 || reel.simPos >= static_cast<int>(strip.size())))
            r.Error(Key(path, "simPos"),
                    fmt::format("position {} is not on the strip (0..{}, or -1)", reel.simPos, strip.size() - 1));
    }
}

// Checks the line pay table, then the scatter table, then the wild, scatter and jackpot symbol
// ids. The lambdas hold the rules that both tables share, so a change to one of them applies to
// line and scatter pays alike.
void CheckPayTables(MachineFile& m, Reader& r, int icons, int windowPoints) {
    const auto& def = m.def;
    // A wheel without sectors counts as no wheel here: there would be nothing for
    // StartFortuneWheel to land on. CheckMachine gives the empty wheel a warning of its own.
    const bool hasWheel = m.wheel && !m.wheel->sectors.empty();
    auto checkEvent = [&](const EventListPtr& event, const std::string& path) {
        if (event && event->Hook() == "StartFortuneWheel" && !hasWheel)
            r.Error(Key(path, "event"), "StartFortuneWheel needs a wheel with sectors (key 'wheel')");
    };
    auto checkAmounts = [&](const std::string& path, int pay, int freeSpins, int payMult) {
        if (pay < 0) r.Error(Key(path, "pay"), fmt::format("{} coins: a pay cannot be negative", pay));
        if (freeSpins < 0) r.Error(Key(path, "freeSpins"), fmt::format("{}: cannot be negative", freeSpins));
        if (payMult < 0) r.Error(Key(path, "payMult"), fmt::format("{}: cannot be negative", payMult));
    };

    // The most lines one entry can pay on in one spin: every line, or every way.
    int64_t lines = static_cast<int64_t>(m.lines.size());
    const char* linesName = "lines";
    if (m.createAllPossibleLines) {
        lines = 1;
        // Multiplies the window points of the reels: five reels of 3 rows give 3 x 3 x 3 x 3 x 3 =
        // 243 ways. The lower clamp makes a reel without points count as one choice, as
        // AllPointCombinations does with its 0, and keeps a bad row count from turning the product
        // to 0.
        for (const auto& reel : m.reels) lines *= std::clamp(reel.rows, 1, 1000);
        linesName = "ways";
    }
    // With no lines in the file the pays are still judged as if there were one line, so an
    // enormous pay is reported in the same pass as the missing lines.
    lines = std::max<int64_t>(lines, 1);
    // Coins per coin of line bet an entry could pay in one spin; above kMaxSpinPay a win
    // can overflow a balance (and no author means a machine to pay that much).
    auto checkSize = [&](const std::string& path, int pay, int payMult, int64_t times, const char* timesName) {
        // A pay of 0 cannot be too large, and negative amounts already have their error from
        // checkAmounts.
        if (pay <= 0 || payMult < 0) return;
        // A multiplier of 0 is counted as 1, so that it cannot hide an oversized pay by making the
        // product 0.
        const int64_t mult = std::max(payMult, 1);
        const int64_t most = int64_t{pay} * mult * times;
        if (most <= kMaxSpinPay) return;
        // Chooses the key to blame. Pay 50000 with payMult 10 on 25 lines makes 12500000, above
        // the limit, but the pay alone makes 1250000, so payMult is named. If the pay alone were
        // already too much, lowering payMult could not help and "pay" is named.
        const bool payAlone = int64_t{pay} * times > kMaxSpinPay;
        r.Error(Key(path, payAlone ? "pay" : "payMult"),
                fmt::format("could pay {} coins per coin of line bet in one spin ({} x payMult {} x {} {}); at most "
                            "{} is allowed",
                            most, pay, mult, times, timesName, kMaxSpinPay));
    };

    if (def.payTable.empty() && !r.HasErrorUnder("payTable")) r.Error("payTable", "no pay table entries");
    for (size_t k = 0; k < def.payTable.size(); ++k) {
        const std::string path = Index("payTable", k);
        // Goes on to the next entry when this one, or its pattern as a whole, could not be read.
        // The pattern would then be a default, and judging it would report things the author never
        // wrote. A single bad id inside the pattern does not skip the entry.
        if (r.HasErrorAt(path) || r.HasErrorAt(Key(path, "line"))) continue;
        const PayLine& entry = def.payTable[k];
        const auto& line = *entry.line;
        if (m.reelsCount > 0 && static_cast<int>(line.size()) != m.reelsCount)
            r.Error(Key(path, "line"), fmt::format("{} entries, but the machine has {} reels (one entry per reel)",
                                                   line.size(), m.reelsCount));
        // Here -1 is the one accepted spelling of "any". PayLine itself takes every negative id
        // that way, so without this test a slip like -3 would quietly match everything.
        for (size_t i = 0; i < line.size(); ++i)
            if (line[i] < -1 || line[i] >= icons)
                r.Error(Index(Key(path, "line"), i),
                        fmt::format("symbol id {} is not a symbol ({}, or -1 for any)", line[i], SymbolRange(icons)));
        checkAmounts(path, entry.pay, entry.freeSpins, entry.payMult);
        checkSize(path, entry.pay, entry.payMult, lines, linesName);
        if (!line.empty() && std::all_of(line.begin(), line.end(), [](int id) { return id == -1; }))
            r.Error(Key(path, "line"), "every entry is -1 (any symbol): the entry would pay on every spin");
        checkEvent(entry.LineEvent, path);
        // An event or amount that was refused leaves its default behind and would look like an
        // entry that pays nothing, hence the test for errors under this entry.
        if (entry.pay == 0 && entry.freeSpins == 0 && entry.LineEvent->Hook().empty() && !r.HasErrorUnder(path))
            r.Warn(path, "pays nothing and raises no event");
        // Compares with earlier entries and stops at the first match, so a pair is reported once,
        // at the later entry. IsEqual looks at the pattern alone: two entries with the same
        // symbols but different pays count as the same.
        for (size_t e = 0; e < k; ++e)
            if (entry.IsEqual(def.payTable[e])) {
                r.Warn(path, fmt::format("same pattern as payTable[{}]", e));
                break;
            }
    }

    for (size_t k = 0; k < def.scatterPayTable.size(); ++k) {
        const std::string path = Index("scatterPayTable", k);
        if (r.HasErrorAt(path)) continue;
        const ScatterPay& entry = def.scatterPayTable[k];
        // Fewer than one scatter is an error, but more scatters than the window has points is a
        // warning: the entry does no harm, it just cannot come up. On a 3x5 machine the window has
        // 15 points, so 16 scatters draw the warning.
        if (entry.scattersCount < 1)
            r.Error(Key(path, "scattersCount"), fmt::format("{}: at least 1 scatter is needed", entry.scattersCount));
        else if (windowPoints > 0 && entry.scattersCount > windowPoints)
            r.Warn(Key(path, "scattersCount"),
                   fmt::format("{} scatters never show: the window has {} points", entry.scattersCount, windowPoints));
        checkAmounts(path, entry.pay, entry.freeSpins, entry.payMult);
        // A scatter pay is granted once per spin and not per line, so its factor is 1.
        checkSize(path, entry.pay, entry.payMult, 1, "time");
        checkEvent(entry.WinEvent, path);
    }
    if (!def.scatterPayTable.empty() && !def.useScatter) r.Warn("scatterPayTable", "never paid: useScatter is off");
    if (def.useScatter && def.scatterPayTable.empty() && !r.HasErrorUnder("scatterPayTable"))
        r.Warn("useScatter", "scatters are on, but scatterPayTable is empty");

    // An id whose feature is off is not examined, so a file may keep an old wild_id or scatter_id
    // while the switch is off. The same goes for the clash test below, which needs both switches
    // on.
    if (def.useWild && (def.wild_id < 0 || def.wild_id >= icons))
        r.Error("wild_id", fmt::format("symbol id {} is not a symbol ({})", def.wild_id, SymbolRange(icons)));
    if (def.useScatter && (def.scatter_id < 0 || def.scatter_id >= icons))
        r.Error("scatter_id", fmt::format("symbol id {} is not a symbol ({})", def.scatter_id, SymbolRange(icons)));
    // If both ids are the same invalid number, scatter_id already has its error and the clash is
    // not added to it.
    if (def.useWild && def.useScatter && def.wild_id == def.scatter_id && !r.HasErrorAt("scatter_id"))
        r.Error("scatter_id", fmt::format("symbol {} is the wild too (wild_id): one symbol cannot be both while "
                                          "useWild and useScatter are on",
                                          def.scatter_id));
    // -1 is valid and means that no symbol is named. The clash tests follow in the else branch, so
    // an id out of range is not compared with the wild and the scatter.
    if (def.jp_symbol_id < -1 || def.jp_symbol_id >= icons)
        r.Error("jp_symbol_id", fmt::format("symbol id {} is not a symbol ({}, or -1 for the most frequent)",
                                            def.jp_symbol_id, SymbolRange(icons)));
    else if (def.jp_symbol_id >= 0)
        for (const auto& [on, id, key] : {std::tuple{def.useWild, def.wild_id, "wild (wild_id)"},
                                          std::tuple{def.useScatter, def.scatter_id, "scatter (scatter_id)"}})
            if (on && id == def.jp_symbol_id)
                r.Error("jp_symbol_id", fmt::format("symbol {} is the {} too: the jackpot symbol must be a symbol "
                                                    "of its own",
                                                    id, key));
}

// A hand-shaped path: at least two points, none further than one reel or row outside the window.
void CheckHandles(const MachineFile& m, const std::vector<std::array<float, 2>>& handles, const std::string& line,
                  Reader& r) {
    // The points are in window units, so the permitted margin is one reel and one row on each
    // side. On a 3x5 machine reel runs 0..6 and row 0..4: [0.5, 4] is accepted and [6.5, 2] is
    // refused.
    const std::string path = Key(line, "handles");
    if (handles.size() < 2) {
        r.Error(path, fmt::format("{} handle(s): a path needs at least 2", handles.size()));
        return;
    }
    for (size_t i = 0; i < handles.size(); ++i) {
        const float reel = handles[i][0], row = handles[i][1];
        if (reel < 0.0f || reel > static_cast<float>(m.reelsCount + 1) || row < 0.0f ||
            row > static_cast<float>(m.rows + 1))
            r.Error(Index(path, i), fmt::format("[{}, {}] is outside the window and its margin (reel 0..{}, row 0..{})",
                                                reel, row, m.reelsCount + 1, m.rows + 1));
    }
}

void CheckLines(MachineFile& m, Reader& r) {
    // The generated lines replace the authored ones entirely, so authored lines are not checked
    // for content in this mode. Leaving them in the file is allowed and gives one warning.
    if (m.createAllPossibleLines) {
        if (!m.lines.empty()) r.Warn("lines", "ignored: createAllPossibleLines is on");
        return;
    }
    if (m.lines.empty() && !r.HasErrorUnder("lines")) {
        r.Error("lines", "no pay lines: give 'lines' or set 'createAllPossibleLines'");
        return;
    }
    for (size_t k = 0; k < m.lines.size(); ++k) {
        const std::string path = Index("lines", k);
        if (r.HasErrorAt(path)) continue;
        const auto& line = m.lines[k];
        if (m.reelsCount > 0 && static_cast<int>(line.size()) != m.reelsCount)
            r.Error(path, fmt::format("{} entries, but the machine has {} reels (one entry per reel)", line.size(),
                                      m.reelsCount));
        bool crossesAny = false;
        for (size_t i = 0; i < line.size(); ++i) {
            // Uses the reel's own number of rows where that reel exists and falls back to the
            // layout for a line longer than the list of reels. Such a line already has its length
            // error; the fallback keeps the lookup inside the vector.
            const int rows = i < m.reels.size() ? m.reels[i].rows : m.rows;
            // A window without points (no layout, no reels) is that error, not one for each point.
            if ((line[i] < 0 || line[i] > rows) && rows > 0 && !r.HasErrorAt(Index(path, i)))
                r.Error(Index(path, i),
                        fmt::format("window point {} is not in 0..{} (1 is the top, 0 none)", line[i], rows));
            crossesAny = crossesAny || line[i] > 0;
        }
        // A line of zeros could match no symbol on any reel. An empty line ends here too, as its
        // loop never sets the flag.
        if (!crossesAny) r.Error(path, "the line crosses no window point");
        // An empty handle list means that the line has no hand-shaped path, so it is not held to
        // the minimum of two points.
        if (k < m.lineHandles.size() && !m.lineHandles[k].empty()) CheckHandles(m, m.lineHandles[k], path, r);
        // Only the window points are compared. Two lines that differ just in their handles are
        // drawn differently but win on the same symbols, so they still count as the same.
        for (size_t e = 0; e < k; ++e)
            if (m.lines[e] == line) {
                r.Warn(path, fmt::format("same as lines[{}] (line {})", e, e + 1));
                break;
            }
    }
}

// Warns of tiers that can never be won. All findings are warnings, since such a machine still
// plays correctly without the tier.
void CheckJackpots(MachineFile& m, Reader& r, int windowPoints) {
    const auto& c = m.controller;
    const int jp = m.def.jp_symbol_id;
    int mostShown = 0; // most jackpot symbols one window can show
    // Adds up the best window of each reel. The sum can really occur because the reels stop
    // independently: five strips that show the symbol at most once each give 5, so a tier that
    // needs 7 is out of reach. With jp_symbol_id -1 the symbol is not known here, the sum stays 0
    // and the strip test below is not made.
    if (jp >= 0 && !r.HasErrorUnder("reels"))
        for (const auto& reel : m.reels) mostShown += MostInWindow(*reel.symbOrder, reel.rows, jp);
    struct Tier {
        const char* key;
        bool on;
        int count;
    };
    for (const Tier& tier : {Tier{"miniJackPotCount", c.useMiniJacPot, c.miniJackPotCount},
                             Tier{"maxiJackPotCount", c.useMaxiJacPot, c.maxiJackPotCount},
                             Tier{"megaJackPotCount", c.useMegaJacPot, c.megaJackPotCount}}) {
        // A tier that is off is skipped whatever its count, and so are all tiers when the layout
        // is unknown and the window therefore has no points.
        if (!tier.on || windowPoints <= 0) continue;
        const std::string path = Key("controller", tier.key);
        // The size of the window is the simpler reason and is tested first, so a tier gets one
        // warning at most.
        if (tier.count > windowPoints)
            r.Warn(path, fmt::format("the tier is never won: {} symbols needed, the window has {} points", tier.count,
                                     windowPoints));
        else if (jp >= 0 && tier.count > mostShown && !r.HasErrorUnder("reels"))
            r.Warn(path, fmt::format("the tier is never won: {} symbols needed, the strips show at most {}", tier.count,
                                     mostShown));
    }
}

// Runs after the whole file has been read, whether or not reading found errors. The layout has to
// be resolved first, because the other checks take rows and reelsCount from it; an unresolved
// layout leaves both at 0, which they read as "not known".
void CheckMachine(MachineFile& m, Reader& r) {
    // The first number is the rows and the second the reels, so "4x5" becomes rows 4 and
    // reelsCount 5. The pair is unpacked in that order by std::tie below.
    static const std::map<std::string, std::pair<int, int>> kLayouts{{"3x3", {3, 3}}, {"3x5", {3, 5}}, {"4x5", {4, 5}}};
    if (!r.HasErrorUnder("layout")) {
        const auto it = kLayouts.find(m.layout);
        if (it == kLayouts.end())
            r.Error("layout", fmt::format("unknown layout \"{}\"; expected one of 3x3, 3x5, 4x5", m.layout));
        else
            std::tie(m.rows, m.reelsCount) = it->second;
    }
    if (m.name.empty() && !r.HasErrorUnder("name")) r.Error("name", "the machine needs a name");

    const int icons = static_cast<int>(m.def.slotIcons.size());
    if (icons == 0 && !r.HasErrorUnder("slotIcons")) r.Error("slotIcons", "no symbols");
    // 3x5 gives 15 points. The product is 0 for an unknown layout, and the checks that use it skip
    // their comparison then.
    const int windowPoints = m.rows * m.reelsCount;

    CheckReels(m, r, icons);
    CheckPayTables(m, r, icons, windowPoints);
    CheckLines(m, r);
    CheckJackpots(m, r, windowPoints);

    const auto& c = m.controller;
    // A window of 3 rows needs 6 tiles and one of 4 rows needs 8. The limit of the field table
    // alone (1 to 64) would let smaller drums through.
    if (m.rows > 0 && c.slotTilesCount < 2 * m.rows)
        r.Error("controller.slotTilesCount",
                fmt::format("{} tiles: a drum needs at least {} (twice the rows) so that the window never shows a "
                            "tile being changed",
                            c.slotTilesCount, 2 * m.rows));
    if (c.loseSpinLevelProgress < 0 || c.winSpinLevelProgress < 0)
        r.Error(c.loseSpinLevelProgress < 0 ? "controller.loseSpinLevelProgress" : "controller.winSpinLevelProgress",
                "level progress cannot be negative");

    // A band for a feature the machine lacks is kept for nothing.
    const FeatureOddsBands& bands = m.featureOdds;
    // has, band and bandKey are parallel arrays: position k must stand for the same feature in
    // each. Free spins are marked as present for every machine, so a band for them never draws the
    // warning.
    const bool has[5] = {m.wheel.has_value(), true, c.useMiniJacPot, c.useMaxiJacPot, c.useMegaJacPot};
    const std::optional<OddsBand> FeatureOddsBands::*band[5] = {&FeatureOddsBands::wheel, &FeatureOddsBands::freeSpins,
                                                                &FeatureOddsBands::mini, &FeatureOddsBands::maxi,
                                                                &FeatureOddsBands::mega};
    const char* bandKey[5] = {"wheel", "freeSpins", "mini", "maxi", "mega"};
    for (int k = 0; k < 5; ++k)
        if ((bands.*band[k]).has_value() && !has[k])
            r.Warn(Key("featureOdds", bandKey[k]), "the machine has no such feature; the band is not used");

    // A wheel whose sectors failed to read may also end up empty, so the warning waits until the
    // wheel is without errors.
    if (m.wheel && m.wheel->sectors.empty() && !r.HasErrorUnder("wheel"))
        r.Warn("wheel.sectors", "the wheel has no sectors and pays nothing");

    // A symbol that no strip carries never shows.
    if (!r.HasErrorUnder("reels") && !m.reels.empty()) {
        std::set<int> onStrips;
        for (const auto& reel : m.reels) onStrips.insert(reel.symbOrder->begin(), reel.symbOrder->end());
        for (int id = 0; id < icons; ++id)
            if (!onStrips.contains(id))
                r.Warn(Index("slotIcons", id),
                       fmt::format("symbol {} ('{}') is on no strip", id, m.def.slotIcons[id].iconSprite.name));
    }
}

void CheckGame(GameFile& g, Reader& r) {
    if (g.machines.empty() && !r.HasErrorUnder("machines")) r.Error("machines", "no machines");
    // Compares the normalized spelling of the paths, so "machines/a.json" and "machines/./a.json"
    // count as the same file. The disk is not consulted, and the repetition is just a warning
    // because two scenes may share a machine.
    for (size_t k = 0; k < g.machines.size(); ++k)
        for (size_t e = 0; e < k; ++e)
            if (fs::path(g.machines[e]).lexically_normal() == fs::path(g.machines[k]).lexically_normal()) {
                r.Warn(Index("machines", k), fmt::format("same file as machines[{}]", e));
                break;
            }

    // The win tiers climb: each threshold above the one below it.
    const SlotPlayerSettings& player = g.player;
    // Any error in the player section skips this block, as a refused threshold holds its default
    // and the comparison would then blame a number the author did not write.
    if (!r.HasErrorUnder("player")) {
        // epicWin is compared only once megaWin is in order. Equal thresholds are refused too,
        // since the lower of the two tiers would have no wins left to it.
        if (player.megaWin <= player.minWin)
            r.Error("player.megaWin", fmt::format("{} is not above minWin ({}): MEGA WIN starts above BIG WIN",
                                                  player.megaWin, player.minWin));
        else if (player.epicWin <= player.megaWin)
            r.Error("player.epicWin", fmt::format("{} is not above megaWin ({}): EPIC WIN starts above MEGA WIN",
                                                  player.epicWin, player.megaWin));
    }

    const auto& lobby = g.lobby;
    // Not tied to enableTimer, so the name must be there even while the countdown is off. Leaving
    // the key out keeps the struct's default; an explicit "" is what sets an empty name.
    if (lobby.dealTimerName.empty()) r.Error("lobby.dealTimerName", "the timer needs a name to persist under");
    // An all-zero countdown is merely a warning, and only with the timer on; with it off the
    // length plays no part.
    if (lobby.dealTimerDays < 0 || lobby.dealTimerHours < 0 || lobby.dealTimerMinutes < 0 || lobby.dealTimerSeconds < 0)
        r.Error("lobby", "the deal countdown parts cannot be negative");
    else if (lobby.enableTimer &&
             lobby.dealTimerDays + lobby.dealTimerHours + lobby.dealTimerMinutes + lobby.dealTimerSeconds == 0)
        r.Warn("lobby", "the deal countdown has no length");

    const FreeCoinSettings& free = g.freeCoins;
    if (!r.HasErrorUnder("freeCoins")) {
        if (free.hourlyHours < 1)
            r.Error("freeCoins.hourlyHours", "the hourly bonus needs at least an hour between collects");
        if (free.dailyHours < 1)
            r.Error("freeCoins.dailyHours", "the daily bonus needs at least an hour between collects");
        // With dailyHours 24 and dailyStreakHours 20 the streak would end before the next collect
        // is possible. Equal values pass.
        if (free.dailyStreakHours < free.dailyHours)
            r.Error("freeCoins.dailyStreakHours",
                    fmt::format("{} is below dailyHours ({}): no collect could keep the streak", free.dailyStreakHours,
                                free.dailyHours));
        if (free.hourlyCoins < 0 || free.hourlyCoinsPerLevel < 0)
            r.Error("freeCoins", "the hourly bonus cannot take coins away");
        // A wrong number of amounts does not stop the loop below, which goes by the actual length
        // and still reports negative entries.
        if (free.dailyCoins.size() != 7)
            r.Error("freeCoins.dailyCoins",
                    fmt::format("{} amounts: one a day of the week, 7, are needed", free.dailyCoins.size()));
        for (size_t k = 0; k < free.dailyCoins.size(); ++k)
            if (free.dailyCoins[k] < 0) r.Error(Index("freeCoins.dailyCoins", k), "a bonus cannot take coins away");
    }

    // Maps each product id to the place that used it first. It is shared by the three calls below,
    // so an id that stands in both consumable and subscriptions is found, and the message can name
    // the earlier place.
    std::map<std::string, std::string> productPaths;
    auto checkProducts = [&](const std::vector<ShopThingData>& list, const char* key) {
        for (size_t k = 0; k < list.size(); ++k) {
            const std::string path = Index(Key("store", key), k);
            if (r.HasErrorAt(path)) continue;
            const ShopThingData& thing = list[k];
            // An empty id is handled before the map is touched. Several unfinished products
            // without an id therefore do not collide with each other; each gets its own warning.
            if (thing.kProductID.empty()) {
                r.Warn(path, "no kProductID: the product is not sold");
            } else if (auto [it, fresh] = productPaths.emplace(thing.kProductID, path); !fresh) {
                r.Error(Key(path, "kProductID"),
                        fmt::format("product id \"{}\" is already used by {}", thing.kProductID, it->second));
            }
            if (thing.thingPrice < 0) r.Error(Key(path, "thingPrice"), "a price cannot be negative");
            if (thing.addCoins < 0) r.Error(Key(path, "addCoins"), "a product cannot take coins away");
        }
    };
    checkProducts(g.store.consumable, "consumable");
    checkProducts(g.store.nonConsumable, "nonConsumable");
    checkProducts(g.store.subscriptions, "subscriptions");
}

// 4 shifted left by 20 bits is 4194304 bytes, the 4 MiB of the message. A file of exactly that
// size is still read.
constexpr std::uintmax_t kMaxFileBytes = 4u << 20;

// Reads a whole file into `text`, which is left untouched on failure. The errors carry an empty
// path because they concern the file and not a place inside it.
bool ReadText(const std::string& path, std::string& text, Reader& r) {
    std::error_code ec;
    // The error_code forms are used so that a missing file or a denied folder becomes an issue in
    // the report and not an exception. Refusing anything but a regular file also keeps the read
    // from blocking on a pipe or a device.
    if (!fs::is_regular_file(path, ec)) {
        r.Error("", fs::exists(path, ec) ? "not a regular file" : "file not found");
        return false;
    }
    // On failure file_size returns the largest possible number, so the comparison is true in that
    // case as well. The message therefore looks at `ec` first to tell an unreadable size from a
    // large file.
    if (fs::file_size(path, ec) > kMaxFileBytes || ec) {
        r.Error("", ec ? "cannot read the file size" : "file too large (over 4 MiB)");
        return false;
    }
    // Binary mode keeps the bytes as they are on every platform, so positions in parse errors
    // agree with the file.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    // Catches a file that could not be opened, which leaves the stream failed without being at its
    // end. An empty file is not caught: the text becomes "" and Parse reports it as invalid JSON.
    if (!in && !in.eof()) {
        r.Error("", "cannot read the file");
        return false;
    }
    text = out.str();
    return true;
}

// Keeps the keys of every open object while the parser runs, so that a key given twice is
// reported at its JSON path (the parser itself would let the second value win silently).
class DuplicateKeys {
public:
    explicit DuplicateKeys(Reader& r) : r_(r) {}

    // Called by the parser at every start, key, value and end. It returns true each time, which
    // tells the parser to keep the value, so this class watches the parse without changing its
    // result.
    bool operator()(int /*depth*/, json::parse_event_t event, const json& parsed) {
        switch (event) {
        case json::parse_event_t::object_start: open_.emplace_back().object = true; break;
        case json::parse_event_t::array_start: open_.emplace_back().object = false; break;
        case json::parse_event_t::key: {
            Open& top = open_.back();
            // The key is stored before the test, so Path() already ends in the repeated key. For a
            // second "rows" in the second reel the open levels give "reels", then [1], then
            // "rows": reels[1].rows.
            top.key = parsed.get<std::string>();
            if (!top.keys.insert(top.key).second) r_.Error(Path(), "duplicate key: given more than once in its object");
            break;
        }
        case json::parse_event_t::object_end:
        case json::parse_event_t::array_end:
            // The order matters. The finished container must leave the stack first, because it was
            // itself one value of its parent and it is the parent's index that has to move on.
            open_.pop_back();
            Next();
            break;
        case json::parse_event_t::value: Next(); break;
        }
        return true;
    }

private:
    struct Open {
        bool object = true;
        std::set<std::string> keys;
        std::string key;  // the key being read, in an object
        size_t index = 0; // the entry being read, in an array
    };

    // A value ended: an array moves on to its next entry.
    void Next() {
        // Objects need no step here, as their next key event replaces the stored key. The empty
        // test covers the end of the outermost value, when there is no parent left.
        if (!open_.empty() && !open_.back().object) ++open_.back().index;
    }
    std::string Path() const {
        std::string path;
        for (const Open& o : open_) path = o.object ? Key(path, o.key) : Index(path, o.index);
        return path;
    }

    Reader& r_;
    std::vector<Open> open_;
};

bool Parse(std::string_view text, json& j, Reader& r) {
    try {
        // The duplicate check runs inside this call and writes to the same reader. A text with a
        // repeated key still parses and returns true, but the report then holds an error and the
        // load fails at the end.
        j = json::parse(text, DuplicateKeys(r));
    } catch (const json::parse_error& e) {
        std::string message = e.what();
        // The library starts its text with a tag such as "[json.exception.parse_error.101] ".
        // Everything up to and including the first "] " is cut, and the author sees just "parse
        // error at line ...". A message of another shape is left whole.
        if (const auto end = message.find("] "); message.starts_with("[json.exception") && end != std::string::npos)
            message.erase(0, end + 2);
        r.Error("", "invalid JSON: " + message);
        return false;
    }
    // Stops before any schema is applied. An array or a bare number at the top would otherwise be
    // reported once here and again by whatever follows.
    if (!j.is_object()) {
        r.Error("", "expected a JSON object at the top, found " + Json::Describe(j));
        return false;
    }
    return true;
}

// Reads and checks `text`. The value comes back only without errors; `anyway`, when given,
// receives what could be read even with errors. With `missingFilesWarn` a data-folder file
// that does not exist is a warning.
template <class T, class Check>
Loaded<T> LoadText(std::string_view text, const std::string& label, const std::string& dataDir, Check check,
                   std::optional<T>* anyway = nullptr, bool missingFilesWarn = false) {
    // Declared outside the try block so that issues collected before an exception are still
    // returned.
    Loaded<T> out;
    try {
        Reader r(label, dataDir, out.report);
        r.MissingFilesWarn(missingFilesWarn);
        json j;
        if (!Parse(text, j, r)) return out;
        T value;
        // Set before the check runs, so the check and the caller can use them. They are not keys
        // of either schema, so nothing in the file can change them.
        value.file = label;
        value.dataDir = dataDir;
        // The result is ignored on purpose: the checks run on a partly read value too, and consult
        // the reader about which parts are defaults. That is how one pass reports both reading
        // errors and cross-record errors.
        Json::ReadValue(j, value, r, "");
        check(value, r);
        // A copy, and made before the move below, as `value` is emptied by it. When the text is
        // not a JSON object the function has returned earlier and `anyway` stays as the caller
        // left it.
        if (anyway) *anyway = value;
        if (out.report.Ok()) out.value = std::move(value);
    } catch (const std::exception& e) {
        // Only resource exhaustion gets here; it is reported like any other problem.
        out.report.errors.push_back({label, "$", fmt::format("cannot load: {}", e.what())});
        // The exception may strike after the value was set, so it is cleared to keep the rule that
        // errors and a value do not come back together.
        out.value.reset();
    }
    return out;
}

template <class T, class FromText>
Loaded<T> LoadPath(const std::string& path, DataFileKind kind, const std::string& dataDir, FromText fromText) {
    // The folder is resolved once here and handed on, so the text loader works with a folder that
    // no longer depends on the kind of file. `out` carries a report back only when reading the
    // file fails; otherwise the text loader's own result is returned.
    const std::string folder = DataFolderFor(path, kind, dataDir);
    Loaded<T> out;
    Reader r(path, folder, out.report);
    std::string text;
    if (!ReadText(path, text, r)) return out;
    return fromText(text, path, folder);
}

} // namespace

std::string DataFolderFor(const std::string& file, DataFileKind kind, const std::string& dataDir) {
    if (!dataDir.empty()) return dataDir;
    std::error_code ec;
    fs::path folder = fs::absolute(file, ec).lexically_normal().parent_path();
    if (kind == DataFileKind::Machine) folder = folder.parent_path();
    return folder.string();
}

// Judges by the top-level keys and needs just one of them, so a file with many errors still
// reaches the loader that can report them. The issues found here are thrown away, as that loader
// will find them again.
DataFileKind DetectFileKind(const std::string& path) {
    LoadReport ignored;
    Reader r(path, "", ignored);
    std::string text;
    json j;
    try {
        if (!ReadText(path, text, r) || !Parse(text, j, r)) return DataFileKind::Unknown;
    } catch (const std::exception&) {
        return DataFileKind::Unknown;
    }
    // Game keys are tested first: a file with both "title" and "reels" counts as a game file. An
    // object with none of the keys in either list is Unknown.
    for (const char* key : {"machines", "player", "store", "lobby", "title"})
        if (j.contains(key)) return DataFileKind::Game;
    for (const char* key : {"slotIcons", "reels", "payTable", "layout", "lines"})
        if (j.contains(key)) return DataFileKind::Machine;
    return DataFileKind::Unknown;
}

Loaded<MachineFile> LoadMachineText(std::string_view text, const std::string& fileLabel, const std::string& dataDir,
                                    const MachineLoadOptions& options) {
    return LoadText<MachineFile>(
        text, fileLabel, dataDir,
        [](MachineFile& m, Reader& r) {
            CheckMachine(m, r);
            // The full table is expanded last and only without errors, so wild variants are built
            // from patterns and symbol ids that have passed the checks. Reading errors count here
            // too, because reading and checking share this reader. Warnings do not prevent it.
            if (r.ErrorCount() == 0) m.def.BuildFullPayTable();
        },
        nullptr, options.artMayBeMissing);
}

Loaded<MachineFile> LoadMachineFile(const std::string& path, const std::string& dataDir,
                                    const MachineLoadOptions& options) {
    return LoadPath<MachineFile>(path, DataFileKind::Machine, dataDir,
                                 [&](std::string_view text, const std::string& label, const std::string& folder) {
                                     // Uses the folder LoadPath resolved rather than the dataDir
                                     // parameter, which may be empty. Capturing `options` by
                                     // reference is sound because the lambda is called before
                                     // LoadPath returns.
                                     return LoadMachineText(text, label, folder, options);
                                 });
}

// Checks the game file alone. The machine files it names must exist, but they are not opened here;
// LoadGame does that. There is no option to soften missing files, so each one is an error.
Loaded<GameFile> LoadGameText(std::string_view text, const std::string& fileLabel, const std::string& dataDir) {
    return LoadText<GameFile>(text, fileLabel, dataDir, [](GameFile& g, Reader& r) { CheckGame(g, r); });
}

Loaded<GameFile> LoadGameFile(const std::string& path, const std::string& dataDir) {
    return LoadPath<GameFile>(path, DataFileKind::Game, dataDir, &LoadGameText);
}

// Loads the game file, then each machine it names, then checks the bets that need both. All issues
// gather in one report, each under its own file's label, and the data is returned only if that
// report has no errors.
Loaded<GameData> LoadGame(const std::string& path, const std::string& dataDir) {
    Loaded<GameData> out;
    const std::string folder = DataFolderFor(path, DataFileKind::Game, dataDir);
    std::optional<GameFile> game;
    {
        Reader r(path, folder, out.report);
        std::string text;
        if (!ReadText(path, text, r)) return out;
        // Calls LoadText directly, not LoadGameText, to receive the game through `game` even when
        // it has errors. Without that, one bad number in the player section would hide every
        // problem in the machine files.
        auto loaded = LoadText<GameFile>(
            text, path, folder, [](GameFile& g, Reader& rr) { CheckGame(g, rr); }, &game);
        out.report.Append(loaded.report);
    }
    // Empty when the text could not be parsed, as there is then no list of machines to go through.
    if (!game) return out;
    // Every machine whose path is sound is checked too, even when the game file has errors.
    // Machine files are named as the game file's folder (or the given data folder) joins them.
    Reader gameIssues(path, folder, out.report);
    // The base keeps the spelling of the given path while `folder` may be absolute, so machine
    // issues are labelled in the short form: data/game.json with machines/a.json gives
    // data/machines/a.json.
    const fs::path base = dataDir.empty() ? fs::path(path).parent_path() : fs::path(dataDir);
    GameData data;
    for (size_t k = 0; k < game->machines.size(); ++k) {
        // A path that was refused is not opened, since its error is already in the report.
        if (gameIssues.HasErrorUnder(Json::Index("machines", k))) continue;
        // Passes the folder explicitly. Left to itself the loader would derive it from the machine
        // file's own place, which goes wrong for a machine that does not lie exactly one level
        // below the data folder.
        auto machine = LoadMachineFile((base / game->machines[k]).lexically_normal().string(), folder);
        out.report.Append(machine.report);
        // A machine that failed is left out, so positions in data.machines can shift here. That
        // does not reach the caller, because the failure also put an error into the report and the
        // data is then not returned.
        if (machine.value) data.machines.push_back(std::move(*machine.value));
    }
    // Every machine must take a spin of the starting coins at its default bet, and at the
    // top line bet on the fewest lines it plays (one line, or all its ways).
    const SlotPlayerSettings& player = game->player;
    if (!gameIssues.HasErrorUnder("player"))
        for (const auto& m : data.machines) {
            // Counts the lines the machine really plays, authored or generated: 25 authored lines
            // give 25, a 3x5 machine with all ways gives 243.
            const int64_t lines = static_cast<int64_t>(MachineLineRows(m).size());
            const int64_t fewest = m.createAllPossibleLines ? lines : 1;
            const char* what = m.createAllPossibleLines ? "ways" : "lines";
            // A default bet of 10 on 25 lines costs 250 coins, so 250 starting coins are just
            // enough and 249 are not. The product is formed in 64 bits, as bet times ways can
            // exceed an int. Each machine that fails gets its own message with its name.
            if (int64_t{player.defLineBet} * lines > player.defCoinsCount)
                gameIssues.Error(
                    "player.defLineBet",
                    fmt::format("the default bet on {} ({} x {} {} = {}) is more than the {} starting coins", m.name,
                                player.defLineBet, lines, what, player.defLineBet * lines, player.defCoinsCount));
            // With authored lines a player can go down to one line, so a top bet of 100 costs at
            // least 100 coins. With all ways on nothing can be switched off, and the same bet on
            // 243 ways costs 24300.
            if (int64_t{player.maxLineBet} * fewest > player.defCoinsCount)
                gameIssues.Error(
                    "player.maxLineBet",
                    fmt::format(
                        "no spin on {} at the top line bet is affordable with the {} starting coins ({} x {} {} = {})",
                        m.name, player.defCoinsCount, player.maxLineBet, fewest,
                        m.createAllPossibleLines ? "ways" : "line", player.maxLineBet * fewest));
        }
    // Has to come after the bet checks: `player` refers into *game, which is emptied by this move.
    data.game = std::move(*game);
    if (out.report.Ok()) out.value = std::move(data);
    return out;
}

} // namespace Zorvan
