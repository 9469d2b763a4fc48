/*
 * Converts between a small set of HTML tags and plain text with format runs, whose positions count
 * UTF-16 units. parseHtml walks the text once: TagReader takes each tag apart, a stack of open
 * elements gives the current format, and Builder collects text and runs. Markup that does not
 * parse is kept as ordinary text instead of being reported. The steps counter passed through the
 * helpers measures the work done, which is meant to grow linearly with the input. toHtml goes the
 * other way, cutting the text wherever a run begins or ends.
 */
#include "runtime/text/Html.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <map>
#include <optional>

#include "runtime/core/Value.h"
#include "runtime/text/Layout.h"
#include "runtime/text/Utf.h"

namespace rt::text {

namespace {

std::string lower(std::string_view s) {
    std::string r(s);
    // The cast matters for bytes above 0x7F: where char is signed they are negative, which tolower
    // must not be given.
    for (char& c : r) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return r;
}

bool isNameStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; }
bool isNameChar(char c) {
    unsigned char u = static_cast<unsigned char>(c);
    return std::isalnum(u) || c == '-' || c == '_' || c == ':';
}
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

// The longest entity name looked for after "&", so that a text full of "&" stays linear.
constexpr size_t kMaxEntity = 11;

// Decodes the entity starting at s[i] == '&'. Returns its length and appends its text, or 0.
size_t decodeEntity(std::string_view s, size_t i, std::string& out, size_t& steps) {
    // One more than the longest name, to leave room for the semicolon.
    std::string_view window = s.substr(i + 1, kMaxEntity + 1);
    size_t semi = window.find(';');
    steps += semi == std::string_view::npos ? window.size() : semi + 1;
    if (semi == std::string_view::npos) return 0;
    std::string_view name = window.substr(0, semi);
    // From here semi is an index into s. For the entity lt at i == 1 the semicolon is at 2 in the
    // window and 4 in s, so the length returned is 4 - 1 + 1 = 4.
    semi += i + 1;
    static const std::map<std::string, char32_t, std::less<>> named = {
        {"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}, {"nbsp", 0xA0}};
    // Names match by exact case, so AMP in capitals is not decoded and stays as text.
    if (auto it = named.find(name); it != named.end()) {
        appendUtf8(out, it->second);
        return semi - i + 1;
    }
    if (name.size() >= 2 && name[0] == '#') {
        bool hex = name[1] == 'x' || name[1] == 'X';
        std::string_view digits = name.substr(hex ? 2 : 1);
        // Seven digits at most keep cp within 32 bits: the largest hex value is 0xFFFFFFF. Decimal
        // 65 and hex 41 both give the letter A.
        if (digits.empty() || digits.size() > 7) return 0;
        char32_t cp = 0;
        for (char c : digits) {
            int d;
            if (c >= '0' && c <= '9') d = c - '0';
            else if (hex && c >= 'a' && c <= 'f') d = c - 'a' + 10;
            else if (hex && c >= 'A' && c <= 'F') d = c - 'A' + 10;
            else return 0;
            cp = cp * (hex ? 16 : 10) + static_cast<char32_t>(d);
        }
        appendUtf8(out, cp == 0 ? 0xFFFD : cp);  // appendUtf8 replaces surrogates and out-of-range values
        return semi - i + 1;
    }
    return 0;
}

// Makes a single pass, so text that comes out of one entity is never decoded a second time. An
// ampersand that starts no entity is copied as it is.
std::string decodeEntities(std::string_view s, size_t& steps) {
    std::string out;
    for (size_t i = 0; i < s.size();) {
        ++steps;
        if (s[i] == '&') {
            if (size_t n = decodeEntity(s, i, out, steps)) {
                i += n;
                continue;
            }
        }
        out += s[i++];
    }
    return out;
}

// The first position at or after each index where `mark` starts, made on first use in one pass
// from the end. Each search for the end of a comment, declaration or quoted value is then one
// step, however far away (or missing) that end is, so unclosed markup keeps parsing linear.
class NextMark {
public:
    NextMark(std::string_view s, std::string_view mark) : s_(s), mark_(mark) {}
    size_t from(size_t i, size_t& steps) {
        if (next_.empty()) {
            // The extra last entry means "none from here", so asking at the end of the text is
            // valid. It also keeps a built table from being empty, which is the sign that it has
            // not been made yet.
            next_.assign(s_.size() + 1, std::string_view::npos);
            // For the mark x in the text axbx the table becomes 1, 1, 3, 3, npos.
            for (size_t k = s_.size(); k-- > 0;)
                next_[k] = s_.compare(k, mark_.size(), mark_) == 0 ? k : next_[k + 1];
            steps += s_.size();
        }
        ++steps;
        return next_[std::min(i, s_.size())];
    }

private:
    // Views only: the text must outlive this object.
    std::string_view s_, mark_;
    std::vector<size_t> next_;
};

struct Tag {
    std::string name;  // lower case
    bool closing = false;
    bool selfClosing = false;
    bool ignorable = false;  // comment, doctype or processing instruction
    std::map<std::string, std::string> attrs;  // lower-case names, decoded values
    size_t end = 0;                            // index after '>'
};

// Reads tags out of one text, counting the characters it looks at.
class TagReader {
public:
    explicit TagReader(std::string_view s) : s(s) {}

    // Parses the tag starting at s[i] == '<'; nothing when it is not well-formed.
    std::optional<Tag> parse(size_t i) {
        Tag t;
        size_t p = i + 1;
        if (s.substr(p, 3) == "!--") {
            // Searches after the opening dashes, so these cannot also count as part of the closing
            // mark.
            size_t e = commentEnd_.from(p + 3, steps);
            if (e == std::string_view::npos) return std::nullopt;
            t.ignorable = true;
            t.end = e + 3;
            return t;
        }
        if (p < s.size() && (s[p] == '!' || s[p] == '?')) {
            size_t e = tagEnd_.from(p, steps);
            if (e == std::string_view::npos) return std::nullopt;
            t.ignorable = true;
            t.end = e + 1;
            return t;
        }
        if (p < s.size() && s[p] == '/') {
            t.closing = true;
            ++p;
        }
        // A name must follow directly, so a less-than sign before a space or a digit stays text.
        if (p >= s.size() || !isNameStart(s[p])) return std::nullopt;
        size_t ns = p;
        skip(p, isNameChar);
        t.name = lower(s.substr(ns, p - ns));
        for (;;) {
            size_t before = p;
            skip(p, isSpace);
            if (p >= s.size()) return std::nullopt;
            if (s[p] == '>') {
                t.end = p + 1;
                return t;
            }
            if (s[p] == '/' && p + 1 < s.size() && s[p + 1] == '>') {
                t.selfClosing = true;
                t.end = p + 2;
                return t;
            }
            // An attribute needs white space before it, and a closing tag may have none. Otherwise
            // the whole tag is rejected and shown as text.
            if (t.closing || p == before || !isNameStart(s[p])) return std::nullopt;
            size_t as = p;
            skip(p, isNameChar);
            std::string aname = lower(s.substr(as, p - as));
            std::string value;
            // Looks ahead with q and leaves p at the end of the name, so for an attribute without
            // a value the white space is still there for the next one to be accepted.
            size_t q = p;
            skip(q, isSpace);
            if (q < s.size() && s[q] == '=') {
                ++q;
                skip(q, isSpace);
                if (q >= s.size()) return std::nullopt;
                if (s[q] == '"' || s[q] == '\'') {
                    size_t e = (s[q] == '"' ? doubleQuote_ : singleQuote_).from(q + 1, steps);
                    if (e == std::string_view::npos) return std::nullopt;
                    // Decoded only after the closing quote is found, so a quote written as an
                    // entity does not end the value.
                    value = decodeEntities(s.substr(q + 1, e - q - 1), steps);
                    p = e + 1;
                } else {
                    size_t vs = q;
                    // A slash counts as part of an unquoted value, so one written directly after
                    // it does not make the tag self-closing.
                    skip(q, [](char c) { return !isSpace(c) && c != '>' && c != '"' && c != '\'' && c != '<'; });
                    if (q == vs) return std::nullopt;
                    value = decodeEntities(s.substr(vs, q - vs), steps);
                    p = q;
                }
            }
            // emplace keeps the first value when an attribute is repeated.
            t.attrs.emplace(std::move(aname), std::move(value));
        }
    }

    std::string_view s;
    size_t steps = 0;

private:
    template <class Pred>
    void skip(size_t& p, Pred keep) {
        size_t from = p;
        while (p < s.size() && keep(s[p])) ++p;
        // The extra one counts the look that ended the skip, so a skip over nothing still costs a
        // step.
        steps += p - from + 1;
    }

    // These are built from s, so s must stay declared above them. Each table is shared by all tags
    // of the text and therefore built at most once.
    NextMark commentEnd_{s, "-->"};
    NextMark tagEnd_{s, ">"};
    NextMark doubleQuote_{s, "\""};
    NextMark singleQuote_{s, "'"};
};

std::optional<uint32_t> parseColor(std::string_view v) {
    if (v.empty() || v[0] != '#') return std::nullopt;
    std::string_view h = v.substr(1);
    if (h.size() != 6 && h.size() != 3) return std::nullopt;
    uint32_t c = 0;
    for (char ch : h) {
        if (!std::isxdigit(static_cast<unsigned char>(ch))) return std::nullopt;
        uint32_t d = static_cast<uint32_t>(std::isdigit(static_cast<unsigned char>(ch))
                                               ? ch - '0'
                                               : std::tolower(static_cast<unsigned char>(ch)) - 'a' + 10);
        // In the short form each digit is doubled, since d * 17 repeats a hex digit: F80 gives FF,
        // 88 and 00, so 0xFF8800.
        c = c * (h.size() == 3 ? 256 : 16) + (h.size() == 3 ? d * 17 : d);
    }
    return c;
}

std::optional<double> parseSize(std::string_view v, double current) {
    if (v.empty()) return std::nullopt;
    // A sign makes the size relative: with a current size of 12, -4 gives 8 while 20 gives 20. A
    // result outside 1 to 1000 is refused and the caller keeps the size it had.
    bool rel = v[0] == '+' || v[0] == '-';
    double n = Value::parseNumber(v);
    if (!std::isfinite(n)) return std::nullopt;
    double size = rel ? current + n : n;
    if (!(size >= 1) || size > 1000) return std::nullopt;
    return size;
}

// Collects the output. units is the UTF-16 length of r.text, so whatever appends to the text must
// add to it too. pendingBreak is a line break owed after a paragraph; it is written only when more
// text follows, so a last paragraph leaves no empty line.
struct Builder {
    HtmlResult r;
    int units = 0;
    bool pendingBreak = false;

    void newline() {
        r.text += '\n';
        ++units;
    }
    void text(std::string_view s, const TextFormat& f) {
        if (s.empty()) return;
        if (pendingBreak) {
            pendingBreak = false;
            if (!r.text.empty() && r.text.back() != '\n') newline();
        }
        // Taken after the owed line break, which therefore lies outside the new run.
        int begin = units;
        r.text.append(s);
        units += utf16Length(s);
        // Text without a format of its own gets no run, so runs may have gaps between them.
        if (f == TextFormat{}) return;
        // Text that continues the last run in the same format extends it, so closing and reopening
        // the same element does not split a run.
        if (!r.runs.empty() && r.runs.back().end == begin && r.runs.back().format == f)
            r.runs.back().end = units;
        else
            r.runs.push_back({begin, units, f});
    }
};

}  // namespace

// Reads the text from left to right, collecting characters in pending until a tag may change the
// format. base serves only as the starting point for relative font sizes and is not copied into
// the runs. work, when given, receives the step count.
HtmlResult parseHtml(std::string_view raw, const TextFormat& base, size_t* work) {
    // Broken UTF-8 is repaired first: a sequence cut by a tag would otherwise count differently in
    // the text and in the runs.
    const std::string clean = sanitizeUtf8(raw);
    const std::string_view s = clean;
    struct Open {
        std::string tag;
        TextFormat format;  // everything set by this element and those around it
    };
    std::vector<Open> stack;
    // How many elements of each name are open, so that a stray closing tag costs nothing.
    std::map<std::string, size_t, std::less<>> openCount;
    auto current = [&]() -> TextFormat { return stack.empty() ? TextFormat{} : stack.back().format; };
    Builder b;
    TagReader reader(s);
    size_t& steps = reader.steps;
    std::string pending;  // text not yet flushed, all in the current format
    auto flush = [&] {
        b.text(pending, current());
        pending.clear();
    };

    for (size_t i = 0; i < s.size();) {
        ++steps;
        char c = s[i];
        if (c == '&') {
            // When nothing is decoded, control falls through and the ampersand is added as text; a
            // less-than sign that starts no valid tag is treated the same way.
            if (size_t n = decodeEntity(s, i, pending, steps)) {
                i += n;
                continue;
            }
        } else if (c == '<') {
            if (auto tag = reader.parse(i)) {
                i = tag->end;
                if (tag->ignorable) continue;
                // Must come before the stack changes or a line break is added, because flush uses
                // the format current at that moment. Comments skip it, so the text on both sides
                // stays in one piece.
                flush();
                const std::string& name = tag->name;
                if (tag->closing) {
                    auto open = openCount.find(name);
                    if (open == openCount.end() || open->second == 0) continue;
                    // Closes the nearest element of that name and all opened inside it. With b and
                    // then i open, closing b drops both, and a later closing i finds a count of 0
                    // and is ignored.
                    for (size_t k = stack.size(); k-- > 0;) {
                        ++steps;
                        if (stack[k].tag == name) {
                            for (size_t j = k; j < stack.size(); ++j) --openCount[stack[j].tag];
                            steps += stack.size() - k;
                            stack.resize(k);
                            if (name == "p") b.pendingBreak = true;
                            break;
                        }
                    }
                    continue;
                }
                if (name == "br") {
                    // The break written here also settles the one owed by a paragraph that just
                    // ended, so the two give a single new line.
                    b.pendingBreak = false;
                    b.newline();
                    continue;
                }
                TextFormat f = current();
                auto attr = [&](const char* a) -> const std::string* {
                    auto it = tag->attrs.find(a);
                    return it == tag->attrs.end() ? nullptr : &it->second;
                };
                if (name == "font") {
                    if (auto* v = attr("color"))
                        if (auto col = parseColor(*v)) f.color = *col;
                    if (auto* v = attr("size")) {
                        // A relative size starts from the enclosing element's size, then the
                        // base's, then the default: +2 inside size 20 gives 22.
                        double cur = f.size ? *f.size : base.size ? *base.size : kDefaultFontSize;
                        if (auto sz = parseSize(*v, cur)) f.size = *sz;
                    }
                    if (auto* v = attr("face"))
                        if (!v->empty()) f.font = *v;
                } else if (name == "b") {
                    f.bold = true;
                } else if (name == "i") {
                    f.italic = true;
                } else if (name == "u") {
                    f.underline = true;
                } else if (name == "a") {
                    if (auto* v = attr("href")) f.url = *v;
                } else if (name == "p") {
                    // Starts a new line unless the text is empty or already at one. Two paragraphs
                    // a and b give a, one line break, b.
                    if (!b.r.text.empty() && b.r.text.back() != '\n') b.newline();
                    b.pendingBreak = false;
                    if (auto* v = attr("align")) {
                        std::string a = lower(*v);
                        if (a == "left" || a == "center" || a == "right" || a == "justify") f.align = a;
                    }
                } else {
                    // It is not put on the stack either, so its closing tag finds nothing open and
                    // is dropped too.
                    continue;  // unknown tag: dropped, its text kept
                }
                // A self-closing element surrounds no text, so its format is never applied, though
                // a paragraph has already broken the line.
                if (!tag->selfClosing) {
                    stack.push_back({name, f});
                    ++openCount[name];
                }
                continue;
            }
        }
        pending += c;
        ++i;
    }
    // Elements still open at the end need no closing: the remaining text takes their format.
    flush();
    if (work) *work = steps;
    return std::move(b.r);
}

// Quotes are escaped as well because toHtml also uses this inside quoted attributes. Existing
// entities are not recognised, so their ampersand is escaped again.
std::string escapeHtml(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            default: out += c;
        }
    }
    return out;
}

// Splits 0 to len at every run edge, so no run begins or ends inside a piece. For length 10 and
// runs 2 to 6 and 4 to 12 the cuts are 0, 2, 4, 6, 10. Empty text gives the single cut 0, and so
// no pieces.
std::vector<int> runCuts(const std::vector<TextField::Run>& runs, int len) {
    std::vector<int> cuts = {0, len};
    for (auto& r : runs) {
        cuts.push_back(std::clamp(r.begin, 0, len));
        cuts.push_back(std::clamp(r.end, 0, len));
    }
    std::sort(cuts.begin(), cuts.end());
    cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
    return cuts;
}

std::string toHtml(std::string_view text, const std::vector<TextField::Run>& runs) {
    int len = utf16Length(text);
    std::vector<int> cuts = runCuts(runs, len);
    std::string out;
    for (size_t k = 0; k + 1 < cuts.size(); ++k) {
        int a = cuts[k], e = cuts[k + 1];
        // Merges, in list order, the runs that cover the whole piece; the cuts rule out partial
        // cover.
        TextFormat f;
        for (auto& r : runs)
            if (r.begin <= a && r.end >= e) f.merge(r.format);
        std::string open, close;
        if (f.font || f.size || f.color) {
            open += "<font";
            if (f.font) open += " face=\"" + escapeHtml(*f.font) + "\"";
            if (f.size) open += " size=\"" + Value::formatNumber(*f.size) + "\"";
            if (f.color) {
                // Room for the hash sign, six digits and the terminating zero; the mask below
                // keeps the number to six digits.
                char buf[8];
                std::snprintf(buf, sizeof buf, "#%06X", *f.color & 0xFFFFFFu);
                open += std::string(" color=\"") + buf + "\"";
            }
            open += ">";
            close = "</font>" + close;
        }
        // The closing tag goes in front of the earlier ones, so elements close in the reverse of
        // the order they opened.
        auto wrap = [&](const std::string& o, const std::string& c) {
            open += o;
            close = c + close;
        };
        if (f.url) wrap("<a href=\"" + escapeHtml(*f.url) + "\">", "</a>");
        if (f.bold.value_or(false)) wrap("<b>", "</b>");
        if (f.italic.value_or(false)) wrap("<i>", "</i>");
        if (f.underline.value_or(false)) wrap("<u>", "</u>");
        // Cuts count UTF-16 units while text is UTF-8, so both ends are converted before slicing.
        // Line breaks are written as they are, and parseHtml keeps them.
        size_t from = utf16ToByte(text, a), to = utf16ToByte(text, e);
        out += open + escapeHtml(text.substr(from, to - from)) + close;
    }
    return out;
}

}  // namespace rt::text
