/*
 * Converts a stored value to a truth value, a number, a 32-bit integer or text, and compares two
 * values. Text becomes a number through parseNumber, which toInt32 also reaches by way of
 * toNumber, and doubles become text through formatNumber. Text that is not a number gives NaN
 * instead of an error, and toInt32 turns that NaN into 0.
 */
#include "runtime/core/Value.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace rt {

namespace {
// Gives text() something to refer to when the value holds no text; it must outlive the call, so it
// cannot be a local.
const std::string kEmpty;

std::string_view trim(std::string_view s) {
    const char* ws = " \t\r\n\f\v";
    auto b = s.find_first_not_of(ws);
    if (b == std::string_view::npos) return {};
    auto e = s.find_last_not_of(ws);
    return s.substr(b, e - b + 1);
}
}  // namespace

bool Value::truthy() const {
    switch (type()) {
        case Type::None: return false;
        case Type::Bool: return std::get<bool>(v_);
        case Type::Int: return std::get<int64_t>(v_) != 0;
        case Type::Number: {
            double d = std::get<double>(v_);
            // NaN needs its own test because it compares unequal to 0.
            return d != 0 && !std::isnan(d);
        }
        case Type::Text: return !std::get<std::string>(v_).empty();
    }
    return false;
}

double Value::toNumber() const {
    switch (type()) {
        case Type::None: return 0;
        case Type::Bool: return std::get<bool>(v_) ? 1 : 0;
        case Type::Int: return static_cast<double>(std::get<int64_t>(v_));
        case Type::Number: return std::get<double>(v_);
        case Type::Text: return parseNumber(std::get<std::string>(v_));
    }
    return 0;
}

int32_t Value::toInt32() const {
    // Keeps the low 32 bits without passing through double, which would round integers beyond
    // 2^53. 4294967297 gives 1.
    if (isInt()) return static_cast<int32_t>(static_cast<uint32_t>(std::get<int64_t>(v_)));
    return toInt32(toNumber());
}

int32_t Value::toInt32(double d) {
    if (!std::isfinite(d)) return 0;
    double t = std::trunc(d);
    // Wraps modulo 2^32. fmod keeps the sign, so -1 stays -1 and becomes 4294967295 below, which
    // casts back to -1; 3000000000 ends as -1294967296. The shift to a positive value matters
    // because casting a negative double to an unsigned type is undefined.
    double m = std::fmod(t, 4294967296.0);
    if (m < 0) m += 4294967296.0;
    return static_cast<int32_t>(static_cast<uint32_t>(m));
}

std::string Value::toText() const {
    switch (type()) {
        case Type::None: return "null";
        case Type::Bool: return std::get<bool>(v_) ? "true" : "false";
        case Type::Int: return std::to_string(std::get<int64_t>(v_));
        case Type::Number: return formatNumber(std::get<double>(v_));
        case Type::Text: return std::get<std::string>(v_);
    }
    return {};
}

const std::string& Value::text() const {
    if (isText()) return std::get<std::string>(v_);
    return kEmpty;
}

bool Value::operator==(const Value& o) const {
    if (isNumeric() && o.isNumeric()) {
        // Two integers are compared exactly; as doubles, 9007199254740992 and 9007199254740993
        // would look equal.
        if (isInt() && o.isInt()) return std::get<int64_t>(v_) == std::get<int64_t>(o.v_);
        return toNumber() == o.toNumber();
    }
    // Variant equality: values of different types are unequal, with no conversion tried.
    return v_ == o.v_;
}

double Value::parseNumber(std::string_view text) {
    std::string_view s = trim(text);
    // Empty or blank text counts as 0, not NaN.
    if (s.empty()) return 0;
    bool neg = false;
    std::string_view body = s;
    if (body[0] == '-' || body[0] == '+') {
        neg = body[0] == '-';
        body.remove_prefix(1);
    }
    // A bare "0x" is too short for this branch and ends as NaN in the decimal check, which stops
    // at the x.
    if (body.size() > 2 && body[0] == '0' && (body[1] == 'x' || body[1] == 'X')) {
        double r = 0;
        for (char c : body.substr(2)) {
            int d;
            if (c >= '0' && c <= '9') d = c - '0';
            else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
            else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
            else return std::numeric_limits<double>::quiet_NaN();
            // For "1F" r goes from 1 to 1 * 16 + 15 = 31. Being a double, it loses precision on
            // long input but does not wrap.
            r = r * 16 + d;
        }
        return neg ? -r : r;
    }
    if (body == "Infinity") return neg ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
    // Only plain decimal syntax: digits, one point, an optional exponent.
    size_t i = 0, digits = 0;
    while (i < body.size() && body[i] >= '0' && body[i] <= '9') { ++i; ++digits; }
    if (i < body.size() && body[i] == '.') {
        ++i;
        while (i < body.size() && body[i] >= '0' && body[i] <= '9') { ++i; ++digits; }
    }
    if (digits == 0) return std::numeric_limits<double>::quiet_NaN();
    if (i < body.size() && (body[i] == 'e' || body[i] == 'E')) {
        size_t j = i + 1;
        if (j < body.size() && (body[j] == '+' || body[j] == '-')) ++j;
        size_t expDigits = 0;
        while (j < body.size() && body[j] >= '0' && body[j] <= '9') { ++j; ++expDigits; }
        // An exponent mark needs digits, so "1e" and "1e+" are NaN.
        if (expDigits == 0) return std::numeric_limits<double>::quiet_NaN();
        i = j;
    }
    if (i != body.size()) return std::numeric_limits<double>::quiet_NaN();
    // strtod needs a terminated string, which a view does not promise. The copy includes the sign,
    // so neg is not applied here. The checks above keep out forms strtod would take by itself,
    // such as "inf" or "nan".
    std::string copy(s);
    return std::strtod(copy.c_str(), nullptr);
}

std::string Value::formatNumber(double d) {
    if (std::isnan(d)) return "NaN";
    if (std::isinf(d)) return d > 0 ? "Infinity" : "-Infinity";
    // Also catches negative zero, which would otherwise print as "-0".
    if (d == 0) return "0";
    char buf[64];
    // Without a precision, to_chars writes the shortest text that reads back as the same double,
    // so 0.1 gives "0.1"; that fits well within 64 characters.
    auto res = std::to_chars(buf, buf + sizeof buf, d);
    return std::string(buf, res.ptr);
}

}  // namespace rt
