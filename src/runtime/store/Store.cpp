/*
 * Each call on a Store looks its data up by name in the one shared Database, so a handle carries
 * only the name. A change is made in the in-memory values and noted as a dirty key or the cleared
 * flag, and then the store is marked dirty. Saving is left to flush, which commits the pending
 * changes of every store at once.
 */
#include "runtime/store/Store.h"

#include "runtime/core/Log.h"
#include "runtime/store/Database.h"

namespace rt::store {

namespace {

bool refuse(const std::string& store, const std::string& key, const std::string& why) {
    rt::log::rt("store", "cannot change '" + key + "' in store '" + store + "': " + why);
    return false;
}

}  // namespace

Store Store::open(std::string name) {
    Store s(std::move(name));
    Database::instance().store(s.name_);  // loads it now, so faults show at open
    return s;
}

bool Store::available() const { return Database::instance().store(name_) != nullptr; }

std::optional<StoreValue> Store::get(const std::string& key) const {
    auto* d = Database::instance().store(name_);
    if (!d) return std::nullopt;
    auto it = d->values.find(key);
    if (it == d->values.end()) return std::nullopt;
    return it->second;
}

bool Store::set(const std::string& key, StoreValue value) {
    // Checked before the lookup, so a value that cannot be saved leaves the old one in place and
    // marks nothing dirty.
    if (std::string p = value.problem(); !p.empty()) return refuse(name_, key, p);
    auto* d = Database::instance().store(name_);
    if (!d) return refuse(name_, key, "the database is unavailable");
    d->values.insert_or_assign(key, std::move(value));
    d->dirtyKeys.insert(key);
    Database::instance().markDirty(name_);
    return true;
}

bool Store::remove(const std::string& key) {
    auto* d = Database::instance().store(name_);
    if (!d) return refuse(name_, key, "the database is unavailable");
    d->values.erase(key);
    // Recorded even when the key was not in the values: a dirty key with no value is what stands
    // for a delete.
    d->dirtyKeys.insert(key);
    Database::instance().markDirty(name_);
    return true;
}

bool Store::clear() {
    auto* d = Database::instance().store(name_);
    if (!d) {
        rt::log::rt("store", "cannot clear store '" + name_ + "': the database is unavailable");
        return false;
    }
    d->values.clear();
    // Earlier per-key changes are covered by the clear. Setting b afterwards leaves cleared true
    // and only b dirty.
    d->dirtyKeys.clear();
    d->cleared = true;
    Database::instance().markDirty(name_);
    return true;
}

std::vector<std::string> Store::keys() const {
    std::vector<std::string> out;
    if (auto* d = Database::instance().store(name_)) {
        out.reserve(d->values.size());
        for (const auto& [k, v] : d->values) out.push_back(k);
    }
    return out;
}

bool Store::flush() { return flushAll(); }

void setDirectory(const std::filesystem::path& dir) { Database::instance().setDirectory(dir); }
void useDefaultDirectory() { Database::instance().setDirectory(std::nullopt); }
std::filesystem::path databasePath() { return Database::instance().path(); }

bool flushAll() { return Database::instance().flush(); }
void closeAll() { Database::instance().close(); }

}  // namespace rt::store
