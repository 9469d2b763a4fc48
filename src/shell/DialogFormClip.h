#pragma once
// Base of the leave and resume dialog's form and button clips: each stops on its first frame and,
// in that frame, labels its text field through the game string table's singleton (one line), so a
// language picked during the run reaches these labels at the next start. Buttons also show their
// pressed frame ("down") while the pointer is held on them.
#include <memory>
#include <string>
#include <vector>

#include "runtime/art/Link.h"
#include "runtime/display/Clip.h"
#include "runtime/display/TextField.h"

namespace rt {
class Event;
}

namespace shell {

class DialogFormClip : public rt::Clip {
public:
    // The frame 1 script that labels the form or button.
    static rt::art::Contract<DialogFormClip> contract() { return {.scripts = {{1, &DialogFormClip::frame1}}}; }
    ~DialogFormClip() override;

    // Sets the text field from the key (nothing when the string table's class is not there).
    void label();

    std::shared_ptr<rt::TextField> field() const;
    const std::string& fieldName() const { return fieldName_; }
    const std::string& key() const { return key_; }
    const std::string& caseRule() const { return caseRule_; }

protected:
    DialogFormClip(std::string fieldName, std::string key, std::string caseRule, bool pressLook);

private:
    void frame1();
    void onDown(rt::Event& e);
    void onUp(rt::Event& e);

    std::string fieldName_;
    std::string key_;
    std::string caseRule_;
    bool labelled_ = false;
};

}  // namespace shell
