#pragma once
// What the consent gate needs of the shell that holds it (the main timeline implements it): the
// preloader panel it hides while the popups show and brings back when consent has settled, and the
// shell's `preloaderActive` flag, which it sets around the ad network's consent form and clears at
// the end of its first pass; and the network watcher, which its first pass starts with the shell's
// advert manager (the gate knows neither).
#include <memory>

#include "runtime/core/Value.h"
#include "runtime/display/Clip.h"

namespace consent {

class GateHost {
public:
    virtual ~GateHost() = default;

    // The host above a node: its nearest ancestor that is a host, or none.
    static GateHost* of(const rt::Node* node) { return rt::nearestOf<GateHost>(node); }

    // The preloader panel (`bar_content`), none when the frame on show has none.
    virtual std::shared_ptr<rt::Clip> preloaderPanel() const = 0;
    virtual rt::Value getPreloaderActive() const = 0;
    virtual void setPreloaderActive(const rt::Value& v) = 0;
    // Starts the network watcher with the shell's advert manager (once, before "CONSENT_ACQUIRE").
    virtual void startNetworkWatcher() = 0;
};

}  // namespace consent
