/*
 * Shows a scrolling list of games with a small ring of row objects. The owner passes keys to
 * redraw, and each row then asks the owner for the record at its index. The stage handlers store
 * the pointer state; the frame tick turns it into a speed and moves the row layer in steps. Once
 * the layer has moved far enough, two rows at one end go to the other with new indexes. show must
 * run before setVisible, which does nothing without a stage.
 */
#include "com/lumosnest/MoreGamesAppView.h"

#include <cmath>
#include <cstdlib>

#include "com/lumosnest/GameInfo.h"
#include "com/lumosnest/LumosNest.h"
#include "com/lumosnest/McMoreGamesAppBtn.h"
#include "com/lumosnest/McMoreGamesAppSkin.h"
#include "com/lumosnest/localization/LocLUMOSNEST.h"
#include "runtime/art/Link.h"
#include "runtime/display/Bitmap.h"
#include "runtime/display/Stage.h"
#include "runtime/input/Events.h"

namespace com::lumosnest {

namespace {

// The row that holds the node (or is it), if any.
McMoreGamesAppBtn* rowOf(rt::EventDispatcher* target) {
    // Climbs from the hit node through its parents, since a press can land on a part deep inside a
    // row. A target that is not a display node fails the cast and gives null.
    for (auto* n = dynamic_cast<rt::Node*>(target); n; n = n->parentNode())
        if (auto* row = dynamic_cast<McMoreGamesAppBtn*>(n)) return row;
    return nullptr;
}

}  // namespace

MoreGamesApp::View::View(MoreGamesApp& owner, ClickFun sendClickFun)
    : owner_(owner), click_(std::move(sendClickFun)) {
    LOC = localization::LocLUMOSNEST::INS();
    _skin = rt::art::create<McMoreGamesAppSkin>(McMoreGamesAppSkin::SYMBOL);
    if (!_skin) _skin = std::make_shared<McMoreGamesAppSkin>();
    _skin->setName("moreGames");
    // The screen works while it is off the stage (redraws, the list's state); its time is its own.
    _skin->setTimeOutlivesStage(true);
    createGameButtons();
    createBtnUI();
    _skin->onTick([this] { upd(); });
    _skin->setVisible(false);
    _skin->setX(5000);
}

MoreGamesApp::View::~View() {
    stagePress_.disconnect();
    stageRelease_.disconnect();
    if (_skin) _skin->removeFromParent();
}

double MoreGamesApp::View::listOffset() const { return _cont->y(); }
void MoreGamesApp::View::setListOffset(double y) { _cont->setY(y); }

// ---- building ----

void MoreGamesApp::View::createGameButtons() {
    holder_ = std::make_shared<rt::Container>();
    holder_->setName("list");
    // With this layer at -268 and the rows layer at 384, row 0 starts at design y 116. Scrolling
    // moves the rows layer and leaves this one in place.
    holder_->setY(-2 * BTN_H - 12);
    _cont = std::make_shared<rt::Container>();
    _cont->setName("rows");
    _cont->setY(3 * BTN_H);
    holder_->addChild(_cont);
    _skin->addChildAt(holder_, std::min(1, _skin->numChildren()));
    for (int j = 0; j < _btnH; ++j) {
        auto row = rt::art::create<McMoreGamesAppBtn>(McMoreGamesAppBtn::SYMBOL);
        if (!row) row = std::make_shared<McMoreGamesAppBtn>();
        row->setName("row" + std::to_string(j));
        row->setY(j * BTN_H);
        row->inx = j;
        redrawGameBtn(*row);
        if (auto b = row->btnInstall()) {
            LOC->locText(b->child<rt::TextField>("txt"), LOC->IDS_TR_INSTALL, 1, true, "caseUp");
            b->setMouseChildren(false);
        }
        if (auto f = row->featured()) LOC->locText(f->child<rt::TextField>("txt"), LOC->IDS_TR_NEW, 1, true, "caseUp");
        McMoreGamesAppBtn* raw = row.get();
        _skin->listen(*row, rt::PointerEvent::MOUSE_DOWN, [this, raw](rt::Event&) { _objHit = raw; });
        _skin->listen(*row, rt::PointerEvent::MOUSE_UP, [this, raw](rt::Event& e) { hndBtnGames(*raw, e); });
        _cont->addChild(row);
        _arrBtn.push_back(row);
    }
}

void MoreGamesApp::View::createBtnUI() {
    if (auto txt = _skin->txt()) LOC->locText(txt, LOC->IDS_TR_MORE_GAMES, 1, true, "caseUp");
    auto arrow = [this](const std::shared_ptr<rt::Clip>& btn, int speed) {
        if (!btn) return;
        _skin->listen(*btn, rt::PointerEvent::MOUSE_DOWN, [this, speed](rt::Event& e) {
            _scrollSpeedEnterFrame = speed;
            // Keeps the press from onStagePress, so holding an arrow is not taken for a drag. The
            // release still reaches the stage, which zeroes the arrow speed.
            e.stopPropagation();
        });
    };
    arrow(_skin->btnUp(), -BTN_SCROLL_SPD);
    arrow(_skin->btnDown(), BTN_SCROLL_SPD);
    if (auto close = _skin->btnClose()) {
        _skin->listen(*close, rt::PointerEvent::MOUSE_UP, [this](rt::Event&) {
            if (visible()) LumosNest::DISPACHER().dispatch(LumosNest::MOREAPPS_DISMISSED);
            setVisible(false);
        });
    }
}

// ---- drawing ----

void MoreGamesApp::View::redraw(const std::vector<std::string>& keys) {
    _arrGames = keys;
    for (auto& row : _arrBtn) redrawGameBtn(*row);
    countIcons();
}

void MoreGamesApp::View::countIcons() {
    int icons = 0;
    for (int i = 0; i < count(); ++i) {
        auto record = owner_.getGameInfo(i);
        if (record && record->icon_loaded && record->icon_bmp) ++icons;
    }
    _skin->games = count();
    _skin->icons = icons;
}

// Fills a row from the record at its inx. An index past the end is normal: with 5 games, rows 5 to
// 10 are hidden and lose their record, which also makes hndBtnGames ignore them.
void MoreGamesApp::View::redrawGameBtn(McMoreGamesAppBtn& row) {
    if (row.inx < count()) {
        row.setVisible(true);
        auto record = owner_.getGameInfo(row.inx);
        if (!record) {
            row.setVisible(false);
            return;
        }
        row.gl = record;
        if (auto t = row.txtTitle()) t->setText(record->title.value_or(""));
        if (auto f = row.featured()) f->setVisible(record->featured != 0);
    } else {
        row.setVisible(false);
        row.gl = nullptr;
        if (auto t = row.txtTitle()) t->setText("");
    }
    redrawGameBtnIcon(row);
}

void MoreGamesApp::View::redrawGameBtnIcon(McMoreGamesAppBtn& row) {
    auto ico = row.ico();
    auto skeleton = row.skeleton();
    auto spinner = row.loadingCircle();
    if (skeleton) skeleton->setVisible(true);
    if (spinner) spinner->setVisible(true);
    if (!ico) return;
    // A recycled row can still carry the icon of its former game at index 1; without the removal
    // the pictures would pile up.
    if (ico->numChildren() > 1) ico->removeChildAt(1);
    const auto& record = row.gl;
    if (!record || !record->icon_loaded || !record->icon_bmp) return;
    auto& bmp = record->icon_bmp;
    bmp->smoothing = true;
    ico->addChildAt(bmp, std::min(1, ico->numChildren()));
    if (skeleton) {
        bmp->setPosition(skeleton->x(), skeleton->y());
        bmp->setScale(1);
        bmp->setWidth(skeleton->width());
        bmp->setHeight(skeleton->height());
        skeleton->setVisible(false);
    }
    if (spinner) spinner->setVisible(false);
}

// ---- opening and closing ----

void MoreGamesApp::View::show(rt::Stage& stage) {
    // Opening again replaces the old listeners; otherwise one press would be handled twice.
    stagePress_.disconnect();
    stageRelease_.disconnect();
    _stage = &stage;
    stagePress_ = _skin->listen(stage, rt::PointerEvent::MOUSE_DOWN, [this](rt::Event& e) { onStagePress(e); });
    stageRelease_ = _skin->listen(stage, rt::PointerEvent::MOUSE_UP, [this](rt::Event& e) { onStageRelease(e); });
    setVisible(true);
}

bool MoreGamesApp::View::visible() const { return _skin->onStage(); }

// The axes scale separately: a 1920 x 1080 stage gives 1.5 and 1.125. Speed, arrow and press are
// cleared on opening and on closing, so a held arrow does not carry over to the next opening.
void MoreGamesApp::View::setVisible(bool value) {
    auto* stage = _stage.get();
    if (!stage) return;  // never opened
    _skin->setVisible(value);
    _skin->setX(value ? 0 : 5000);
    if (value) {
        LOC->loadCookiesOrUseOSlangOrSetDefault();
        _skin->setScaleX(stage->stageWidth() / DESIGN_WIDTH);
        _skin->setScaleY(stage->stageHeight() / DESIGN_HEIGHT);
        stage->addChild(_skin);
    } else {
        _skin->removeFromParent();
    }
    _speedY = 0;
    _scrollSpeedEnterFrame = 0;
    _press = false;
}

// ---- taps ----

void MoreGamesApp::View::hndBtnGames(McMoreGamesAppBtn& row, rt::Event& e) {
    if (_objHit != &row || _scrolling || !row.gl) return;
    // Copied, because the callback may redraw the list and change the row's record.
    auto record = row.gl;
    if (click_) click_(record);
    _scrollSpeedEnterFrame = 0;
    _press = false;
    _scrolling = false;
    _objHit = nullptr;
    // This skips onStageRelease, which is why the lines above reset the same state. A refused tap
    // returns early and leaves that reset to the stage handler.
    e.stopPropagation();
}

void MoreGamesApp::View::onStagePress(rt::Event& e) {
    // The pressed row is the one under this press, or none: a row pressed before (a press that
    // ended off the stage) never counts for a later release.
    _objHit = rowOf(e.target());
    if (_press) return;
    _press = true;
    _mYLast = pointerY();
    _speedYMax = 0;
}

void MoreGamesApp::View::onStageRelease(rt::Event&) {
    _scrollSpeedEnterFrame = 0;
    _press = false;
    _scrolling = false;
    _objHit = nullptr;
}

int MoreGamesApp::View::pointerY() const {
    auto* stage = _stage.get();
    return stage ? static_cast<int>(stage->pointer.y) : 0;
}

// ---- the frame tick ----

void MoreGamesApp::View::upd() {
    if (!_skin->onStage()) return;
    updBtnUpDown();
    updLoadingCircleAnimation();
    int y = pointerY();
    if (_press) {
        _speedY = _mYLast - y;
        _mYLast = y;
        if (std::abs(_speedY) > std::abs(_speedYMax)) _speedYMax = _speedY;
    } else {
        _speedY *= 0.9;
    }
    // On the first frame after a release the glide starts from the fading peak, not from the last,
    // often slow, frame. Drag steps of 40 and then 10 leave a peak of 40, halved to 20 and then to
    // 10, so the glide starts at 10 and ends once it drops below 1.
    if (!_press && _pressLast) _speedY = _speedYMax;
    _pressLast = _press;
    _speedYMax *= 0.5;
    if (_press && std::abs(_speedY) > 3) _scrolling = true;
    if (std::abs(_speedY) < 1) return;
    // No step is longer than one row, so the end checks and the two-row recycling in moveStep keep
    // up with a fast drag. A speed of -300 becomes two steps of -128 and one of -44.
    int s = _speedY < 0 ? -1 : 1;
    double size = std::abs(_speedY);
    int k = static_cast<int>(size / BTN_H);
    int rest = static_cast<int>(s * (size - BTN_H * k));
    for (int i = 0; i < k; ++i) moveStep(BTN_H * s);
    moveStep(rest);
}

void MoreGamesApp::View::updBtnUpDown() {
    // Set again on each tick while an arrow is held, ahead of the damping in upd: 36 becomes 32.4
    // and moves the list by 32.
    if (_scrollSpeedEnterFrame != 0) _speedY = _scrollSpeedEnterFrame;
    auto up = _skin->btnUp();
    auto down = _skin->btnDown();
    int n = count();
    if (n <= VISIBLE_BUTTONS_ON_SCREEN) {
        if (up) up->setVisible(false);
        if (down) down->setVisible(false);
        return;
    }
    int bound = static_cast<int>(-BTN_H * (n - 9) + 153.6);
    if (up) up->setVisible(listOffset() < 3 * BTN_H);
    if (down) down->setVisible(listOffset() > bound);
}

void MoreGamesApp::View::updLoadingCircleAnimation() {
    _loadingCircleFrm += 1;
    if (_loadingCircleFrm == _loadingCircleFrmTotal) _loadingCircleFrm = 1;
    for (auto& row : _arrBtn) {
        auto spinner = row->loadingCircle();
        if (spinner && spinner->visible()) {
            spinner->goTo(_loadingCircleFrm);
            spinner->stop();
        }
    }
}

// ---- moving and recycling ----

void MoreGamesApp::View::moveStep(int d) {
    // A positive d moves toward the end of the list. _shiftY follows the same movement, and when
    // it passes 256 either way, two rows change ends and it is set back by 256.
    setListOffset(listOffset() - d);
    _shiftY -= d;
    int n = count();
    if (n <= _btnH) {
        // A list that fits the ring stops here. Ten games give b = -2 and a limit of -181, so the
        // offset stops at -53. Three games give 715, which is over 256, so shiftBot2Top below puts
        // the list back at its top, 384.
        int b = VISIBLE_BUTTONS_ON_SCREEN - n;
        int limit = b * BTN_H + BTN_BORDER_OFFSET;
        if (_shiftY < limit) {
            _shiftY = limit;
            setListOffset((b + 1) * BTN_H + BTN_BORDER_OFFSET);
        }
    }
    if (_shiftY < -2 * BTN_H) {
        shiftTop2Bot();
        _shiftY += 2 * BTN_H;
    }
    if (_shiftY > 2 * BTN_H) {
        shiftBot2Top();
        _shiftY -= 2 * BTN_H;
    }
}

void MoreGamesApp::View::shiftTop2Bot() {
    int n = count();
    // No further game is left to bring in, so the offset is held at a bound, -1333 for 20 games.
    // moveStep turns the -512 into -256, so the next step down is checked again.
    if (_btnH + _glbTop >= n) {
        _shiftY = -4 * BTN_H;
        double bound = -BTN_H * (n - _btnH + 2) + BTN_BORDER_OFFSET;
        if (listOffset() < bound) setListOffset(bound);
        return;
    }
    // From _glbTop 0, the row of index 0 moves down by 1408 and takes index 11; the row of index 1
    // then takes 12.
    for (int i = 0; i < 2; ++i) {
        _glbTop += 1;
        auto row = _arrBtn.front();
        _arrBtn.erase(_arrBtn.begin());
        row->setY(row->y() + _btnH * BTN_H);
        row->inx = _glbTop + 10;
        redrawGameBtn(*row);
        _arrBtn.push_back(row);
    }
}

void MoreGamesApp::View::shiftBot2Top() {
    // _glbTop starts at 0 and changes by two, so a positive value leaves two rows to take back. At
    // the top the offset snaps to 384, and moveStep turns the 512 into 256, ready for the next
    // check.
    if (_glbTop <= 0) {
        setListOffset(3 * BTN_H);
        _shiftY = 4 * BTN_H;
        return;
    }
    for (int i = 0; i < 2; ++i) {
        _glbTop -= 1;
        auto row = _arrBtn.back();
        _arrBtn.pop_back();
        row->setY(row->y() - _btnH * BTN_H);
        row->inx = _glbTop;
        redrawGameBtn(*row);
        _arrBtn.insert(_arrBtn.begin(), row);
    }
}

}  // namespace com::lumosnest
