#pragma once
// Reading the cross-promotion server's JSON (and the library's cache files) the way the library
// takes its values: never throwing, whatever the shape.
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace com::lumosnest::utils::json {

// The parsed text; none (with `error` set) when it is not JSON or nests too deep.
std::optional<nlohmann::json> parse(std::string_view text, std::string* error = nullptr);
// The member of an object, or null (for anything that is not an object, or has no such member).
const nlohmann::json& member(const nlohmann::json& obj, const char* name);
bool has(const nlohmann::json& obj, const char* name);
// false, 0, NaN, "" and null are false; everything else is true.
bool truthy(const nlohmann::json& v);
// A whole number: numbers cut toward zero (beyond the int range, not finite: 0), texts of decimal
// digits with an optional sign, true as 1; anything else 0.
int toInt(const nlohmann::json& v);
// A text: texts as they are, numbers and Booleans written out; null and the rest none.
std::optional<std::string> toText(const nlohmann::json& v);
// A value as it is sent when taken "as received": texts as they are, whole numbers in decimal,
// null as "null", other values as their JSON text.
std::string asReceived(const nlohmann::json& v);
// At most `max` bytes of `text` (for diagnostic lines), cut on a character boundary.
std::string clip(std::string_view text, size_t max = 300);

}  // namespace com::lumosnest::utils::json
