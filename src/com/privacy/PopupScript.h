#pragma once
// The text rules of a popup script, apart from what its commands do: the split into a top-level
// part and a group part, the two scanners (quoted pairs and brace objects) with their name rule,
// the split of a command list into commands, bracket groups and words. Pure functions on text;
// every one runs in time linear in its input (the bracket matcher in the length it scans).
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace privacy::script {

// A named value of the quoted-pair scanner, or a named body of the brace scanner.
struct Pair {
    std::string name;
    std::string value;
    bool operator==(const Pair&) const = default;
};

inline constexpr std::string_view kGroupMark = "popup_group";

// The text before the first "popup_group" (the top-level part) and the rest from it on (the group
// part, empty when the mark is missing).
struct Parts {
    std::string_view top;
    std::string_view group;
};
Parts split(std::string_view text);

// Values between apostrophes paired from the left (no escape; an apostrophe without a partner and
// what follows it is ignored), each named by the name rule from its opening apostrophe.
std::vector<Pair> quotedPairs(std::string_view text);

// Objects between braces counted from the left (apostrophes not respected; a "}" at depth 0 is
// ignored, an object without its closing brace is dropped), each named by the name rule from its
// opening brace; the body is the text strictly between the braces.
std::vector<Pair> braceObjects(std::string_view text);

// The name rule, scanning left from `pos`: each ":" met moves the end of the name there; once a
// ":" was met, the first blank, tab or comma ends the scan and the name begins after it; with no
// ":" at all the name is empty. (The scanners use a streaming form of the same rule.)
std::string nameBefore(std::string_view text, size_t pos);

// The index of the bracket closing the one at `open` (nesting counted), or npos.
size_t matching(std::string_view text, size_t open, char openCh, char closeCh);

// The inside of the first `openCh` from the start and its matching close; none when there is no
// such character or it is never closed.
std::optional<std::string_view> firstGroup(std::string_view text, char openCh, char closeCh);

// The commands of a command list: each ends with ";" or with a bracket group and the one character
// after it; text after the last command is no command. None when an unclosed "[" stops the list
// (then nothing of it runs).
std::optional<std::vector<std::string_view>> splitCommands(std::string_view list);

// Blank, tab and ";" separate words; every other character (line breaks too) belongs to one.
inline bool isSeparator(char c) { return c == ' ' || c == '\t' || c == ';'; }
// The word ending before `pos`, separators directly before it skipped.
std::string_view leftWord(std::string_view text, size_t pos);
// The word beginning at the first word character at or after `pos`.
std::string_view rightWord(std::string_view text, size_t pos);

// The text before the first "_"; none when the name has no "_".
std::optional<std::string_view> prefixOf(std::string_view name);

}  // namespace privacy::script
