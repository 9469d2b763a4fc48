/*
 * Each call opens the store afresh and keeps no handle, and both writers flush before returning.
 */
#include "com/lumosnest/utils/Data.h"

#include "runtime/store/Store.h"

namespace com::lumosnest::utils {

void Data::save(const std::string& name, const std::optional<std::string>& value) {
    auto store = rt::store::Store::open(STORE);
    store.set(name, value ? rt::store::StoreValue(*value) : rt::store::StoreValue());
    store.flush();
}

bool Data::has(const std::string& name) { return rt::store::Store::open(STORE).has(name); }

std::optional<std::string> Data::load(const std::string& name) {
    auto v = rt::store::Store::open(STORE).get(name);
    // A stored value that is not text also reads as none, so has() can be true where load() gives
    // nothing.
    if (!v || !v->isText()) return std::nullopt;
    return v->asText();
}

void Data::clear() {
    auto store = rt::store::Store::open(STORE);
    store.clear();
    store.flush();
}

}  // namespace com::lumosnest::utils
