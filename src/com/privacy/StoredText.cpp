#include "com/privacy/StoredText.h"

namespace privacy {

std::optional<std::string> StoredText::encode(std::string_view text) {
    if (text.size() > kMaxBytes) return std::nullopt;
    std::string out;
    out.reserve(text.size() + 2);
    out.push_back(static_cast<char>((text.size() >> 8) & 0xFF));
    out.push_back(static_cast<char>(text.size() & 0xFF));
    out.append(text);
    return out;
}

std::optional<std::string> StoredText::decode(std::string_view bytes) {
    if (bytes.size() < 2) return std::nullopt;
    size_t n = (static_cast<size_t>(static_cast<unsigned char>(bytes[0])) << 8) | static_cast<unsigned char>(bytes[1]);
    if (bytes.size() - 2 < n) return std::nullopt;
    return std::string(bytes.substr(2, n));
}

bool StoredText::save(rt::files::Root root, std::string_view path, std::string_view text) {
    auto record = encode(text);
    if (!record) return false;
    return rt::files::writeAll(root, path, *record);
}

std::optional<std::string> StoredText::load(rt::files::Root root, std::string_view path) {
    if (!rt::files::exists(root, path)) return std::string();
    auto bytes = rt::files::readAll(root, path);
    if (!bytes) return std::nullopt;
    return decode(*bytes);
}

}  // namespace privacy
