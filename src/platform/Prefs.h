#pragma once
// The key-value preference store: typed int, float and string values under string keys.
// Every setter is durable when it returns. Failures to write are reported on the debug
// log once and never stop the game: the value stays readable for the rest of the session.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace Goldrift {

class IPrefs {
public:
    virtual ~IPrefs() = default;
    virtual bool HasKey(std::string_view key) const = 0;
    // A missing key, or one stored with another type, reads as `def`.
    virtual int GetInt(std::string_view key, int def = 0) const = 0;
    virtual float GetFloat(std::string_view key, float def = 0.0f) const = 0;
    virtual std::string GetString(std::string_view key, std::string_view def = {}) const = 0;
    virtual void SetInt(std::string_view key, int value) = 0;
    virtual void SetFloat(std::string_view key, float value) = 0;
    virtual void SetString(std::string_view key, std::string_view value) = 0;
    virtual void DeleteKey(std::string_view key) = 0;
    virtual void DeleteAll() = 0;

    // Runs `writes` as one durable step: every set and delete it makes reaches the file
    // together or none does, so a stop in between never leaves half of them stored. A call
    // inside another joins the outer step. True when the step is on disk; false when the
    // store keeps values in memory only or the step failed (the values stay readable and
    // are written again with the next write that succeeds).
    virtual bool Atomically(const std::function<void()>& writes) {
        writes();
        return true;
    }

    // Why nothing of this session reaches the file, in the player's words, when that is known
    // from the start (another copy of the game has the file, or it could not be read); empty
    // otherwise.
    virtual std::string NotSavedReason() const { return {}; }

    // True while the file exists but could not be read: the player's values are not known,
    // so none of them may be shown, and nothing is written to it.
    virtual bool Unread() const { return false; }
    // Tries once more, without waiting, to read a file that could not be read. True when the
    // store now holds the file's values (what was set meanwhile is forgotten) and saves as
    // usual; false while it still cannot be read. Cheap enough for every few seconds.
    virtual bool TryRead() { return !Unread(); }
};

// Who else may have the file open. A game claims it as the one game on it: a second game on
// the same file reads it and never writes to it. Tools and tests share it.
enum class PrefsAccess { Shared, OneGame };

// The store's file when none is given: $GOLDRIFT_PREFS, else $XDG_DATA_HOME/goldrift/prefs.db,
// else ~/.local/share/goldrift/prefs.db.
std::string DefaultPrefsPath();

// Opens (creating when needed) the SQLite-backed store at `path`. Never fails: a file that
// is not a valid store is moved aside and a fresh one started; an unwritable location
// gives a store that keeps values in memory and reports the problem once. A file that cannot
// be read at all (no permission, another program's exclusive lock) is tried again for a
// moment; if it still cannot be read, nothing is ever written to it in this session.
std::unique_ptr<IPrefs> OpenSqlitePrefs(const std::string& path, PrefsAccess access = PrefsAccess::Shared);

} // namespace Goldrift
