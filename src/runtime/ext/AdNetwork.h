#pragma once
// The ad network's extension as the advert manager sees it: whether it is present on this
// platform and whether it has interstitials to fill a request.
//
// Three implementations: the interface, the desktop stand-in "admob" (settings object
// "extensions": {"admob": {"supported": bool, "fill": bool}}; both default to true on the "android"
// and "ios" device profiles and to false on "linux") and FakeAdNetwork for tests.
#include <string>

#include <nlohmann/json.hpp>

#include "runtime/ext/Extension.h"

namespace rt::ext {

class AdNetwork : public Extension {
public:
    static inline const std::string NAME = "admob";
    AdNetwork() : Extension(NAME) {}
    // Whether a loaded interstitial is there to show.
    virtual bool fill() const = 0;
};

class DesktopAdNetwork : public AdNetwork {
public:
    explicit DesktopAdNetwork(const nlohmann::json& config);
    bool isSupported() const override { return supported_; }
    bool fill() const override { return fill_; }

private:
    bool supported_;
    bool fill_;
};

// Scriptable in tests: set the fields.
class FakeAdNetwork : public AdNetwork {
public:
    bool isSupported() const override { return supported; }
    bool fill() const override { return filled; }
    bool supported = true;
    bool filled = true;
};

// Registers the desktop stand-in's factory under AdNetwork::NAME (once).
void registerAdNetworkStandIn();

}  // namespace rt::ext
