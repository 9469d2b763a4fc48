#pragma once
// The one SQLite database behind every rt::store::Store (internal to rt::store).
// Committed rows are loaded per store on first use; changes live in memory until flush().
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "runtime/core/EventDispatcher.h"
#include "runtime/store/StoreValue.h"

struct sqlite3;

namespace rt::store {

class Database {
public:
    struct StoreData {
        std::map<std::string, StoreValue> values;
        std::set<std::string> dirtyKeys;  // keys to write (present) or delete (absent)
        bool cleared = false;             // drop every saved row of the store first
    };

    static Database& instance();
    ~Database();

    void setDirectory(std::optional<std::filesystem::path> dir);
    std::filesystem::path directory() const;
    std::filesystem::path path() const { return directory() / kFileName; }

    // The store's data, loaded on first use; nullptr when the database is unavailable.
    StoreData* store(const std::string& name);
    // Records that the store has changes to commit.
    void markDirty(const std::string& name) { dirty_.insert(name); }

    bool flush();
    void close();

    static constexpr const char* kFileName = "stores.sqlite";

private:
    enum class State { Closed, Open, Failed };
    enum class OpenResult { Ok, Corrupt, Unavailable };

    bool ensureOpen();
    OpenResult tryOpen(const std::filesystem::path& file, std::string& why);
    bool setAside(const std::filesystem::path& file);
    bool load(const std::string& name, StoreData& data);
    bool exec(const char* sql);

    sqlite3* db_ = nullptr;
    State state_ = State::Closed;
    std::optional<std::filesystem::path> dir_;
    std::map<std::string, StoreData> stores_;
    std::set<std::string> dirty_;
    Connection exitHook_;
};

}  // namespace rt::store
