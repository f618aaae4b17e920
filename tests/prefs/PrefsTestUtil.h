#pragma once
// Helpers for the preference store tests: a scratch folder, a second independent SQLite
// connection, and whole-file reads.
#include <sqlite3.h>

#include <filesystem>
#include <string>

namespace PrefsTest {

namespace fs = std::filesystem;

// A fresh folder under the system temp folder, removed with everything in it.
class ScratchDir {
public:
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    const fs::path& Path() const { return path_; }
    std::string File(const std::string& name) const { return (path_ / name).string(); }

private:
    fs::path path_;
};

// A plain connection to a database file, independent of the store under test.
class RawDb {
public:
    explicit RawDb(const std::string& path);
    ~RawDb();
    RawDb(const RawDb&) = delete;
    RawDb& operator=(const RawDb&) = delete;
    // Runs SQL; fails the test on error.
    void Exec(const std::string& sql);
    // The first column of the first row as text; "<none>" without a row.
    std::string Text(const std::string& sql);

private:
    sqlite3* db_ = nullptr;
};

std::string ReadAll(const std::string& file);
void WriteAll(const std::string& file, const std::string& bytes);

} // namespace PrefsTest
