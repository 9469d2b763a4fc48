#pragma once
// The EU bottom bar: a privacy notice along the bottom edge of the screen (the artwork
// McPrivacyBottomBar: the background `bg`, the message `txt`, the transparent hit area `link` over
// the learn-more words, the OK button `btnOk` with its label `btnOk.txt`), designed for a stage 768
// high with its origin at the middle of its top edge. The learn-more words open the privacy panel
// and ping the address the server gave; OK stores the acknowledgement ("agree.ptx") and hides the
// bar. The facade makes it and shows it from EUzone; this game never calls EUzone.
#include <memory>
#include <string>

#include "runtime/display/Clip.h"
#include "runtime/display/TextField.h"

namespace privacy {

class PrivacyBottomBar : public rt::Clip {
public:
    static inline const std::string SYMBOL = "McPrivacyBottomBar";
    static constexpr int WIDTH_MARGIN = 0;
    static constexpr uint32_t LINK_COLOR = 0xFF9715;
    static inline const std::string LINK_EVENT = "event:hndShowPrivacy";

    PrivacyBottomBar();
    ~PrivacyBottomBar() override;

    // Puts the bar on top of the stage of `display` and lays it out; empty texts keep the bar's own.
    void show(rt::Node* display, int height = 150, const std::string& message = "", const std::string& learnMore = "",
              const std::string& learnMoreLink = "", const std::string& okLabel = "Okay");
    int barHeight() const { return height_; }
    // Lays the bar out for a new height.
    void setBarHeight(int height);

    // Fits `text` into `field` by shrinking its font (bold) until it takes at most `maxLines`
    // lines and fits the field's box; at most 100 passes. Centres it vertically when `centre`.
    void writeInArea(rt::TextField& field, const std::string& text, int maxLines = 1, double size = -1,
                     bool centre = true);
    // The lines `field`'s text takes at its width, breaking it at blanks (the field keeps the
    // broken text); a word longer than a line adds 1000. Once the count is above `stopAbove` it
    // stops and answers that count (the text is not fitted then), so a long text costs little.
    int claclLen(rt::TextField& field, const rt::TextFormat& format, int stopAbove = 1 << 30);

    const std::string& message() const { return message_; }
    const std::string& learnMore() const { return learnMore_; }
    const std::string& learnMoreLink() const { return learnMoreLink_; }
    double dSclX() const { return dSclX_; }
    std::shared_ptr<rt::TextField> txt() const { return txt_; }
    std::shared_ptr<rt::Clip> link() const { return link_; }
    std::shared_ptr<rt::Clip> btnOk() const { return btnOk_; }
    std::shared_ptr<rt::Node> bg() const { return bg_; }

private:
    void hndShowPrivacy();
    void hndOk();
    static void applyFormat(rt::TextField& field, const rt::TextFormat& format);

    int height_ = 200;
    int stageHeight_ = 0;
    std::string message_ = "Privacy Policy and Terms of Service. Click on Learn More to know your options.";
    std::string learnMore_ = "Learn More";
    std::string learnMoreLink_;
    double dSclX_ = 1;
    std::shared_ptr<rt::Node> bg_;
    std::shared_ptr<rt::TextField> txt_;
    std::shared_ptr<rt::Clip> link_;
    std::shared_ptr<rt::Clip> btnOk_;
    std::shared_ptr<rt::TextField> okLabel_;
};

}  // namespace privacy
