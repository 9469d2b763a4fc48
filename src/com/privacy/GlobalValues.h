#pragma once
// The global consent values: a table from name to value whose type is the name's prefix, the text
// before its first "_" ("int" a 32-bit integer, "num" a real, "str" a text, "bol" a Boolean). A
// name with another prefix is not stored; a value whose text form is "null" is stored as present
// with no value, which differs from a name never written only in the consent report.
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "runtime/core/Value.h"
#include "runtime/store/StoreValue.h"

namespace privacy {

class GlobalValues {
public:
    using Entry = std::pair<std::string, rt::Value>;

    // The typed read: no value for a name that is missing, holds no value or has another prefix.
    rt::Value get(std::string_view name) const;
    // The typed write; false when the name's prefix is not one of the four (nothing is stored).
    // `changed` tells whether the table differs afterwards.
    bool set(const std::string& name, const rt::Value& value, bool* changed = nullptr);
    // Stores the value as given, without the type rule (the consent button's scale, the report's 0).
    void setRaw(const std::string& name, rt::Value value, bool* changed = nullptr);
    bool contains(std::string_view name) const;
    const std::vector<Entry>& entries() const { return entries_; }

    // The table as it is stored: an object of name to number, text, Boolean or null.
    rt::store::StoreValue toStore() const;
    // A stored table; none when `stored` is no object. Entries of another kind are left out.
    static std::optional<GlobalValues> fromStore(const rt::store::StoreValue& stored);

    // The consent report's query: name=value for every entry but `int_from_menu`, in table order,
    // joined by "&"; names and values percent-encoded, no value written as "null".
    std::string reportQuery() const;

private:
    const Entry* find(std::string_view name) const;
    void put(const std::string& name, rt::Value value, bool* changed);
    std::vector<Entry> entries_;
    std::unordered_map<std::string, size_t> index_;
};

// What a stored value converts to under a prefix ("int", "num", "str", "bol"); none for another.
std::optional<rt::Value> convertForPrefix(std::string_view prefix, const rt::Value& value);

}  // namespace privacy
