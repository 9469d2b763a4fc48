#pragma once
// Strict parsing of numbers typed by people (command lines, drive scripts): the whole text must be
// the number, in plain decimal, inside the range the caller allows. Nothing is wrapped, clamped or
// read halfway: "5abc", "99999999999" for an int, "1e308", "0x10", "inf" and " 7" are refused.
#include <optional>
#include <string>
#include <string_view>

namespace rt {

// A whole number ("42", "-7", "+3") within [min, max].
std::optional<long long> parseWhole(std::string_view text, long long min, long long max);

// A decimal number ("12", "-0.5", "2.25"; no exponent) within [min, max].
std::optional<double> parseDecimal(std::string_view text, double min, double max);

// "a whole number from MIN to MAX" / "a number from MIN to MAX", for messages that name the limits.
std::string wholeRange(long long min, long long max);
std::string decimalRange(double min, double max);

}  // namespace rt
