#pragma once
// The element base of the consent popups ("ctrl" makes a bare one, which draws nothing and only
// carries command lists). Every element kind derives from it: a press (mouse-down) on the element
// or anything inside it sets `clicked` and runs its `onPress` list; `onStart` runs when it is set;
// `onEf` is run by the interpreter's frame loop.
#include <string>

#include "com/privacy/IPopupEnterFramable.h"
#include "com/privacy/ScriptProperties.h"
#include "runtime/display/Clip.h"

namespace privacy {

class LumEf : public rt::Clip, public IPopupEnterFramable, public Scriptable {
public:
    LumEf();
    ~LumEf() override;

    // True from the first press on, for the element's life.
    bool clicked = false;

    // Stops handling presses; the container takes the element off the display.
    void dispose() override;
    // Runs the text at once as a command list through the latest interpreter; nothing is stored.
    void setOnStart(const std::string& commands);
    void setOnPress(const std::string& commands) { pressFun_ = commands; }
    void setOnEf(const std::string& commands) override { onEf_ = commands; }
    const std::string& onEf() const override { return onEf_; }

    const PropertyTable& scriptProperties() const override { return properties(); }
    static const PropertyTable& properties();

protected:
    void mDown(rt::Event& e);

private:
    std::string onEf_;
    std::string pressFun_;
};

}  // namespace privacy
