/*
 * Lays the interstitial out from the set's frame template and runs it on the stage. redraw() picks
 * the game and applies the template, with pictures requested from the owner's picture cache.
 * show() only starts a timer; when it fires, hideStage() covers and hides the game and adds the
 * interstitial, and tick() animates it in. A press on the close button sets a flag that makes
 * tick() animate it out and end in hide(), which gives the game's nodes their visibility back; a
 * press on the creative goes there directly.
 */
#include "com/lumosnest/InterstitialAdsView.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

#include "com/lumosnest/LumosNest.h"
#include "com/lumosnest/PicLoader.h"
#include "com/lumosnest/localization/LocLUMOSNEST.h"
#include "com/lumosnest/utils/Json.h"
#include "runtime/display/Stage.h"
#include "runtime/display/TextField.h"
#include "runtime/input/Events.h"
#include "runtime/render/Snapshot.h"

namespace com::lumosnest {

namespace j = utils::json;

namespace {

// Layout is computed in this 1280 x 960 space; hideStage() scales the whole container to the real
// stage.
constexpr double kW = InterstitialAds::DEFAULT_MC_WIDTH;
constexpr double kH = InterstitialAds::DEFAULT_MC_HEIGHT;
// Size of both the cover bitmap and the snapshot copied into it, so the two must change together.
constexpr int kCoverWidth = 1280;
constexpr int kCoverHeight = 768;
// Percentages and offsets beyond these are taken as these (a template cannot blow the sizes up).
constexpr double kMaxPercent = 1000;
constexpr double kMaxOffset = 100000;

// A finite number (numbers, and texts that are whole decimal numbers); none for anything else.
std::optional<double> number(const nlohmann::json& v) {
    if (v.is_number()) {
        double d = v.get<double>();
        if (std::isfinite(d)) return d;
        return std::nullopt;
    }
    if (v.is_string()) {
        const std::string s = v.get<std::string>();
        char* end = nullptr;
        double d = std::strtod(s.c_str(), &end);
        // The end pointer must reach the terminator, so "12px" is refused. The empty text needs
        // its own test, since there the pointer is at the terminator without a digit read.
        if (!s.empty() && end && *end == 0 && std::isfinite(d)) return d;
    }
    return std::nullopt;
}

// Anything that is not a finite number counts as 0; the limit applies on both sides of zero.
double clamped(const nlohmann::json& v, double limit) {
    return std::clamp(number(v).value_or(0.0), -limit, limit);
}

// Null gives no value, which lets callers tell "not set" from false and keep their default.
std::optional<bool> flag(const nlohmann::json& v) {
    if (v.is_null()) return std::nullopt;
    return j::truthy(v);
}

// One glow or drop-shadow filter from its object, with the defaults of its kind; none for others.
std::optional<rt::Filter> filterOf(const nlohmann::json& f) {
    const auto type = j::toText(j::member(f, "type")).value_or("");
    auto num = [&](const char* name, double def) { return number(j::member(f, name)).value_or(def); };
    auto on = [&](const char* name) { return flag(j::member(f, name)).value_or(false); };
    // Only the low 24 bits are kept, so -1 becomes 0xFFFFFF. Going through a signed integer first
    // keeps negative numbers convertible.
    auto colour = [&](uint32_t def) {
        auto n = number(j::member(f, "color"));
        return n ? static_cast<uint32_t>(static_cast<long long>(*n) & 0xFFFFFF) : def;
    };
    // Limited before the cast, and the fraction is dropped: 2.7 becomes 2.
    auto quality = [&] { return static_cast<int>(std::clamp(num("quality", 1), 0.0, 15.0)); };
    if (type == "glow")
        return rt::Filter::glow(colour(0xFF0000), num("alpha", 1), num("blurX", 6), num("blurY", 6), num("strength", 2),
                                quality(), on("inner"), on("knockout"));
    if (type == "shadow")
        return rt::Filter::dropShadow(num("distance", 4), num("angle", 45), colour(0), num("alpha", 1), num("blurX", 4),
                                      num("blurY", 4), num("strength", 1), quality(), on("inner"), false);
    return std::nullopt;
}

// The old filters go first, so a missing or malformed list leaves the node with none.
void addFilters(rt::Node& node, const nlohmann::json& list) {
    node.filters.clear();
    if (!list.is_array()) return;
    for (const auto& f : list)
        if (auto filter = filterOf(f)) node.filters.push_back(*filter);
}

// The members a server element may set: plain placement and the text, nothing else (no HTML text,
// no names, no input switches). Values that do not fit the property are skipped.
void copyMembers(rt::Node& node, const nlohmann::json& el) {
    // Null for a bitmap, which then stops before the box and the text; addElement() uses a
    // picture's width and height when it requests the picture.
    auto* field = dynamic_cast<rt::TextField*>(&node);
    for (const char* name : {"x", "y", "alpha", "rotation", "scaleX", "scaleY"}) {
        auto v = number(j::member(el, name));
        if (!v) continue;
        node.setProperty(name, rt::Value(*v));
    }
    if (auto v = flag(j::member(el, "visible"))) node.setVisible(*v);
    if (!field) return;
    // If only one of the two is given, the other keeps the field's current box size. The limits
    // are 5120 wide and 3840 high.
    auto w = number(j::member(el, "width"));
    auto h = number(j::member(el, "height"));
    if (w || h)
        field->setBox(std::clamp(w.value_or(field->boxWidth()), 0.0, 4 * kW),
                      std::clamp(h.value_or(field->boxHeight()), 0.0, 4 * kH));
    if (auto text = j::toText(j::member(el, "text"))) field->setText(*text);
}

}  // namespace

// Builds the display nodes once; later layouts only move them and swap their pictures. Nothing is
// put on a stage here. The listeners and the tick capture this and are registered through clock_.
InterstitialAds::View::View(InterstitialAds& owner, ClickFun click) : owner_(owner), click_(std::move(click)) {
    _interstitial = std::make_shared<rt::Container>();
    _interstitial->setName("lumosnestInterstitial");
    _creativeCont = std::make_shared<rt::Container>();
    _creativeCont->setName("creative");
    _creativeCont->setButtonMode(true);
    _creative = std::make_shared<rt::Bitmap>(nullptr, true);
    _creativeCont->addChild(_creative);
    _frame = std::make_shared<rt::Bitmap>(nullptr, true);
    _frame->setName("frame");
    // The frame lies above the creative, so it must not take the presses meant for the picture
    // beneath it.
    _frame->setMouseEnabled(false);
    _closeCont = std::make_shared<rt::Container>();
    _closeCont->setName("btnClose");
    _closeCont->setButtonMode(true);
    _close = std::make_shared<rt::Bitmap>(nullptr, true);
    _closeCont->addChild(_close);
    // The order of adding is the stacking order: creative, frame, close button. Extra elements are
    // added later and so lie above all three.
    _interstitial->addChild(_creativeCont);
    _interstitial->addChild(_frame);
    _interstitial->addChild(_closeCont);
    _bg = std::make_shared<rt::Shape>();
    _bg->setName("lumosnestBackdrop");
    LOC = localization::LocLUMOSNEST::INS();

    clock_ = std::make_shared<rt::Clip>();
    clock_->setName("interstitialAds");
    clock_->setTimeOutlivesStage(true);
    clock_->listen(*_creativeCont, rt::PointerEvent::MOUSE_DOWN, [this](rt::Event&) { onCreative(); });
    clock_->listen(*_closeCont, rt::PointerEvent::MOUSE_DOWN, [this](rt::Event&) { onClose(); });
    clock_->onTick([this] { tick(); });
}

InterstitialAds::View::~View() {
    // The pending callback captures this, so it must not fire once the view is gone.
    rt::Node::cancel(timer_);
    // Nothing of the interstitial stays on a stage that outlives it.
    for (const auto& n : std::initializer_list<std::shared_ptr<rt::Node>>{_screenShot, _bg, _interstitial})
        if (n && n->parent()) n->removeFromParent();
    // The references are weak: a node destroyed in the meantime is skipped, and the others become
    // visible again.
    for (auto& w : hiddenByUs_)
        if (auto n = w.lock()) n->setVisible(true);
}

// ---- layout ----

void InterstitialAds::View::redraw() {
    const auto& games = j::member(owner_.DATA, "games");
    // Returning here leaves the previous layout and redrawed untouched, so a later hide() can try
    // again.
    if (!games.is_array() || games.empty()) return;
    // The index is capped at the last game, so a shorter new set cannot be overrun: number 5 in a
    // set of 3 picks index 2.
    _currentGame = games[static_cast<size_t>(std::min<int>(_currentNum, static_cast<int>(games.size()) - 1))];
    // Set before the template is checked, so a set whose template cannot be used still counts as
    // drawn and is not tried again by hide().
    redrawed = true;
    const auto& tpl = j::member(owner_.DATA, "frame_template");
    if (!tpl.is_object() || !_currentGame.is_object()) return;
    applyTemplate(tpl);
}

// Places everything relative to a frame rectangle of W x H, whose size, offset and alignment come
// from the template. It can run repeatedly on the same nodes; only the additional elements are
// thrown away and rebuilt.
void InterstitialAds::View::applyTemplate(const nlohmann::json& tpl) {
    auto& pic = *owner_.PIC;
    const int ratio = owner_.screenRatio();
    // Chooses between the two built-in picture variants: a 16:9 screen has ratio 133 and takes
    // "177", a 3:2 screen has 112 and takes "150".
    const std::string def = ratio > 123 ? "177" : "150";
    const double fw = std::clamp(clamped(j::member(tpl, "fill_width"), kMaxPercent), 0.0, kMaxPercent) / 100;
    const double fh = std::clamp(clamped(j::member(tpl, "fill_height"), kMaxPercent), 0.0, kMaxPercent) / 100;
    // A fill_width of 80 gives 1280 x 0.8 = 1024. A missing fill gives 0, and values over 100 make
    // the frame larger than the design space.
    const int W = static_cast<int>(kW * fw);
    const int H = static_cast<int>(kH * fh);
    constexpr int inset = 2;

    _bgColor = static_cast<uint32_t>(static_cast<long long>(number(j::member(tpl, "bg_color")).value_or(0)) & 0xFFFFFF);
    // The template gives a percentage, so 70 becomes 0.7. This is the target that tick() fades
    // towards, not the alpha drawn now.
    _bgAlphaNeed = std::clamp(number(j::member(tpl, "bg_alpha")).value_or(0) / 100, 0.0, 1.0);

    // The creative whose ratio is nearest the screen's; the latest of equally near ones.
    std::string creativeUrl;
    const auto& set = j::member(_currentGame, "creative_set");
    if (set.is_array()) {
        long long best = -1;
        for (const auto& c : set) {
            const long long d = std::llabs(static_cast<long long>(j::toInt(j::member(c, "ratio"))) - ratio);
            // A best of -1 means nothing has been seen yet, so the first entry is taken whatever
            // its distance.
            if (best < 0 || d <= best) {
                best = d;
                creativeUrl = j::toText(j::member(c, "creative_url")).value_or("");
            }
        }
    }
    // The creative sits 2 units inside the frame on each side, so the frame's picture overlaps its
    // edge.
    double x = clamped(j::member(tpl, "x_offset"), kMaxOffset) + inset;
    double y = clamped(j::member(tpl, "y_offset"), kMaxOffset) + inset;
    const auto xAlign = j::toText(j::member(tpl, "x_align")).value_or("");
    const auto yAlign = j::toText(j::member(tpl, "y_align")).value_or("");
    // With fw 0.8, centring adds 1280 x 0.2 x 0.5 = 128, and right alignment adds 256. Any other
    // value, or none, aligns to the left.
    if (xAlign == "center") x += kW * (1 - fw) * 0.5;
    else if (xAlign == "right") x += kW * (1 - fw);
    if (yAlign == "center") y += kH * (1 - fh) * 0.5;
    else if (yAlign == "bottom") y += kH * (1 - fh);
    _creativeCont->setPosition(x, y);
    // The inset is taken off both sides, so a 1024 wide frame asks for 1020. The floor at 0 stops
    // an empty fill from giving -4, because a negative size is what this code passes when no size
    // is set.
    pic.replaceBmd(_creative, std::max(0, W - 2 * inset), std::max(0, H - 2 * inset), creativeUrl);

    // The frame: the built-in one, or the listed name nearest the screen's ratio.
    const double frameX = x - inset, frameY = y - inset;
    // A value that is not a list, or a list without a usable name, falls back to the built-in
    // picture.
    auto pictureName = [&](const char* member, const std::string& builtIn) {
        const auto& v = j::member(tpl, member);
        if (v.is_array()) {
            auto name = InterstitialAds::findNearestRatioJpg(v, ratio);
            if (!name.empty()) return name;
        }
        return builtIn;
    };
    _frame->setPosition(frameX, frameY);
    pic.replaceBmd(_frame, W, H, pictureName("pic_frame", "frame_default_" + def));

    // The close button, centred on its point whenever its picture comes.
    if (auto s = number(j::member(tpl, "btn_close_scale")); s && *s != 0) {
        // A percentage: 50 halves the button and a negative value mirrors it. A missing or zero
        // scale skips this and leaves _close at the scale it has.
        const double scale = std::clamp(*s, -kMaxPercent, kMaxPercent) / 100;
        _close->setScale(scale);
    }
    // The button's point is a percentage of the frame, not of the screen: with frameX 128, W 1024
    // and btn_close_x 50 it lies at 640.
    const double cx = frameX + W * clamped(j::member(tpl, "btn_close_x"), kMaxPercent) / 100;
    const double cy = frameY + H * clamped(j::member(tpl, "btn_close_y"), kMaxPercent) / 100;
    _closeCont->setPosition(cx, cy);
    // The callback holds only a weak reference, so it does not keep the bitmap alive and does
    // nothing if the picture arrives after it is gone.
    std::weak_ptr<rt::Bitmap> closeRef = _close;
    pic.replaceBmd(_close, -1, -1, pictureName("pic_btn_close", "close_default_" + def), [closeRef] {
        auto c = closeRef.lock();
        if (!c) return;
        // Resetting the position first keeps an earlier shift out of the bounds. They are measured
        // in the parent's space, so the scale is included: a button 60 wide with its left edge at
        // 0 moves to -30, putting its middle on the container's origin.
        c->setPosition(0, 0);
        auto b = c->getBounds(c->parentNode());
        c->setPosition(-b.width / 2 - b.x, -b.height / 2 - b.y);
    });

    // The extra pictures and texts of this layout, in template order, above the rest.
    for (auto& el : _arrAdditionalElements) el->removeFromParent();
    _arrAdditionalElements.clear();
    const auto& extras = j::member(tpl, "additional_elements");
    if (extras.is_array())
        for (const auto& el : extras) addElement(el, frameX, frameY, W, H);
}

// Adds one extra picture or text; an element of any other type is ignored. The node is recorded in
// _arrAdditionalElements so that the next layout can remove it.
void InterstitialAds::View::addElement(const nlohmann::json& el, double frameX, double frameY, int w, int h) {
    const auto type = j::toText(j::member(el, "type")).value_or("");
    std::shared_ptr<rt::Node> node;
    std::shared_ptr<rt::TextField> field;
    std::shared_ptr<rt::Bitmap> bmp;
    if (type == "bmp") node = bmp = std::make_shared<rt::Bitmap>(nullptr, true);
    else if (type == "txt") node = field = std::make_shared<rt::TextField>();
    else return;
    node->setMouseEnabled(false);
    _interstitial->addChild(node);
    _arrAdditionalElements.push_back(node);
    // Must come before the position sums below, which add the frame's offset to the x and y copied
    // here.
    copyMembers(*node, el);
    if (bmp) {
        auto size = [&](const char* name) {
            // A missing size becomes -1, the same value the close button passes for both sizes;
            // the upper limit of 5120 serves width and height alike.
            return static_cast<int>(std::clamp(number(j::member(el, name)).value_or(-1), -1.0, 4 * kW));
        };
        // Without a "bmd" text no picture is requested and the bitmap stays empty.
        if (auto key = j::toText(j::member(el, "bmd"))) owner_.PIC->replaceBmd(bmp, size("width"), size("height"), *key);
    } else {
        field->selectable = false;
        // Starts from the default format, and only members present in the element override it.
        rt::TextFormat f;
        if (auto v = j::toText(j::member(el, "font"))) f.font = *v;
        if (auto v = number(j::member(el, "size"))) f.size = std::clamp(*v, 1.0, 500.0);
        if (auto v = number(j::member(el, "color"))) f.color = static_cast<uint32_t>(static_cast<long long>(*v) & 0xFFFFFF);
        if (auto v = flag(j::member(el, "bold"))) f.bold = *v;
        if (auto v = flag(j::member(el, "italic"))) f.italic = *v;
        if (auto v = flag(j::member(el, "underline"))) f.underline = *v;
        if (auto v = j::toText(j::member(el, "align"))) f.align = *v;
        field->setTextFormat(f);
    }
    // The element's own x is an offset from a point on the frame: x 10, frameX 128, width 1024 and
    // xi 50 give 10 + 128 + 512 = 650.
    node->setX(node->x() + frameX + w * clamped(j::member(el, "xi"), kMaxPercent) / 100);
    node->setY(node->y() + frameY + h * clamped(j::member(el, "yi"), kMaxPercent) / 100);
    addFilters(*node, j::member(el, "filtersArr"));
}

// ---- showing ----

bool InterstitialAds::View::up() const { return _interstitial->parent() != nullptr; }

// Only schedules the appearance; hideStage() does the work when the timer fires. Returns false
// only when the interstitial is already on a stage.
bool InterstitialAds::View::show(rt::Stage& stage, int delayMilSec) {
    // One interstitial at a time: a request while it is on the stage takes no second cover.
    if (up()) return false;
    _delayMilSec = delayMilSec;
    // Stored even if a timer is already running, so the pending appearance uses the stage of the
    // latest request.
    _stage = std::static_pointer_cast<rt::Stage>(stage.shared());
    if (owner_.DATA.is_null()) return true;
    // While a timer is pending, a further request starts no second one, and the first delay
    // stands.
    if (!_expectVisibleTrue) {
        _expectVisibleTrue = true;
        shownOnce_ = true;
        timer_ = clock_->after(std::max(0, delayMilSec), [this] {
            // Cleared because the timer has fired, so a later cancel does not act on a finished
            // one.
            timer_ = 0;
            hideStage();
        });
    }
    _hideAnimation = false;
    return true;
}

// Puts the cover, the backdrop and the interstitial on the stage and hides what was visible there.
// Does nothing if the stage has gone since show().
void InterstitialAds::View::hideStage() {
    _expectVisibleTrue = false;
    auto stage = _stage.lock();
    if (!stage || up()) return;
    // The cover is created on first use and reused for later showings.
    if (!_screenShotBmd) {
        _screenShotBmd = std::make_shared<rt::BitmapData>(kCoverWidth, kCoverHeight, false, 0xFF000000);
        _screenShot = std::make_shared<rt::Bitmap>(_screenShotBmd, false);
        _screenShot->setName("lumosnestCover");
    }
    // The snapshot has to be taken before the children are hidden, or it would miss the game. The
    // copy takes the still's stride times its height, so the cover must have the same row layout.
    // If no still is made, the cover keeps its earlier content, opaque black at first.
    if (auto still = rt::render::snapshot(*stage, kCoverWidth, kCoverHeight))
        std::memcpy(_screenShotBmd->data(), still->data(), static_cast<size_t>(still->stride()) * still->height());
    hiddenByUs_.clear();
    const auto children = stage->children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        // Nodes that were already invisible are not recorded, so hide() does not reveal something
        // the game itself had hidden.
        if (!(*it)->visible()) continue;
        (*it)->setVisible(false);
        hiddenByUs_.push_back(*it);
    }
    // Added after the loop, so these three are not hidden with the rest; from bottom to top they
    // are the still, the backdrop and the interstitial.
    stage->addChild(_screenShot);
    stage->addChild(_bg);
    stage->addChild(_interstitial);
    // Starts far below the stage; tick() brings it up once the backdrop has faded in.
    _interstitial->setY(5000);
    _bgAlpha = 0;
    drawBackdrop();
    if (LOC) LOC->loadCookiesOrUseOSlangOrSetDefault();
    // Each axis is scaled separately, so the design space fills the stage exactly and stretches if
    // the stage is not 4:3: a height of 768 gives a vertical scale of 0.8.
    _interstitial->setScaleX(stage->stageWidth() / kW);
    _interstitial->setScaleY(stage->stageHeight() / kH);
    _interstitial->setX(0);
    _bg->setX(0);
    _interstitial->setVisible(true);
    _bg->setVisible(true);
}

// Runs one animation step. Coming in, the backdrop fades first and then the interstitial slides
// down to y 0; going out, it slides up first, then the backdrop fades, and then hide() runs.
void InterstitialAds::View::tick() {
    if (!up() || !_interstitial->visible()) return;
    double y = _interstitial->y();
    if (_hideAnimation) {
        if (std::abs(y - -800) > 30) {
            // Covers a quarter of the remaining way per tick: from 0 to -200, then -350. It stops
            // within 30 of -800, since steps that shrink in this way would not arrive exactly.
            _interstitial->setY(y + (-800 - y) / 4);
        } else if (_bgAlpha > 0) {
            // From 0.7 the first step takes off 0.02 + 0.07 and leaves 0.61. The constant part
            // makes the fade reach zero in a finite number of ticks; a slight overshoot below zero
            // is clamped when drawing.
            _bgAlpha += -0.02 + (0 - _bgAlpha) / 10;
            drawBackdrop();
        } else {
            hide();
        }
        return;
    }
    // The fade stops once it is within 0.1 of the target, so the final alpha stays a little below
    // it; a target of 0.1 or less gets no fade at all.
    if (_bgAlphaNeed - _bgAlpha > 0.1) {
        _bgAlpha += 0.02 + (_bgAlphaNeed - _bgAlpha) / 10;
        drawBackdrop();
    } else if (std::abs(y) >= 3) {
        // A third of the distance is left after each tick: 5000, then about 1667, then about 556,
        // until less than 3 remains.
        _interstitial->setY(y + (0 - y) / 1.5);
    }
}

void InterstitialAds::View::drawBackdrop() {
    _bg->graphics.clear();
    auto stage = _stage.lock();
    // Falls back to the design size when the stage is gone or none has been set yet.
    const double w = stage ? stage->stageWidth() : rt::Stage::kDesignWidth;
    const double h = stage ? stage->stageHeight() : rt::Stage::kDesignHeight;
    _bg->graphics.beginFill(_bgColor, std::clamp(_bgAlpha, 0.0, 1.0));
    _bg->graphics.drawRect(0, 0, w, h);
    _bg->graphics.endFill();
}

void InterstitialAds::View::onCreative() {
    if (!up()) return;
    // Called before hide(), which may redraw and so replace _currentGame. If the callback hides
    // the interstitial itself, the hide() below finds it already down and sends no second
    // dismissal.
    if (click_) click_(_currentGame);
    hide();
}

// Only starts the closing animation; tick() calls hide() when it has finished.
void InterstitialAds::View::onClose() {
    if (up()) _hideAnimation = true;
}

// Takes everything down at once, without animation. It also works during the delay: the pending
// timer is cancelled and, as nothing was up, no dismissal is sent. Before the first scheduled
// showing there is nothing to undo.
void InterstitialAds::View::hide() {
    if (!shownOnce_) return;
    _expectVisibleTrue = false;
    rt::Node::cancel(timer_);
    _interstitial->setVisible(false);
    _bg->setVisible(false);
    _interstitial->setX(5000);
    _bg->setX(5000);
    // Remembered before the removal below. Listeners run while the interstitial is still on the
    // stage and the game's nodes are still hidden.
    const bool wasUp = up();
    if (wasUp) LumosNest::DISPACHER().dispatch(LumosNest::INTERSTITIAL_DISMISSED);
    for (auto& w : hiddenByUs_)
        if (auto n = w.lock()) n->setVisible(true);
    hiddenByUs_.clear();
    if (_screenShot && _screenShot->parent()) _screenShot->removeFromParent();
    if (_bg->parent()) _bg->removeFromParent();
    if (_interstitial->parent()) _interstitial->removeFromParent();
    _hideAnimation = false;
    // Prepares a layout that is still due now that nothing is on the stage, so the next showing
    // starts with it.
    if (!redrawed) redraw();
}

}  // namespace com::lumosnest
