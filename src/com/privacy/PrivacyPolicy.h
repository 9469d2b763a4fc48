#pragma once
// The privacy facade, as far as the popup interpreter needs it so far: one object per run, made at
// the first read of INS; the settings the consent gate sets (the popup scale, the hook for the end
// of the popup flow, the hook for the ad network's consent form); `init`, which makes and places
// the interpreter; and the road to the global consent values and the consent report. The script
// request, the privacy panel and the EU bar come with the consent gate.
#include <functional>
#include <memory>
#include <string>

#include "runtime/core/Value.h"
#include "runtime/display/Clip.h"

namespace privacy {

class CtrlEU;

class PrivacyPolicy : public rt::Clip {
public:
    // The facade; the first read of a run makes it.
    static std::shared_ptr<PrivacyPolicy> INS();
    // The facade when it has been made, else none (no side effects).
    static PrivacyPolicy* current();

    // Multiplies the popup container's vertical scale at every parse.
    double popupSize = 1;
    // Called when the popup flow ends with goto=game.
    std::function<void()> allFormsClosedFun;
    // Called by the consent button when `int_fundingchoice` is 1: opens the ad network's form.
    std::function<void()> fundingChoiceFormFun;
    // 1: `init` makes the interpreter without restoring its saved state.
    int DEBUG_POPUP_ALWAYS_ASK_AGE = 0;

    // Makes the interpreter (once), adds it as the host's topmost child, scales it by
    // stageHeight / 768 and puts it at the stage's centre.
    void init(const std::shared_ptr<rt::Container>& host, int stageWidth, int stageHeight);
    const std::shared_ptr<CtrlEU>& ctrlEU() const { return ctrlEU_; }

    // No value and no effect while there is no interpreter.
    rt::Value getGlobalValue(const std::string& name) const;
    void setGlobalValue(const std::string& name, const rt::Value& value);
    void makeCallbackToServer(bool checkCallBackVar = true);
    std::shared_ptr<rt::Clip> btnMainPrivacy() const;
    std::shared_ptr<rt::Clip> btnMainConsent() const;

    // Puts the privacy panel on top of the stage of `display`. The panel itself is not built yet:
    // this logs "[PrivacyPolicy] show".
    void show(rt::Node* display);

private:
    std::shared_ptr<CtrlEU> ctrlEU_;
};

}  // namespace privacy
