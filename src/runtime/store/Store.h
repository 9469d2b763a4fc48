#pragma once
// Named key-value stores kept in one SQLite database, <app-storage root>/stores.sqlite.
//
// Store names and keys are any text (slashes, quotes and SQL characters included); they are data
// and always bound as statement parameters. Values set are kept in memory, readable at once, and
// written by flush(): one transaction for everything set since the last flush, across all stores,
// so a crash leaves each store as it was at some flush, never half-written (the database runs
// with a write-ahead log and synchronous=FULL).
//
// A database that cannot be opened or read is reported in the log ("[rt.store] ...") and every
// store reads as empty; writes then fail with a log line. A damaged database file is renamed to
// stores.sqlite.corrupt-<n> (kept for inspection) and a new one is started.
//
// Everything runs on the loop thread. Application "exiting" flushes; the front-end also calls
// flushAll() when the loop ends.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "runtime/store/StoreValue.h"

namespace rt::store {

// A handle to one named store; cheap to copy. Handles stay usable across closeAll(): the store is
// opened again on the next call.
class Store {
public:
    static Store open(std::string name);

    const std::string& name() const { return name_; }
    // False when the database could not be opened or read (the store then reads as empty).
    bool available() const;

    // nullopt when the key is absent; a present null is a StoreValue of type Null.
    std::optional<StoreValue> get(const std::string& key) const;
    bool has(const std::string& key) const { return get(key).has_value(); }
    // False (with a log line) when the value cannot be saved or the database is unavailable.
    bool set(const std::string& key, StoreValue value);
    bool remove(const std::string& key);
    bool clear();
    // The keys in sorted order.
    std::vector<std::string> keys() const;

    // Commits everything set since the last flush, in every store (same as flushAll()).
    bool flush();

private:
    explicit Store(std::string name) : name_(std::move(name)) {}
    std::string name_;
};

// The folder of the database: by default the app-storage root of rt::files, looked up when the
// database opens (so set the data directory first). Changing it flushes and closes the database.
void setDirectory(const std::filesystem::path& dir);
void useDefaultDirectory();
std::filesystem::path databasePath();

// One atomic commit of all pending changes; true when there was nothing to do or it succeeded.
// A failed commit keeps the changes pending (and logs), so a later flush can try again.
bool flushAll();
// Flushes, then closes the database and forgets every cached store (tests, restart).
// Only a crash loses values that were set but not flushed.
void closeAll();

}  // namespace rt::store
