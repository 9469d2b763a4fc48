/*
 * Points the store at a temporary folder for each test and reads saved entries back through a
 * separate SQLite connection. That connection sees only committed data, so onDisk() tells what was
 * flushed from what is merely set.
 */
#pragma once
// A fresh data directory per test, stores closed before and after, and a direct look into the
// database file that bypasses rt::store's memory.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <optional>
#include <string>

#include "runtime/core/Log.h"
#include "runtime/core/Scheduler.h"
#include "runtime/device/Application.h"
#include "runtime/files/Roots.h"
#include "runtime/files/TempDir.h"
#include "runtime/store/Store.h"

namespace washday_test {

class StoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(tmp.ok());
        rt::scheduler().reset();
        rt::Application::instance().reset();
        rt::log::setEcho(false);
        // Stores are closed before the data directory changes, so none opened earlier stays tied
        // to the old location.
        rt::store::closeAll();
        rt::files::setDataDirectory(tmp.path());
        rt::store::useDefaultDirectory();
        rt::log::clear();
    }
    void TearDown() override {
        rt::store::closeAll();
        rt::store::useDefaultDirectory();
        rt::files::setDataDirectory({});
    }

    std::filesystem::path dbFile() const { return tmp.path() / "app-storage" / "stores.sqlite"; }

    // The saved JSON/text of one entry as another connection sees it (nullopt when absent).
    std::optional<std::string> onDisk(const std::string& store, const std::string& key) const {
        sqlite3* db = nullptr;
        std::optional<std::string> out;
        // Read-only mode does not create a missing file, so looking before the first flush gives
        // nullopt and leaves no empty database behind.
        if (sqlite3_open_v2(dbFile().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
            sqlite3_stmt* s = nullptr;
            if (sqlite3_prepare_v2(db, "SELECT value FROM entries WHERE store=?1 AND key=?2", -1, &s, nullptr) ==
                SQLITE_OK) {
                sqlite3_bind_text(s, 1, store.c_str(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_text(s, 2, key.c_str(), -1, SQLITE_TRANSIENT);
                if (sqlite3_step(s) == SQLITE_ROW) {
                    const char* p = static_cast<const char*>(sqlite3_column_blob(s, 0));
                    // SQLite returns a null pointer for a zero-length blob, so an existing empty
                    // value becomes an empty string, distinct from nullopt.
                    out = p ? std::string(p, static_cast<size_t>(sqlite3_column_bytes(s, 0))) : std::string();
                }
            }
            sqlite3_finalize(s);
        }
        // Also needed after a failed open, which can still allocate a handle.
        sqlite3_close(db);
        return out;
    }

    // As a member it is destroyed after TearDown() has closed the stores.
    TempDir tmp;
};

}  // namespace washday_test
