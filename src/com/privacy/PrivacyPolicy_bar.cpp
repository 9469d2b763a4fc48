#include "com/privacy/PrivacyPolicy.h"

#include <nlohmann/json.hpp>

#include "com/privacy/PrivacyBottomBar.h"
#include "runtime/core/Log.h"

// The EU bottom bar's operations of the facade: the cookie endpoint and the acknowledgement file.
namespace privacy {

namespace {

// A value of the cookie answer as a text: a missing key (or one holding no text) is the empty text.
std::string textOf(const nlohmann::json& obj, const char* key) {
    auto it = obj.find(key);
    if (it == obj.end()) return {};
    if (it->is_string()) return it->get<std::string>();
    if (it->is_number()) return it->dump();
    return {};
}

// `ans` as a flag: false when missing, null, false, 0 or the empty text.
bool flagOf(const nlohmann::json& obj, const char* key) {
    auto it = obj.find(key);
    if (it == obj.end() || it->is_null()) return false;
    if (it->is_boolean()) return it->get<bool>();
    if (it->is_number()) return it->get<double>() != 0;
    if (it->is_string()) return !it->get<std::string>().empty();
    return true;
}

}  // namespace

void PrivacyPolicy::EUzone(const std::shared_ptr<rt::Clip>& host, int barHeight) {
    root_ = host;
    show_EUbar = true;
    if (barHeight != 0) barHeight_ = barHeight;
    par_ = rt::Weak<rt::Clip>(host.get());
    parFrm_ = host ? host->currentFrame() : 0;
    rt::net::Request req;
    req.url = serverUrl("cookie.privacy.php");
    std::weak_ptr<rt::Clip> weakHost = host;
    rt::net::send(
        std::move(req),
        [this, weakHost](const rt::net::Response& res) {
            if (!res.ok()) {
                rt::log::trace("[errorPrivacyEUzone]:" + (res.error.empty() ? "status " + std::to_string(res.status) : res.error));
                return;
            }
            auto agreed = loadString("agree.ptx");
            double agree = agreed ? rt::Value::parseNumber(*agreed) : 0;
            if (std::isfinite(agree) && agree != 0 && DEBUG == 0) return;
            auto doc = nlohmann::json::parse(res.body, nullptr, false);
            if (!doc.is_object()) return;
            if (!flagOf(doc, "ans") && DEBUG == 0) return;
            auto h = weakHost.lock();
            if (!show_EUbar || !h) return;
            bottomBar_->show(h.get(), barHeight_, textOf(doc, "text_msg"), textOf(doc, "learn_more_msg"),
                             textOf(doc, "learn_more_link"), textOf(doc, "okay_button_msg"));
        },
        lifeToken());
}

void PrivacyPolicy::hideBar() {
    show_EUbar = false;
    if (bottomBar_ && bottomBar_->parent()) bottomBar_->removeFromParent();
}

void PrivacyPolicy::saveAgree() { saveString("1", "agree.ptx"); }

}  // namespace privacy
