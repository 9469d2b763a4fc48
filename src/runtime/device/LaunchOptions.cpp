/*
 * Collects the shared command-line options one at a time and applies them later. take() checks and
 * stores each value, settings() lays the stored ones over the file or the defaults, and
 * seedRandom() acts on the seed. Both therefore belong after the last take().
 */
#include "runtime/device/LaunchOptions.h"

#include <ostream>

#include "runtime/core/Random.h"
#include "runtime/core/StrictNumber.h"

namespace rt {

namespace {
constexpr long long kMaxSeed = 9007199254740991LL;  // 2^53 - 1: any seed a script or a person writes

bool knownDevice(const std::string& d) { return d == "linux" || d == "android" || d == "ios"; }
}  // namespace

LaunchOptions::Take LaunchOptions::take(int argc, char** argv, int& i) {
    const std::string a = argv[i];
    // Points at the member that will receive the value; it stays null only for --seed, whose value
    // is a number and returns before the assignment at the end.
    std::optional<std::string>* into = nullptr;
    if (a == "--settings") into = &settingsFile_;
    else if (a == "--data-dir") into = &dataDir_;
    else if (a == "--device") into = &device_;
    else if (a == "--lang") into = &language_;
    else if (a != "--seed") return Take::NotMine;
    if (i + 1 >= argc) {
        error_ = a + " needs a value";
        return Take::Error;
    }
    // Leaves i on the value, not past it, so the caller still has to step to the next argument.
    const std::string v = argv[++i];
    if (a == "--seed") {
        auto n = parseWhole(v, 0, kMaxSeed);
        if (!n) {
            error_ = "--seed '" + v + "': wants " + wholeRange(0, kMaxSeed);
            return Take::Error;
        }
        seed_ = static_cast<uint64_t>(*n);
        return Take::Taken;
    }
    if (v.empty()) {
        error_ = a + " needs a value, not an empty text";
        return Take::Error;
    }
    if (a == "--device" && !knownDevice(v)) {
        error_ = "--device '" + v + "': must be linux, android or ios";
        return Take::Error;
    }
    *into = v;
    return Take::Taken;
}

std::optional<Settings> LaunchOptions::settings() {
    Settings s;
    if (settingsFile_) {
        auto loaded = Settings::load(*settingsFile_, error_);
        if (!loaded) return std::nullopt;
        s = *loaded;
    }
    // The options go in after the file has replaced s, otherwise the file would overwrite them.
    // They don't pass through Settings::parse, which is why take() checks the device name itself.
    if (device_) s.device = *device_;
    if (language_) s.language = *language_;
    if (dataDir_) s.dataDir = *dataDir_;
    return s;
}

void LaunchOptions::seedRandom() const {
    // Without a seed the random source is left untouched.
    if (!seed_) return;
    setRandomSource({});
    rt::seedRandom(*seed_);
}

void LaunchOptions::usage(std::ostream& o) {
    o << "  --settings FILE     settings file (JSON); built-in defaults otherwise\n"
         "  --data-dir DIR      where stores and files are kept\n"
         "  --device NAME       device profile: linux, android or ios\n"
         "  --lang CODE         the OS language to report (en, fr, pt-br, ...)\n"
         "  --seed N            fixes the random source (N from 0 to 2^53-1), for repeatable runs\n";
}

}  // namespace rt
