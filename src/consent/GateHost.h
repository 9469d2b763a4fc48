#pragma once
// What the consent gate needs of the shell that holds it (the main timeline implements it): the
// preloader panel it hides while the popups show and brings back when consent has settled; the
// shell's `preloaderActive` flag, which it sets around the ad network's consent form and clears at
// the end of its first pass; the network watcher, which its first pass starts with the shell's
// advert manager; and the cross-promotion library (whether it has started, the scan for the maker's
// other installed games, and its installed-games store's re-read of its rights). The gate knows
// none of these itself.
#include <memory>
#include <optional>
#include <string>

#include "com/privacy/StorageRights.h"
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

    // The cross-promotion library has started.
    virtual bool crossPromotionInited() const = 0;
    // Looks for the maker's games installed beside this one (comma-separated package ids and keys,
    // position by position); either may be none, and the scan then does nothing.
    virtual void scanInstalledGames(const std::optional<std::string>& appIds,
                                    const std::optional<std::string>& appKeys) = 0;
    // The installed-games store re-reads its rights; its write and read rights afterwards, none
    // while there is no store.
    virtual std::optional<privacy::StorageRights> loadStorageRights() = 0;
};

}  // namespace consent
