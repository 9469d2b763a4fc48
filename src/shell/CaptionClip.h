#pragma once
// Base of the caption clips: a clip with one text field `txt` that labels itself with one key of
// the game's string table, 10 ms after its first frame shows, through the main timeline's own
// table object (so the language picker relabels it at once). A caption that has left the display
// tree when the delay ends does nothing.
#include <memory>
#include <string>
#include <vector>

#include "runtime/art/Link.h"
#include "runtime/display/Clip.h"
#include "runtime/display/TextField.h"

namespace shell {

class main;

class CaptionClip : public rt::Clip {
public:
    // The delay between the first frame and the label.
    static constexpr double LABEL_DELAY_MS = 10;
    // Its text field `txt` and the frame 1 script that labels it.
    static rt::art::Contract<CaptionClip> contract();

    ~CaptionClip() override;

    // Labels the caption through its display root's locTx and makes the root a button-mode,
    // mouse-enabled clip; nothing when the caption is off the display tree.
    void localFun();

    std::shared_ptr<rt::TextField> txt() const;
    const std::string& key() const { return key_; }
    int maxLine() const { return maxLine_; }

protected:
    CaptionClip(std::string key, int maxLine);
    // Runs after the label is set, with the display root.
    virtual void labelled(main&) {}

private:
    void frame1();

    std::string key_;
    int maxLine_ = 2;
};

}  // namespace shell
