/*
 * Exercises the SQLite preference store against real files: typed values, files that are not a
 * usable store, places that cannot be written, and durable steps. The fixture holds a scratch
 * folder and a path in it, and a test usually writes through one store, then checks through a
 * second store on the same path, a raw connection or the bytes of the file. Log captures matter as
 * much as the values, since several tests fix the number of messages a problem may cause. Tests
 * that need another user or a sudden stop fork a child and read the verdict from its exit code.
 * The last part checks how the default path follows from environment variables.
 */
#include <gtest/gtest.h>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "PrefsTestUtil.h"
#include "platform/Log.h"
#include "platform/Prefs.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <sys/wait.h>
#include <unistd.h>

using namespace Goldrift;
using namespace PrefsTest;

namespace {

class PrefsFixture : public ::testing::Test {
protected:
    // Many tests provoke log messages on purpose; with echo off they stay out of the test output,
    // while a Log::Capture still receives them.
    void SetUp() override { Log::SetEcho(false); }
    void TearDown() override { Log::SetEcho(true); }
    // Reads path at the time of the call, so a test may assign another path first. Each call makes
    // a separate store, and two may be open on one file together.
    std::unique_ptr<IPrefs> Open() { return OpenSqlitePrefs(path); }
    // Files in the scratch folder whose names start with `prefix`.
    std::vector<std::string> FilesStartingWith(const std::string& prefix) const {
        std::vector<std::string> out;
        for (auto& e : fs::directory_iterator(dir.Path())) {
            std::string name = e.path().filename().string();
            // Searching backwards from position 0 can match at position 0 alone, which makes this
            // a starts-with test.
            if (name.rfind(prefix, 0) == 0) out.push_back(e.path().string());
        }
        // A directory iterator gives no promised order; sorting makes indexes such as moved[0]
        // repeatable.
        std::sort(out.begin(), out.end());
        return out;
    }
    // Moved-aside stores, without the journal files that travel with them.
    std::vector<std::string> MovedStores() const {
        std::vector<std::string> out;
        for (auto& f : FilesStartingWith("prefs.db.bad-")) {
            if (!f.ends_with("-wal") && !f.ends_with("-shm") && !f.ends_with("-journal")) out.push_back(f);
        }
        return out;
    }

    // Must stay declared before path, whose initializer calls dir.File: members are initialized in
    // the order they are declared.
    ScratchDir dir;
    std::string path = dir.File("prefs.db");
};

// ---- values ---------------------------------------------------------------------------

struct Sample {
    std::string key;
    std::variant<int, float, std::string> value;
};

// A variant holds one alternative at a time, so one of the three pointers is non-null and one
// setter runs.
void Put(IPrefs& p, const Sample& s) {
    if (auto* i = std::get_if<int>(&s.value)) p.SetInt(s.key, *i);
    if (auto* f = std::get_if<float>(&s.value)) p.SetFloat(s.key, *f);
    if (auto* t = std::get_if<std::string>(&s.value)) p.SetString(s.key, *t);
}

// Reads with defaults that no sample uses (-7 and "default"), so a key that was lost cannot pass
// as its own default.
void ExpectHolds(const IPrefs& p, const Sample& s) {
    SCOPED_TRACE("key " + s.key);
    EXPECT_TRUE(p.HasKey(s.key));
    if (auto* i = std::get_if<int>(&s.value)) {
        EXPECT_EQ(p.GetInt(s.key, -7), *i);
    }
    if (auto* f = std::get_if<float>(&s.value)) {
        float got = p.GetFloat(s.key, -7.0f);
        // NaN compares unequal even to itself and needs its own check. For other floats the sign
        // bit is compared too, because -0.0f == 0.0f would hide a lost sign.
        if (std::isnan(*f)) {
            EXPECT_TRUE(std::isnan(got));
        } else {
            EXPECT_EQ(got, *f);
            EXPECT_EQ(std::signbit(got), std::signbit(*f));
        }
    }
    if (auto* t = std::get_if<std::string>(&s.value)) {
        EXPECT_EQ(p.GetString(s.key, "default"), *t);
    }
}

// Values at the edges of each type, and keys that would break SQL built by pasting strings
// together. The text with an embedded NUL is given its length of 3; without it the string would
// end after "a".
const std::vector<Sample>& Samples() {
    static const std::vector<Sample> samples = {
        {"zv_slot_coins", 500},
        {"int_min", INT_MIN},
        {"int_max", INT_MAX},
        {"zv_slot_level_progress", 37.3f},
        {"tiny", 1.0e-40f}, // denormal
        {"negative_zero", -0.0f},
        {"infinite", INFINITY},
        {"not_a_number", NAN},
        {"dealTimer", std::string("02/28/2026 23:59:07")},
        {"empty", std::string()},
        {"unicode", std::string("Münze – 金")},
        {"embedded_nul", std::string("a\0b", 3)},
        {"it's'); DROP TABLE prefs; --", std::string("'); DELETE FROM prefs; --")},
        {"", 3},
    };
    return samples;
}

TEST_F(PrefsFixture, EveryTypeRoundTripsInSessionAndAfterReopen) {
    {
        // The inner block ends this store before the next one opens, so the second round of checks
        // depends on what reached the file.
        auto p = Open();
        for (auto& s : Samples()) Put(*p, s);
        for (auto& s : Samples()) ExpectHolds(*p, s);
    }
    auto p = Open();
    for (auto& s : Samples()) ExpectHolds(*p, s);
}

TEST_F(PrefsFixture, MissingKeyReadsAsDefault) {
    auto p = Open();
    EXPECT_FALSE(p->HasKey("zv_soundon"));
    EXPECT_EQ(p->GetInt("zv_soundon", 1), 1);
    EXPECT_EQ(p->GetFloat("zv_volume", 0.5f), 0.5f);
    EXPECT_EQ(p->GetString("name", "Player"), "Player");
}

TEST_F(PrefsFixture, KeyOfAnotherTypeReadsAsDefaultAndNewTypeReplacesOld) {
    {
        auto p = Open();
        p->SetInt("coins", 42);
        p->SetFloat("volume", 0.25f);
        p->SetString("timer", "12");
    }
    auto p = Open();
    // Reads do not convert between types: the int 42 is not offered as a float or a text, and the
    // text "12" is not parsed as an int. Each mismatch gives the caller's default, though HasKey
    // still reports the key.
    EXPECT_EQ(p->GetFloat("coins", 9.5f), 9.5f);
    EXPECT_EQ(p->GetString("coins", "none"), "none");
    EXPECT_EQ(p->GetInt("volume", 3), 3);
    EXPECT_EQ(p->GetInt("timer", 4), 4);
    EXPECT_TRUE(p->HasKey("coins"));

    p->SetString("coins", "many");
    EXPECT_EQ(p->GetInt("coins", -1), -1);
    // Opened while p is still alive, so the replaced type has to be in the file already and not
    // just in p's memory.
    auto again = Open();
    EXPECT_EQ(again->GetString("coins"), "many");
    EXPECT_EQ(again->GetInt("coins", -1), -1);
}

// Rows changed behind the game's back: a value not of its row's type reads as missing (the
// caller's default applies, not a 0 made of the text), its row leaves the file, and the log
// says which key. The rows around them are untouched.
TEST_F(PrefsFixture, ARowWhoseValueIsNotOfItsTypeReadsAsMissingAndIsDropped) {
    {
        auto p = Open();
        p->SetInt("keep_int", 7);
        p->SetFloat("keep_float", 0.5f);
        p->SetString("keep_text", "x");
        p->SetFloat("keep_nan", NAN);
    }
    {
        RawDb db(path);
        // The columns are key, type and value. Seven of the eight rows contradict their type,
        // which gives the seven log lines expected below; whole_float is the one that must
        // survive. 99999999999 is a whole number but exceeds INT_MAX, 2147483647, so it is refused
        // instead of being cut down.
        db.Exec(
            "INSERT INTO prefs VALUES ('coins', 'int', 'lots'), ('huge', 'int', 99999999999),"
            " ('fraction', 'int', 2.5), ('volume', 'float', 'loud'), ('name', 'string', 12),"
            " ('blob', 'string', x'00ff'), ('none', 'int', NULL), ('whole_float', 'float', 3)");
    }
    Log::Capture log;
    auto p = Open();
    EXPECT_EQ(p->GetInt("coins", 1000), 1000);
    EXPECT_EQ(p->GetInt("huge", 5), 5);
    EXPECT_EQ(p->GetInt("fraction", 5), 5);
    EXPECT_EQ(p->GetInt("none", 5), 5);
    EXPECT_EQ(p->GetFloat("volume", 0.75f), 0.75f);
    EXPECT_EQ(p->GetString("name", "Player"), "Player");
    EXPECT_EQ(p->GetString("blob", "Player"), "Player");
    for (const char* key : {"coins", "huge", "fraction", "volume", "name", "blob", "none"}) {
        EXPECT_FALSE(p->HasKey(key)) << key;
        // A new raw connection looks at the file itself: hiding the bad row in the store's memory
        // would not be enough.
        EXPECT_EQ(RawDb(path).Text(fmt::format("SELECT count(*) FROM prefs WHERE key = '{}'", key)), "0") << key;
    }
    EXPECT_TRUE(
        log.Has("Preferences: the value of 'coins' was changed outside the game (int value 'lots' is not a "
                "whole number); dropped it, the default applies."))
        << fmt::format("{}", fmt::join(log.Lines(), "\n"));
    EXPECT_TRUE(log.HasPart("'huge' was changed outside the game (int value 99999999999 does not fit an int)"));
    EXPECT_TRUE(log.HasPart("'name' was changed outside the game (string value 12 is not a text)"));
    EXPECT_EQ(log.Lines().size(), 7u);

    EXPECT_EQ(p->GetInt("keep_int"), 7);
    EXPECT_EQ(p->GetFloat("keep_float"), 0.5f);
    EXPECT_EQ(p->GetString("keep_text"), "x");
    // A NULL is judged by its row's type: in a float row it stands for NaN and stays, while the
    // int row 'none' with NULL was dropped above.
    EXPECT_TRUE(std::isnan(p->GetFloat("keep_nan", 1.0f))) << "the game writes NaN as NULL; it reads back";
    EXPECT_EQ(p->GetFloat("whole_float"), 3.0f) << "a whole number is a number";
    EXPECT_EQ(RawDb(path).Text("PRAGMA integrity_check"), "ok");
}

TEST_F(PrefsFixture, DeleteKeyAndDeleteAllLastAcrossReopen) {
    {
        auto p = Open();
        p->SetInt("a", 1);
        p->SetInt("b", 2);
        p->SetString("c", "3");
        p->DeleteKey("a");
        // Deleting a key that was never stored must leave the other keys as they are; b is still
        // read after the reopen.
        p->DeleteKey("never-set");
        EXPECT_FALSE(p->HasKey("a"));
        EXPECT_EQ(p->GetInt("a", -1), -1);
    }
    {
        auto p = Open();
        EXPECT_FALSE(p->HasKey("a"));
        EXPECT_EQ(p->GetInt("b"), 2);
        p->DeleteAll();
        EXPECT_FALSE(p->HasKey("b"));
        EXPECT_FALSE(p->HasKey("c"));
        p->SetInt("d", 4); // the store still works after emptying it
    }
    auto p = Open();
    EXPECT_FALSE(p->HasKey("b"));
    EXPECT_FALSE(p->HasKey("c"));
    EXPECT_EQ(p->GetInt("d"), 4);
}

TEST_F(PrefsFixture, CreatesMissingParentFolders) {
    // Replaces the fixture's path before the first Open; none of the folders a, b and c has been
    // made by the test.
    path = dir.File("a/b/c/prefs.db");
    Log::Capture log;
    auto p = Open();
    p->SetInt("coins", 7);
    EXPECT_TRUE(fs::exists(path));
    EXPECT_EQ(Open()->GetInt("coins"), 7);
    // Making the folders is ordinary work on a first start, so it must not be reported.
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(PrefsFixture, SetIsVisibleToAnIndependentConnectionAtOnce) {
    auto p = Open();
    p->SetInt("zv_slot_coins", 1234);
    p->SetFloat("zv_volume", 0.75f);
    // Read while the store stays open: the value must be committed, not only cached.
    RawDb other(path);
    // Type and value are joined into one text, so a single comparison covers both columns. 0.75
    // has an exact binary form and therefore prints without rounding digits.
    EXPECT_EQ(other.Text("SELECT type || ':' || value FROM prefs WHERE key = 'zv_slot_coins'"), "int:1234");
    EXPECT_EQ(other.Text("SELECT type || ':' || value FROM prefs WHERE key = 'zv_volume'"), "float:0.75");
    EXPECT_EQ(other.Text("PRAGMA journal_mode"), "wal");
    // Version 1 marks the store's current layout. The bad-file cases below rely on it: one is
    // foreign yet claims 1, another claims 2.
    EXPECT_EQ(other.Text("PRAGMA user_version"), "1");
}

TEST_F(PrefsFixture, NameThatLooksLikeAUriIsAnOrdinaryFile) {
    // SQLite would read this name as an in-memory database if it were passed through as is.
    const std::string name = "file:odd?mode=memory#x%41 y.db";
    // The name must be relative to look like a URI, so the test moves into the scratch folder. The
    // working directory belongs to the whole process and is put back before the final check.
    const fs::path cwd = fs::current_path();
    fs::current_path(dir.Path());
    {
        auto p = OpenSqlitePrefs(name);
        p->SetInt("coins", 8);
        EXPECT_EQ(OpenSqlitePrefs(name)->GetInt("coins"), 8);
    }
    fs::current_path(cwd);
    // Looks for the literal name, with ?, # and %41 neither cut off nor decoded.
    EXPECT_TRUE(fs::exists(dir.Path() / name));
}

// A file of zero bytes is a valid empty database to SQLite, so it is neither moved aside nor
// reported.
TEST_F(PrefsFixture, EmptyFileIsSetUpInPlace) {
    WriteAll(path, "");
    Log::Capture log;
    auto p = Open();
    p->SetInt("coins", 5);
    EXPECT_EQ(Open()->GetInt("coins"), 5);
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(FilesStartingWith("prefs.db.bad").size(), 0u);
}

// ---- files that are not a store -------------------------------------------------------

struct BadFile {
    const char* name;
    const char* reason; // part of the log line
    // Puts the bad file at the given path. It must close whatever it opened before returning,
    // since the test then reads the raw bytes and opens the store on them.
    std::function<void(const std::string& path)> make;
};

// Writes 200 characters per key, so the key count sets the file size: 200 keys come to at least
// 40000 bytes. With 0 keys it still creates the store.
void MakeStore(const std::string& path, int keys) {
    auto p = OpenSqlitePrefs(path);
    for (int i = 0; i < keys; ++i) p->SetString("key" + std::to_string(i), std::string(200, 'x'));
}

const BadFile kBadFiles[] = {
    {"garbage", "not an SQLite database",
     [](const std::string& path) {
         std::string bytes;
         // The same bytes on each run, with values from 0 to 250. The first is 0, so the file
         // cannot begin with SQLite's header text.
         for (int i = 0; i < 5000; ++i) bytes += static_cast<char>((i * 7919) % 251);
         WriteAll(path, bytes);
     }},
    {"truncated", "damaged",
     [](const std::string& path) {
         MakeStore(path, 200);
         // The header survives the cut but the pages in the second half are gone, so this is
         // reported as damage and not as a file of another kind.
         fs::resize_file(path, fs::file_size(path) / 2);
     }},
    // Found by the store's fuzzer: one byte of a store of mixed values changed at 60% of the
    // file. The pages still read well (a quick check passes), but writes fail as malformed:
    // kept, the file would never be saved to again.
    {"damaged_deep_inside", "damaged",
     [](const std::string& path) {
         {
             // This store must be closed before the bytes are read below. Its keys, values and
             // their order decide what lies at the changed offset, so altering them may hit a
             // harmless byte and empty the case of its point.
             auto p = OpenSqlitePrefs(path);
             int n = 1000;
             for (const char* key : {"zv_slot_coins", "zv_slot_level", "zv_slot_autospins", "zv_slot_minijackpot",
                                     "zv_slot_maxijackpot", "zv_slot_megajackpot", "zv_slot_fbcoins"})
                 p->SetInt(key, n += 37);
             p->SetFloat("zv_slot_level_progress", 37.5f);
             p->SetFloat("zv_volume", 0.25f);
             p->SetFloat("nan", NAN);
             p->SetString("dealTimer", "02/28/2026 23:59:07");
             p->SetString("zv_slot_pending", R"({"machine":1,"stops":[3,4,5]})");
             for (int k = 0; k < 40; ++k)
                 p->SetString("filler_" + std::to_string(k), std::string(static_cast<size_t>(k * 7), 'x'));
         }
         std::string bytes = ReadAll(path);
         // 0x9999 / 65536 is just under 0.6, and multiplying first keeps it in whole numbers: a
         // file of 20480 bytes would be changed at offset 12287.
         bytes[bytes.size() * 0x9999 / 65536] = static_cast<char>(0x99);
         WriteAll(path, bytes);
     }},
    // Also the fuzzer's: byte 18 of the header (the file format's write version) changed.
    // SQLite then opens the file read-only, although the file may be written.
    {"header_says_read_only", "its header says it cannot be written",
     [](const std::string& path) {
         MakeStore(path, 5);
         std::string bytes = ReadAll(path);
         bytes[18] = 0x3c;
         WriteAll(path, bytes);
     }},
    {"foreign", "not a Goldrift preference store",
     [](const std::string& path) {
         RawDb db(path);
         // Leaves user_version at its default of 0, so this database does not carry the store's
         // version.
         db.Exec("CREATE TABLE scores (name TEXT, points INTEGER); INSERT INTO scores VALUES ('ann', 3);");
     }},
    {"foreign_same_version", "expected layout",
     [](const std::string& path) {
         RawDb db(path);
         // The version matches but the table has columns k and v, so the version alone must not be
         // enough to accept a file.
         db.Exec("CREATE TABLE prefs (k TEXT, v TEXT); PRAGMA user_version = 1;");
     }},
    {"future_version", "schema version 2 is newer",
     [](const std::string& path) {
         MakeStore(path, 1);
         RawDb(path).Exec("PRAGMA user_version = 2");
     }},
};

// The fixture supplies the path and helpers, the parameter interface supplies GetParam; the test
// below runs once for each entry of kBadFiles.
class PrefsBadFile : public PrefsFixture, public ::testing::WithParamInterface<BadFile> {};

TEST_P(PrefsBadFile, IsMovedAsideIntactAndStoreStartsEmpty) {
    GetParam().make(path);
    const std::string original = ReadAll(path);
    // An empty file would be set up in place instead of being moved, so a maker that wrote nothing
    // must stop the test here.
    ASSERT_FALSE(original.empty());

    Log::Capture log;
    auto p = Open();
    // These two counts are assertions because the lines after them index element 0.
    ASSERT_EQ(log.Lines().size(), 1u);
    auto moved = MovedStores();
    ASSERT_EQ(moved.size(), 1u);
    const std::string& line = log.Lines()[0];
    EXPECT_NE(line.find(path), std::string::npos) << line;
    EXPECT_NE(line.find(moved[0]), std::string::npos) << line;
    EXPECT_NE(line.find(GetParam().reason), std::string::npos) << line;
    // The moved file must match byte for byte, so opening the store may not repair or otherwise
    // write to it first.
    EXPECT_EQ(ReadAll(moved[0]), original);

    EXPECT_FALSE(p->HasKey("key0"));
    p->SetInt("zv_slot_coins", 99);
    // Closes the new store before reopening. The second open must find a good file: the log stays
    // at one line and there is still one moved store.
    p.reset();
    auto reopened = Open();
    EXPECT_EQ(reopened->GetInt("zv_slot_coins"), 99);
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(MovedStores().size(), 1u);
    EXPECT_FALSE(fs::exists(path + "-journal"));
}

// The lambda turns each entry's name into the test's name, so names must be unique and use
// letters, digits and underscores only, as GoogleTest demands.
INSTANTIATE_TEST_SUITE_P(Files, PrefsBadFile, ::testing::ValuesIn(kBadFiles),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PrefsFixture, ForeignDatabaseTakesItsUncommittedJournalAlong) {
    // Another program's WAL database, still holding changes only in its -wal file.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    // The last connection to close normally copies the -wal file into the database and deletes it.
    // This switch prevents that, so the inserted row stays in the -wal file.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_exec(db, "PRAGMA journal_mode = WAL; CREATE TABLE notes (t TEXT); INSERT INTO notes VALUES ('keep me');",
                 nullptr, nullptr, nullptr);
    sqlite3_close(db);
    ASSERT_TRUE(fs::exists(path + "-wal"));
    const std::string main = ReadAll(path), wal = ReadAll(path + "-wal");

    auto p = Open();
    auto moved = MovedStores();
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(ReadAll(moved[0]), main);
    // SQLite finds a -wal file by the name of its database, so both must be moved under the same
    // new name or the row is lost.
    EXPECT_EQ(ReadAll(moved[0] + "-wal"), wal);
    // Comes after the byte comparisons because opening the database can itself change both files.
    EXPECT_EQ(RawDb(moved[0]).Text("SELECT t FROM notes"), "keep me");
    p->SetInt("a", 1);
    EXPECT_EQ(Open()->GetInt("a"), 1);
}

TEST_F(PrefsFixture, SecondBadFileInTheSameSecondGetsItsOwnName) {
    WriteAll(path, "first garbage, long enough to be no database at all.........................................");
    // The temporary store ends with this statement, leaving a fresh store at path, which the next
    // line overwrites with the second bad file.
    Open();
    WriteAll(path, "second garbage, long enough to be no database at all........................................");
    Open();
    auto moved = MovedStores();
    // If both moves chose the same name, the second would replace the first and one file would be
    // left.
    ASSERT_EQ(moved.size(), 2u);
    EXPECT_NE(ReadAll(moved[0]), ReadAll(moved[1]));
}

// ---- places that cannot be written ----------------------------------------------------

// The store must serve the session from memory and say so exactly once.
void ExpectSessionOnly(IPrefs& p, const Log::Capture& log, const std::string& path) {
    p.SetInt("zv_slot_coins", 10);
    p.SetInt("zv_slot_coins", 11);
    p.SetFloat("zv_volume", 0.5f);
    p.SetString("dealTimer", "01/01/2026 10:00:00");
    p.DeleteKey("zv_volume");
    EXPECT_EQ(p.GetInt("zv_slot_coins"), 11);
    EXPECT_FALSE(p.HasKey("zv_volume"));
    EXPECT_EQ(p.GetString("dealTimer"), "01/01/2026 10:00:00");
    // Five changes were made above and one line is allowed. The capture must therefore start
    // before the store is opened and hold no other message.
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].find("cannot be saved"), std::string::npos) << log.Lines()[0];
    EXPECT_NE(log.Lines()[0].find(path), std::string::npos) << log.Lines()[0];
}

TEST_F(PrefsFixture, ParentThatIsAFileIsReportedOnceAndValuesLiveInMemory) {
    WriteAll(dir.File("blocker"), "a plain file");
    path = dir.File("blocker/prefs.db");
    Log::Capture log;
    auto p = Open();
    ExpectSessionOnly(*p, log, path);
    EXPECT_NE(log.Lines()[0].find("Not a directory"), std::string::npos) << log.Lines()[0];
    EXPECT_EQ(ReadAll(dir.File("blocker")), "a plain file");
}

TEST_F(PrefsFixture, PathThatIsAFolderIsReportedOnceAndLeftAlone) {
    fs::create_directories(path);
    Log::Capture log;
    auto p = Open();
    ExpectSessionOnly(*p, log, path);
    // An unusable path is not treated like a bad file: the folder keeps its place.
    EXPECT_TRUE(fs::is_directory(path));
}

TEST_F(PrefsFixture, ReadOnlyFileKeepsItsValuesAndTheSessionsChanges) {
    MakeStore(path, 0);
    OpenSqlitePrefs(path)->SetInt("zv_slot_level", 6);
    const std::string before = ReadAll(path);
    // Other users may enter the folder but not create files in it, so SQLite can add no journal
    // beside the store; the file itself becomes read-only on the next line.
    fs::permissions(dir.Path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                    fs::perms::others_read | fs::perms::others_exec);
    fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);

    // Root writes through any mode bits, so the check runs as an unprivileged user.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The group goes first, because once the user id is dropped the process may no longer
        // change its group. Exit code 3 tells a failed switch from a failed check.
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(3);
        Log::Capture log;
        auto p = Open();
        bool ok = p->GetInt("zv_slot_level") == 6;
        ExpectSessionOnly(*p, log, path);
        // Failures recorded in the child stay in its copy of memory, so they are folded into the
        // exit code for the parent.
        ok = ok && !::testing::Test::HasFailure();
        for (auto& l : log.Lines()) std::printf("child log: %s\n", l.c_str());
        // _exit does not flush stdio, so the lines must be flushed by hand. It also keeps the
        // child from running the fixture's teardown and the remaining tests.
        std::fflush(stdout);
        _exit(ok ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // The exit code means something only if the child ended by exiting and not by a signal.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(ReadAll(path), before);
    EXPECT_EQ(FilesStartingWith("prefs.db.bad").size(), 0u);
}

TEST_F(PrefsFixture, WriteBlockedMidSessionIsReportedOnceAndCaughtUpLater) {
    auto p = Open();
    p->SetInt("zv_slot_coins", 1);
    Log::Capture log;
    {
        // Another program holds the write lock for a while.
        RawDb other(path);
        // Takes the write lock at once, without needing a write of its own; reading stays
        // possible.
        other.Exec("BEGIN IMMEDIATE");
        p->SetInt("zv_slot_coins", 2);
        p->SetInt("zv_slot_fbcoins", 1);
        // The file still holds the value 1 for this key. Catching up must therefore remove a row
        // as well as write the missed ones, which the fresh store checks below.
        p->DeleteKey("zv_slot_coins");
        EXPECT_FALSE(p->HasKey("zv_slot_coins"));
        EXPECT_EQ(p->GetInt("zv_slot_fbcoins"), 1);
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_NE(log.Lines()[0].find("cannot be saved"), std::string::npos);
        EXPECT_NE(log.Lines()[0].find("locked"), std::string::npos) << log.Lines()[0];
        other.Exec("ROLLBACK");
    }
    p->SetInt("zv_slot_level", 3); // the first good write brings the file up to date
    auto fresh = Open();
    EXPECT_FALSE(fresh->HasKey("zv_slot_coins"));
    EXPECT_EQ(fresh->GetInt("zv_slot_fbcoins"), 1);
    EXPECT_EQ(fresh->GetInt("zv_slot_level"), 3);
    EXPECT_EQ(log.Lines().size(), 1u);
}

TEST_F(PrefsFixture, DeleteAllBlockedMidSessionIsCaughtUpLater) {
    auto p = Open();
    p->SetInt("a", 1);
    p->SetString("b", "2");
    {
        RawDb other(path);
        other.Exec("BEGIN IMMEDIATE");
        // The file keeps a and b while it is locked, so the later write of c also has to carry out
        // this emptying.
        p->DeleteAll();
        EXPECT_FALSE(p->HasKey("a"));
        other.Exec("ROLLBACK");
    }
    p->SetInt("c", 3);
    auto fresh = Open();
    EXPECT_FALSE(fresh->HasKey("a"));
    EXPECT_FALSE(fresh->HasKey("b"));
    EXPECT_EQ(fresh->GetInt("c"), 3);
}

// ---- durable steps ---------------------------------------------------------------------

// A stop inside a step (here the process ends in the middle of it, as a kill would) leaves
// the file as it was before the step; a step that ends is stored whole. A nested step joins
// the outer one, so its writes go with the outer step's fate.
TEST_F(PrefsFixture, AStepIsStoredWholeOrNotAtAll) {
    // This temporary store is closed before the fork: an SQLite connection must not be carried
    // into a child process, so the child opens its own.
    OpenSqlitePrefs(path)->SetInt("zv_slot_coins", 100);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        auto p = OpenSqlitePrefs(path);
        p->Atomically([&] {
            p->SetInt("zv_slot_coins", 60);
            // Had the inner step committed by itself, "spin" would be in the file after the stop.
            p->Atomically([&] { p->SetString("zv_slot_pending", "spin"); });
            // Ends the process with the step open: no destructor runs and nothing is rolled back
            // by hand. Code 0 shows that the middle was reached; getting past the step gives 1.
            _exit(0);
        });
        _exit(1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    {
        auto after = Open();
        EXPECT_EQ(after->GetInt("zv_slot_coins"), 100);
        EXPECT_FALSE(after->HasKey("zv_slot_pending"));
    }

    auto p = Open();
    EXPECT_TRUE(p->Atomically([&] {
        p->SetInt("zv_slot_coins", 60);
        p->SetString("zv_slot_pending", "spin");
        // The key was never stored; deleting it inside a step must not make the step fail.
        p->DeleteKey("zv_slot_fbcoins");
    }));
    auto fresh = Open();
    EXPECT_EQ(fresh->GetInt("zv_slot_coins"), 60);
    EXPECT_EQ(fresh->GetString("zv_slot_pending"), "spin");
}

// A step that cannot reach the file says so and keeps its values for the session; the next
// good write stores them.
TEST_F(PrefsFixture, AStepBlockedByAnotherWriterIsCaughtUpLater) {
    auto p = Open();
    p->SetInt("zv_slot_coins", 100);
    Log::Capture log;
    {
        RawDb other(path);
        other.Exec("BEGIN IMMEDIATE");
        // The step's function still runs and its values count for the session; the false result
        // says they are not on disk.
        EXPECT_FALSE(p->Atomically([&] {
            p->SetInt("zv_slot_coins", 60);
            p->SetInt("zv_slot_level", 2);
        }));
        EXPECT_EQ(p->GetInt("zv_slot_coins"), 60);
        other.Exec("ROLLBACK");
    }
    EXPECT_EQ(log.Lines().size(), 1u);
    // This step succeeds and takes the two missed values along, so a fresh store reads 60, 2 and
    // 1.
    EXPECT_TRUE(p->Atomically([&] { p->SetInt("zv_slot_fbcoins", 1); }));
    auto fresh = Open();
    EXPECT_EQ(fresh->GetInt("zv_slot_coins"), 60);
    EXPECT_EQ(fresh->GetInt("zv_slot_level"), 2);
    EXPECT_EQ(fresh->GetInt("zv_slot_fbcoins"), 1);
}

// A store that lives in memory only runs the step and says it is not on disk.
TEST_F(PrefsFixture, AStepOfAStoreInMemoryReportsItIsNotDurable) {
    std::string file = dir.File("plain");
    WriteAll(file, "x");
    // The parent of this path is a plain file, so no database can be created there and the store
    // stays in memory.
    auto p = OpenSqlitePrefs(file + "/prefs.db");
    EXPECT_FALSE(p->Atomically([&] { p->SetInt("a", 1); }));
    EXPECT_EQ(p->GetInt("a"), 1);
}

// ---- default location -----------------------------------------------------------------

class ScopedEnv {
public:
    // A null value unsets the variable, while "" sets it to empty; the cases below need both. The
    // old value is copied because setenv may invalidate the pointer from getenv. The name is kept
    // as a pointer and must outlive the object, as literals do.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    ~ScopedEnv() {
        if (old_) {
            setenv(name_, old_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }

private:
    const char* name_;
    // Empty when the variable was not set at all, which differs from set to "": the destructor
    // then unsets it instead of writing an empty value.
    std::optional<std::string> old_;
};

struct PathCase {
    const char* prefs;
    const char* xdg;
    const char* home;
    const char* expected;
};

// An empty override counts as none, and an empty or relative XDG folder is passed over. With
// "relative/dir" and home /home/u the result is therefore /home/u/.local/share/goldrift/prefs.db.
TEST(DefaultPrefsPath, FollowsTheOverrideThenXdgThenHome) {
    const PathCase cases[] = {
        {"/custom/p.db", "/xdg", "/home/u", "/custom/p.db"},
        {nullptr, "/xdg", "/home/u", "/xdg/goldrift/prefs.db"},
        {"", "/xdg", "/home/u", "/xdg/goldrift/prefs.db"},
        {nullptr, nullptr, "/home/u", "/home/u/.local/share/goldrift/prefs.db"},
        {nullptr, "", "/home/u", "/home/u/.local/share/goldrift/prefs.db"},
        {nullptr, "relative/dir", "/home/u", "/home/u/.local/share/goldrift/prefs.db"},
    };
    for (const auto& c : cases) {
        // The guards live for one round of the loop, so each case starts from the original
        // environment.
        ScopedEnv a("GOLDRIFT_PREFS", c.prefs), b("XDG_DATA_HOME", c.xdg), h("HOME", c.home);
        EXPECT_EQ(DefaultPrefsPath(), c.expected)
            << (c.prefs ? c.prefs : "-") << " " << (c.xdg ? c.xdg : "-") << " " << c.home;
    }
}

} // namespace
