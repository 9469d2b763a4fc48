#pragma once
// The HTML subset of text fields:
//   <font color="#RRGGBB" size="N|+N|-N" face="...">, <b>, <i>, <u>, <a href="...">, <br>,
//   <p align="left|center|right|justify"> (a paragraph: starts on a new line),
//   entities &amp; &lt; &gt; &quot; &apos; &nbsp; and numeric &#N; &#xH;.
// Tag and attribute names are case-insensitive. Unknown tags are dropped and their text kept;
// markup that does not parse (a "<" without a closing ">", a bad attribute) is kept as text.
// Whitespace is kept as written.
#include <string>
#include <string_view>
#include <vector>

#include "runtime/display/TextField.h"

namespace rt::text {

struct HtmlResult {
    std::string text;                   // plain UTF-8 text, "\n" for <br> and paragraph breaks
    std::vector<TextField::Run> runs;   // formats set by tags, UTF-16 ranges, in text order
};

// `base` is the format relative sizes ("+2") count from (the field's default format). The parse
// takes time linear in the input, unclosed comments, declarations, quotes and tags included;
// `work`, when given, receives the number of steps it took (characters and markup looked at).
HtmlResult parseHtml(std::string_view html, const TextFormat& base = {}, size_t* work = nullptr);
// Text with & < > " escaped, so that it reads back as itself.
std::string escapeHtml(std::string_view text);
// Markup for text with formatted ranges (later runs override earlier ones where they overlap).
std::string toHtml(std::string_view text, const std::vector<TextField::Run>& runs);
// Boundaries of the format runs over [0, len) in UTF-16 units, sorted, unique, with 0 and len.
std::vector<int> runCuts(const std::vector<TextField::Run>& runs, int len);

}  // namespace rt::text
