#pragma once
// Shared mechanics of the laundry scenes. Every scene class derives from LevelBase and reuses:
//
//  - The shell link. A scene reaches the main timeline as its display root (shell::main::of), held
//    weakly; with no main timeline above it (a test host) every shell call is skipped with a
//    "[levels] " log line. playSound/incFun/transition go through shellCall(), which a test or tool
//    may intercept (setShellInterceptor). finishScene(nextLev, shareNo, transition) is the end step
//    of every scene: `lev`, the first-completion flag (1 -> 2 and incFun() once) and the transition.
//  - Owned time. after()/every() timers, tween() animations and onSceneTick() listeners belong to
//    the scene: when the scene is taken down (it leaves the stage) they all stop, stage listeners
//    are dropped and any drag ends, so nothing runs into a scene that the shell has removed.
//  - Help. setupHelp(HelpConfig) schedules the help button's entrance (move, optional growth), arms
//    `help_bt.hp` for the press, places the help pointer hand, opens `anipanel` (slide, tutorial from
//    frame 2) and closeHelp() takes it away again (fade 1 s, slide to y -300 in 1 s, `hp` re-armed at
//    the start of that slide). Hooks: onTutorialStarted(first) and the scene's own addevent().
//  - Tutorial calls. A TutorialClip (or any SceneClip) calls its owning scene by operation name
//    through callOperation(); the call arrives only while that scene is the running one.
//  - Completion. bringInNext() slides the Next button in and fades the help button; armOnce() binds a
//    one-shot press (a second press does nothing).
//  - Glow filters `glow`, `glow1`, `gloww` and the helpers to show a pointer hand.
// Drag and drop with acceptance and return lives in DragDrop.h.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runtime/anim/Tween.h"
#include "runtime/core/Scheduler.h"
#include "runtime/display/Clip.h"
#include "runtime/display/Geometry.h"

namespace shell {
class main;
}

namespace levels::common {

class LevelBase;

// One call of a scene into the shell, as a test or tool sees it.
struct ShellCall {
    std::string op;   // "playSound", "incFun", "removefun", "removefun1", "removefun2"
    std::string arg;  // the sound name for playSound
    const LevelBase* scene = nullptr;
};
// Returns true when it took the call (the shell then does not see it).
using ShellInterceptor = std::function<bool(const ShellCall&)>;

enum class Transition { removefun, removefun1, removefun2 };

// Glow filters of the scenes (opacity 1, blur 5 by 5, strength 4, quality 4, outer).
rt::Filter glowOf(uint32_t colour);
inline const rt::Filter glow = glowOf(0xFFFFFF);   // the held item
inline const rt::Filter glow1 = glowOf(0xFF17F5);  // the hinted item
inline const rt::Filter gloww = glowOf(0xE91BE7);  // a door once its room is cleared

// Shows a pointer hand at a place (rotation kept unless one is given).
void pointHand(const std::shared_ptr<rt::Node>& hand, double x, double y, std::optional<double> rotation = {});

// Help button and panel of one scene (Part of each scene's table of help and start of play).
struct HelpConfig {
    double initialScale = 1;     // help button scale at creation (0 to grow in)
    double entranceMs = 1000;    // delay from creation to the entrance
    rt::Point entrance;          // where the button goes
    double growTo = 0;           // > 0: grows from its scale to this in growSecs
    double growSecs = 0;
    double armAfterMs = 0;       // from the entrance to the moment `hp` answers
    rt::Point helpHand;          // where `hand_mc1` is shown when `hp` answers
    std::optional<rt::Point> helpHandAway;  // where it goes at a help press (else only hidden)
    rt::Point panelPlace;        // where `anipanel` slides in 1 s
};

class LevelBase : public rt::Clip {
public:
    LevelBase();
    ~LevelBase() override;

    // ---- shell link ----
    // The main timeline above this scene (none in a test host).
    std::shared_ptr<shell::main> shellMain() const;
    // True once the scene has left the stage after being on it: everything it owns has stopped.
    bool takenDown() const { return takenDown_; }
    void playSound(const std::string& soundId);
    // Sets `lev`, turns the share flag `shareNo` from 1 to 2 with incFun() and runs the transition.
    void finishScene(int nextLev, int shareNo, Transition t);
    static void setShellInterceptor(ShellInterceptor fn);

    // Operations that the scene's own clips call by name (the tutorial's close operation and the
    // scene's public operations). Returns false for a name the scene does not have.
    virtual bool callOperation(const std::string& op);
    // The tutorial's close call: closes the help panel (scenes add their first-close steps).
    virtual void addevent();

    // ---- time owned by the scene ----
    rt::TimerId after(double ms, std::function<void()> fn);
    rt::TimerId every(double ms, std::function<void()> fn);
    // Cancels the timer and sets the id to 0.
    void cancel(rt::TimerId& id);
    rt::anim::TweenPtr tween(const std::shared_ptr<rt::Node>& node, double seconds, const rt::anim::Props& props,
                             std::function<void()> onComplete = {});
    rt::Connection onSceneTick(std::function<void()> fn);
    // A listener owned by the scene on one of its nodes, or on the stage; dropped at take-down.
    rt::Connection listen(const std::shared_ptr<rt::Node>& node, const std::string& type,
                          std::function<void(rt::Event&)> fn);
    // Stage listeners the scene binds; dropped at take-down.
    void bindStage(const std::string& type, std::function<void(rt::Event&)> fn, rt::Connection& slot);
    void unbind(rt::Connection& slot);

    // ---- help ----
    void setupHelp(const HelpConfig& cfg);
    // Pointer down on `help_bt.hp`.
    void helpFunc(rt::Event& e);
    void closeHelp();
    bool helpOpenedOnce() const { return helpOpenedOnce_; }

    // ---- completion ----
    // Shows the button, slides it to (x, y) in `seconds` and fades the help button to 0 in 2 s.
    void bringInNext(const std::shared_ptr<rt::Node>& button, double x, double y, double seconds,
                     bool fadeHelp = true);
    // Binds a press that runs once; later presses do nothing.
    void armOnce(const std::shared_ptr<rt::Node>& button, std::function<void()> onPress);

    // ---- children ----
    std::shared_ptr<rt::Clip> clip(std::string_view name) const { return child<rt::Clip>(name); }
    // Switches an item on or off for pointer input as one piece (its children never take the press).
    static void setArmed(const std::shared_ptr<rt::Node>& n, bool armed);

protected:
    void stageChanged(bool added) override;
    // First time the tutorial plays from frame 2 (`first`), and every later time.
    virtual void onTutorialStarted(bool first) { (void)first; }
    // Called once when the scene is taken down, after its timers and tweens have stopped.
    virtual void onTakenDown() {}

private:
    bool shellCall(const std::string& op, const std::string& arg = {});
    void takeDown();
    void helpEntrance();
    void armHelp(bool armed);

    HelpConfig help_;
    bool helpOpenedOnce_ = false;
    bool takenDown_ = false;
    bool wasOnStage_ = false;
    std::weak_ptr<shell::main> shell_;
    std::vector<rt::TimerId> timers_;
    std::vector<std::weak_ptr<rt::anim::Tween>> tweens_;
    std::vector<rt::Connection> connections_;
    rt::Connection hpPress_;
};

// The scene that owns a node (its nearest LevelBase ancestor, the node itself included).
LevelBase* sceneOf(rt::Node* node);

}  // namespace levels::common
