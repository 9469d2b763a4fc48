#pragma once
// An untyped value as scripts and stores pass it around: none, Boolean, integer, number or text.
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

namespace rt {

class Value {
public:
    enum class Type { None, Bool, Int, Number, Text };

    Value() = default;
    Value(std::nullptr_t) {}
    Value(bool b) : v_(b) {}
    Value(int i) : v_(static_cast<int64_t>(i)) {}
    Value(int64_t i) : v_(i) {}
    Value(double d) : v_(d) {}
    Value(const char* s) : v_(std::string(s)) {}
    Value(std::string s) : v_(std::move(s)) {}
    Value(std::string_view s) : v_(std::string(s)) {}

    Type type() const { return static_cast<Type>(v_.index()); }
    bool isNone() const { return type() == Type::None; }
    bool isBool() const { return type() == Type::Bool; }
    bool isInt() const { return type() == Type::Int; }
    bool isNumber() const { return type() == Type::Number; }
    bool isNumeric() const { return isInt() || isNumber(); }
    bool isText() const { return type() == Type::Text; }

    // none, false, 0, NaN and "" are false; everything else is true.
    bool truthy() const;
    // none reads as 0, Booleans as 0/1, text through parseNumber.
    double toNumber() const;
    // Truncates towards zero and wraps into 32 bits; NaN and infinities give 0.
    int32_t toInt32() const;
    // none gives "null"; numbers their shortest decimal form.
    std::string toText() const;

    const std::string& text() const;  // the text itself; empty for other types

    // Same type and value; an integer and a number compare by numeric value.
    bool operator==(const Value& o) const;

    // Decimal or "0x" hexadecimal text (surrounding spaces allowed) to a number; empty text gives 0,
    // anything else that is no number gives NaN.
    static double parseNumber(std::string_view text);
    // Shortest decimal text that reads back as the same number; NaN, Infinity and -Infinity by name.
    static std::string formatNumber(double d);
    // Wrap-around truncation used by toInt32.
    static int32_t toInt32(double d);

private:
    std::variant<std::monostate, bool, int64_t, double, std::string> v_;
};

}  // namespace rt
