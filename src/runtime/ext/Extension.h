#pragma once
// Native extensions: one interface per extension the game uses. Each has a desktop stand-in whose
// behaviour comes from the settings ("extensions": {"<name>": {...}}) and tests install scriptable
// fakes in its place. Extensions report to the game with status notices posted on the loop.
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "runtime/core/EventDispatcher.h"

namespace rt::ext {

// A status notice from an extension: `code` names it, `level` carries its text.
inline const std::string STATUS = "status";

class Extension : public EventDispatcher {
public:
    explicit Extension(std::string name) : name_(std::move(name)) {}
    const std::string& extensionName() const { return name_; }
    virtual bool isSupported() const = 0;

    // Queues a status notice for the next tick (never inside the caller's own call).
    void postStatus(const std::string& code, const std::string& level = {}, Value data = {});
    // Queues any event built by `make` for the next tick.
    void postEvent(std::function<std::shared_ptr<Event>()> make);

private:
    std::string name_;
};

// Queues the event built by `make` for the next tick on `target` (dropped when the target is gone
// by then). Extensions and the objects they hand out report this way.
void postEventTo(EventDispatcher& target, std::function<std::shared_ptr<Event>()> make);

// Reading a stand-in's settings object ("extensions": {"<extension>": {...}}): the value under
// `key`, or `fallback` when it is absent; a value of the wrong type is logged with the extension's
// and the key's name and the fallback is used.
bool settingBool(const nlohmann::json& cfg, const std::string& extension, const char* key, bool fallback);
std::string settingText(const nlohmann::json& cfg, const std::string& extension, const char* key,
                        const std::string& fallback);
// A number from `min` to `max`.
double settingNumber(const nlohmann::json& cfg, const std::string& extension, const char* key, double fallback,
                     double min, double max = std::numeric_limits<double>::max());
// One of `choices`.
std::string settingChoice(const nlohmann::json& cfg, const std::string& extension, const char* key,
                          const std::vector<std::string>& choices);
// Logs a stand-in's line: "[rt.ext] <extension>: <message>".
void logStandIn(const std::string& extension, const std::string& message);

// The extension registry: stand-ins are made on first use by their factory; tests install fakes.
class Registry {
public:
    using Factory = std::function<std::shared_ptr<Extension>(const nlohmann::json& config)>;

    // Registers how to build the desktop stand-in of an extension.
    void registerStandIn(const std::string& name, Factory factory);
    // Puts an instance in place (a test fake), replacing any other.
    void install(const std::string& name, std::shared_ptr<Extension> ext);
    // The instance, built from the stand-in factory with the settings' object when needed; none when
    // nothing is registered under the name.
    std::shared_ptr<Extension> get(const std::string& name);
    template <class T>
    std::shared_ptr<T> get(const std::string& name) {
        return std::dynamic_pointer_cast<T>(get(name));
    }
    bool has(const std::string& name) const;
    // Drops every instance (factories stay), so the next get builds afresh.
    void resetInstances();

private:
    std::map<std::string, Factory> factories_;
    std::map<std::string, std::shared_ptr<Extension>> instances_;
};

Registry& registry();

}  // namespace rt::ext
