// What `goldrift validate` refuses in a copy of the shipped data that the game would break
// on: pictures that are not pictures, strings no screen or browser can take, bets no
// player can afford, and settings whose only effect is a game that cannot be played.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "support/TempDir.h"
#include "support/ToolsFixture.h"

namespace {

using nlohmann::json;
using toolstest::RunGoldrift;

// Runs `goldrift validate` on a private copy of the shipped data and checks its exit code and
// output. Most tests are tables: a row's change is applied to a fresh copy of the shipped JSON,
// written over the file in the copied folder, and the command is run on it. A row with an error
// text expects exit 1 and that text in the output; a row without one expects exit 0, so a limit
// can be tested from both sides. Files written by one row stay on disk for the next, so each loop
// overwrites or restores what it touched.
const std::string kData = std::string(GOLDRIFT_SOURCE_DIR) + "/data";

// Binary mode keeps picture bytes unchanged. A file that cannot be opened gives an empty string,
// which the picture test uses to tell that a file was not there before.
std::string Slurp(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A PNG header (signature and IHDR) of the given size followed by the shipped checker's rest.
std::string Png(uint32_t w, uint32_t h) {
    // The checker must hold at least 24 bytes, because the loop below writes up to index 23.
    std::string png = Slurp(kData + "/showcase/checker.png");
    // Width sits at bytes 16 to 19 and height at 20 to 23, after the 8-byte signature and the
    // chunk's length and type. Both are stored high byte first: 100000 is 0x000186A0, written as
    // 00 01 86 A0. Only these eight bytes change; the chunk's checksum stays the checker's.
    for (int i = 0; i < 4; ++i) {
        png[16 + i] = static_cast<char>((w >> (24 - 8 * i)) & 0xFF);
        png[20 + i] = static_cast<char>((h >> (24 - 8 * i)) & 0xFF);
    }
    return png;
}

// The smallest JPEG header: SOI, a frame header of the given size, EOI.
std::string Jpeg(uint16_t w, uint16_t h, bool ended) {
    std::string j = "\xFF\xD8\xFF\xC0";
    // The explicit length is needed because the text starts with a zero byte, which would
    // otherwise end it at once. The frame header's length, 0x000B, is 11: 2 for itself, 1 for the
    // precision, 4 for the size and 4 for the component bytes below.
    j += std::string("\x00\x0B\x08", 3);
    // A JPEG frame header stores height before width, each high byte first, so 64x48 becomes 00 30
    // 00 40.
    j += static_cast<char>(h >> 8), j += static_cast<char>(h & 0xFF);
    j += static_cast<char>(w >> 8), j += static_cast<char>(w & 0xFF);
    // One component in all. The length is given so that the closing zero byte is kept.
    j += std::string("\x01\x01\x11\x00", 4);
    // Leaving out the end marker is the only difference between the good 64x48 row and the
    // truncated one.
    if (ended) j += "\xFF\xD9";
    return j;
}

// googletest builds a new fixture for each test, so every test starts from its own copy and no
// write reaches the source tree or another test.
class Validate : public ::testing::Test {
protected:
    // The recursive option brings in the subfolders, such as machines and art, that the tests read
    // and overwrite.
    void SetUp() override { std::filesystem::copy(kData, dir_.File("data"), std::filesystem::copy_options::recursive); }
    std::string File(const std::string& name) const { return dir_.File("data/" + name); }
    json Read(const std::string& name) const { return json::parse(std::ifstream(File(name))); }
    // The stream is a temporary, closed at the end of the statement, so the bytes are on file
    // before the command is run. It creates no folders: the target's folder must exist in the
    // copy.
    void Write(const std::string& name, const std::string& bytes) const {
        std::ofstream(File(name), std::ios::binary | std::ios::trunc) << bytes;
    }
    // dump returns a std::string, which matches the overload above exactly, so this does not call
    // itself although json can also be built from a string.
    void Write(const std::string& name, const json& j) const { Write(name, j.dump(2)); }
    testsupport::TempDir dir_;
};

// The baseline for the refusals below: they change one thing in data that passes here, so a
// refusal can be put down to that change.
TEST_F(Validate, TheShippedDataIsOk) {
    for (const char* file :
         {"game.json", "machines/fruit_fiesta.json", "machines/pharaoh.json", "machines/frost.json"}) {
        const auto r = RunGoldrift("validate " + File(file));
        EXPECT_EQ(r.exitCode, 0) << file << "\n" << r.out;
        EXPECT_NE(r.out.find(": OK"), std::string::npos) << r.out;
    }
}

// Each row puts its bytes where a symbol's picture (or the theme's background) is read.
TEST_F(Validate, RefusesArtThatIsNotAPicture) {
    // Taken from the source tree, not from the copy, so rows that overwrite the copied cherry
    // cannot alter it.
    const std::string svg = Slurp(kData + "/art/fruit/cherry.svg");
    const struct {
        const char* name;
        std::string picture; // the file the row writes, under data/
        std::string bytes;
        const char* error; // "" when it is a picture the game can draw
    } cases[] = {
        {"garbage", "art/fruit/cherry.svg", "\x01\x02garbage, not a picture\x7F", "is not a picture"},
        {"empty", "art/fruit/cherry.svg", "", "'art/fruit/cherry.svg' is empty"},
        {"truncated SVG", "art/fruit/cherry.svg", svg.substr(0, svg.size() / 2), "is not a valid SVG"},
        {"unbalanced SVG", "art/fruit/cherry.svg", "<svg width=\"8\" height=\"8\"><g></svg>",
         "<g> is closed by </svg>"},
        {"huge SVG", "art/fruit/cherry.svg",
         "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100000\" height=\"100000\"/>", "is 100000x100000 px"},
        {"huge viewBox", "art/fruit/cherry.svg", "<svg viewBox=\"0 0 9000 10\"/>", "is 9000x10 px"},
        {"SVG without a size", "art/fruit/cherry.svg", "<svg></svg>", "without a size"},
        {"XML that is no SVG", "art/fruit/cherry.svg", "<html width=\"8\" height=\"8\"></html>",
         "root element is <html>"},
        {"background", "art/common/background_fruit.svg", "",
         "background picture art/common/background_fruit.svg that is empty"},
        {"SVG at the limit", "art/fruit/cherry.svg", "<?xml version=\"1.0\"?>\n<svg width=\"8192\" height=\"20px\"/>",
         ""},
        {"viewBox only", "art/fruit/cherry.svg", "<svg viewBox=\"0,0,64,64\"><!-- x --><![CDATA[<]]></svg>", ""},
        {"PNG", "art/fruit/cherry.png", Png(32, 32), ""},
        {"truncated PNG", "art/fruit/cherry.png", Png(32, 32).substr(0, 60), "is truncated"},
        {"huge PNG", "art/fruit/cherry.png", Png(100000, 100000), "is 100000x100000 px"},
        {"JPEG", "art/fruit/cherry.jpg", Jpeg(64, 48, true), ""},
        {"truncated JPEG", "art/fruit/cherry.jpg", Jpeg(64, 48, false), "is truncated"},
        {"huge JPEG", "art/fruit/cherry.jpg", Jpeg(9000, 48, true), "is 9000x48 px"},
    };
    const json shipped = Read("machines/fruit_fiesta.json");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Empty when the copy has no such file, as when a row brings a picture under a new name.
        const std::string keep = Slurp(File(c.picture));
        json m = shipped;
        // Fruit rows point the first symbol at their file, which may have a new extension. The
        // background row leaves the machine as shipped and only empties the picture.
        if (c.picture.starts_with("art/fruit/")) m["slotIcons"][0]["image"] = c.picture;
        Write("machines/fruit_fiesta.json", m);
        Write(c.picture, c.bytes);
        const auto r = RunGoldrift("validate " + File("machines/fruit_fiesta.json"));
        if (*c.error) {
            EXPECT_EQ(r.exitCode, 1) << r.out;
            EXPECT_NE(r.out.find(c.error), std::string::npos) << r.out;
            // The message must also name the picture, so the author can tell which file to mend.
            EXPECT_NE(r.out.find(c.picture), std::string::npos) << r.out;
            EXPECT_EQ(r.out.find(": OK"), std::string::npos) << r.out;
        } else {
            EXPECT_EQ(r.exitCode, 0) << r.out;
        }
        Write(c.picture, keep);
        // Writing back an empty `keep` has just made an empty file, so it is removed and the next
        // row finds the folder as it was.
        if (keep.empty()) std::filesystem::remove(File(c.picture));
    }
}

// Each row sets one string of the shipped game file; the game file is checked with its machines.
TEST_F(Validate, RefusesTitlesAndLinksNoScreenOrBrowserCanTake) {
    // 400 bytes but 200 characters: the row passes only if the title limit counts characters, as a
    // count of bytes would exceed 200.
    std::string accents;
    for (int i = 0; i < 200; ++i) accents += "\xC3\xA9"; // 200 characters of two bytes each
    const struct {
        const char* pointer;
        const char* path; // as the error names it
        std::string value;
        const char* error; // "" when the game file stays valid
    } cases[] = {
        {"/title", "title", std::string(200, 'G'), ""},
        {"/title", "title", accents, ""},
        {"/title", "title", std::string(201, 'G'), "is 201 characters long; at most 200"},
        {"/title", "title", std::string(1 << 20, 'G'), "is 1048576 characters long; at most 200"},
        {"/title", "title", "GOLD\nRIFT", "holds a control character"},
        {"/links/SUPPORT_URL", "links.SUPPORT_URL", "https://example.com/help?topic=coins&lang=en#top", ""},
        {"/links/SUPPORT_URL", "links.SUPPORT_URL", "https://example.com/a;rm -rf ~", "holds ';'"},
        {"/links/SUPPORT_URL", "links.SUPPORT_URL", "https://example.com/a|sh", "holds '|'"},
        {"/links/SUPPORT_URL", "links.SUPPORT_URL", "https://example.com/`id`", "holds '`'"},
        {"/links/SUPPORT_URL", "links.SUPPORT_URL", "https://example.com/$(id)", "holds '$'"},
        {"/links/SUPPORT_URL", "links.SUPPORT_URL", "https://example.com/\"x", "holds '\"'"},
        {"/links/IOS_RATE_URL", "links.IOS_RATE_URL", "https://example.com/'x", "holds '''"},
        {"/links/ANDROID_RATE_URL", "links.ANDROID_RATE_URL", "https://example.com/a\nb", "holds byte 0x0A"},
        {"/links/SUPPORT_URL", "links.SUPPORT_URL", "https://example.com/a b", "holds a space"},
        {"/links/SUPPORT_URL", "links.SUPPORT_URL", "file:///etc/passwd", "is not an http(s) address"},
        {"/links/SUPPORT_URL", "links.SUPPORT_URL", "https://", "names no host"},
        {"/links/SUPPORT_URL", "links.SUPPORT_URL", "https://example.com/" + std::string(3000, 'a'),
         "longer than 2048"},
    };
    const json shipped = Read("game.json");
    for (const auto& c : cases) {
        // The trace shows 60 bytes at most, since one title is a megabyte long.
        SCOPED_TRACE(std::string(c.pointer) + " = " + c.value.substr(0, 60));
        json g = shipped;
        // The pointer replaces one value in this row's copy and leaves the rest of the game file
        // as shipped.
        g[json::json_pointer(c.pointer)] = c.value;
        Write("game.json", g);
        const auto r = RunGoldrift("validate " + File("game.json"));
        if (*c.error) {
            EXPECT_EQ(r.exitCode, 1) << r.out.substr(0, 2000);
            EXPECT_NE(r.out.find(fmt::format("game.json: {}: ", c.path)), std::string::npos) << r.out.substr(0, 2000);
            EXPECT_NE(r.out.find(c.error), std::string::npos) << r.out.substr(0, 2000);
            EXPECT_LT(r.out.size(), 2000u) << "a long value is shown by its start only";
            // A value holding a line break, such as the GOLD/RIFT title, would split its message
            // if echoed raw, and the second half would not start with the folder's path.
            std::istringstream lines(r.out);
            for (std::string line; std::getline(lines, line);)
                EXPECT_TRUE(line.starts_with(dir_.Path().string())) << "one problem a line: " << line;
        } else {
            EXPECT_EQ(r.exitCode, 0) << r.out;
        }
    }
}

// Each row sets the player's coins and bets: every machine's default spin, and its smallest
// spin at the top line bet, must be affordable with the starting coins (Frost & Gems pays all
// 1024 ways on every spin, Pharaoh's Gold plays its 20 lines by default).
TEST_F(Validate, RefusesBetsTheStartingCoinsCannotPay) {
    // The limits are tested one step apart. With 200000 coins, 195 x 1024 fits and 196 x 1024 does
    // not; 1024 coins pay for one coin on each way and 1023 do not. The row with bets 1 and 196
    // has an affordable default, so only the top bet is reported.
    const struct {
        int coins, defLineBet, maxLineBet;
        std::vector<const char*> errors; // empty when the game file stays valid
    } cases[] = {
        {200000, 195, 195, {}}, // 195 x 1024 = 199,680
        {200000,
         196,
         196,
         {"player.defLineBet: the default bet on Frost & Gems (196 x 1024 ways = 200704) is more than the 200000",
          "player.maxLineBet: no spin on Frost & Gems at the top line bet is affordable with the 200000 starting "
          "coins (196 x 1024 ways = 200704)"}},
        {200000, 1, 196, {"player.maxLineBet: no spin on Frost & Gems"}},
        {1024, 1, 1, {}},
        {1023, 1, 1, {"the default bet on Frost & Gems (1 x 1024 ways = 1024) is more than the 1023"}},
        {19, 1, 1, {"the default bet on Pharaoh's Gold (1 x 20 lines = 20) is more than the 19"}},
    };
    const json shipped = Read("game.json");
    for (const auto& c : cases) {
        SCOPED_TRACE(fmt::format("{} coins, line bet {} of {}", c.coins, c.defLineBet, c.maxLineBet));
        json g = shipped;
        g["player"]["defCoinsCount"] = c.coins;
        g["player"]["defLineBet"] = c.defLineBet;
        g["player"]["maxLineBet"] = c.maxLineBet;
        Write("game.json", g);
        const auto r = RunGoldrift("validate " + File("game.json"));
        EXPECT_EQ(r.exitCode, c.errors.empty() ? 0 : 1) << r.out;
        // Each listed text must appear, but others may too: 19 coins are also too few for Frost &
        // Gems, and that row asks only about Pharaoh's Gold.
        for (const char* e : c.errors) EXPECT_NE(r.out.find(e), std::string::npos) << r.out;
    }
}

// Each row changes Pharaoh's Gold (wild 7, scatter 8, jackpot symbol 6), checked with its game.
TEST_F(Validate, RefusesMachinesThatCannotBePlayed) {
    // Two strips, one stop long and 30 stops long, are refused alike because each holds a single
    // symbol. The wild's id 7 is refused as the jackpot symbol while the wild is on, and accepted
    // once useWild is false.
    const struct {
        const char* name;
        std::function<void(json&)> change;
        const char* error; // "" when the machine stays valid
    } cases[] = {
        {"one-stop strip", [](json& m) { m["reels"][0]["symbOrder"] = json::array({3}); },
         "reels[0].symbOrder: the strip holds symbol 3 only"},
        {"strip of one symbol", [](json& m) { m["reels"][2]["symbOrder"] = json(std::vector<int>(30, 1)); },
         "reels[2].symbOrder: the strip holds symbol 1 only"},
        {"jackpot symbol is the wild", [](json& m) { m["jp_symbol_id"] = 7; },
         "jp_symbol_id: symbol 7 is the wild (wild_id) too"},
        {"jackpot symbol is the scatter", [](json& m) { m["jp_symbol_id"] = 8; },
         "jp_symbol_id: symbol 8 is the scatter (scatter_id) too"},
        {"jackpot symbol is a wild that is off",
         [](json& m) {
             m["jp_symbol_id"] = 7;
             m["useWild"] = false;
         },
         ""},
        {"a thousand free spins per scatter win",
         [](json& m) {
             // If a free spin wins 1000 more with chance p, it brings 1000 x p new ones on
             // average; from p = 1/1000 up, the expected total has no end.
             for (auto& s : m["scatterPayTable"]) s["freeSpins"] = 1000;
         },
         "pharaoh.json: $: free spins never end on average"},
    };
    const json shipped = Read("machines/pharaoh.json");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        json m = shipped;
        c.change(m);
        Write("machines/pharaoh.json", m);
        // The changed machine is reached through the game file, so the message must come from the
        // check of the game's machines.
        const auto r = RunGoldrift("validate " + File("game.json"));
        if (*c.error) {
            EXPECT_EQ(r.exitCode, 1) << r.out;
            EXPECT_NE(r.out.find(c.error), std::string::npos) << r.out;
        } else {
            EXPECT_EQ(r.exitCode, 0) << r.out;
        }
    }
}

} // namespace
