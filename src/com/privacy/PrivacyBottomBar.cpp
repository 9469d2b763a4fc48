/*
 * Builds the notice bar from its artwork, or from plain parts where pieces are absent, and lays it
 * out at the bottom of the stage. Showing it joins the stage and sets the scale and stage height
 * first, because the layout and the text fitting read them. The layout shrinks the message until
 * it fits, then rewrites it as HTML with a link and moves the hit area to the link's start.
 * Presses on the link or hit area open the privacy panel; the button hands over to the facade.
 */
#include "com/privacy/PrivacyBottomBar.h"

#include <cmath>

#include "com/privacy/PrivacyPolicy.h"
#include "runtime/art/Art.h"
#include "runtime/core/Log.h"
#include "runtime/display/Stage.h"
#include "runtime/input/Events.h"
#include "runtime/net/Net.h"
#include "runtime/text/Html.h"
#include "runtime/text/Utf.h"

namespace privacy {

namespace {

// The UTF-8 text of the first `units` UTF-16 units.
std::string firstUnits(const std::string& s, int units) { return s.substr(0, rt::text::utf16ToByte(s, units)); }

// This is the length of the mapped unit vector, so rotation does not alter it: a quarter turn at
// scale 2 (a = 0, b = 2) still gives 2.
double scaleOnScreen(const rt::Node& n, bool horizontal) {
    rt::Matrix m = n.concatenatedMatrix();
    return horizontal ? std::hypot(m.a, m.b) : std::hypot(m.c, m.d);
}

}  // namespace

PrivacyBottomBar::PrivacyBottomBar() {
    setName("privacyBottomBar");
    if (!timeline()) {
        if (auto symbol = rt::art::Library::instance().find(SYMBOL)) setTimeline(symbol);
        else rt::log::trace("[PrivacyBottomBar] no symbol '" + SYMBOL + "' in the art library: the bar is plain");
    }
    stop();
    bg_ = child<rt::Node>("bg");
    txt_ = child<rt::TextField>("txt");
    link_ = child<rt::Clip>("link");
    btnOk_ = child<rt::Clip>("btnOk");
    if (!bg_) {
        bg_ = std::make_shared<rt::Clip>();
        addChild(bg_);
    }
    if (!txt_) {
        txt_ = std::make_shared<rt::TextField>();
        txt_->setBox(900, 200);
        txt_->setPosition(-620, 0);
        addChild(txt_);
    }
    txt_->multiline = true;
    txt_->wordWrap = false;
    if (!link_) {
        link_ = std::make_shared<rt::Clip>();
        addChild(link_);
    }
    if (!btnOk_) {
        btnOk_ = std::make_shared<rt::Clip>();
        btnOk_->setPosition(480, 0);
        addChild(btnOk_);
    }
    okLabel_ = btnOk_->child<rt::TextField>("txt");
    if (!okLabel_) {
        okLabel_ = std::make_shared<rt::TextField>();
        okLabel_->setName("txt");
        btnOk_->addChild(okLabel_);
    }
    link_->setAlpha(0);
    link_->setButtonMode(true);
    btnOk_->setButtonMode(true);
    // Presses on the label then count as presses on the button itself.
    btnOk_->setMouseChildren(false);
    link_->on(rt::PointerEvent::MOUSE_DOWN, [this](rt::Event&) { hndShowPrivacy(); }, 0, false, lifeToken());
    // The message's own link: a press on a character of the learn-more words.
    txt_->on(rt::PointerEvent::MOUSE_DOWN, [this](rt::Event& e) {
        auto* pe = dynamic_cast<rt::PointerEvent*>(&e);
        if (!pe) return;
        rt::Point p = txt_->globalToLocal(pe->stagePoint());
        int i = txt_->getCharIndexAtPoint(p.x, p.y);
        // The index is negative when no character lies under the press; the address compared here
        // is the one the layout writes into the HTML.
        if (i >= 0 && txt_->getTextFormat(i).url.value_or("") == LINK_EVENT) hndShowPrivacy();
    }, 0, false, lifeToken());
    btnOk_->on(rt::PointerEvent::MOUSE_DOWN, [this](rt::Event&) { hndOk(); }, 0, false, lifeToken());
}

PrivacyBottomBar::~PrivacyBottomBar() = default;

void PrivacyBottomBar::show(rt::Node* display, int height, const std::string& message, const std::string& learnMore,
                            const std::string& learnMoreLink, const std::string& okLabel) {
    learnMoreLink_ = learnMoreLink;
    rt::Stage* st = display ? display->stage() : nullptr;
    if (!st) {
        rt::log::trace("[PrivacyBottomBar] show: the display is on no stage");
        return;
    }
    stageHeight_ = static_cast<int>(st->stageHeight());
    st->addChild(shared());
    setX(st->stageWidth() / 2);
    // On a 1536-high stage the scale is 2, so a bar of 150 units covers 300 pixels and its y is
    // 1236.
    setScale(st->stageHeight() / 768.0);
    setY(st->stageHeight() - height_ * scaleY());
    if (!message.empty()) message_ = message;
    if (!learnMore.empty()) learnMore_ = learnMore;
    setBarHeight(height);
    writeInArea(*okLabel_, okLabel, 1, 28);
}

void PrivacyBottomBar::setBarHeight(int height) {
    height_ = height;
    bg_->setHeight(height);
    btnOk_->setY(height / 2.0);
    btnOk_->setScale(1.5);
    if (btnOk_->height() > height) {
        // At scale 1.5 the button may be taller than the bar; it is then set to the bar's height
        // plus 10, and its width is scaled alike to keep its proportions.
        btnOk_->setHeight(height + 10);
        btnOk_->setScaleX(btnOk_->scaleY());
    }
    txt_->setBox(txt_->boxWidth(), height);
    writeInArea(*txt_, message_ + " " + learnMore_, 3, 48);
    // The fitted text, its learn-more words (and the blank before them) replaced by the link.
    double size = txt_->defaultTextFormat().size.value_or(48);
    std::string fitted = txt_->text();
    const int linkUnits = rt::text::utf16Length(learnMore_);
    // With the built-in texts the fitted text has 78 + 1 + 10 = 89 units, so cut is 78 and the
    // link covers units 79 up to 89.
    const int cut = std::max(0, rt::text::utf16Length(fitted) - (linkUnits + 1));
    std::string kept = firstUnits(fitted, cut);
    std::string html = rt::text::escapeHtml(kept) + " <a href=\"" + LINK_EVENT + "\">" + rt::text::escapeHtml(learnMore_) + "</a>";
    txt_->setHtmlText(html);
    rt::TextFormat whole;
    whole.size = size;
    whole.bold = false;
    txt_->setTextFormat(whole);
    rt::TextFormat words = whole;
    words.color = LINK_COLOR;
    words.bold = true;
    txt_->setTextFormat(words, cut + 1, cut + 1 + linkUnits);
    if (auto box = txt_->getCharBoundaries(cut + 1)) {
        link_->setX(txt_->x() + box->x);
        link_->setY(box->y + 5);
    }
    if (stageHeight_ == 0) return;
    setY(stageHeight_ - height_ * scaleY());
    // For a button 160 high in a bar of 150 on a 768-high stage, the lower edge lies at 618 + 75 +
    // 80 = 773, so below is -5 and the button moves up by 5.
    double below = stageHeight_ - (y() + scaleY() * (btnOk_->y() + btnOk_->height() / 2));
    if (below < 0) btnOk_->setY(btnOk_->y() + below);
}

void PrivacyBottomBar::applyFormat(rt::TextField& field, const rt::TextFormat& format) {
    field.setDefaultTextFormat(format);
    field.setTextFormat(format);
}

void PrivacyBottomBar::writeInArea(rt::TextField& field, const std::string& text, int maxLines, double size,
                                   bool centre) {
    rt::TextFormat fmt = field.defaultTextFormat();
    fmt.bold = true;
    const int w = static_cast<int>(field.boxWidth());
    const int h = static_cast<int>(field.boxHeight());
    const double y = field.height() / 2;
    // The loop lowers the size before trying it, so one is added here: a size of 48 is first tried
    // at 48.
    double start = size == -1 ? fmt.size.value_or(12) + 1 : size + 1;
    if (start < 0) start = 30;
    fmt.size = start;
    const double dScl = scaleOnScreen(field, true) / std::max(1e-9, scaleOnScreen(field, false));
    const long hundredths = std::lround(dScl * 100);
    // At these two ratios text is measured 10 percent wider, so a width of 400 is tested as 440;
    // the line count uses the same factor.
    dSclX_ = hundredths == 75 || hundredths == 80 ? 1.1 : 1;
    int lines = 10000;
    int passes = 0;
    while (lines > maxLines || field.textHeight() + 5 > h || field.textWidth() * dSclX_ + 5 > w) {
        // The line count leaves its breaks in the field, so each pass restores the whole text;
        // when the passes run out, it stays unbroken.
        field.setText(text);
        if (++passes > 100) break;
        // A font size stays positive, however long the server's text.
        fmt.size = std::max(1.0, *fmt.size - 1);
        applyFormat(field, fmt);
        lines = claclLen(field, fmt, maxLines);
    }
    applyFormat(field, fmt);
    // The field's earlier y plays no part: a height of 150 with text 100 high at ratio 1 gives -2
    // + 75 - 50 = 23.
    if (centre) field.setY(-2 + y - field.textHeight() * dScl / 2);
}

int PrivacyBottomBar::claclLen(rt::TextField& field, const rt::TextFormat& format, int stopAbove) {
    const std::string text = field.text();
    const double width = field.boxWidth() - 4;  // the box less its 2 px gutters
    applyFormat(field, format);
    if (field.textWidth() * dSclX_ + WIDTH_MARGIN <= width) return 1;
    int count = 1;
    std::string built;
    size_t i = 0;
    while (i < text.size()) {
        size_t n = rt::text::sequenceLength(text, i);
        built.append(text, i, n);
        i += n;
        field.setText(built);
        if (field.textWidth() * dSclX_ + WIDTH_MARGIN <= width) continue;
        ++count;
        size_t lineStart = built.rfind('\n');
        lineStart = lineStart == std::string::npos ? 0 : lineStart + 1;
        size_t blank = built.rfind(' ');
        if (blank != std::string::npos && blank >= lineStart) {
            // The last blank of the current line becomes the break, which moves the unfinished
            // word down without changing the text's length.
            built[blank] = '\n';
        } else {
            // A word longer than the line: break it, and make the fitting go smaller.
            size_t last = built.size() - 1;
            while (last > 0 && (static_cast<unsigned char>(built[last]) & 0xC0) == 0x80) --last;
            built.replace(last, built.size() - last, "\n");
            count += 1000;
        }
        field.setText(built);
        // Past the lines the caller allows, the count only has to say so.
        if (count > stopAbove) return count;
    }
    field.setText(built);
    return count;
}

// The panel opens whether or not an address is set, and the ping's result is only logged.
void PrivacyBottomBar::hndShowPrivacy() {
    PrivacyPolicy::INS()->show(parent());
    if (learnMoreLink_.empty()) return;
    rt::net::Request req;
    req.url = learnMoreLink_;
    std::string address = rt::net::redactUrl(learnMoreLink_);
    // The callback holds its own copy of the redacted address instead of the bar, so a late answer
    // does not need the bar to exist.
    rt::net::send(std::move(req), [address](const rt::net::Response& res) {
        if (res.error.empty()) rt::log::trace("[LEAR_MORE_CLICK]:" + address);
        else rt::log::trace("[errorLEAR_MORE_CLICK]:" + res.error);
    });
}

// The answer is stored before the bar is hidden, and both steps go through the facade.
void PrivacyBottomBar::hndOk() {
    auto facade = PrivacyPolicy::INS();
    facade->saveAgree();
    facade->hideBar();
}

}  // namespace privacy
