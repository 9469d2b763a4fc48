#include "runtime/core/RunScope.h"

#include <utility>
#include <vector>

namespace rt::run {

namespace {
struct Entry {
    const void* key;
    std::function<void()> reset;
};
std::vector<Entry>& entries() {
    static std::vector<Entry> list;
    return list;
}
}  // namespace

void onReset(const void* key, std::function<void()> reset) {
    for (auto& e : entries())
        if (e.key == key) return;
    entries().push_back({key, std::move(reset)});
}

void resetAll() {
    // A reset may register further state (or use it again); run a copy.
    auto list = entries();
    for (auto& e : list)
        if (e.reset) e.reset();
}

}  // namespace rt::run
