/*
 * Runs a language picker whose popup of buttons fades in while the pointer is over it. addLang
 * fills the grid; the pointer handlers just set _selectPopUpShow, and onFrame, ticking while the
 * clip is on stage, turns that flag into alpha, visibility and the open or closed frame. A click
 * finds its button through buttonOf, closes the popup and hands a copy of the language to the
 * callback. Build it through make, since the symbol's timeline has to be pending before the
 * constructor runs.
 */
#include "localization/McComboBox.h"

#include <cmath>

#include "localization/LocBtnMc.h"
#include "localization/Localization.h"
#include "localization/StringResources.h"
#include "runtime/art/Library.h"
#include "runtime/core/Log.h"
#include "runtime/core/Scheduler.h"
#include "runtime/display/TextField.h"
#include "runtime/input/Events.h"

namespace localization {

namespace {
// Builds T on the symbol `name` so that its children exist inside the constructor.
template <class T, class... A>
std::shared_ptr<T> onSymbol(const std::string& name, A&&... args) {
    // A missing symbol is logged and construction still goes on, so code using the result has to
    // cope with absent children.
    auto symbol = rt::art::library().find(name);
    if (!symbol) rt::log::trace(LocalizationDictionary::TRACE_PREFIX + "symbol missing: " + name);
    rt::Clip::setPendingTimeline(symbol);
    auto made = std::make_shared<T>(std::forward<A>(args)...);
    rt::Clip::takePendingTimeline();
    return made;
}

// onFrame calls this on every tick it handles, so a frame already showing is not entered again.
void showFrame(rt::Clip& clip, int frame) {
    if (clip.currentFrame() != frame) clip.goTo(frame);
}
}  // namespace

std::shared_ptr<McComboBox> McComboBox::make(Localization* loc, ChangeLang eventChangeLang, int flagColumnNum,
                                             const std::string& alignment) {
    return onSymbol<McComboBox>("LocComboBoxMc", loc, std::move(eventChangeLang), flagColumnNum, alignment);
}

// A column count of zero or less becomes 1, because addLang divides by it.
McComboBox::McComboBox(Localization* loc, ChangeLang eventChangeLang, int flagColumnNum, std::string alignment)
    : _loc(loc), _eventChangeLang(std::move(eventChangeLang)), _flagColumnNum(flagColumnNum > 0 ? flagColumnNum : 1),
      _alignment(std::move(alignment)) {
    stop();
    if (auto flag = child<rt::Clip>("flag")) flag->stop();
    _selectPopUp = std::make_shared<rt::Container>();
    _selectPopUp->setAlpha(0);
    addChild(_selectPopUp);
    addEventListener(rt::PointerEvent::MOUSE_OVER, this, &McComboBox::onOver);
    addEventListener(rt::PointerEvent::MOUSE_OUT, this, &McComboBox::onOut);
    addEventListener(rt::events::ADDED_TO_STAGE, this, &McComboBox::onAdded);
    addEventListener(rt::events::REMOVED_FROM_STAGE, this, &McComboBox::onRemoved);
}

McComboBox::~McComboBox() = default;

// Buttons take grid places in the order they are added. One added after the first opening is
// labelled here, since labelButtons does its work once.
void McComboBox::addLang(const LocLanguage& lang) {
    auto btn = onSymbol<LocBtnMc>("LocBtnMc");
    btn->lang = lang;
    if (_labelled) label(*btn);  // else when the picker first opens: laying out 27 names takes a while
    // The listeners sit on the child "msk", not on the button; buttonOf relies on that when it
    // goes up to the parent.
    if (auto msk = btn->getChildByName("msk")) {
        msk->addEventListener(rt::PointerEvent::CLICK, this, &McComboBox::onBtnClick);
        msk->addEventListener(rt::PointerEvent::MOUSE_OVER, this, &McComboBox::onBtnOver);
        msk->addEventListener(rt::PointerEvent::MOUSE_OUT, this, &McComboBox::onBtnOut);
        msk->setButtonMode(true);
    }
    if (auto flag = btn->child<rt::Clip>("flag")) {
        // An icon label without a frame of its own falls back to the frame "gg" and is logged.
        if (flag->frameOf(lang.iconLabel) > 0) {
            flag->goTo(lang.iconLabel);
        } else {
            flag->goTo("gg");
            rt::log::trace(LocalizationDictionary::TRACE_PREFIX + "flag clip is missing: \"" + lang.iconLabel + "\"");
        }
    }
    _arrBtn.push_back(btn);
    // With 3 columns the fifth button has i = 4, so row 1 and col 1. At a width of 48.9, w is 48,
    // the centred x is (150 - 144) / 2 + 48 = 51, and y is -26 - 23 = -49: later rows stack
    // upwards.
    int i = static_cast<int>(_arrBtn.size()) - 1;
    int row = i / _flagColumnNum;
    int col = i - _flagColumnNum * row;
    double w = std::trunc(btn->width());
    if (_alignment == "menuAlignmentCenter") btn->setX((150 - _flagColumnNum * w) / 2 + col * w);
    else btn->setX(col * w);
    btn->setY(-26 - row * 23);
    // Inserting at index 0 makes the child order the reverse of _arrBtn, which keeps the order of
    // adding.
    _selectPopUp->addChildAt(btn, 0);
}

void McComboBox::label(LocBtnMc& btn) {
    if (!_loc) return;
    // Each entry names its language in that language, so it carries that language's tag.
    if (auto txt = btn.child<rt::TextField>("txt"))
        _loc->writeInArea(txt, btn.lang.long_, 1, 12, true, true, false, btn.lang.tag());
}

void McComboBox::labelButtons() {
    // The flag is set once and stays set, so further ticks with the popup open cost nothing here.
    if (_labelled) return;
    _labelled = true;
    for (const auto& b : _arrBtn) label(*b);
}

void McComboBox::redrawChosenLang(const LocLanguage& lang) {
    // Unlike addLang, an unknown icon label leaves the current flag frame standing.
    if (auto flag = child<rt::Clip>("flag"))
        if (flag->frameOf(lang.iconLabel) > 0) flag->goTo(lang.iconLabel);
    if (auto txt = child<rt::TextField>("txt")) {
        txt->setY(0);
        if (_loc) _loc->writeInArea(txt, toUpper(lang.long_), 1, 20);
    }
}

void McComboBox::onOver(rt::Event&) { _selectPopUpShow = true; }
void McComboBox::onOut(rt::Event&) { _selectPopUpShow = false; }

void McComboBox::onFrame() {
    // While the picker is hidden or detached the fade stands still and resumes from the same
    // alpha.
    if (!visible() || !parent()) return;
    if (_selectPopUpShow) {
        labelButtons();
        if (!_selectPopUp->visible()) _selectPopUp->setVisible(true);
        // Steps of 0.5 open the popup in two ticks. Closing goes 1, 0.5, 0 and then needs a third
        // tick to clear visibility.
        if (_selectPopUp->alpha() < 1) _selectPopUp->setAlpha(_selectPopUp->alpha() + 0.5);
    } else if (_selectPopUp->alpha() > 0) {
        _selectPopUp->setAlpha(_selectPopUp->alpha() - 0.5);
    } else if (_selectPopUp->visible()) {
        _selectPopUp->setVisible(false);
    }
    // The frame follows the popup's visibility, not the pointer flag, so the picker stays on frame
    // 2 until the fade-out has ended.
    showFrame(*this, _selectPopUp->visible() ? 2 : 1);
}

void McComboBox::onAdded(rt::Event& e) {
    // Events aimed at another node are ignored. Disconnecting before connecting keeps a single
    // tick subscription, so the fade cannot run at double speed.
    if (e.target() != this) return;
    frameTick_.disconnect();
    frameTick_ = onTick([this] { onFrame(); });
}

void McComboBox::onRemoved(rt::Event& e) {
    if (e.target() != this) return;
    frameTick_.disconnect();
}

// Gives null when the listening node's parent is not a LocBtnMc; the three button handlers then do
// nothing.
LocBtnMc* McComboBox::buttonOf(rt::Event& e) {
    auto* node = dynamic_cast<rt::Node*>(e.currentTarget());
    return node ? dynamic_cast<LocBtnMc*>(node->parent()) : nullptr;
}

void McComboBox::onBtnClick(rt::Event& e) {
    LocBtnMc* btn = buttonOf(e);
    if (!btn) return;
    LocLanguage lang = btn->lang;  // the switch re-renders the buttons; keep our own copy
    _selectPopUp->setAlpha(0);
    _selectPopUp->setVisible(false);
    _selectPopUpShow = false;
    // Without a live engine or a callback the click still closes the popup but switches nothing.
    if (_eventChangeLang && _loc) _eventChangeLang(lang);
    // Closed at once, also when the switch moved the pointer state.
    _selectPopUp->setAlpha(0);
    _selectPopUp->setVisible(false);
    _selectPopUpShow = false;
}

void McComboBox::onBtnOver(rt::Event& e) {
    if (LocBtnMc* btn = buttonOf(e)) showFrame(*btn, 2);
}

void McComboBox::onBtnOut(rt::Event& e) {
    if (LocBtnMc* btn = buttonOf(e)) showFrame(*btn, 1);
}

}  // namespace localization
