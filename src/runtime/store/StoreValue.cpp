/*
 * Wraps a JSON value so that a number at the top is a double, and decides whether the value can be
 * saved. Store::set asks problem() before it keeps a value; typeName() supplies the saved type
 * names.
 */
#include "runtime/store/StoreValue.h"

#include <cmath>

namespace rt::store {

namespace {

// The first reason found why `j` cannot be saved, or "".
std::string findProblem(const nlohmann::json& j) {
    // Walks arrays and objects depth first. Iterating an object gives its member values, so its
    // keys are covered only by the dump in problem().
    switch (j.type()) {
        case nlohmann::json::value_t::number_float:
            return std::isfinite(j.get<double>()) ? std::string() : "a number is not finite";
        case nlohmann::json::value_t::binary: return "binary data cannot be stored";
        case nlohmann::json::value_t::discarded: return "the value is empty";
        case nlohmann::json::value_t::object:
        case nlohmann::json::value_t::array:
            for (const auto& item : j) {
                std::string p = findProblem(item);
                if (!p.empty()) return p;
            }
            return {};
        default: return {};
    }
}

}  // namespace

StoreValue StoreValue::fromJson(nlohmann::json j) {
    StoreValue v;
    if (j.is_discarded()) return v;
    // Only the top level is converted: 3 becomes 3.0, but the 3 inside an array stays an integer.
    // Integers beyond 2^53 may be rounded.
    if (j.is_number()) v.j_ = j.get<double>();
    else v.j_ = std::move(j);
    return v;
}

StoreValue::Type StoreValue::type() const {
    if (j_.is_number()) return Type::Number;
    if (j_.is_string()) return Type::Text;
    if (j_.is_boolean()) return Type::Boolean;
    if (j_.is_object()) return Type::Object;
    if (j_.is_array()) return Type::Array;
    return Type::Null;
}

double StoreValue::asNumber(double fallback) const { return j_.is_number() ? j_.get<double>() : fallback; }

std::string StoreValue::asText(std::string fallback) const {
    return j_.is_string() ? j_.get<std::string>() : std::move(fallback);
}

bool StoreValue::asBoolean(bool fallback) const { return j_.is_boolean() ? j_.get<bool>() : fallback; }

std::string StoreValue::problem() const {
    // This must come before the dump, which writes a non-finite number as null instead of
    // throwing. Text at the top returns here, without the UTF-8 check.
    std::string p = findProblem(j_);
    if (!p.empty() || j_.is_string()) return p;
    // Text nested in objects is saved as JSON, which must be valid UTF-8.
    try {
        (void)j_.dump();
    } catch (const nlohmann::json::exception&) {
        return "it holds text that is not valid UTF-8";
    }
    return {};
}

std::string_view typeName(StoreValue::Type t) {
    switch (t) {
        case StoreValue::Type::Null: return "null";
        case StoreValue::Type::Number: return "number";
        case StoreValue::Type::Text: return "text";
        case StoreValue::Type::Boolean: return "boolean";
        case StoreValue::Type::Object: return "object";
        case StoreValue::Type::Array: return "array";
    }
    // Reached only for a value outside the enum.
    return "null";
}

}  // namespace rt::store
