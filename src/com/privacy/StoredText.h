#pragma once
// The small text files of the privacy and cross-promotion libraries: an unsigned 16-bit
// big-endian byte count, then that many bytes of UTF-8 text (no terminator, no byte-order mark).
//
// Reading gives the empty text for a missing file, no value for a file without a whole record
// (fewer than 2 bytes, or fewer text bytes than the count says) or one that cannot be read, and
// the text otherwise; bytes after the record are not read. Writing replaces the whole file (through
// a temporary file renamed into place, so a crash never leaves half a record) and makes its
// folders; a text of more than 65,535 bytes is not written and the file keeps what it held.
#include <optional>
#include <string>
#include <string_view>

#include "runtime/files/Roots.h"
#include "runtime/files/TextFile.h"

namespace privacy {

class StoredText {
public:
    StoredText() = delete;
    static constexpr size_t kMaxBytes = rt::files::kMaxTextFileBytes;

    // The record of `text`; none when it is too long for one.
    static std::optional<std::string> encode(std::string_view text);
    // The text of a record; none when the bytes hold no whole record.
    static std::optional<std::string> decode(std::string_view bytes);

    static bool save(rt::files::Root root, std::string_view path, std::string_view text);
    static std::optional<std::string> load(rt::files::Root root, std::string_view path);
};

}  // namespace privacy
