/*
 * Parses JSON and converts its values without letting a wrong shape raise an error: each converter
 * tests the type before it reads, and falls back to null, 0, false or none. member() can feed its
 * result straight to the converters, since a missing member arrives as null.
 */
#include "com/lumosnest/utils/Json.h"

#include <climits>
#include <cmath>

#include "runtime/core/JsonDepth.h"

namespace com::lumosnest::utils::json {

namespace {
const nlohmann::json& nullValue() {
    static const nlohmann::json n;
    return n;
}

// Accepts blanks, one sign, digits and blanks, and nothing else: " -42 " gives -42, while "4 2",
// "4.2" and "-" give none.
std::optional<long long> wholeText(std::string_view s) {
    size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\n' || s[i] == '\r')) ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) negative = s[i++] == '-';
    size_t digits = 0;
    long long n = 0;
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i, ++digits) {
        // Tested before the multiplication, so n * 10 + 9 cannot overflow; longer digit runs give
        // none.
        if (n > (LLONG_MAX - 9) / 10) return std::nullopt;
        n = n * 10 + (s[i] - '0');
    }
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\n' || s[i] == '\r')) ++i;
    if (digits == 0 || i != s.size()) return std::nullopt;
    return negative ? -n : n;
}
}  // namespace

std::optional<nlohmann::json> parse(std::string_view text, std::string* error) {
    // Nesting is measured first, so a text that is too deep never reaches the parser.
    if (auto deep = rt::jsonDepthError(text); !deep.empty()) {
        if (error) *error = deep;
        return std::nullopt;
    }
    try {
        return nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        if (error) *error = e.what();
        return std::nullopt;
    }
}

// The reference points into obj or at the shared static null, so obj must outlive its use.
const nlohmann::json& member(const nlohmann::json& obj, const char* name) {
    if (!obj.is_object()) return nullValue();
    auto it = obj.find(name);
    return it == obj.end() ? nullValue() : *it;
}

// Tells a member stored as null from an absent one, which member() cannot.
bool has(const nlohmann::json& obj, const char* name) { return obj.is_object() && obj.contains(name); }

bool truthy(const nlohmann::json& v) {
    if (v.is_null()) return false;
    if (v.is_boolean()) return v.get<bool>();
    if (v.is_number()) {
        double d = v.get<double>();
        return d != 0 && !std::isnan(d);
    }
    if (v.is_string()) return !v.get_ref<const std::string&>().empty();
    return true;
}

int toInt(const nlohmann::json& v) {
    double d = 0;
    if (v.is_number_integer()) {
        // Unsigned values are compared as unsigned, because a huge one read as long long would
        // turn negative.
        if (v.is_number_unsigned()) return v.get<uint64_t>() <= static_cast<uint64_t>(INT_MAX) ? static_cast<int>(v.get<uint64_t>()) : 0;
        long long n = v.get<long long>();
        return n >= INT_MIN && n <= INT_MAX ? static_cast<int>(n) : 0;
    }
    if (v.is_number()) {
        d = v.get<double>();
    } else if (v.is_string()) {
        auto n = wholeText(v.get_ref<const std::string&>());
        if (!n) return 0;
        d = static_cast<double>(*n);
    } else if (v.is_boolean()) {
        return v.get<bool>() ? 1 : 0;
    } else {
        return 0;
    }
    if (!std::isfinite(d)) return 0;
    // Cutting comes before the range test: -3.9 gives -3, and 2147483647.5 still fits as
    // 2147483647. The text "3000000000" is out of range and gives 0.
    d = std::trunc(d);
    return d >= INT_MIN && d <= INT_MAX ? static_cast<int>(d) : 0;
}

std::optional<std::string> toText(const nlohmann::json& v) {
    if (v.is_string()) return v.get<std::string>();
    if (v.is_boolean()) return std::string(v.get<bool>() ? "true" : "false");
    if (v.is_number()) return v.dump();
    return std::nullopt;
}

std::string asReceived(const nlohmann::json& v) {
    if (v.is_string()) return v.get<std::string>();
    if (v.is_null()) return "null";
    return v.dump();
}

std::string clip(std::string_view text, size_t max) {
    if (text.size() <= max) return std::string(text);
    // Steps back over UTF-8 continuation bytes (binary 10xxxxxx). With max 1, a two-byte character
    // at the start is dropped whole, leaving just the dots.
    size_t cut = max;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    return std::string(text.substr(0, cut)) + "...";
}

}  // namespace com::lumosnest::utils::json
