#pragma once
// Helpers for the preference store tests: a scratch folder (the shared TempDir), a second
// independent SQLite connection, and whole-file reads.
#include <sqlite3.h>

#include <filesystem>
#include <string>

#include "support/TempDir.h"

namespace PrefsTest {

namespace fs = std::filesystem;

using ScratchDir = testsupport::TempDir;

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
