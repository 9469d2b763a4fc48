/*
 * Converts text to and from length-prefixed bytes; the file functions wrap that in path checks and
 * disk access.
 */
#include "runtime/files/TextFile.h"

#include "runtime/core/Log.h"

namespace rt::files {

std::optional<std::string> decodeTextFile(std::string_view bytes) {
    if (bytes.size() < 2) return std::nullopt;
    // Unsigned casts keep bytes from 0x80 up positive; 01 02 gives 258.
    size_t length = (static_cast<size_t>(static_cast<unsigned char>(bytes[0])) << 8) |
                    static_cast<unsigned char>(bytes[1]);
    // Cannot wrap, as size is at least 2; length 5 before 3 bytes is refused.
    if (bytes.size() - 2 < length) return std::nullopt;
    return std::string(bytes.substr(2, length));
}

std::optional<std::string> encodeTextFile(std::string_view text) {
    // Beyond this the two length bytes overflow: 65536 would be stored as 0.
    if (text.size() > kMaxTextFileBytes) return std::nullopt;
    std::string out;
    out.reserve(text.size() + 2);
    out.push_back(static_cast<char>((text.size() >> 8) & 0xFF));
    out.push_back(static_cast<char>(text.size() & 0xFF));
    out.append(text);
    return out;
}

std::optional<std::string> readTextFile(Root root, std::string_view rel) {
    // Checked first, since exists is also false for a refused path, which would then read as empty
    // text.
    if (!resolve(root, rel)) return std::nullopt;
    if (!exists(root, rel)) return std::string();
    auto bytes = readAll(root, rel);
    if (!bytes) return std::nullopt;
    auto text = decodeTextFile(*bytes);
    if (!text) log::rt("files", std::string(rootName(root)) + "/" + std::string(rel) + ": not a text file (too short)");
    return text;
}

bool writeTextFile(Root root, std::string_view rel, std::string_view text) {
    auto bytes = encodeTextFile(text);
    if (!bytes) {
        log::rt("files", std::string(rootName(root)) + "/" + std::string(rel) + ": text of " +
                             std::to_string(text.size()) + " bytes is over 65535; not written");
        return false;
    }
    return writeAll(root, rel, *bytes);
}

}  // namespace rt::files
