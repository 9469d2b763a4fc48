/*
 * Shows the privacy text in a panel that scrolls by dragging. At construction the cached text, or
 * the please-connect message, goes up first and a server request follows; a tick watcher repeats
 * the request while the message stays. Both sources pass through updText, which sets the text and
 * the scroll limit txtYm_. Together with the start position txtYs_, that limit bounds the drag and
 * places the thumb. Scroll listeners exist between show and hide, while loading runs independently
 * of whether the panel is visible.
 */
#include "com/privacy/PrivacyPolicy.h"

#include <array>
#include <cmath>

#include "com/privacy/StoredText.h"
#include "runtime/art/Art.h"
#include "runtime/core/Log.h"
#include "runtime/display/Stage.h"
#include "runtime/input/Events.h"
#include "runtime/text/Utf.h"

// The privacy-policy panel: its artwork, the privacy text (request, retries, clean-up, cache),
// scrolling by drag, and the library's stored text files.
namespace privacy {

namespace {

// Where the panel's text lies when the artwork is missing (the artwork's own place).
constexpr double kTextX = -540, kTextY = -340, kTextW = 1080;

}  // namespace

// Parts missing from the artwork are replaced by plain ones, so the other methods use txt_,
// btnScroll_ and btnClose_ without null checks.
void PrivacyPolicy::buildPanel() {
    if (auto symbol = rt::art::Library::instance().find(SYMBOL)) setTimeline(symbol);
    else rt::log::trace("[PrivacyPolicy] no symbol '" + SYMBOL + "' in the art library: the panel is plain");
    stop();
    txt_ = child<rt::TextField>("txt");
    btnScroll_ = child<rt::Clip>("btnScroll");
    btnClose_ = child<rt::Clip>("btnClose");
    if (!txt_) {
        txt_ = std::make_shared<rt::TextField>();
        txt_->setName("txt");
        txt_->setPosition(kTextX, kTextY);
        txt_->setBox(kTextW, 100);
        addChild(txt_);
    }
    txt_->multiline = true;
    txt_->wordWrap = true;
    txt_->selectable = false;
    if (!btnScroll_) {
        btnScroll_ = std::make_shared<rt::Clip>();
        btnScroll_->setName("btnScroll");
        addChild(btnScroll_);
    }
    // The thumb just indicates the position: dragging is handled by the whole panel, and
    // efTextScrolling moves the thumb after the text.
    btnScroll_->setMouseEnabled(false);
    btnScroll_->setMouseChildren(false);
    if (!btnClose_) {
        btnClose_ = std::make_shared<rt::Clip>();
        btnClose_->setName("btnClose");
        addChild(btnClose_);
    }
    btnClose_->setButtonMode(true);
    // The text shows only inside its window.
    if (auto window = child<rt::Node>("txtWindow")) {
        window->setMouseEnabled(false);
        txt_->mask = window;
    }
}

// ---- the privacy text ----

void PrivacyPolicy::startPrivacyText() {
    loadingWatcher_ = onTick([this] { efLoadingTextFromServer(); });
    // Read before updText moves the field, as this is the upper stop for scrolling and the zero
    // point of the thumb.
    txtYs_ = static_cast<int>(txt_->y());
    // The cache holds text that was cleaned before it was saved, so it is not cleaned again. With
    // no cached text this shows the message.
    updText(loadString("privacypolicy.ptx"), false);
    getTextFromHtml();
}

void PrivacyPolicy::getTextFromHtml() {
    rt::net::Request req;
    req.url = serverUrl("privacy.mobile.html") + "?application_id=" +
              rt::net::encodeQueryValue(platform_.applicationID()) + "&os=" +
              rt::net::encodeQueryValue(platform_.platformOS());
    rt::net::send(
        std::move(req),
        [this](const rt::net::Response& res) {
            if (!res.ok()) {
                // Not an answer: the retries go on while the message shows.
                rt::log::trace("[errorPrivacyLoad]:" + (res.error.empty() ? "status " + std::to_string(res.status) : res.error));
                return;
            }
            // Any successful answer ends the retries, even one that updText then finds too short.
            disposeLoading();
            updText(res.body, true);
        },
        lifeToken());
}

void PrivacyPolicy::updText(const std::optional<std::string>& text, bool fromHtml) {
    // Measured on the raw text, markup included, before cleanHtml shortens it: 2999 UTF-16 units
    // are too few, 3000 are enough.
    const bool usable = text && rt::text::utf16Length(*text) >= MIN_TEXT_LEN;
    if (!usable) {
        if (usableShown_) {
            rt::log::trace("[PrivacyPolicy] an unusable privacy text does not replace the one shown");
            return;
        }
        txt_->setBox(txt_->boxWidth(), 100);
        rt::TextFormat f = txt_->defaultTextFormat();
        f.size = 35;
        txt_->setDefaultTextFormat(f);
        txt_->setText(TXT_PLEASE_CONNECT);
        txt_->setY(txtYm_);
        placeThumb();
        return;
    }
    txt_->setY(-340);
    placeThumb();
    // The box is made tall while the text is laid out, then cut to the measured height below.
    txt_->setBox(txt_->boxWidth(), 15000);
    std::string html = fromHtml ? cleanHtml(*text) : *text;
    txt_->setHtmlText(html);
    // The style sheet's one rule: links bold and in the link colour.
    rt::TextFormat link;
    link.bold = true;
    link.color = LINK_COLOR;
    // Loops over a copy, because setTextFormat may change the field's own list of runs.
    for (const auto& run : std::vector<rt::TextField::Run>(txt_->runs()))
        if (run.format.url && run.end > run.begin) txt_->setTextFormat(link, run.begin, run.end);
    if (!saveString(txt_->htmlText(), "privacypolicy.ptx"))
        rt::log::trace("[PrivacyPolicy] the privacy text is not cached (too long for a stored text, or not writable)");
    double h = txt_->textHeight() + 100;
    txt_->setBox(txt_->boxWidth(), h);
    // Puts the end of the box at y 400 when fully scrolled. A text height of 4900 gives h 5000 and
    // a limit of -4600, and -4600 + 5000 = 400.
    txtYm_ = static_cast<int>(400 - h);
    usableShown_ = true;
}

std::string PrivacyPolicy::cleanHtml(std::string text) {
    // Each pass edits the first occurrence of four patterns. A cursor per pattern remembers where
    // its next occurrence can start at the earliest, so the passes do not rescan the whole text;
    // an edit moves every cursor back to just before the edit, where a new occurrence may form.
    struct Edit {
        std::string_view find, put;
    };
    static constexpr std::array<Edit, 4> kEdits = {{{"  ", ""}, {"\t", ""}, {"<br /><br />", "<br />"}, {"<br />", ""}}};
    std::array<size_t, 4> cursor{};
    std::array<bool, 4> exhausted{};
    for (int pass = 0; pass < 500; ++pass) {
        bool any = false;
        for (size_t k = 0; k < kEdits.size(); ++k) {
            if (exhausted[k]) continue;
            size_t at = text.find(kEdits[k].find, cursor[k]);
            if (at == std::string::npos) {
                exhausted[k] = true;
                cursor[k] = text.size();
                continue;
            }
            any = true;
            // Both blanks of a pair go, so three blanks leave one. A double break shrinks to one
            // here, and the fourth edit of the same pass then removes the first break in the text.
            text.replace(at, kEdits[k].find.size(), kEdits[k].put);
            for (size_t j = 0; j < kEdits.size(); ++j) {
                // A new match must span the edit, so it starts at most its length less one before
                // it. For the 12-character double break and an edit at 20, the cursor goes back to
                // 9.
                size_t back = kEdits[j].find.size() - 1;
                size_t from = at > back ? at - back : 0;
                if (cursor[j] > from) cursor[j] = from;
                // An edit can create a match for a pattern already given up: removing the tab
                // between two blanks makes a pair of blanks.
                exhausted[j] = false;
            }
        }
        // A pass without an edit leaves the text unchanged, so the remaining passes would find
        // nothing either.
        if (!any) break;
    }
    size_t body = text.find("<body>");
    if (body == std::string::npos) body = 0;
    size_t end = text.find("</body>", body);
    // 7 is the length of the closing tag, which stays in the result.
    end = end == std::string::npos ? text.size() : end + 7;
    return text.substr(body, end - body);
}

void PrivacyPolicy::efLoadingTextFromServer() {
    // Retries also end once the clip given to EUzone has left the frame it was on at that call.
    if (auto par = par_.get(); par && par->currentFrame() != parFrm_) disposeLoading();
    if (txt_->text() == TXT_PLEASE_CONNECT && callCount_ < CALL_TRY_MAX) {
        // The first retry comes on the 240th tick with the message showing. Five retries follow
        // the initial request, so at most six are sent.
        if (--callDelay_ <= 0) {
            callDelay_ = CALL_TRY_EVERY_SEC;
            ++callCount_;
            getTextFromHtml();
        }
    }
}

void PrivacyPolicy::disposeLoading() { loadingWatcher_.disconnect(); }

// ---- the panel ----

void PrivacyPolicy::placeThumb() {
    // Maps the text's travel to the thumb's, from -260 to 295. With stops at -340 and -4600, a
    // text at -2470 is halfway, which puts the thumb at 17.5. Equal stops would divide by zero, so
    // the thumb then stays at the top.
    double span = txtYm_ - txtYs_;
    double t = span != 0 ? (txt_->y() - txtYs_) / span : 0;
    btnScroll_->setY(-260 + 555 * t);
}

void PrivacyPolicy::show(rt::Node* display) {
    rt::Stage* st = display ? display->stage() : nullptr;
    if (!st) {
        rt::log::trace("[PrivacyPolicy] show: the display is on no stage");
        return;
    }
    // Calling show again while the panel is open must not connect a second set of listeners.
    if (!inited_) {
        inited_ = true;
        scroller_ = onTick([this] { efTextScrolling(); });
        panelDown_ = listen(*this, rt::PointerEvent::MOUSE_DOWN, [this](rt::Event& e) { hndDown(e); });
        // Listens on the stage, so that releasing the pointer outside the panel also ends the
        // drag.
        stageUp_ = listen(*st, rt::PointerEvent::MOUSE_UP, [this](rt::Event& e) { hndUp(e); });
    }
    st->addChild(shared());
    setScale(st->stageHeight() / 768.0);
    setPosition(st->stageWidth() / 2, st->stageHeight() / 2);
}

void PrivacyPolicy::hide() {
    if (!stage()) return;
    // Also clears press_, so a drag cut short by closing does not resume at the next show.
    disposeScrolling();
    removeFromParent();
}

void PrivacyPolicy::disposeScrolling() {
    if (!inited_) return;
    inited_ = false;
    press_ = false;
    scroller_.disconnect();
    panelDown_.disconnect();
    stageUp_.disconnect();
}

void PrivacyPolicy::efTextScrolling() {
    auto* st = stage();
    if (st && press_) {
        double y = st->pointer.y;
        txt_->setY(txt_->y() + (y - lastMouseY_));
        lastMouseY_ = y;
    }
    // The order matters when the text is shorter than its window and txtYm_ lies below txtYs_.
    // With -340 and 0, the first line sets -340 and the second 0, so the text rests at txtYm_ and
    // cannot be dragged.
    if (txt_->y() > txtYs_) txt_->setY(txtYs_);
    if (txt_->y() < txtYm_) txt_->setY(txtYm_);
    placeThumb();
}

void PrivacyPolicy::hndDown(rt::Event& e) {
    e.stopImmediatePropagation();
    // Recorded before press_ is set, so the first drag step measures from the press and the text
    // does not jump.
    if (auto* st = stage()) lastMouseY_ = st->pointer.y;
    // Walks up from the node that was hit, so a press on something inside the close button counts
    // as well.
    for (auto* n = dynamic_cast<rt::Node*>(e.target()); n && n != this; n = n->parent()) {
        if (n == btnClose_.get()) {
            hide();
            return;
        }
    }
    press_ = true;
}

void PrivacyPolicy::hndUp(rt::Event&) { press_ = false; }

// ---- stored text files ----

std::string PrivacyPolicy::getStoragePlace(const std::string& name) { return DIRECTORY + "/" + name; }

bool PrivacyPolicy::saveString(const std::string& text, const std::string& name) {
    return StoredText::save(rt::files::Root::AppStorage, getStoragePlace(name), text);
}

std::optional<std::string> PrivacyPolicy::loadString(const std::string& name) {
    return StoredText::load(rt::files::Root::AppStorage, getStoragePlace(name));
}

}  // namespace privacy
