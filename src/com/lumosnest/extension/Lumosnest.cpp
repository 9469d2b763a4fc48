/*
 * Guards a single wrapper object and the native context it listens to, both held in class-wide
 * state. The service raises a flag around construction, and the constructor refuses to run without
 * it. Native calls go through the shared context, so after a dispose they give defaults or throw
 * until the service builds a new wrapper. Status notices come back through one handler, which
 * dispatches them again as the wrapper's own events.
 */
#include "com/lumosnest/extension/Lumosnest.h"

#include <stdexcept>

#include <nlohmann/json.hpp>

#include "com/lumosnest/extension/Version.h"
#include "com/lumosnest/extension/events/PackageManagerEvent.h"
#include "runtime/core/JsonDepth.h"
#include "runtime/core/RunScope.h"
#include "runtime/ext/LumosnestPlugin.h"

namespace com::lumosnest::extension {

const std::string Lumosnest::VERSION = Version::VERSION;

namespace {

// The class's own fields: the singleton, the construction flag and the context (held by the class).
struct ClassState {
    std::shared_ptr<Lumosnest> instance;
    bool shouldCreateInstance = false;
    std::shared_ptr<rt::ext::LumosnestPlugin> extContext;
};

ClassState& cls() {
    static ClassState s;
    rt::run::onReset(&s, [] {
        // This runs before the state is replaced, because dispose needs the context held there to
        // take its listener off.
        if (s.instance) s.instance->dispose();
        s = ClassState{};
    });
    return s;
}

// The extension context for the plugin, or none when the native side is missing.
std::shared_ptr<rt::ext::LumosnestPlugin> createContext() {
    rt::ext::registerLumosnestPluginStandIn();
    auto ctx = rt::ext::registry().get<rt::ext::LumosnestPlugin>(rt::ext::LumosnestPlugin::NAME);
    return ctx && ctx->present() ? ctx : nullptr;
}

}  // namespace

std::shared_ptr<Lumosnest> Lumosnest::service() {
    auto& c = cls();
    if (c.instance) return c.instance;
    c.shouldCreateInstance = true;
    try {
        c.instance = std::make_shared<Lumosnest>();
    } catch (...) {
        // Left raised after a failure, the flag would let a direct construction through.
        c.shouldCreateInstance = false;
        throw;
    }
    c.shouldCreateInstance = false;
    return c.instance;
}

void Lumosnest::init(const std::string&) { (void)service(); }

bool Lumosnest::isSupported() {
    (void)service();
    auto ctx = cls().extContext;
    if (!ctx) throw std::runtime_error(ERROR_CREATION);
    return ctx->isSupported();
}

Lumosnest::Lumosnest() {
    auto& c = cls();
    // Checked before a context is sought, so a refused construction leaves the class state
    // untouched.
    if (!c.shouldCreateInstance) throw std::logic_error(ERROR_SINGLETON);
    _extensionId = EXT_CONTEXT_ID;
    auto ctx = createContext();
    if (!ctx) throw std::runtime_error(ERROR_CREATION);
    // A member listener is guarded by this object's life token, so the context never keeps the
    // wrapper alive nor calls it once it is gone.
    ctx->addEventListener(rt::ext::STATUS, this, &Lumosnest::onStatus);
    // Stored last: if a step above throws, the class keeps no context from the failed attempt.
    c.extContext = ctx;
}

Lumosnest::~Lumosnest() = default;

std::string Lumosnest::nativeVersion() const {
    auto ctx = cls().extContext;
    // After a dispose this answers with the default and does not create a new singleton.
    if (!ctx) return VERSION_DEFAULT;
    try {
        return ctx->version();
    } catch (const std::exception&) {
        return VERSION_DEFAULT;
    }
}

std::string Lumosnest::implementation() const {
    auto ctx = cls().extContext;
    if (!ctx) return IMPLEMENTATION_DEFAULT;
    try {
        return ctx->implementation();
    } catch (const std::exception&) {
        return IMPLEMENTATION_DEFAULT;
    }
}

std::string Lumosnest::uniqueId(const std::string& type) const {
    auto ctx = cls().extContext;
    // There is no default for an id, so the caller has to handle the exception.
    if (!ctx) throw std::runtime_error(ERROR_CREATION);
    return ctx->deviceUniqueId(type);
}

void Lumosnest::dispose() {
    auto& c = cls();
    if (c.extContext) {
        // The context may have other owners and live on, so the listener is taken off before this
        // reference is dropped.
        c.extContext->removeEventListener(rt::ext::STATUS, this, &Lumosnest::onStatus);
        c.extContext.reset();
    }
    // This can release the last owner and destroy the object, so no member may be touched after
    // it.
    if (c.instance.get() == this) c.instance.reset();
}

rt::Connection Lumosnest::addEventListener(const std::string& type, Handler listener, bool useCapture, int priority,
                                           bool) {
    // The listener is registered first and stays registered even when the native request below
    // fails or there is no context.
    rt::Connection conn = on(type, std::move(listener), priority, useCapture);
    if (type == events::PackageManagerEvent::PACKAGE_REMOVED) {
        try {
            if (auto ctx = cls().extContext) ctx->listenFor(type);
        } catch (const std::exception&) {
            // The notices simply do not come.
        }
    }
    return conn;
}

void Lumosnest::onStatus(rt::Event& e) {
    // Nothing of a notice's handling reaches the native side or the caller.
    try {
        // A notice with a code other than these two is ignored.
        if (e.code == rt::ext::LumosnestPlugin::ERROR) {
            rt::Event err(ERROR);
            err.level = e.level;
            dispatchEvent(err);
        } else if (e.code == rt::ext::LumosnestPlugin::PACKAGE_REMOVED) {
            // The nesting check comes before the parse, and a text that fails it raises no event.
            if (!rt::jsonDepthError(e.level).empty()) return;
            auto doc = nlohmann::json::parse(e.level);
            std::optional<std::string> name;
            // {"packageName":"com.a.one"} passes the name on, while {} still raises the event,
            // with no name. Malformed text makes the parse throw, and no event follows.
            if (doc.is_object() && doc.contains("packageName") && doc["packageName"].is_string())
                name = doc["packageName"].get<std::string>();
            events::PackageManagerEvent pe(events::PackageManagerEvent::PACKAGE_REMOVED, name);
            dispatchEvent(pe);
        }
    } catch (const std::exception&) {
    }
}

}  // namespace com::lumosnest::extension
