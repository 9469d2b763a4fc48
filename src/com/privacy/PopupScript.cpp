/*
 * Cuts popup script text into named values, brace bodies, commands and words, without running
 * anything. The two scanners walk the text once and feed its characters to a name tracker, which
 * already holds the right name when a quote or brace opens. Bracket groups rest on one nesting
 * matcher, shared by the command splitter and the group finder. Functions that return string views
 * point into the caller's text, which must outlive them.
 */
#include "com/privacy/PopupScript.h"

namespace privacy::script {

namespace {

bool endsName(char c) { return c == ' ' || c == '\t' || c == ','; }

// The name rule as one pass from the left: at every ":" it notes the name that a scan leftwards
// from just after that ":" would give, so the name of an opening is the one noted at the last ":"
// before it. Constant work a character, where scanning left from every opening would be quadratic.
class NameTracker {
public:
    // In "a:b:'x'" the second colon keeps the end at the first one, so the name is "a"; after a
    // blank, tab or comma the next colon starts a new name.
    void see(char c, size_t i) {
        if (c == ':') {
            if (firstColonAfterStop_ == npos) firstColonAfterStop_ = i;
            start_ = lastStop_ == npos ? 0 : lastStop_ + 1;
            end_ = firstColonAfterStop_;
            seen_ = true;
        } else if (endsName(c)) {
            lastStop_ = i;
            firstColonAfterStop_ = npos;
        }
    }
    std::string name(std::string_view text) const {
        if (!seen_) return {};
        return std::string(text.substr(start_, end_ - start_));
    }

private:
    static constexpr size_t npos = std::string_view::npos;
    size_t lastStop_ = npos, firstColonAfterStop_ = npos;
    size_t start_ = 0, end_ = 0;
    bool seen_ = false;
};

}  // namespace

Parts split(std::string_view text) {
    size_t at = text.find(kGroupMark);
    if (at == std::string_view::npos) return {text, {}};
    return {text.substr(0, at), text.substr(at)};
}

std::vector<Pair> quotedPairs(std::string_view text) {
    std::vector<Pair> out;
    NameTracker names;
    size_t open = std::string_view::npos;
    std::string name;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '\'') {
            if (open == std::string_view::npos) {
                open = i;
                name = names.name(text);
            } else {
                out.push_back({std::move(name), std::string(text.substr(open + 1, i - open - 1))});
                open = std::string_view::npos;
            }
        }
        // Quoted characters are tracked too, so in "k:'a b:c''d'" the second value is named "b".
        names.see(c, i);
    }
    return out;
}

std::vector<Pair> braceObjects(std::string_view text) {
    std::vector<Pair> out;
    NameTracker names;
    size_t depth = 0, open = 0;
    std::string name;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '{') {
            if (depth == 0) {
                open = i;
                name = names.name(text);
            }
            ++depth;
        } else if (c == '}' && depth > 0) {
            // Only the outermost close ends an object: "a:{b{c}}" gives one pair, "a" with the
            // body "b{c}".
            if (--depth == 0) out.push_back({std::move(name), std::string(text.substr(open + 1, i - open - 1))});
        }
        names.see(c, i);
    }
    return out;
}

std::string nameBefore(std::string_view text, size_t pos) {
    bool colon = false;
    size_t end = 0;
    // The index is tested before it is lowered, so the unsigned counter ends at 0 and the
    // character at pos itself is not read.
    for (size_t i = pos; i-- > 0;) {
        char c = text[i];
        if (c == ':') {
            colon = true;
            end = i;
        } else if (colon && endsName(c)) {
            return std::string(text.substr(i + 1, end - i - 1));
        }
    }
    return colon ? std::string(text.substr(0, end)) : std::string();
}

// The character at open must be openCh: the depth is then 1 before a close is met, and the
// unsigned count cannot drop below zero.
size_t matching(std::string_view text, size_t open, char openCh, char closeCh) {
    size_t depth = 0;
    for (size_t i = open; i < text.size(); ++i) {
        if (text[i] == openCh) ++depth;
        else if (text[i] == closeCh && --depth == 0) return i;
    }
    return std::string_view::npos;
}

std::optional<std::string_view> firstGroup(std::string_view text, char openCh, char closeCh) {
    size_t open = text.find(openCh);
    if (open == std::string_view::npos) return std::nullopt;
    // An unclosed first opening ends the search, so "(a (b)" gives none although "(b)" is closed.
    size_t close = matching(text, open, openCh, closeCh);
    if (close == std::string_view::npos) return std::nullopt;
    return text.substr(open + 1, close - open - 1);
}

std::optional<std::vector<std::string_view>> splitCommands(std::string_view t) {
    std::vector<std::string_view> out;
    size_t s = 0, p = 0;
    while (p < t.size()) {
        char c = t[p];
        if (c == '[') {
            // The group is looked for from the command's start, which may lie before p (the
            // character after a ";" is skipped), and its length moves p on from where p stands.
            size_t open = t.find('[', s);
            size_t close = matching(t, open, '[', ']');
            if (close == std::string_view::npos) return std::nullopt;
            // For "a[b];c;" p goes from 1 to 4, the ";" after the group, giving "a[b];"; s then
            // becomes 5 and p 6, which yields "c;".
            p += (close - open - 1) + 2;
            out.push_back(t.substr(s, p - s + 1));
            s = p + 1;
            p += 2;
        } else if (c == ';') {
            out.push_back(t.substr(s, p - s + 1));
            s = p + 1;
            p += 2;
        } else {
            ++p;
        }
    }
    return out;
}

// A position past the end is clamped. "ab ;c" at 4 steps back over ";" and the blank to give "ab";
// with only separators before the position the view is empty.
std::string_view leftWord(std::string_view text, size_t pos) {
    size_t end = std::min(pos, text.size());
    while (end > 0 && isSeparator(text[end - 1])) --end;
    size_t begin = end;
    while (begin > 0 && !isSeparator(text[begin - 1])) --begin;
    return text.substr(begin, end - begin);
}

std::string_view rightWord(std::string_view text, size_t pos) {
    size_t begin = std::min(pos, text.size());
    while (begin < text.size() && isSeparator(text[begin])) ++begin;
    size_t end = begin;
    while (end < text.size() && !isSeparator(text[end])) ++end;
    return text.substr(begin, end - begin);
}

// "int_from_menu" gives "int", while "_x" gives an empty prefix, which differs from none.
std::optional<std::string_view> prefixOf(std::string_view name) {
    size_t u = name.find('_');
    if (u == std::string_view::npos) return std::nullopt;
    return name.substr(0, u);
}

}  // namespace privacy::script
