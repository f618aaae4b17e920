// A durable step that cannot begin because another program holds the file's write lock
// writes none of its values, even when the lock goes away in the middle of the step; they
// reach the file with the next write that succeeds.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "platform/Prefs.h"
#include "support/TempDir.h"

namespace {

TEST(PrefsLock, AStepThatCannotBeginWritesNoneOfItsValues) {
    testsupport::TempDir dir;
    const std::string file = dir.File("prefs.db");
    auto prefs = Goldrift::OpenSqlitePrefs(file);
    prefs->SetInt("coins", 500);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

    const bool saved = prefs->Atomically([&] {
        prefs->SetInt("coins", 497);
        sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr); // the lock goes away here
        prefs->SetString("pending", "spin");
    });
    EXPECT_FALSE(saved);
    EXPECT_EQ(prefs->GetInt("coins"), 497);
    {
        auto reader = Goldrift::OpenSqlitePrefs(file);
        EXPECT_EQ(reader->GetInt("coins"), 500);
        EXPECT_FALSE(reader->HasKey("pending"));
    }
    // The next write that succeeds brings the file up to date.
    prefs->SetInt("level", 1);
    auto reader = Goldrift::OpenSqlitePrefs(file);
    EXPECT_EQ(reader->GetInt("coins"), 497);
    EXPECT_EQ(reader->GetString("pending"), "spin");
    sqlite3_close(other);
}

} // namespace
