#pragma once
// The wrapper of the cross-promotion library's native extension "com.lumosnest.Plugin": a singleton
// that owns the extension context, forwards the native functions and turns the native side's status
// notices into events ("error" with the notice's text as `level`, and PackageManagerEvent).
//
// The singleton is made only by the class's own creation step (service, init, isSupported); a
// direct construction throws. Without the native extension every such access throws
// "The native extension context could not be created", and the next one tries again.
#include <memory>
#include <string>

#include "runtime/core/EventDispatcher.h"

namespace rt::ext {
class LumosnestPlugin;
}

namespace com::lumosnest::extension {

class Lumosnest final : public rt::EventDispatcher {
public:
    static inline const std::string EXT_CONTEXT_ID = "com.lumosnest.Plugin";
    static const std::string VERSION;
    static inline const std::string VERSION_DEFAULT = "0";
    static inline const std::string IMPLEMENTATION_DEFAULT = "unknown";
    static inline const std::string VENDOR = "vendor";
    static inline const std::string ERROR = "error";

    // The singleton, made first when there is none; throws std::runtime_error(ERROR_CREATION).
    static std::shared_ptr<Lumosnest> service();
    // Makes the singleton when there is none; the key is not used. Throws as service does.
    static void init(const std::string& key = "");
    // The native "isSupported" (making the singleton first); throws as service does, and when the
    // native call fails.
    static bool isSupported();

    // Only the creation step may construct: otherwise throws std::logic_error(ERROR_SINGLETON).
    Lumosnest();
    ~Lumosnest() override;

    std::string version() const { return VERSION; }
    // The native "version"; "0" when the call fails.
    std::string nativeVersion() const;
    // The native "implementation"; "unknown" when the call fails.
    std::string implementation() const;
    // The native "deviceUniqueId" of `type`; a failure (no context, a failing call) throws.
    std::string uniqueId(const std::string& type = VENDOR) const;
    // Lets the context go and forgets the singleton.
    void dispose();

    // Registers as the base does; for "packagemanager:packageremoved" also asks the native side to
    // send those notices (a failure of that call is ignored).
    rt::Connection addEventListener(const std::string& type, Handler listener, bool useCapture = false,
                                    int priority = 0, bool useWeakReference = false);

private:
    static inline const std::string ERROR_CREATION = "The native extension context could not be created";
    static inline const std::string ERROR_SINGLETON =
        "The singleton has already been created. Use Lumosnest.service to access the functionality";

    void onStatus(rt::Event& e);

    std::string _extensionId;
};

}  // namespace com::lumosnest::extension
