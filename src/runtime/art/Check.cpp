#include "runtime/art/Check.h"

#include "runtime/art/Library.h"

namespace rt::art {

namespace {
// Whether `path` (dotted instance names from `from`) is placed in `symbol` on some frame.
bool hasPath(const Symbol& symbol, std::string_view path, int depth) {
    if (depth > 64) return false;  // the loader refuses cycles; this only bounds the walk
    auto dot = path.find('.');
    std::string_view head = path.substr(0, dot);
    std::string_view rest = dot == std::string_view::npos ? std::string_view() : path.substr(dot + 1);
    for (auto& layer : symbol.layers)
        for (auto& k : layer.keyframes) {
            if (rest.empty())
                for (auto& t : k.texts)
                    if (t.name == head) return true;
            for (auto& p : k.placements) {
                if (p.name != head) continue;
                if (rest.empty()) return true;
                auto inner = Library::instance().find(p.symbol);
                if (inner && hasPath(*inner, rest, depth + 1)) return true;
            }
        }
    return false;
}
}  // namespace

std::vector<std::string> checkRequiredChildren(const std::string& symbol, const std::vector<std::string>& required) {
    auto s = Library::instance().find(symbol);
    if (!s) return required;
    std::vector<std::string> missing;
    for (auto& path : required)
        if (path.empty() || !hasPath(*s, path, 0)) missing.push_back(path);
    return missing;
}

}  // namespace rt::art
