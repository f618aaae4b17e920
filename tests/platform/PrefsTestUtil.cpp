/*
 * Gives tests their own way to read and change a database or a plain file, with SQLite errors
 * reported as non-fatal test failures, so a test runs on after one.
 */
#include "PrefsTestUtil.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace PrefsTest {

RawDb::RawDb(const std::string& path) {
    if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        // A failed open normally still yields a handle, which supplies the message here and is
        // closed by the destructor.
        ADD_FAILURE() << "cannot open " << path << ": " << sqlite3_errmsg(db_);
    }
}

RawDb::~RawDb() { sqlite3_close_v2(db_); }

void RawDb::Exec(const std::string& sql) {
    char* err = nullptr;
    if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
        ADD_FAILURE() << sql << ": " << (err ? err : "?");
    }
    sqlite3_free(err);
}

std::string RawDb::Text(const std::string& sql) {
    sqlite3_stmt* s = nullptr;
    std::string out = "<none>";
    if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &s, nullptr) != SQLITE_OK) {
        ADD_FAILURE() << sql << ": " << sqlite3_errmsg(db_);
    } else if (sqlite3_step(s) == SQLITE_ROW) {
        const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        out = t ? t : "<null>";
    }
    // Reached on every path: after a failed prepare the statement is null, and finalizing null
    // does nothing.
    sqlite3_finalize(s);
    return out;
}

std::string ReadAll(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteAll(const std::string& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

} // namespace PrefsTest
