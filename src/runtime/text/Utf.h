#pragma once
// UTF-8 text with UTF-16 indices: lengths and positions seen by game code count UTF-16 units,
// pango works on UTF-8 bytes. A character outside the BMP is one 4-byte sequence and two units.
#include <cstddef>
#include <string>
#include <string_view>

namespace rt::text {

// Number of UTF-16 units of the text (an invalid byte counts as one unit, as its replacement would).
int utf16Length(std::string_view utf8);
// Byte offset of a UTF-16 index. An index on the second unit of a surrogate pair gives the start of
// that character; indices below 0 give 0, past the end give the text's size.
size_t utf16ToByte(std::string_view utf8, int index);
// UTF-16 index of a byte offset (a byte inside a sequence counts as the start of its character).
int byteToUtf16(std::string_view utf8, size_t byte);
// Byte length of the sequence starting at `byte` (1 for an invalid lead byte).
size_t sequenceLength(std::string_view utf8, size_t byte);

// Valid UTF-8 with every invalid sequence (bad lead, truncated, overlong, surrogate, past U+10FFFF)
// and every NUL replaced by U+FFFD. `firstFault` receives the byte offset of the first replacement,
// or std::string::npos when the text was clean.
std::string sanitizeUtf8(std::string_view utf8, size_t* firstFault = nullptr);
void appendUtf8(std::string& out, char32_t cp);

}  // namespace rt::text
