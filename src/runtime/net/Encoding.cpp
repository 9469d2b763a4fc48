/*
 * Builds the text parts of a request: percent-encoded query strings and form bodies, the scheme
 * that decides whether a URL may be sent, and the shortened URL for log lines. Queries and forms
 * share percentEncode and join and differ only in how a space is written. Nothing here keeps state
 * between calls.
 */
#include <cctype>

#include "runtime/net/Net.h"

namespace rt::net {

namespace {

bool unreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~';
}

// "a b&c" gives a%20b%26c, or a+b%26c with spaceAsPlus. The loop variable is unsigned so that
// bytes from 0x80 up give a valid index into hex.
std::string percentEncode(std::string_view text, bool spaceAsPlus) {
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size() * 3);
    for (unsigned char c : text) {
        if (unreserved(c)) {
            out += static_cast<char>(c);
        } else if (c == ' ' && spaceAsPlus) {
            out += '+';
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 0x0f];
        }
    }
    return out;
}

std::string join(const Fields& pairs, bool form) {
    std::string out;
    for (const auto& [name, value] : pairs) {
        if (!out.empty()) out += '&';
        out += percentEncode(name, form);
        out += '=';
        out += percentEncode(value, form);
    }
    return out;
}

}  // namespace

std::string encodeQueryValue(std::string_view text) { return percentEncode(text, false); }
std::string encodeFormField(std::string_view text) { return percentEncode(text, true); }
std::string buildQuery(const Fields& pairs) { return join(pairs, false); }
std::string buildFormBody(const Fields& form) { return join(form, true); }

// "HTTPS:" gives https. A slash before the first colon or a leading digit gives an empty result,
// which callers treat as no scheme.
std::string schemeOf(std::string_view url) {
    size_t colon = url.find(':');
    if (colon == std::string_view::npos || colon == 0) return {};
    std::string scheme;
    for (size_t i = 0; i < colon; ++i) {
        unsigned char c = static_cast<unsigned char>(url[i]);
        bool ok = std::isalpha(c) || (i > 0 && (std::isdigit(c) || c == '+' || c == '-' || c == '.'));
        if (!ok) return {};
        scheme += static_cast<char>(std::tolower(c));
    }
    return scheme;
}

std::string redactUrl(std::string_view url) {
    size_t cut = url.find_first_of("?#");
    std::string_view head = url.substr(0, cut);
    // Drop user info ("user:secret@") from the authority.
    size_t authority = head.find("//");
    if (authority != std::string_view::npos) {
        size_t start = authority + 2;
        size_t end = head.find('/', start);
        std::string_view auth = head.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        // The last @ counts, so one inside the password is cut as well: user:p@w@host becomes
        // host.
        size_t at = auth.rfind('@');
        if (at != std::string_view::npos) {
            std::string out(head.substr(0, start));
            out += head.substr(start + at + 1);
            return out;
        }
    }
    return std::string(head);
}

}  // namespace rt::net
