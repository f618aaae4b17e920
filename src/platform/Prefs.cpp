// The SQLite preference store. Every value lives twice: in an in-memory map that serves
// all reads, and in one table of the database file, written through on every change.
// Whatever goes wrong with the file, the game keeps the map and carries on.
//
// Sections:
//   1. SQLite helpers: Statement, binding and reading text, ErrorText, QueryInt
//   2. Reading a file: BadRow, RowValue, Inspect (is it our store, and its values)
//   3. The file on disk: FileUri, MoveAside (a bad file set aside with its journals)
//   4. SqlitePrefs: the reads and writes of IPrefs, Atomically's steps, Save and Saved
//      (write-through and catching up), Open, PeekReadOnly, CreateSchema, SetAside, Close
//   5. Where the store lives: DefaultPrefsPath
#include "platform/Prefs.h"

#include "platform/Log.h"

#include <sqlite3.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <fmt/format.h>
#include <map>
#include <optional>
#include <pwd.h>
#include <set>
#include <sys/file.h>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <utility>
#include <variant>
#include <vector>

namespace Goldrift {
namespace {

namespace fs = std::filesystem;

// user_version of the layout below; a file with a higher number was written by a newer game.
constexpr int kSchemaVersion = 1;
// How long a write waits for another connection (a second copy of the game, a tool) to
// let go of the file before it counts as failed. Short: writes happen on the frame thread.
constexpr int kBusyTimeoutMs = 250;
// A file that cannot be read when the store opens is tried this often, this far apart.
constexpr int kOpenAttempts = 5;
constexpr auto kOpenPause = std::chrono::milliseconds(200);

constexpr const char* kCreateSchema =
    "CREATE TABLE prefs ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " type TEXT NOT NULL CHECK (type IN ('int', 'float', 'string')),"
    " value)";

using Value = std::variant<int, float, std::string>;

// Owns a prepared statement; reset after every use so it can be stepped again.
class Statement {
public:
    Statement() = default;
    Statement(sqlite3* db, const char* sql) {
        sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt_, nullptr);
    }
    Statement(Statement&& o) noexcept : stmt_(std::exchange(o.stmt_, nullptr)) {}
    Statement& operator=(Statement&& o) noexcept {
        std::swap(stmt_, o.stmt_);
        return *this;
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    explicit operator bool() const { return stmt_ != nullptr; }
    sqlite3_stmt* get() const { return stmt_; }

    // Steps a statement that returns no rows; true on success. Leaves it reset and unbound.
    bool Run() {
        int rc = sqlite3_step(stmt_);
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
        return rc == SQLITE_DONE;
    }

private:
    sqlite3_stmt* stmt_ = nullptr;
};

void BindText(sqlite3_stmt* s, int index, std::string_view text) {
    // The text outlives the step that reads it, so SQLite need not copy it.
    sqlite3_bind_text(s, index, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
}

std::string ColumnText(sqlite3_stmt* s, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, column));
    return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(s, column))) : std::string();
}

// Why a database call failed, with the operating system's reason when there is one.
std::string ErrorText(sqlite3* db) {
    std::string text = db ? sqlite3_errmsg(db) : "out of memory";
    int sys = db ? sqlite3_system_errno(db) : 0;
    if (sys != 0) text += fmt::format(" ({})", std::generic_category().message(sys));
    return text;
}

// What opening found in the file.
struct Inspection {
    enum Kind { Good, Empty, Invalid, Unreadable } kind;
    std::string reason;   // for Invalid and Unreadable
    int code = SQLITE_OK; // SQLite's result code for Unreadable
};

Inspection Failure(sqlite3* db, int rc) {
    if ((rc & 0xff) == SQLITE_NOTADB) return {Inspection::Invalid, "not an SQLite database"};
    if ((rc & 0xff) == SQLITE_CORRUPT) return {Inspection::Invalid, "damaged: " + ErrorText(db)};
    return {Inspection::Unreadable, ErrorText(db), rc};
}

// Runs a query that returns one integer.
int QueryInt(sqlite3* db, const char* sql, int& rc) {
    Statement s(db, sql);
    if (!s) {
        rc = sqlite3_errcode(db);
        return 0;
    }
    rc = sqlite3_step(s.get());
    if (rc != SQLITE_ROW) return 0;
    rc = SQLITE_OK;
    return sqlite3_column_int(s.get(), 0);
}

// A row whose value is not of its type (an int 'lots', an int beyond 32 bits, a float
// 'loud', a string stored as a number): the game never writes one, so it was changed behind
// the game's back. It reads as missing, so the caller's default applies.
struct BadRow {
    std::string key;
    std::string why;
};

// The value of one row, or why it is not of its type. The game writes NaN as NULL.
std::optional<Value> RowValue(sqlite3_stmt* s, const std::string& type, std::string& why) {
    const int stored = sqlite3_column_type(s, 2);
    const auto shown = [&] {
        if (stored == SQLITE_NULL) return std::string("NULL");
        if (stored == SQLITE_BLOB) return fmt::format("a blob of {} bytes", sqlite3_column_bytes(s, 2));
        std::string text = ColumnText(s, 2);
        if (text.size() > 40) text = text.substr(0, 37) + "...";
        return stored == SQLITE_TEXT ? "'" + text + "'" : text;
    };
    if (type == "int") {
        if (stored == SQLITE_INTEGER) {
            const sqlite3_int64 v = sqlite3_column_int64(s, 2);
            if (v >= INT_MIN && v <= INT_MAX) return Value(static_cast<int>(v));
            why = fmt::format("{} does not fit an int", v);
            return std::nullopt;
        }
    } else if (type == "float") {
        if (stored == SQLITE_NULL) return Value(NAN);
        if (stored == SQLITE_FLOAT || stored == SQLITE_INTEGER)
            return Value(static_cast<float>(sqlite3_column_double(s, 2)));
    } else if (type == "string") {
        if (stored == SQLITE_TEXT) return Value(ColumnText(s, 2));
    } else {
        why = fmt::format("'{}' is not a type the game writes", type);
        return std::nullopt;
    }
    why = fmt::format("{} is not a {}", shown(), type == "int" ? "whole number" : type == "float" ? "number" : "text");
    return std::nullopt;
}

// Decides whether the file is our store, an empty file to set up, or something else, and
// reads every value of a good store into `values`; rows not of their type go to `bad`.
// Writes nothing.
Inspection Inspect(sqlite3* db, std::map<std::string, Value, std::less<>>& values, std::vector<BadRow>* bad = nullptr) {
    int rc = SQLITE_OK;
    int version = QueryInt(db, "PRAGMA user_version", rc);
    if (rc != SQLITE_OK) return Failure(db, rc);

    // A file cut short or overwritten in part often still has a readable header. The full
    // check, not the quick one: a damaged index passes the quick check, and every write to
    // it then fails as malformed, so the file would never be saved to again.
    // A row that breaks the table's constraints (a type the game does not know, a NULL) is
    // one bad row, read below and dropped; only other findings mean a damaged file.
    {
        Statement check(db, "PRAGMA integrity_check(100)");
        if (!check) return Failure(db, sqlite3_errcode(db));
        while ((rc = sqlite3_step(check.get())) == SQLITE_ROW) {
            std::string verdict = ColumnText(check.get(), 0);
            const bool rowOnly = verdict.rfind("CHECK constraint failed in prefs", 0) == 0 ||
                                 verdict.rfind("NULL value in prefs.", 0) == 0;
            if (verdict != "ok" && !rowOnly) return {Inspection::Invalid, "damaged: " + verdict};
        }
        if (rc != SQLITE_DONE) return Failure(db, rc);
    }

    int tables = QueryInt(db, "SELECT count(*) FROM sqlite_master", rc);
    if (rc != SQLITE_OK) return Failure(db, rc);
    if (version == 0 && tables == 0) return {Inspection::Empty, {}};
    if (version > kSchemaVersion) {
        return {Inspection::Invalid,
                fmt::format("schema version {} is newer than this game's {}", version, kSchemaVersion)};
    }
    if (version != kSchemaVersion) return {Inspection::Invalid, "not a Goldrift preference store"};

    std::vector<std::string> columns;
    {
        Statement info(db, "PRAGMA table_info(prefs)");
        if (!info) return Failure(db, sqlite3_errcode(db));
        while ((rc = sqlite3_step(info.get())) == SQLITE_ROW) columns.push_back(ColumnText(info.get(), 1));
        if (rc != SQLITE_DONE) return Failure(db, rc);
    }
    if (columns != std::vector<std::string>{"key", "type", "value"}) {
        return {Inspection::Invalid, "no preference table of the expected layout"};
    }

    Statement rows(db, "SELECT key, type, value FROM prefs");
    if (!rows) return Failure(db, sqlite3_errcode(db));
    sqlite3_stmt* s = rows.get();
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
        std::string key = ColumnText(s, 0);
        std::string type = ColumnText(s, 1);
        std::string why;
        if (auto value = RowValue(s, type, why))
            values[key] = std::move(*value);
        else if (bad)
            bad->push_back({std::move(key),
                            why.find("not a type") != std::string::npos ? why : fmt::format("{} value {}", type, why)});
    }
    if (rc != SQLITE_DONE) {
        values.clear();
        return Failure(db, rc);
    }
    return {Inspection::Good, {}};
}

// The file as an SQLite URI. SQLite reads a plain name that starts with "file:" as a URI
// whose query can change how the file is opened (mode=memory, vfs=...); spelling every name
// out as an escaped URI keeps a name from the environment just a name.
std::string FileUri(const std::string& path) {
    std::error_code ec;
    std::string absolute = fs::absolute(path, ec).string();
    if (ec) absolute = path;
    std::string uri = "file://";
    for (unsigned char c : absolute) {
        if (c == '%' || c == '?' || c == '#' || c <= 0x20 || c >= 0x7f) {
            uri += fmt::format("%{:02X}", c);
        } else {
            uri += static_cast<char>(c);
        }
    }
    return uri;
}

// Moves `path` to "<path>.bad-YYYYMMDD-HHMMSS" (with "-2", "-3", ... if that is taken) and
// its -wal, -shm and -journal files along with it, so the set can still be opened together.
bool MoveAside(const std::string& path, std::string& moved, std::string& error) {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
    std::string base = path + ".bad-" + stamp;
    std::error_code ec;
    moved = base;
    for (int n = 2; fs::exists(moved, ec) || fs::exists(moved + "-wal", ec); ++n) {
        moved = fmt::format("{}-{}", base, n);
    }

    fs::rename(path, moved, ec);
    if (ec) {
        error = ec.message();
        return false;
    }
    for (const char* companion : {"-wal", "-shm", "-journal"}) {
        if (!fs::exists(path + companion, ec)) continue;
        // A journal left beside a fresh store would be replayed into it: moving it must work too.
        fs::rename(path + companion, moved + companion, ec);
        if (ec) {
            error = fmt::format("{}: {}", path + companion, ec.message());
            return false;
        }
    }
    return true;
}

class SqlitePrefs final : public IPrefs {
public:
    SqlitePrefs(std::string path, PrefsAccess access) : path_(std::move(path)) {
        if (!MakeFolder()) return;
        if (access == PrefsAccess::OneGame && !Claim())
            OpenSecond();
        else
            Open();
    }
    ~SqlitePrefs() override {
        Close();
        if (lockFd_ >= 0) ::close(lockFd_);
    }
    SqlitePrefs(const SqlitePrefs&) = delete;
    SqlitePrefs& operator=(const SqlitePrefs&) = delete;

    bool HasKey(std::string_view key) const override { return values_.find(key) != values_.end(); }

    int GetInt(std::string_view key, int def) const override { return Get<int>(key, def); }
    float GetFloat(std::string_view key, float def) const override { return Get<float>(key, def); }
    std::string GetString(std::string_view key, std::string_view def) const override {
        auto it = values_.find(key);
        if (it == values_.end()) return std::string(def);
        const auto* v = std::get_if<std::string>(&it->second);
        return v ? *v : OtherType(it->first, it->second, std::string(def));
    }

    void SetInt(std::string_view key, int value) override { Set(key, Value(value)); }
    void SetFloat(std::string_view key, float value) override { Set(key, Value(value)); }
    void SetString(std::string_view key, std::string_view value) override {
        // A text written again (a record rewritten at every payment) reuses its storage.
        auto it = values_.find(key);
        if (auto* text = it == values_.end() ? nullptr : std::get_if<std::string>(&it->second)) {
            text->assign(value);
            Saved(key, Save(key));
            return;
        }
        Set(key, Value(std::string(value)));
    }

    void DeleteKey(std::string_view key) override {
        auto it = values_.find(key);
        if (it == values_.end()) return;
        values_.erase(it);
        Saved(key, Save(key));
    }

    void DeleteAll() override {
        if (step_.depth > 0) {
            // Should the step not commit, the file still holds these and must lose them later.
            for (auto& [key, value] : values_) step_.keys.insert(key);
        }
        if (db_ && !StepNotBegun() && deleteAll_.Run()) {
            unsaved_.clear();
        } else if (db_) {
            if (step_.depth > 0) step_.failed = true;
            ReportUnsaved(ErrorText(db_));
            for (auto& [key, value] : values_) unsaved_.insert(key); // to be deleted once writes work
        }
        values_.clear();
    }

    std::string NotSavedReason() const override { return notSaved_; }

    bool Unread() const override { return unread_; }

    bool TryRead() override {
        if (!unread_) return true;
        if (step_.depth > 0) return false;
        values_.clear();
        unsaved_.clear();
        Open(1);
        if (unread_) return false;
        notSaved_.clear();
        reportedUnsaved_ = false;
        Log::Write(LogLevel::Info,
                   fmt::format("Preferences file {} can be read now; the session goes on from its values.", path_));
        return true;
    }

    bool Atomically(const std::function<void()>& writes) override {
        if (step_.depth > 0 || !db_) {
            ++step_.depth;
            writes();
            --step_.depth;
            return step_.depth > 0 || db_ != nullptr;
        }
        bool began = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
        if (!began) ReportUnsaved(ErrorText(db_));
        step_.depth = 1;
        step_.failed = !began;
        step_.keys.clear();
        try {
            writes();
        } catch (...) {
            EndStep(false);
            throw;
        }
        return EndStep(began);
    }

private:
    // One durable step in progress: how deeply calls are nested, whether a write in it
    // failed, and the keys it wrote (to be written again if the step does not commit).
    // The keys written in a step. Its strings keep their storage from step to step, so a
    // step of the usual few keys (a payment) allocates nothing once the store is warm.
    class StepKeys {
    public:
        void insert(std::string_view key) {
            for (size_t i = 0; i < used_; ++i)
                if (keys_[i] == key) return;
            if (used_ == keys_.size())
                keys_.emplace_back(key);
            else
                keys_[used_].assign(key);
            ++used_;
        }
        void clear() { used_ = 0; }
        const std::string* begin() const { return keys_.data(); }
        const std::string* end() const { return keys_.data() + used_; }

    private:
        std::vector<std::string> keys_;
        size_t used_ = 0;
    };
    struct Step {
        int depth = 0;
        bool failed = false;
        StepKeys keys;
    };

    // In a step whose transaction could not begin: a write now would reach the file on its
    // own, splitting the step, so it waits for the next write that succeeds instead.
    bool StepNotBegun() const { return step_.depth > 0 && step_.failed && sqlite3_get_autocommit(db_); }

    bool EndStep(bool commit) {
        const bool failed = step_.failed;
        step_.depth = 0;
        step_.failed = false;
        bool ok = commit && !failed && sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
        if (!ok) {
            const bool tell = commit && !failed; // the commit itself failed
            const std::string reason = tell ? ErrorText(db_) : std::string();
            if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
            for (const std::string& key : step_.keys) unsaved_.emplace(key);
            step_.keys.clear();
            if (tell) ReportUnsaved(reason);
            return false;
        }
        step_.keys.clear();
        return true;
    }

    template <class T> T Get(std::string_view key, T def) const {
        auto it = values_.find(key);
        if (it == values_.end()) return def;
        if (const T* v = std::get_if<T>(&it->second)) return *v;
        return OtherType(it->first, it->second, def);
    }

    // A value read as another type than it is stored as (a coin balance written as a float
    // by another program): a whole number in range is read as the int it is, anything else
    // gives the default; either way the log says so, once a key.
    template <class T> T OtherType(const std::string& key, const Value& stored, T def) const {
        const float* f = std::get_if<float>(&stored);
        std::optional<T> read;
        if constexpr (std::is_same_v<T, int>) {
            if (f && std::isfinite(*f) && *f == std::floor(*f) && *f >= float(INT_MIN) && *f < float(INT_MAX))
                read = static_cast<int>(*f);
        }
        if (warnedTypes_.insert(key).second) {
            const char* kinds[] = {"an int", "a float", "a string"};
            Log::Warning(fmt::format("Preferences: '{}' is stored as {} but read as {}; {}.", key,
                                     kinds[stored.index()], kinds[Value(def).index()],
                                     read ? fmt::format("read it as {}", *read) : std::string("the default applies")));
        }
        return read.value_or(def);
    }

    void Set(std::string_view key, Value value) {
        auto it = values_.find(key);
        if (it == values_.end()) {
            values_.emplace(std::string(key), std::move(value));
        } else {
            it->second = std::move(value);
        }
        Saved(key, Save(key));
    }

    // Writes the key's current state (its value, or its absence) to the file.
    bool Save(std::string_view key) {
        if (!db_ || StepNotBegun()) return false;
        auto it = values_.find(key);
        if (it == values_.end()) {
            BindText(delete_.get(), 1, key);
            return delete_.Run();
        }
        sqlite3_stmt* s = upsert_.get();
        BindText(s, 1, key);
        std::visit(
            [s](const auto& v) {
                using T = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<T, int>) {
                    BindText(s, 2, "int");
                    sqlite3_bind_int(s, 3, v);
                } else if constexpr (std::is_same_v<T, float>) {
                    BindText(s, 2, "float");
                    sqlite3_bind_double(s, 3, v);
                } else {
                    BindText(s, 2, "string");
                    BindText(s, 3, v);
                }
            },
            it->second);
        return upsert_.Run();
    }

    // Follows up a write: a failure is remembered so the next good write can catch up, which
    // keeps the file complete once the cause (a full disk, a lock) goes away.
    void Saved(std::string_view key, bool ok) {
        if (!db_) return;
        if (step_.depth > 0) {
            step_.keys.insert(key);
            if (!ok) step_.failed = true;
        }
        if (!ok) {
            ReportUnsaved(ErrorText(db_));
            unsaved_.emplace(key);
            return;
        }
        if (auto it = unsaved_.find(key); it != unsaved_.end()) unsaved_.erase(it);
        for (auto it = unsaved_.begin(); it != unsaved_.end();) {
            if (!Save(*it)) break;
            if (step_.depth > 0) step_.keys.insert(*it);
            it = unsaved_.erase(it);
        }
    }

    void ReportUnsaved(const std::string& reason) {
        if (reportedUnsaved_) return;
        reportedUnsaved_ = true;
        Log::Warning(fmt::format("Preferences cannot be saved to {}: {}. Changes are kept for this session only.",
                                 path_, reason));
    }

    bool MakeFolder() {
        fs::path parent = fs::path(path_).parent_path();
        std::error_code ec;
        if (!parent.empty() && !fs::is_directory(parent, ec)) {
            fs::create_directories(parent, ec);
            if (ec) {
                ReportUnsaved(fmt::format("cannot create the folder {} ({})", parent.string(), ec.message()));
                return false;
            }
        }
        return true;
    }

    // Takes the file for this game: an exclusive lock on "<file>-lock", held until the store
    // closes (the system lets it go when the process ends, however it ends). False when
    // another game holds it; true as well when no lock file can be made (a read-only folder,
    // where no game can write anyway).
    bool Claim() {
        const std::string lock = path_ + "-lock";
        lockFd_ = ::open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (lockFd_ < 0) return true;
        if (::flock(lockFd_, LOCK_EX | LOCK_NB) == 0) return true;
        ::close(lockFd_);
        lockFd_ = -1;
        return errno != EWOULDBLOCK;
    }

    // A second game on a file that another game has: its values are read as they stand, and
    // this session writes nothing, so neither game's play is written over.
    void OpenSecond() {
        notSaved_ =
            "Goldrift is already running with this saved game. This window shows it but saves nothing: "
            "play in the other window, or close it and start again.";
        Log::Warning(
            fmt::format("Preferences {}: Goldrift is already running on this store; opened it read-only, "
                        "nothing is saved in this session.",
                        path_));
        reportedUnsaved_ = true;
        sqlite3* db = nullptr;
        if (sqlite3_open_v2(FileUri(path_).c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) ==
            SQLITE_OK) {
            sqlite3_busy_timeout(db, kBusyTimeoutMs);
            if (Inspect(db, values_).kind != Inspection::Good) values_.clear();
        }
        sqlite3_close_v2(db);
    }

    // A file that exists but gives none of its values: nothing is written to it this session
    // (defaults written there would replace the player's coins), and the player is told.
    void CouldNotRead(const std::string& reason) {
        std::error_code ec;
        if (!values_.empty() || !fs::is_regular_file(path_, ec)) {
            unread_ = false;
            return;
        }
        notSaved_ = fmt::format(
            "Your saved game is busy: it cannot be read right now ({}). It is left as it is, and the game "
            "tries again every few seconds; close any program that uses it.",
            reason);
        const bool again = unread_;
        unread_ = true;
        if (again) return; // a retry that failed as well: said once
        Log::Warning(
            fmt::format("Preferences file {} cannot be read ({}); it is left untouched and tried again "
                        "every few seconds; nothing is saved until it has been read.",
                        path_, reason));
    }

    void Open(int attempts = kOpenAttempts) {
        // A file that is moved aside is replaced by a fresh one, which the next round opens; a
        // file that cannot be read is tried again, a moment later, a few times.
        int moved = 0;
        for (int round = 0; round < attempts + 2; ++round) {
            if (round > 0 && moved == 0) std::this_thread::sleep_for(kOpenPause);
            int rc = sqlite3_open_v2(FileUri(path_).c_str(), &db_,
                                     SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_URI, nullptr);
            if (rc != SQLITE_OK) {
                const std::string reason = ErrorText(db_);
                Close();
                if (round + 1 < attempts && (rc & 0xff) != SQLITE_CANTOPEN) continue;
                ReportUnsaved(reason);
                PeekReadOnly();
                CouldNotRead(reason);
                return;
            }
            sqlite3_extended_result_codes(db_, 1);
            // A retry during play does not wait on the lock: it tries again a few seconds later.
            sqlite3_busy_timeout(db_, attempts > 1 ? kBusyTimeoutMs : 0);
            // While the file is on trial, closing must not fold another program's journal into it.
            sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

            std::vector<BadRow> bad;
            Inspection found = Inspect(db_, values_, &bad);
            // A file we may write that SQLite opened read-only has a damaged header (a write
            // version it does not know): kept, it would never be saved to again.
            if (found.kind == Inspection::Good && sqlite3_db_readonly(db_, "main") == 1 &&
                ::access(path_.c_str(), W_OK) == 0)
                found = {Inspection::Invalid, "damaged: its header says it cannot be written"};
            if (found.kind == Inspection::Invalid) {
                Close();
                unread_ = false; // read, and not a store: set aside, or the session runs from defaults
                if (moved++ > 0 || !SetAside(found.reason)) break;
                continue;
            }
            if (found.kind == Inspection::Unreadable) {
                Close();
                values_.clear();
                // A file that another program is busy writing is not read behind its back.
                int code = found.code & 0xff;
                const bool busy = code == SQLITE_BUSY || code == SQLITE_LOCKED;
                if (busy && round + 1 < attempts) continue;
                ReportUnsaved(found.reason);
                if (!busy) PeekReadOnly();
                CouldNotRead(found.reason);
                return;
            }
            sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
            sqlite3_busy_timeout(db_, kBusyTimeoutMs);
            unread_ = false;
            if (found.kind == Inspection::Empty && !CreateSchema()) return;
            Prepare();
            DropBadRows(bad);
            return;
        }
        // Only reached when the fresh file itself failed inspection.
        if (moved > 0) ReportUnsaved("a new store could not be started");
        Close();
    }

    // Removes the rows that are not of their type, so the file says what the game reads.
    void DropBadRows(const std::vector<BadRow>& bad) {
        for (const BadRow& row : bad) {
            Log::Warning(
                fmt::format("Preferences: the value of '{}' was changed outside the game ({}); dropped it, "
                            "the default applies.",
                            row.key, row.why));
            Saved(row.key, Save(row.key)); // the key is not among the values: this deletes its row
        }
    }

    // Reads the values of a store that cannot be opened for writing, so the session still
    // starts from them. "immutable" lets SQLite read without creating its lock files, which a
    // read-only folder does not allow; it sees the file as last checkpointed.
    void PeekReadOnly() {
        std::string uri = FileUri(path_) + "?immutable=1";
        sqlite3* db = nullptr;
        if (sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) == SQLITE_OK) {
            if (Inspect(db, values_).kind != Inspection::Good) values_.clear();
        }
        sqlite3_close_v2(db);
    }

    bool CreateSchema() {
        std::string sql = fmt::format("BEGIN; {}; PRAGMA user_version = {}; COMMIT;", kCreateSchema, kSchemaVersion);
        if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
            ReportUnsaved(ErrorText(db_));
            Close();
            return false;
        }
        return true;
    }

    void Prepare() {
        // WAL with FULL sync: every commit is on disk when the setter returns.
        sqlite3_exec(db_, "PRAGMA journal_mode = WAL", nullptr, nullptr, nullptr);
        sqlite3_exec(db_, "PRAGMA synchronous = FULL", nullptr, nullptr, nullptr);
        upsert_ = Statement(db_,
                            "INSERT INTO prefs (key, type, value) VALUES (?1, ?2, ?3)"
                            " ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value");
        delete_ = Statement(db_, "DELETE FROM prefs WHERE key = ?1");
        deleteAll_ = Statement(db_, "DELETE FROM prefs");
        if (!upsert_ || !delete_ || !deleteAll_) {
            ReportUnsaved(ErrorText(db_));
            Close();
        }
    }

    // Moves the bad file (and its journal files) out of the way; false when it could not.
    bool SetAside(const std::string& reason) {
        values_.clear();
        std::string moved;
        std::string error;
        if (MoveAside(path_, moved, error)) {
            Log::Warning(
                fmt::format("Preferences file {} is not a valid store ({}); moved it to {} and started "
                            "from defaults.",
                            path_, reason, moved));
            return true;
        }
        Log::Warning(
            fmt::format("Preferences file {} is not a valid store ({}) and could not be moved aside ({}); "
                        "using defaults, changes are kept for this session only.",
                        path_, reason, error));
        reportedUnsaved_ = true;
        return false;
    }

    void Close() {
        upsert_ = Statement();
        delete_ = Statement();
        deleteAll_ = Statement();
        sqlite3_close_v2(db_);
        db_ = nullptr;
    }

    std::string path_;
    sqlite3* db_ = nullptr; // null: the values live in memory only
    Statement upsert_, delete_, deleteAll_;
    std::map<std::string, Value, std::less<>> values_;
    std::set<std::string, std::less<>> unsaved_;             // keys whose last write failed
    mutable std::set<std::string, std::less<>> warnedTypes_; // keys read as another type, told once
    bool reportedUnsaved_ = false;
    std::string notSaved_; // NotSavedReason
    bool unread_ = false;  // the file exists and could not be read: nothing is known of it
    int lockFd_ = -1;      // the claim of a game on its file
    Step step_;
};

std::string EnvOrEmpty(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

} // namespace

std::string DefaultPrefsPath() {
    if (auto p = EnvOrEmpty("GOLDRIFT_PREFS"); !p.empty()) return p;
    // A relative XDG_DATA_HOME is invalid and ignored, as the base-directory rules say.
    if (auto xdg = EnvOrEmpty("XDG_DATA_HOME"); !xdg.empty() && xdg.front() == '/') {
        return (fs::path(xdg) / "goldrift" / "prefs.db").string();
    }
    std::string home = EnvOrEmpty("HOME");
    if (home.empty()) {
        if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) home = pw->pw_dir;
    }
    if (home.empty()) return "prefs.db";
    return (fs::path(home) / ".local" / "share" / "goldrift" / "prefs.db").string();
}

std::unique_ptr<IPrefs> OpenSqlitePrefs(const std::string& path, PrefsAccess access) {
    return std::make_unique<SqlitePrefs>(path, access);
}

} // namespace Goldrift
