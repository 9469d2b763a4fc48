/*
 * Keeps named key/value stores in memory and writes their changes to one SQLite file. The first
 * request for a store opens the file if needed and reads all of that store's rows; later requests
 * are answered from memory. flush() writes the keys marked as changed in a single transaction, and
 * runs on the application's exiting event and in close() as well. A failed opening sticks until
 * close(), so it is reported once and not at every access.
 */
#include "runtime/store/Database.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <system_error>
#include <vector>

#include "runtime/core/Log.h"
#include "runtime/device/Application.h"
#include "runtime/files/Roots.h"

namespace fs = std::filesystem;

namespace rt::store {

namespace {

void report(const std::string& message) { rt::log::rt("store", message); }

// The store file (and its log files) readable by the user alone: made empty with mode 0600 when it
// is new (the database library would make it readable by all), narrowed to 0600 when it exists.
void makePrivate(const fs::path& file) {
    // O_EXCL makes this succeed only when nothing is there yet, so the file has its narrow mode
    // from the start. SQLite accepts an empty file as a new database.
    int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd >= 0) {
        ::close(fd);
        return;
    }
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
        fs::path f(file.string() + suffix);
        struct stat st {};
        // lstat and the regular-file test leave symbolic links alone. 0644 & 077 is 044, so that
        // mode is narrowed; 0600 & 077 is 0 and stays.
        if (::lstat(f.c_str(), &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & 077)) ::chmod(f.c_str(), 0600);
    }
}

std::string inQuotes(const std::string& s) { return "'" + s + "'"; }

bool isCorruption(int rc) {
    // Extended codes keep the primary one in the low byte: 267 (SQLITE_CORRUPT_VTAB) & 255 is 11,
    // SQLITE_CORRUPT.
    int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// A prepared statement that finalizes itself.
class Stmt {
public:
    Stmt(sqlite3* db, const char* sql) { rc_ = sqlite3_prepare_v2(db, sql, -1, &s_, nullptr); }
    ~Stmt() { sqlite3_finalize(s_); }
    Stmt(const Stmt&) = delete;
    Stmt& operator=(const Stmt&) = delete;

    // To be checked before binding or stepping; the handle is null when preparing failed.
    bool ok() const { return rc_ == SQLITE_OK && s_; }
    int rc() const { return rc_; }
    sqlite3_stmt* get() const { return s_; }
    void bindText(int i, const std::string& t) {
        // Parameters count from 1. SQLITE_TRANSIENT makes SQLite copy the bytes, so the string may
        // go away before the statement runs.
        sqlite3_bind_text(s_, i, t.data(), static_cast<int>(t.size()), SQLITE_TRANSIENT);
    }
    void bindBlob(int i, const std::string& b) {
        // data() of an empty string is not null, so it binds as a zero-length blob and not as
        // NULL, which the value column refuses.
        sqlite3_bind_blob(s_, i, b.data(), static_cast<int>(b.size()), SQLITE_TRANSIENT);
    }
    // Runs a statement without result rows; resets it for the next use.
    int run() {
        // SQLITE_DONE means success. The reset must follow before new values can be bound, and the
        // step's own code is what the caller gets.
        int rc = sqlite3_step(s_);
        sqlite3_reset(s_);
        sqlite3_clear_bindings(s_);
        return rc;
    }

private:
    sqlite3_stmt* s_ = nullptr;
    int rc_ = SQLITE_ERROR;
};

std::string columnBytes(sqlite3_stmt* s, int col) {
    // The pointer is null for a zero-length value as well as for NULL; both become an empty
    // string. Taking the length separately keeps zero bytes inside the value.
    const void* p = sqlite3_column_blob(s, col);
    int n = sqlite3_column_bytes(s, col);
    return p && n > 0 ? std::string(static_cast<const char*>(p), static_cast<size_t>(n)) : std::string();
}

// Text is saved as its own bytes, everything else as JSON.
std::string encode(const StoreValue& v) {
    return v.isText() ? v.json().get_ref<const std::string&>() : v.json().dump();
}

// The saved type decides how the bytes are read: the bytes 12 under "text" come back as text, not
// as a number. Malformed JSON, or JSON of another type than the row claims, gives nothing.
std::optional<StoreValue> decode(const std::string& type, const std::string& bytes) {
    if (type == "text") return StoreValue(bytes);
    // The last argument turns parse exceptions off; a fault shows as a discarded value.
    nlohmann::json j = nlohmann::json::parse(bytes, nullptr, false);
    if (j.is_discarded()) return std::nullopt;
    StoreValue v = StoreValue::fromJson(std::move(j));
    if (typeName(v.type()) != type) return std::nullopt;
    return v;
}

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS entries("
    " store TEXT NOT NULL, key TEXT NOT NULL, type TEXT NOT NULL, value BLOB NOT NULL,"
    " PRIMARY KEY(store, key)) WITHOUT ROWID";

}  // namespace

Database& Database::instance() {
    static Database db;
    return db;
}

Database::~Database() {
    if (db_) sqlite3_close_v2(db_);
}

void Database::setDirectory(std::optional<fs::path> dir) {
    // Pending changes are flushed to the old folder before the new one takes over.
    close();
    dir_ = std::move(dir);
}

fs::path Database::directory() const {
    if (dir_) return *dir_;
    if (auto p = files::resolve(files::Root::AppStorage, "")) return *p;
    return files::roots().rootPath(files::Root::AppStorage);
}

bool Database::exec(const char* sql) {
    char* err = nullptr;
    int rc = sqlite3_exec(db_, sql, nullptr, nullptr, &err);
    if (rc != SQLITE_OK) {
        report(std::string("database statement failed (") + sql + "): " + (err ? err : sqlite3_errstr(rc)));
        sqlite3_free(err);
        return false;
    }
    return true;
}

// db_ is set only on full success. Every other way out closes the handle and explains itself in
// `why`; the result tells damage, which ensureOpen() can answer with a new file, from faults it
// cannot mend.
Database::OpenResult Database::tryOpen(const fs::path& file, std::string& why) {
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    auto failWith = [&](int code, const char* what) {
        // SQLite usually returns a handle even when opening fails, and the message belongs to it,
        // so it is read before the close. Without a handle the code's general text serves.
        why = std::string(what) + ": " + (db ? sqlite3_errmsg(db) : sqlite3_errstr(code));
        sqlite3_close_v2(db);
        return isCorruption(code) ? OpenResult::Corrupt : OpenResult::Unavailable;
    };
    if (rc != SQLITE_OK) return failWith(rc, "it cannot be opened");
    sqlite3_extended_result_codes(db, 1);
    // Waits up to a second for another connection's lock before reporting busy.
    sqlite3_busy_timeout(db, 1000);

    // sqlite3_close_v2 waits for the check's statement to be finalized, so closing inside is safe.
    std::string verdict;
    {
        Stmt check(db, "PRAGMA quick_check");
        if (!check.ok()) return failWith(check.rc(), "it cannot be read");
        // The first row is "ok" or the first problem found; reading one row is enough to decide.
        int step = sqlite3_step(check.get());
        if (step != SQLITE_ROW) return failWith(step, "it cannot be checked");
        const unsigned char* res = sqlite3_column_text(check.get(), 0);
        verdict = res ? reinterpret_cast<const char*>(res) : "";
    }
    if (verdict != "ok") {
        why = "the integrity check failed: " + verdict;
        sqlite3_close_v2(db);
        return OpenResult::Corrupt;
    }
    // A write-ahead log with full syncs: every commit is durable and a crash rolls back cleanly.
    const char* setup[] = {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=FULL", kSchema};
    // The table comes last, so it is already created under the journal settings above.
    for (const char* sql : setup) {
        char* err = nullptr;
        rc = sqlite3_exec(db, sql, nullptr, nullptr, &err);
        if (rc != SQLITE_OK) {
            sqlite3_free(err);
            return failWith(rc, "it cannot be prepared");
        }
    }
    db_ = db;
    return OpenResult::Ok;
}

// Expects the database to be closed, which tryOpen() has done when it reports damage. With
// .corrupt-1 and .corrupt-2 present the file becomes .corrupt-3, so earlier copies are kept.
bool Database::setAside(const fs::path& file) {
    std::error_code ec;
    int n = 1;
    auto target = [&](int i, const char* suffix) {
        return fs::path(file.string() + ".corrupt-" + std::to_string(i) + suffix);
    };
    while (fs::symlink_status(target(n, ""), ec).type() != fs::file_type::not_found) ++n;
    fs::rename(file, target(n, ""), ec);
    if (ec) {
        report(std::string("could not set the damaged ") + kFileName + " aside: " + ec.message());
        return false;
    }
    // Its log files belong to it, not to the new database.
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        fs::path side(file.string() + suffix);
        std::error_code sec;
        if (fs::symlink_status(side, sec).type() != fs::file_type::not_found) fs::rename(side, target(n, suffix), sec);
    }
    report(std::string(kFileName) + " is damaged; kept as " + target(n, "").filename().string() +
           ", starting a new one");
    return true;
}

bool Database::ensureOpen() {
    if (state_ == State::Open) return true;
    if (state_ == State::Failed) return false;
    // Assumed failed until the end, so each early return below leaves it that way and later calls
    // give up at once.
    state_ = State::Failed;

    const fs::path dir = directory();
    std::error_code ec;
    if (!files::makePrivateFolders(dir, ec)) {
        report("stores are unavailable: the data folder " + dir.string() + " cannot be used (" + ec.message() +
               "); progress will not be kept");
        return false;
    }
    const fs::path file = dir / kFileName;
    makePrivate(file);
    std::string why;
    OpenResult r = tryOpen(file, why);
    if (r == OpenResult::Corrupt) {
        report(std::string(kFileName) + " is damaged (" + why + ")");
        if (!setAside(file)) return false;
        // One retry on a fresh file; if that is reported as damaged too, it counts as a failure.
        r = tryOpen(file, why);
    }
    if (r != OpenResult::Ok) {
        report("stores are unavailable and read as empty: " + file.string() + " " + why +
               "; progress will not be kept");
        return false;
    }
    state_ = State::Open;
    // A hook still connected is not added again; close() disconnects it.
    if (!exitHook_.connected())
        exitHook_ = Application::instance().on(Application::EXITING, [](Event&) { Database::instance().flush(); },
                                               -1000);
    return true;
}

// Fills `data` with the store's rows. A value that cannot be decoded is reported and skipped, and
// its row stays in the file.
bool Database::load(const std::string& name, StoreData& data) {
    Stmt q(db_, "SELECT key, type, value FROM entries WHERE store = ?1");
    if (!q.ok()) {
        report("store " + inQuotes(name) + " cannot be read: " + sqlite3_errmsg(db_));
        return false;
    }
    q.bindText(1, name);
    int rc;
    while ((rc = sqlite3_step(q.get())) == SQLITE_ROW) {
        std::string key = columnBytes(q.get(), 0);
        std::string type = columnBytes(q.get(), 1);
        auto v = decode(type, columnBytes(q.get(), 2));
        if (!v) {
            report("store " + inQuotes(name) + " key " + inQuotes(key) + ": saved " + type +
                   " value cannot be read, skipped");
            continue;
        }
        data.values.emplace(std::move(key), std::move(*v));
    }
    // An error part-way drops the rows already read, so a store is never half filled.
    if (rc != SQLITE_DONE) {
        report("store " + inQuotes(name) + " cannot be read and reads as empty: " + sqlite3_errmsg(db_));
        data.values.clear();
        return false;
    }
    return true;
}

// Returns null only when the database cannot be opened. The pointer must not be kept past close(),
// which empties the map.
Database::StoreData* Database::store(const std::string& name) {
    auto it = stores_.find(name);
    if (it != stores_.end()) return &it->second;
    if (!ensureOpen()) return nullptr;
    StoreData data;
    load(name, data);
    return &stores_.emplace(name, std::move(data)).first->second;
}

bool Database::flush() {
    if (dirty_.empty()) return true;
    if (state_ != State::Open) {
        report("flush failed: the database is not open");
        return false;
    }
    // Prepared before the transaction begins, so a failure here leaves nothing to roll back.
    Stmt put(db_, "INSERT OR REPLACE INTO entries(store, key, type, value) VALUES(?1, ?2, ?3, ?4)");
    Stmt del(db_, "DELETE FROM entries WHERE store = ?1 AND key = ?2");
    Stmt wipe(db_, "DELETE FROM entries WHERE store = ?1");
    if (!put.ok() || !del.ok() || !wipe.ok()) {
        report(std::string("flush failed: ") + sqlite3_errmsg(db_));
        return false;
    }
    // IMMEDIATE takes the write lock now, so a busy database is met here and not in the middle of
    // the writes.
    if (!exec("BEGIN IMMEDIATE")) return false;
    bool ok = true;
    for (const std::string& name : dirty_) {
        StoreData& d = stores_[name];
        // The wipe goes before the keys: after a clear followed by setting one key, the old rows
        // vanish and that key is then inserted.
        if (d.cleared) {
            wipe.bindText(1, name);
            ok = wipe.run() == SQLITE_DONE;
        }
        // `ok` in the condition stops at the first failure, a failed wipe included.
        for (auto k = d.dirtyKeys.begin(); ok && k != d.dirtyKeys.end(); ++k) {
            auto v = d.values.find(*k);
            // A changed key with no value left was removed, so its row is deleted.
            if (v != d.values.end()) {
                put.bindText(1, name);
                put.bindText(2, *k);
                put.bindText(3, std::string(typeName(v->second.type())));
                put.bindBlob(4, encode(v->second));
                ok = put.run() == SQLITE_DONE;
            } else {
                del.bindText(1, name);
                del.bindText(2, *k);
                ok = del.run() == SQLITE_DONE;
            }
        }
        if (!ok) break;
    }
    if (ok) {
        int rc = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
        ok = rc == SQLITE_OK;
    }
    if (!ok) {
        report(std::string("flush failed, changes kept for the next try: ") + sqlite3_errmsg(db_));
        // Some errors make SQLite roll back by itself; autocommit is then on again and a second
        // ROLLBACK would fail.
        if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        return false;
    }
    // The marks are cleared only after the commit, so a failed flush can be repeated in full.
    for (const std::string& name : dirty_) {
        StoreData& d = stores_[name];
        d.dirtyKeys.clear();
        d.cleared = false;
    }
    dirty_.clear();
    return true;
}

void Database::close() {
    // Must run while the database is still open. If saving fails, the changes are dropped with the
    // maps below.
    if (!dirty_.empty() && !flush()) report("closing with changes that could not be saved");
    exitHook_.disconnect();
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
    // Also lifts an earlier failure, so the next store() tries to open again.
    state_ = State::Closed;
    stores_.clear();
    dirty_.clear();
}

}  // namespace rt::store
