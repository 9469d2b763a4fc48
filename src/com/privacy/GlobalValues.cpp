/*
 * Keeps the named consent values and converts them for scripts, the store and the report. Entries
 * stay in the order they were first written, with an index from name to position beside them, and
 * each write goes through one routine that updates both and tells whether the value differs. Typed
 * access picks the type from the name's prefix, while raw writes and restored tables skip that
 * step and are converted when read.
 */
#include "com/privacy/GlobalValues.h"

#include <cmath>

#include "com/privacy/PopupScript.h"
#include "runtime/net/Net.h"

namespace privacy {

namespace {

// Types are compared as well, so a text and a number that print alike count as a change.
bool sameValue(const rt::Value& a, const rt::Value& b) {
    // By type and text form, so that a NaN written again counts as no change.
    return a.type() == b.type() && a.toText() == b.toText();
}

}  // namespace

// An unknown prefix gives no result at all, which callers can tell apart from a value that is
// none.
std::optional<rt::Value> convertForPrefix(std::string_view prefix, const rt::Value& v) {
    if (prefix == "int") return rt::Value(static_cast<int64_t>(v.toInt32()));
    if (prefix == "num") return rt::Value(v.toNumber());
    if (prefix == "str") return rt::Value(v.toText());
    if (prefix == "bol") return rt::Value(v.truthy());
    return std::nullopt;
}

// The index holds positions, so growth of the entry list does not upset it; the returned pointer,
// however, is good only until the next entry is added.
const GlobalValues::Entry* GlobalValues::find(std::string_view name) const {
    auto it = index_.find(std::string(name));
    return it == index_.end() ? nullptr : &entries_[it->second];
}

void GlobalValues::put(const std::string& name, rt::Value value, bool* changed) {
    auto it = index_.find(name);
    bool differs = true;
    if (it == index_.end()) {
        // The position is taken before the entry is appended, so the size is exactly the new
        // entry's place. A new name counts as changed even when its value is none.
        index_.emplace(name, entries_.size());
        entries_.emplace_back(name, std::move(value));
    } else {
        rt::Value& held = entries_[it->second].second;
        // The comparison has to come before the move, which overwrites the held value.
        differs = !sameValue(held, value);
        held = std::move(value);
    }
    if (changed) *changed = differs;
}

rt::Value GlobalValues::get(std::string_view name) const {
    const Entry* e = find(name);
    // None is returned before any conversion, which would otherwise turn it into a typed value,
    // such as false for a "bol" name.
    if (!e || e->second.isNone()) return {};
    auto prefix = script::prefixOf(name);
    if (!prefix) return {};
    return convertForPrefix(*prefix, e->second).value_or(rt::Value());
}

bool GlobalValues::set(const std::string& name, const rt::Value& value, bool* changed) {
    // Cleared first, so a refused name reports no change; the table is then left untouched.
    if (changed) *changed = false;
    auto prefix = script::prefixOf(name);
    if (!prefix) return false;
    auto converted = convertForPrefix(*prefix, value);
    if (!converted) return false;
    // Tests the value as given, because the converted one may have lost the text. This also clears
    // "str" names, so they cannot hold the word null as text.
    if (value.toText() == "null") converted = rt::Value();
    put(name, std::move(*converted), changed);
    return true;
}

// No prefix check here: a name without a usable prefix is held and found by contains, yet get
// returns none for it.
void GlobalValues::setRaw(const std::string& name, rt::Value value, bool* changed) {
    put(name, std::move(value), changed);
}

bool GlobalValues::contains(std::string_view name) const { return find(name) != nullptr; }

rt::store::StoreValue GlobalValues::toStore() const {
    nlohmann::json table = nlohmann::json::object();
    for (const auto& [name, v] : entries_) {
        switch (v.type()) {
            case rt::Value::Type::None: table[name] = nullptr; break;
            case rt::Value::Type::Bool: table[name] = v.truthy(); break;
            case rt::Value::Type::Text: table[name] = v.text(); break;
            case rt::Value::Type::Int:
            case rt::Value::Type::Number: {
                // Integers are stored as doubles too; the "int" prefix makes them integers again
                // on reading.
                double d = v.toNumber();
                // A store keeps finite numbers only; NaN and the infinities keep their text form,
                // which reads back as the same number under the name's prefix.
                if (std::isfinite(d)) table[name] = d;
                else table[name] = v.toText();
                break;
            }
        }
    }
    return rt::store::StoreValue::fromJson(std::move(table));
}

std::optional<GlobalValues> GlobalValues::fromStore(const rt::store::StoreValue& stored) {
    // Only a stored object counts as a table; an empty one gives an empty table, not a missing
    // one. Nested arrays and objects inside it are passed over.
    if (!stored.isObject()) return std::nullopt;
    GlobalValues out;
    for (const auto& [name, j] : stored.json().items()) {
        if (j.is_null()) out.put(name, rt::Value(), nullptr);
        else if (j.is_boolean()) out.put(name, rt::Value(j.get<bool>()), nullptr);
        else if (j.is_number()) out.put(name, rt::Value(j.get<double>()), nullptr);
        else if (j.is_string()) out.put(name, rt::Value(j.get<std::string>()), nullptr);
    }
    return out;
}

std::string GlobalValues::reportQuery() const {
    std::string q;
    for (const auto& [name, v] : entries_) {
        if (name == "int_from_menu") continue;
        // The separator depends on the text so far, so leaving out an entry, even the first,
        // leaves no stray ampersand. Values are reported as held, without conversion by prefix.
        if (!q.empty()) q += '&';
        q += rt::net::encodeQueryValue(name);
        q += '=';
        q += rt::net::encodeQueryValue(v.toText());
    }
    return q;
}

}  // namespace privacy
