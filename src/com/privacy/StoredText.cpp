#include "com/privacy/StoredText.h"

#include "runtime/files/TextFile.h"

namespace privacy {

// The record is the runtime's text file format; these names are the privacy library's own.
std::optional<std::string> StoredText::encode(std::string_view text) { return rt::files::encodeTextFile(text); }

std::optional<std::string> StoredText::decode(std::string_view bytes) { return rt::files::decodeTextFile(bytes); }

bool StoredText::save(rt::files::Root root, std::string_view path, std::string_view text) {
    return rt::files::writeTextFile(root, path, text);
}

std::optional<std::string> StoredText::load(rt::files::Root root, std::string_view path) {
    return rt::files::readTextFile(root, path);
}

}  // namespace privacy
