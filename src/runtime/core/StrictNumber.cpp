/*
 * Turns text into a number only if all of it fits the plain form, and gives an empty optional
 * otherwise. Both parsers drop a leading plus, check the characters themselves, convert with
 * from_chars and test the range last.
 */
#include "runtime/core/StrictNumber.h"

#include <charconv>
#include <cmath>

#include "runtime/core/Value.h"

namespace rt {

namespace {
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Drops one leading '+', which from_chars does not take ("+-1" stays refused).
std::string_view withoutPlus(std::string_view text) {
    // A lone "+" is left as it is and fails the digit checks later.
    if (text.size() > 1 && text[0] == '+' && text[1] != '-') text.remove_prefix(1);
    return text;
}
}  // namespace

std::optional<long long> parseWhole(std::string_view text, long long min, long long max) {
    std::string_view t = withoutPlus(text);
    if (t.empty()) return std::nullopt;
    std::string_view digits = t[0] == '-' ? t.substr(1) : t;
    if (digits.empty() || !isDigit(digits[0])) return std::nullopt;
    long long v = 0;
    auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    // Both tests are needed: ec reports a value too big for long long, and the end pointer shows
    // leftovers, as in "5abc", where conversion stops after the 5.
    if (ec != std::errc() || end != t.data() + t.size()) return std::nullopt;
    if (v < min || v > max) return std::nullopt;
    return v;
}

std::optional<double> parseDecimal(std::string_view text, double min, double max) {
    std::string_view t = withoutPlus(text);
    if (t.empty()) return std::nullopt;
    // Sign, digits, at most one point, digits: no exponent, no hexadecimal, no inf or nan.
    size_t i = t[0] == '-' ? 1 : 0;
    size_t digits = 0, points = 0;
    for (; i < t.size(); ++i) {
        if (isDigit(t[i])) ++digits;
        else if (t[i] == '.' && ++points == 1) continue;
        else return std::nullopt;
    }
    // Refuses "-", "." and "-.", while ".5" and "5." have a digit and pass.
    if (digits == 0) return std::nullopt;
    double v = 0;
    auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v, std::chars_format::fixed);
    if (ec != std::errc() || end != t.data() + t.size() || !std::isfinite(v)) return std::nullopt;
    if (v < min || v > max) return std::nullopt;
    return v == 0 ? 0.0 : v;  // no negative zero
}

std::string wholeRange(long long min, long long max) {
    return "a whole number from " + std::to_string(min) + " to " + std::to_string(max);
}

std::string decimalRange(double min, double max) {
    auto show = [](double d) {
        // Whole limits below 1e15 are printed as integers, so 1000000 reads as such and not as
        // "1e+06", the shorter form formatNumber picks.
        return d == std::trunc(d) && std::abs(d) < 1e15 ? std::to_string(static_cast<long long>(d)) : Value::formatNumber(d);
    };
    return "a number from " + show(min) + " to " + show(max);
}

}  // namespace rt
