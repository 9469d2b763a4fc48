#pragma once
// The command-line options that every front-end of the game shares (the window and the headless
// driver): the settings file, the data folder, the device profile, the OS language and the seed of
// the random source. Each front-end hands over the arguments it does not know itself.
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>

#include "runtime/device/Settings.h"

namespace rt {

class LaunchOptions {
public:
    enum class Take { Taken, NotMine, Error };

    // Looks at argv[i]; when it is a shared option, takes it (and its value, moving i on) and
    // answers Taken. A missing or bad value answers Error with error() naming the option.
    Take take(int argc, char** argv, int& i);

    // The settings of this launch: the file's (or the defaults), then the options over them.
    // nullopt with error() when the file cannot be used.
    std::optional<Settings> settings();

    // Seeds the random source when --seed was given (else it stays unpredictable).
    void seedRandom() const;

    const std::optional<uint64_t>& seed() const { return seed_; }
    const std::string& error() const { return error_; }

    // The usage lines of the shared options.
    static void usage(std::ostream& o);

private:
    std::optional<std::string> settingsFile_, dataDir_, device_, language_;
    std::optional<uint64_t> seed_;
    std::string error_;
};

}  // namespace rt
