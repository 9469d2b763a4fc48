#pragma once
// A typed value kept in a store: number (double), text, boolean, null, object or array.
// Objects and arrays are plain JSON; a value is saved as its type and its JSON text.
#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace rt::store {

class StoreValue {
public:
    enum class Type { Null, Number, Text, Boolean, Object, Array };

    StoreValue() = default;  // null
    StoreValue(std::nullptr_t) {}
    StoreValue(double d) : j_(d) {}
    StoreValue(int i) : j_(static_cast<double>(i)) {}
    StoreValue(int64_t i) : j_(static_cast<double>(i)) {}
    StoreValue(bool b) : j_(b) {}
    StoreValue(const char* s) : j_(std::string(s ? s : "")) {}
    StoreValue(std::string s) : j_(std::move(s)) {}
    StoreValue(std::string_view s) : j_(std::string(s)) {}

    // Any JSON value; integers at the top become numbers (doubles), a discarded value becomes null.
    static StoreValue fromJson(nlohmann::json j);
    static StoreValue object() { return fromJson(nlohmann::json::object()); }
    static StoreValue array() { return fromJson(nlohmann::json::array()); }

    Type type() const;
    bool isNull() const { return j_.is_null(); }
    bool isNumber() const { return j_.is_number(); }
    bool isText() const { return j_.is_string(); }
    bool isBoolean() const { return j_.is_boolean(); }
    bool isObject() const { return j_.is_object(); }
    bool isArray() const { return j_.is_array(); }

    // The value when it has that type, else the fallback.
    double asNumber(double fallback = 0) const;
    std::string asText(std::string fallback = {}) const;
    bool asBoolean(bool fallback = false) const;
    const nlohmann::json& json() const { return j_; }

    // Why the value cannot be saved (a number that is not finite, binary data), or "" when it can.
    std::string problem() const;

    bool operator==(const StoreValue& o) const { return j_ == o.j_; }

private:
    nlohmann::json j_;
};

// "null", "number", "text", "boolean", "object", "array": the names saved in the database.
std::string_view typeName(StoreValue::Type t);

}  // namespace rt::store
