// The HTML subset of text fields, with the round trips the text field relies on.
#include "FuzzSupport.h"
#include "runtime/text/Html.h"
#include "runtime/text/Utf.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    rt::TextFormat base;
    base.size = 12;
    auto r = rt::text::parseHtml(fuzz::text(data, size), base);
    const int len = rt::text::utf16Length(r.text);
    for (auto& run : r.runs) FUZZ_CHECK(0 <= run.begin && run.begin <= run.end && run.end <= len);
    // Escaped text reads back as itself.
    FUZZ_CHECK(rt::text::parseHtml(rt::text::escapeHtml(r.text), base).text == r.text);
    // Markup made from the parsed text and runs holds the same text.
    FUZZ_CHECK(rt::text::parseHtml(rt::text::toHtml(r.text, r.runs), base).text == r.text);
    return 0;
}
