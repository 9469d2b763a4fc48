#pragma once
// Text files in the form the maker's libraries keep them: a 16-bit big-endian byte length, then that
// many bytes of UTF-8 text (so at most 65,535 bytes a file). Paths are checked as for readAll and
// writeAll (nothing leaves its root).
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/files/Roots.h"

namespace rt::files {

inline constexpr size_t kMaxTextFileBytes = 65535;

// The file's text: "" when there is no such file; none when it cannot be read, is shorter than its
// length says or the path is refused. Bytes after the text are ignored.
std::optional<std::string> readTextFile(Root root, std::string_view rel);
// Replaces the file as writeAll does. False (with a log line naming the file) when the text is
// longer than 65,535 bytes or the file cannot be written.
bool writeTextFile(Root root, std::string_view rel, std::string_view text);

// The same on bytes in memory (the file's whole content).
std::optional<std::string> decodeTextFile(std::string_view bytes);
std::optional<std::string> encodeTextFile(std::string_view text);

}  // namespace rt::files
