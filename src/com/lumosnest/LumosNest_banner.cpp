/*
 * Turns a prefetched set of games into a visible banner and keeps it moving. setNextBannerSet
 * builds the icons of a waiting set; show records a layout and, 100 ms later, makes that set the
 * current one, has buildBanner lay it out and calls getCampaign. The form depends on
 * bannerVersion: a carousel of one game at a time, or up to three icons side by side. The carousel
 * symbol is made once and reused, while the clip around it is new for each build. Arrow presses,
 * the frame tick and freshly loaded icons all go through carouselStep, so the index, the visible
 * icon and the impression record change in one place.
 */
#include "com/lumosnest/LumosNest.h"

#include <algorithm>

#include "com/lumosnest/LumosNestState.h"
#include "com/lumosnest/MoreGamesApp.h"
#include "com/lumosnest/construct/Background.h"
#include "com/lumosnest/construct/Frame1.h"
#include "com/lumosnest/localization/LocLUMOSNEST.h"
#include "com/lumosnest/utils/Json.h"
#include "localization/StringResources.h"
#include "runtime/art/Link.h"
#include "runtime/core/Scheduler.h"
#include "runtime/display/Stage.h"
#include "runtime/display/TextField.h"
#include "runtime/input/Events.h"

// The banner: its two forms (the carousel, one game at a time, and three icons over a background),
// the prefetched set and its icons, and the carousel's step and frame tick.
namespace com::lumosnest {

namespace j = utils::json;
using construct::Background;
using construct::Frame1;

namespace {

// The carousel symbol's size at scale 1. The literals 145 and 120 in buildCarousel are halves of
// these two.
constexpr double kCarouselWidth = 290;
constexpr double kCarouselHeight = 240;
constexpr double kCarouselIcon = 140;
// Used twice: how long a game stays before the next step, and how long an arrow press holds the
// carousel.
constexpr double kCarouselSeconds = 5;
// The total space left over when three thumbs must shrink to fit. Split into four gaps it gives
// 1.25 each.
constexpr double kMinimalSpace = 5;
const std::string kCarouselSymbol = "McLumosnestBanner";

// Anything but a number reads as 0, so the layout code can use the result without a check.
double num(const nlohmann::json& params, const char* name) {
    const auto& v = j::member(params, name);
    return v.is_number() ? v.get<double>() : 0;
}

std::string text(const nlohmann::json& v) { return j::toText(v).value_or(""); }

// Gives null when the clip is missing, has no child of that name, or the child is of another type.
// Callers test for it, so a symbol that lacks some of its parts still works.
template <class T>
std::shared_ptr<T> childOf(const std::shared_ptr<rt::Clip>& mc, const char* name) {
    return mc ? std::dynamic_pointer_cast<T>(mc->getChildByName(name)) : nullptr;
}

void replay(const std::shared_ptr<rt::Clip>& c) {
    if (c) c->playFrom(1);
}

}  // namespace

std::shared_ptr<rt::Container> LumosNest::bannerClip() { return lumosNestState().bannerClip; }
std::shared_ptr<rt::Clip> LumosNest::bannerMc() { return lumosNestState().bannerMc; }
const std::vector<std::shared_ptr<Frame1>>& LumosNest::icons() { return lumosNestState().icons; }
const std::vector<std::shared_ptr<Frame1>>& LumosNest::iconsNext() { return lumosNestState().iconsNext; }
const nlohmann::json& LumosNest::dataLoaded() { return lumosNestState().dataLoaded; }
int LumosNest::iconInxNow() { return lumosNestState().iconInxNow; }
double LumosNest::carouselPause() { return lumosNestState().carouselPause; }
double LumosNest::carouselTime() { return lumosNestState().carouselTime; }
double LumosNest::thumbSeparation() { return lumosNestState().thumbSeparation; }

// ---- sets ----

void LumosNest::setNextBannerSet(const nlohmann::json& set) {
    auto& s = lumosNestState();
    s.dataNextLoaded = set;
    // Cleared before the games are checked, so a set without a games array leaves no icons from
    // the set before it.
    s.iconsNext.clear();
    const auto& games = j::member(set, "games");
    if (!games.is_array()) return;
    // The smaller number wins: a total of 5 with 3 games makes 3 icons, and a total of 0 or less
    // makes none.
    const int total = std::min(j::toInt(j::member(set, "total")), static_cast<int>(games.size()));
    // The three-icon form takes the thumb size of the latest show, which is 0 when there has been
    // none; buildThreeIcons sets the final size.
    const double size = s.bannerVersion == 1 ? num(s.params, "thumb_size") : kCarouselIcon;
    for (int i = 0; i < total; ++i) {
        const auto& g = games[static_cast<size_t>(i)];
        auto icon = std::make_shared<Frame1>(j::asReceived(j::member(g, "game_id")), text(j::member(g, "icon")), s.udid,
                                             j::asReceived(j::member(g, "campaign_id")),
                                             text(j::member(g, "market_url")), s.master_id, size);
        // Loading starts while the set is still waiting, so the pictures may be there by the time
        // the banner is built.
        icon->load();
        s.iconsNext.push_back(icon);
    }
}

// Both directions are prepared, because the type given to show decides which one buildThreeIcons
// uses.
void LumosNest::makeBackgrounds(const nlohmann::json& answer) {
    auto& s = lumosNestState();
    s.bgH = std::make_shared<Background>("horizontal", answer);
    s.bgV = std::make_shared<Background>("vertical", answer);
}

// ---- show and hide ----

void LumosNest::show(const std::string& type, double x, double y, double width, double height,
                     const std::shared_ptr<rt::Container>& container, double container_x, double container_y,
                     double container_width, double container_height, double thumb_size) {
    auto& s = lumosNestState();
    // hide also closes the more-games screen and empties the current set and its icons.
    if (s.bannerClip) hide();
    s.bannerContainer = container;
    // params is rebuilt from scratch below, so the key is taken out first and put back;
    // onNetworkChange needs it for a new auth attempt.
    auto key = s.params.value("key", nlohmann::json());
    s.params = nlohmann::json{{"type", type},
                              {"x", x},
                              {"y", y},
                              {"width", width},
                              {"height", height},
                              {"cont_x", container_x},
                              {"cont_y", container_y},
                              {"cont_width", container_width},
                              {"cont_height", container_height},
                              {"thumb_size", thumb_size}};
    if (!key.is_null()) s.params["key"] = key;
    // Captures nothing and reads the state when it fires, so it builds with the layout of the
    // latest show.
    lumosNestClock().after(100, [] {
        auto& st = lumosNestState();
        const auto& games = j::member(st.dataNextLoaded, "games");
        if (games.is_array() && !games.empty()) {
            // games may refer into dataNextLoaded, so nothing reads it once this move has run. The
            // icons move along with the data, since carouselStep matches the two by id.
            st.dataLoaded = std::move(st.dataNextLoaded);
            st.dataNextLoaded = nullptr;
            st.icons = std::move(st.iconsNext);
            st.iconsNext.clear();
            buildBanner();
        }
        // Runs whether or not a set was waiting. A first show with nothing prefetched therefore
        // builds no banner but still calls for a set.
        getCampaign();
    });
}

bool LumosNest::hide() {
    auto& s = lumosNestState();
    if (auto more = s.moreGamesApp) more->hide();
    // With no data, carouselStep returns at once, so a late arrow press or loaded icon changes
    // nothing.
    s.dataLoaded = nullptr;
    // Dropping the pointers alone would leave the icons on display, because their parent holds
    // them too.
    for (auto& icon : s.icons) icon->removeFromParent();
    s.icons.clear();
    if (s.bannerMc) {
        // The symbol outlives the banner and is reused, so its running animations are stopped
        // here.
        if (auto bee = childOf<rt::Clip>(s.bannerMc, "bee")) bee->stop();
        if (auto fx = childOf<rt::Clip>(s.bannerMc, "fx")) fx->stop();
    }
    removeBannerClip();
    return false;
}

// Detaches the clip and the icon area but leaves bannerMc and the data alone, so both builders can
// call it before they make a new clip.
void LumosNest::removeBannerClip() {
    auto& s = lumosNestState();
    if (!s.bannerClip) return;
    if (s.iconArea) s.iconArea->removeFromParent();
    s.bannerClip->removeFromParent();
    s.bannerClip.reset();
}

void LumosNest::buildBanner() {
    // Every value other than 1, the default 2 included, gives the carousel.
    if (lumosNestState().bannerVersion == 1) buildThreeIcons();
    else buildCarousel();
}

namespace {

// A new banner clip at (x, y) with its icon area (a fully transparent rectangle of the area's size).
std::shared_ptr<rt::Container> newBannerClip(LumosNestState& s) {
    // The icon area goes into the state but is not added to the clip; the caller does that, which
    // lets buildThreeIcons put a background beneath it.
    auto clip = std::make_shared<rt::Container>();
    clip->setName("lumosnestBanner");
    clip->setPosition(num(s.params, "x"), num(s.params, "y"));
    clip->setVisible(true);
    auto area = std::make_shared<rt::Container>();
    area->setName("iconArea");
    area->setPosition(num(s.params, "cont_x"), num(s.params, "cont_y"));
    area->graphics.beginFill(0, 0);
    // Negative container sizes are drawn as 0.
    area->graphics.drawRect(0, 0, std::max(0.0, num(s.params, "cont_width")),
                            std::max(0.0, num(s.params, "cont_height")));
    area->graphics.endFill();
    s.iconArea = area;
    return clip;
}

}  // namespace

// ---- the carousel ----

void LumosNest::buildCarousel() {
    auto& s = lumosNestState();
    auto container = s.bannerContainer.lock();
    removeBannerClip();
    s.bannerClip = newBannerClip(s);
    s.bannerClip->addChild(s.iconArea);
    if (container) container->addChild(s.bannerClip);
    // Done once per state. Repeating it for each build would add the arrow listeners and the tick
    // again, and one press would step several games.
    if (!s.bannerMc) {
        s.bannerMc = rt::art::classExists(kCarouselSymbol) ? rt::art::create<rt::Clip>(kCarouselSymbol) : nullptr;
        // Without the art symbol an empty clip takes its place; the named children are then absent
        // and the lookups below skip them.
        if (!s.bannerMc) s.bannerMc = std::make_shared<rt::Clip>();
        s.bannerMc->setName("bannerMc");
        s.bannerMc->setTimeOutlivesStage(true);
        auto arrow = [](int add) {
            return [add](rt::Event&) {
                carouselStep(add, true);
                // Set after the step, so the game just chosen stays for at least these 5 s.
                lumosNestState().carouselPause = kCarouselSeconds;
            };
        };
        if (auto r = s.bannerMc->getChildByName("btnRight"))
            s.bannerMc->listen(*r, rt::PointerEvent::MOUSE_DOWN, arrow(+1));
        if (auto l = s.bannerMc->getChildByName("btnLeft"))
            s.bannerMc->listen(*l, rt::PointerEvent::MOUSE_DOWN, arrow(-1));
        s.bannerMc->onTick([] { carouselTick(); });
        if (auto caption = childOf<rt::TextField>(s.bannerMc, "txtMG")) {
            auto loc = localization::LocLUMOSNEST::INS();
            loc->locText(caption, loc->IDS_TR_MORE_GAMES, 1, true, "caseUp");
        }
    }
    auto& mc = *s.bannerMc;
    const double width = num(s.params, "width"), height = num(s.params, "height");
    const std::string type = text(j::member(s.params, "type"));
    // The symbol still has the scale of the previous build; without this, height() below would
    // measure the scaled size.
    mc.setScale(1);
    if (type == "vertical") {
        // Fits the width: a cont_width of 145 gives scale 0.5. With a height of 400, y is then 0
        // for align -1, 140 for 0 and 280 for 1.
        const double sc = num(s.params, "cont_width") / kCarouselWidth;
        mc.setScale(sc);
        mc.setX(width / 2);
        if (s.bannerAlign == -1) mc.setY(0);
        else if (s.bannerAlign == 0) mc.setY(height / 2 - 120 * sc);
        else if (s.bannerAlign == 1) mc.setY(height - 240 * sc);
    } else {
        // An empty clip has no height, so the design height prevents a division by zero.
        const double h0 = mc.height() > 0 ? mc.height() : kCarouselHeight;
        // Fits the height with 15 percent extra: a cont_height of 120 and h0 of 240 give 0.575.
        // With a width of 800, x is then 83.375 for align -1, 400 for 0 and 716.625 for 1.
        const double sc = 1.15 * num(s.params, "cont_height") / h0;
        mc.setScale(sc);
        mc.setY(0);
        if (s.bannerAlign == -1) mc.setX(145 * sc);
        else if (s.bannerAlign == 0) mc.setX(width / 2);
        else if (s.bannerAlign == 1) mc.setX(width - 145 * sc);
    }
    s.bannerClip->addChild(s.bannerMc);
    // Impressions are counted per build, so a game shown in an earlier banner is reported again in
    // this one.
    s.bannerAlreadySendedImpressions.clear();
    s.carouselPause = 0;
    s.carouselTime = 0;
    s.iconInxNow = 0;
    carouselStep(0, true);
}

void LumosNest::carouselStep(int add, bool effects) {
    auto& s = lumosNestState();
    const auto& games = j::member(s.dataLoaded, "games");
    if (!games.is_array() || games.empty() || !s.bannerMc) return;
    // A step of 0 means "show the current game again" and replays both animations whatever effects
    // says; that flag governs just the osv clip below.
    if (add == 0 && s.bannerMc->getChildByName("bee")) {
        replay(childOf<rt::Clip>(s.bannerMc, "bee"));
        replay(childOf<rt::Clip>(s.bannerMc, "fx"));
    }
    const int n = static_cast<int>(games.size());
    s.iconInxNow += add;
    // Wraps at both ends: with 3 games, 2 + 1 gives 0 and 0 - 1 gives 2. This is no modulo, so a
    // bigger jump past the end also lands on 0.
    if (s.iconInxNow >= n) s.iconInxNow = 0;
    if (s.iconInxNow < 0) s.iconInxNow = n - 1;
    const auto& game = games[static_cast<size_t>(s.iconInxNow)];
    const std::string campaign = j::asReceived(j::member(game, "campaign_id"));
    const std::string gameId = j::asReceived(j::member(game, "game_id"));
    std::shared_ptr<Frame1> shown;
    // Takes each icon off and finds the one whose two ids match the game. A set may list more
    // games than it has icons; shown then stays null and the holder goes without an icon.
    for (auto& icon : s.icons) {
        icon->removeFromParent();
        if (icon->campaign_id() == campaign && icon->game_id() == gameId) shown = icon;
    }
    if (auto title = childOf<rt::TextField>(s.bannerMc, "txt"))
        localization::LocLUMOSNEST::INS()->writeInArea(title, ::localization::toUpper(text(j::member(game, "name"))), 1,
                                                       15);
    const int c = j::toInt(j::member(game, "campaign_id")), g = j::toInt(j::member(game, "game_id"));
    // The separator keeps pairs apart: 1 and 23 give "1_23", 12 and 3 give "12_3".
    const std::string pair = std::to_string(c) + "_" + std::to_string(g);
    auto& sent = s.bannerAlreadySendedImpressions;
    // Each pair is reported once per build, so further rounds of the carousel and icon reloads
    // send nothing more.
    if (std::find(sent.begin(), sent.end(), pair) == sent.end()) {
        sent.push_back(pair);
        impressionBannerV2(c, g);
    }
    auto holder = childOf<rt::Clip>(s.bannerMc, "icoCont");
    if (shown && holder) {
        holder->addChild(shown);
        shown->setWidth(kCarouselIcon);
        shown->setHeight(kCarouselIcon);
    }
    if (auto osv = holder ? std::dynamic_pointer_cast<rt::Clip>(holder->getChildByName("osv")) : nullptr;
        osv && effects) {
        // The icon was just added on top, so osv is lifted above it again before it plays.
        holder->setChildIndex(osv.get(), holder->numChildren() - 1);
        osv->playFrom(1);
    }
}

void LumosNest::carouselTick() {
    auto& s = lumosNestState();
    auto& mc = s.bannerMc;
    // Time stands still while the app is deactivated, the symbol is hidden or off the stage, or it
    // is not inside the current banner clip.
    if (s.appDeactivatedNow || !mc || !mc->visible() || !s.bannerClip || mc->parentNode() != s.bannerClip.get() ||
        !mc->onStage())
        return;
    // Derived from the frame rate, not measured; the 0.001 avoids a division by zero. At 30 frames
    // a second a step comes after about 150 ticks.
    const double dt = 1 / (rt::scheduler().frameRate() + 0.001);
    // A pause freezes carouselTime without clearing it: an arrow pressed 3 s into a game delays
    // the next automatic step by 5 + 2 = 7 s.
    if (s.carouselPause > 0) {
        s.carouselPause -= dt;
        return;
    }
    s.carouselTime += dt;
    if (s.carouselTime < kCarouselSeconds) return;
    s.carouselTime = 0;
    carouselStep(+1, true);
}

void LumosNest::iconLoadedUpdBanner(const std::shared_ptr<Frame1>&) {
    auto& s = lumosNestState();
    // In the three-icon form the symbol is not inside the current clip, so a loaded icon changes
    // nothing here.
    if (s.bannerMc && s.bannerMc->visible() && s.bannerClip && s.bannerMc->parentNode() == s.bannerClip.get())
        carouselStep(0, false);
}

// ---- three icons ----

void LumosNest::buildThreeIcons() {
    auto& s = lumosNestState();
    auto container = s.bannerContainer.lock();
    removeBannerClip();
    impressionBannerV1(s.dataLoaded);
    const std::string type = text(j::member(s.params, "type"));
    const bool horizontal = type == "horizontal";
    // along is the direction in which the icons are lined up, across the other one.
    const double along = num(s.params, horizontal ? "cont_width" : "cont_height");
    const double across = num(s.params, horizontal ? "cont_height" : "cont_width");
    double thumb = num(s.params, "thumb_size");
    // Without a size, or when three thumbs do not fit, they fill the length but for 5: along 300
    // and thumb 120 give 295 / 3, about 98.3.
    if (thumb == 0 || 3 * thumb > along) thumb = (along - kMinimalSpace) / 3;
    if (thumb > across) thumb = across;
    // Written back so that setNextBannerSet makes the next icons at the size really used.
    s.params["thumb_size"] = thumb;
    // Four equal gaps, one before, two between and one after: along 300 and thumb 80 give 15.
    s.thumbSeparation = (along - 3 * thumb) / 4;
    const double gap = s.thumbSeparation;
    // Pictures already loaded were sized with the earlier thumb_size, so they are fitted to the
    // new one; icons still loading are skipped.
    for (auto& icon : s.icons)
        if (icon->pictureLoaded() && icon->holder()->numChildren() > 0) {
            auto picture = icon->holder()->getChildAt(0);
            picture->setWidth(thumb);
            picture->setHeight(thumb);
        }
    s.bannerClip = newBannerClip(s);
    auto bg = horizontal ? s.bgH : s.bgV;
    // Added before the icon area so that it lies behind the icons. Without backgrounds the banner
    // is built all the same.
    if (bg) s.bannerClip->addChild(bg);
    s.bannerClip->addChild(s.iconArea);
    // Any other type ends here, before the clip joins the container, so nothing appears.
    if (!horizontal && type != "vertical") {
        log("LumosNest.construct: You need enter a valid type, it can be 'horizontal' or 'vertical'.");
        s.bannerClip.reset();
        return;
    }
    for (size_t i = 0; i < s.icons.size() && i < 3; ++i) {
        auto& icon = s.icons[i];
        s.iconArea->addChild(icon);
        icon->setWidth(thumb);
        icon->setHeight(thumb);
        // With thumb 80 and gap 15 the three slots start at 15, 110 and 205, and the last icon
        // ends at 285 of 300.
        const double slot = (thumb + gap) * static_cast<double>(i) + gap;
        if (horizontal) icon->setPosition(slot, (num(s.params, "cont_height") - thumb) / 2);
        else icon->setPosition((num(s.params, "cont_width") - thumb) / 2, slot);
    }
    if (container) container->addChild(s.bannerClip);
    const double width = num(s.params, "width"), height = num(s.params, "height");
    // Both backgrounds get the banner's size, although at most one of them is in this clip.
    for (auto& b : {s.bgH, s.bgV}) {
        if (!b) continue;
        b->setWidth(width);
        b->setHeight(height);
    }
}

}  // namespace com::lumosnest
