#include "com/privacy/PrivacyPolicy.h"

#include "com/privacy/CtrlEU.h"
#include "runtime/core/Log.h"
#include "runtime/core/RunScope.h"

namespace privacy {

namespace {

std::shared_ptr<PrivacyPolicy>& single() {
    static std::shared_ptr<PrivacyPolicy> facade;
    rt::run::onReset(&facade, [] {
        if (facade) facade->removeFromParent();
        facade.reset();
    });
    return facade;
}

}  // namespace

std::shared_ptr<PrivacyPolicy> PrivacyPolicy::INS() {
    auto& facade = single();
    if (!facade) facade = std::make_shared<PrivacyPolicy>();
    return facade;
}

PrivacyPolicy* PrivacyPolicy::current() { return single().get(); }

void PrivacyPolicy::init(const std::shared_ptr<rt::Container>& host, int stageWidth, int stageHeight) {
    if (!ctrlEU_) ctrlEU_ = std::make_shared<CtrlEU>(DEBUG_POPUP_ALWAYS_ASK_AGE != 1);
    if (host) host->addChild(ctrlEU_);
    if (stageHeight > 0) {
        ctrlEU_->setScale(stageHeight / 768.0);
        ctrlEU_->aspectStageWH = static_cast<double>(stageWidth) / stageHeight;
    }
    ctrlEU_->setPosition(stageWidth / 2.0, stageHeight / 2.0);
}

rt::Value PrivacyPolicy::getGlobalValue(const std::string& name) const {
    return ctrlEU_ ? ctrlEU_->getVal(name) : rt::Value();
}

void PrivacyPolicy::setGlobalValue(const std::string& name, const rt::Value& value) {
    if (ctrlEU_) ctrlEU_->setVal(name, value);
}

void PrivacyPolicy::makeCallbackToServer(bool checkCallBackVar) {
    if (ctrlEU_) ctrlEU_->makeCallbackToServer(checkCallBackVar);
}

std::shared_ptr<rt::Clip> PrivacyPolicy::btnMainPrivacy() const { return ctrlEU_ ? ctrlEU_->btnMainPrivacy : nullptr; }

std::shared_ptr<rt::Clip> PrivacyPolicy::btnMainConsent() const { return ctrlEU_ ? ctrlEU_->btnMainConsent : nullptr; }

void PrivacyPolicy::show(rt::Node*) { rt::log::trace("[PrivacyPolicy] show"); }

}  // namespace privacy
