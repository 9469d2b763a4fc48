#include "runtime/ext/AdNetwork.h"

#include <memory>

#include "runtime/device/Device.h"

namespace rt::ext {

namespace {
bool flag(const nlohmann::json& config, const char* key) {
    auto it = config.find(key);
    if (it != config.end() && it->is_boolean()) return it->get<bool>();
    return device::platform() != device::Platform::Linux;
}
}  // namespace

DesktopAdNetwork::DesktopAdNetwork(const nlohmann::json& config)
    : supported_(flag(config, "supported")), fill_(flag(config, "fill")) {}

void registerAdNetworkStandIn() {
    auto& reg = registry();
    if (reg.has(AdNetwork::NAME)) return;
    reg.registerStandIn(AdNetwork::NAME,
                        [](const nlohmann::json& config) { return std::make_shared<DesktopAdNetwork>(config); });
}

}  // namespace rt::ext
