#include "runtime/text/Utf.h"

namespace rt::text {

namespace {

// Decodes one well-formed sequence at `i`; returns its length, or 0 when it is not well-formed.
size_t decode(std::string_view s, size_t i, char32_t& cp) {
    auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char c = b(i);
    size_t n;
    char32_t min;
    if (c < 0x80) { cp = c; return 1; }
    if (c >= 0xC2 && c <= 0xDF) { n = 2; cp = c & 0x1F; min = 0x80; }
    else if (c >= 0xE0 && c <= 0xEF) { n = 3; cp = c & 0x0F; min = 0x800; }
    else if (c >= 0xF0 && c <= 0xF4) { n = 4; cp = c & 0x07; min = 0x10000; }
    else return 0;
    if (i + n > s.size()) return 0;
    for (size_t k = 1; k < n; ++k) {
        if ((b(i + k) & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (b(i + k) & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return n;
}

}  // namespace

size_t sequenceLength(std::string_view s, size_t byte) {
    if (byte >= s.size()) return 0;
    char32_t cp;
    size_t n = decode(s, byte, cp);
    return n ? n : 1;
}

int utf16Length(std::string_view s) {
    int units = 0;
    for (size_t i = 0; i < s.size();) {
        size_t n = sequenceLength(s, i);
        units += n == 4 ? 2 : 1;
        i += n;
    }
    return units;
}

size_t utf16ToByte(std::string_view s, int index) {
    if (index <= 0) return 0;
    int units = 0;
    for (size_t i = 0; i < s.size();) {
        size_t n = sequenceLength(s, i);
        int w = n == 4 ? 2 : 1;
        if (units + w > index) return i;  // the index falls on this character
        units += w;
        i += n;
    }
    return s.size();
}

int byteToUtf16(std::string_view s, size_t byte) {
    int units = 0;
    for (size_t i = 0; i < s.size() && i < byte;) {
        size_t n = sequenceLength(s, i);
        if (i + n > byte) break;  // byte inside this sequence
        units += n == 4 ? 2 : 1;
        i += n;
    }
    return units;
}

void appendUtf8(std::string& out, char32_t cp) {
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

std::string sanitizeUtf8(std::string_view s, size_t* firstFault) {
    if (firstFault) *firstFault = std::string::npos;
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        char32_t cp;
        size_t n = decode(s, i, cp);
        if (n == 0 || cp == 0) {
            if (firstFault && *firstFault == std::string::npos) *firstFault = i;
            appendUtf8(out, 0xFFFD);
            i += 1;
            continue;
        }
        out.append(s.substr(i, n));
        i += n;
    }
    return out;
}

}  // namespace rt::text
