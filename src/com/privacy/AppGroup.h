#pragma once
// The app group: a key-value store of texts shared by the maker's apps on Apple devices, over the
// app-group shared-defaults extension. Made by init() (the consent gate's first step); enabled once
// the extension reports that it is ready on an Apple device, never elsewhere. The key operations
// pass straight to the extension; the caller looks at isEnabled().
#include <memory>
#include <optional>
#include <string>

#include "runtime/core/EventDispatcher.h"

namespace rt::ext {
class AppGroupDefaults;
}

namespace privacy {

class AppGroup : public rt::EventDispatcher {
public:
    static inline const std::string GROUP_IDENTIFIER = "group.corvalane";
    // The fixed set-up text the extension takes first, and the storage type it takes last.
    static inline const std::string SETUP_KEY = "52917460";
    static inline const std::string STORAGE_TYPE = "contentProvider";

    // Makes the instance when there is none; later calls do nothing.
    static void init();
    // The instance; throws std::logic_error("Call init method first") before init().
    static std::shared_ptr<AppGroup> instance();
    // The instance when made, else none.
    static AppGroup* current();
    static void debugLog(const std::string&) {}

    // Direct construction fails with "Instantiate with init() first".
    AppGroup();
    ~AppGroup() override;

    bool isEnabled() const { return enabled_; }
    // None when the group holds no value for the key (or there is no extension).
    std::optional<std::string> getKeyValue(const std::string& key) const;
    // The extension's answer: true when stored.
    bool setKeyValue(const std::string& key, const std::string& value);
    void RemoveKeyValue(const std::string& key);
    void RemoveAll();

private:
    void setUp();
    std::shared_ptr<rt::ext::AppGroupDefaults> extension() const;
    bool enabled_ = false;
    rt::Connection ready_;
};

}  // namespace privacy
