#pragma once
// The more-games screen: a titled, vertically scrolling list of the maker's other games over the
// whole stage, drawn in a 1280 x 960 design scaled to the stage on each axis. Eleven row objects
// are recycled however long the list is; the list follows a drag and glides after it, or moves
// while an arrow is held. A tap on a row (press and release on it, without a drag) calls the click
// callback with the row's record; the close button closes the screen.
#include <memory>
#include <string>
#include <vector>

#include "com/lumosnest/MoreGamesApp.h"
#include "runtime/core/EventDispatcher.h"
#include "runtime/core/Object.h"

namespace rt {
class Container;
class Stage;
}  // namespace rt

namespace com::lumosnest {

class McMoreGamesAppBtn;
class McMoreGamesAppSkin;
namespace localization {
class LocLUMOSNEST;
}

class MoreGamesApp::View {
public:
    static constexpr int BTN_H = 128;
    static constexpr int BTN_BORDER_OFFSET = 75;
    static constexpr int BTN_SCROLL_SPD = 36;
    static constexpr int VISIBLE_BUTTONS_ON_SCREEN = 8;
    static constexpr int _btnH = 11;
    static constexpr int _loadingCircleFrmTotal = 20;
    static constexpr double DESIGN_WIDTH = 1280;
    static constexpr double DESIGN_HEIGHT = 960;

    View(MoreGamesApp& owner, ClickFun sendClickFun);
    ~View();
    View(const View&) = delete;
    View& operator=(const View&) = delete;

    // Takes the list (a copy of the owner's display list) and draws every row again.
    void redraw(const std::vector<std::string>& keys);
    // Listens to presses and releases on `stage` and opens the screen there.
    void show(rt::Stage& stage);
    // The screen is on the stage.
    bool visible() const;
    void setVisible(bool value);

    // ---- for tests and tools ----
    const std::shared_ptr<McMoreGamesAppSkin>& skin() const { return _skin; }
    const std::vector<std::shared_ptr<McMoreGamesAppBtn>>& rows() const { return _arrBtn; }
    // The list layer's y (the list offset) and the recycling state.
    double listOffset() const;
    int shiftY() const { return _shiftY; }
    int glbTop() const { return _glbTop; }
    double speedY() const { return _speedY; }
    bool scrolling() const { return _scrolling; }

private:
    void createGameButtons();
    void createBtnUI();
    void redrawGameBtn(McMoreGamesAppBtn& row);
    void redrawGameBtnIcon(McMoreGamesAppBtn& row);
    void countIcons();
    void upd();
    void updBtnUpDown();
    void updLoadingCircleAnimation();
    void moveStep(int d);
    void shiftTop2Bot();
    void shiftBot2Top();
    void setListOffset(double y);
    void onStagePress(rt::Event& e);
    void onStageRelease(rt::Event& e);
    void hndBtnGames(McMoreGamesAppBtn& row, rt::Event& e);
    int count() const { return static_cast<int>(_arrGames.size()); }
    int pointerY() const;

    MoreGamesApp& owner_;
    ClickFun click_;
    std::shared_ptr<localization::LocLUMOSNEST> LOC;
    std::shared_ptr<McMoreGamesAppSkin> _skin;
    std::shared_ptr<rt::Container> holder_;
    std::shared_ptr<rt::Container> _cont;
    std::vector<std::shared_ptr<McMoreGamesAppBtn>> _arrBtn;
    std::vector<std::string> _arrGames;
    int _shiftY = 4 * BTN_H;
    int _glbTop = 0;
    double _speedY = 0;
    double _speedYMax = 0;
    int _mYLast = 0;
    bool _press = false;
    bool _pressLast = false;
    bool _scrolling = false;
    int _scrollSpeedEnterFrame = 0;
    McMoreGamesAppBtn* _objHit = nullptr;
    int _loadingCircleFrm = 1;
    rt::Weak<rt::Stage> _stage;
    rt::Connection stagePress_;
    rt::Connection stageRelease_;
};

}  // namespace com::lumosnest
