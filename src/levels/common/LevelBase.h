#pragma once
// Shared mechanics of the laundry scenes. Every scene class derives from LevelBase and reuses:
//
//  - The host. A scene reaches the shell through the SceneHost above it (the main timeline, or a
//    test's recording host); with none above it every shell call is skipped with a "[levels] " log
//    line. finishScene(nextLev, shareNo, transition) is the end step of every scene: `lev`, the
//    first-completion flag (1 -> 2 and incFun() once) and the transition.
//  - Time. Scenes and their clips use the node's own time (after, every, tween, sequence, onTick,
//    listen): when the scene is taken down (it leaves the stage) all of it stops, any drag ends and
//    the scene calls the shell no more, so nothing runs into a scene that the shell has removed.
//  - Help. setupHelp(HelpConfig) schedules the help button's entrance (move or slide, optional
//    growth), arms `help_bt.hp` for the press, places the help pointer hand, opens `anipanel` (slide, tutorial from
//    frame 2) and closeHelp() takes it away again (fade 1 s, slide to y -300 in 1 s, `hp` re-armed at
//    the start of that slide). Hooks: onTutorialStarted(first) and the scene's own addevent().
//  - Tutorial calls. A TutorialClip (or any SceneClip) calls its owning scene by operation name
//    through callOperation(); the call arrives only while that scene is the running one.
//  - Completion. bringInNext() slides the Next button in and fades the help button; armOnce() binds a
//    one-shot press (a second press does nothing).
//  - Glow filters `glow`, `glow1`, `gloww` and the helpers to show a pointer hand.
// Drag and drop with acceptance and return lives in DragDrop.h, the counting of pointer moves for
// rubs, strokes and swipes in PointerMoves.h, the tool-after-tool steps of the care scenes in
// ToolScene.h.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "levels/common/SceneHost.h"
#include "runtime/display/Clip.h"
#include "runtime/display/Geometry.h"

namespace levels::common {

enum class Transition { removefun, removefun1, removefun2 };

// Glow filters of the scenes (opacity 1, blur 5 by 5, strength 4, quality 4, outer).
rt::Filter glowOf(uint32_t colour);
inline const rt::Filter glow = glowOf(0xFFFFFF);   // the held item
inline const rt::Filter glow1 = glowOf(0xFF17F5);  // the hinted item
inline const rt::Filter gloww = glowOf(0xE91BE7);  // a door once its room is cleared

// Shows a pointer hand at a place (rotation kept unless one is given); presses pass through it.
void pointHand(const std::shared_ptr<rt::Node>& hand, double x, double y, std::optional<double> rotation = {});
// Puts an item on the pointer at once: dragged with its centre locked to it, on top of its siblings.
void carryOnPointer(const std::shared_ptr<rt::Clip>& item);

// Help button and panel of one scene (Part of each scene's table of help and start of play).
struct HelpConfig {
    double initialScale = 1;     // help button scale at creation (0 to grow in)
    double entranceMs = 1000;    // delay from creation to the entrance
    rt::Point entrance;          // where the button goes
    double entranceSecs = 0;     // > 0: the button is shown and slides there in this time
    double growTo = 0;           // > 0: grows from its scale to this in growSecs
    double growSecs = 0;
    double armAfterMs = 0;       // from the entrance to the moment `hp` answers
    std::string helpHandName = "hand_mc1";  // the hand that points at the help button ("" for none)
    rt::Point helpHand;          // where that hand is shown when `hp` answers
    std::optional<rt::Point> helpHandAway;  // where it goes at a help press (else only hidden)
    rt::Point panelPlace;        // where `anipanel` slides in 1 s
    bool panelIsTutorial = false;  // `anipanel` is the tutorial clip itself (no child `ani`); shown at a press
};

class LevelBase : public rt::Clip {
public:
    LevelBase();
    ~LevelBase() override;

    // ---- host ----
    // The shell above this scene while it runs; none before it is hosted, without a host, and once
    // the scene has been taken down.
    SceneHost* host() const;
    // True once the scene has left the stage after being on it: everything it owns has stopped.
    bool takenDown() const { return takenDown_; }
    void playSound(const std::string& soundId);
    // Stops the effect that playSound started last (a looping wash or spin).
    void stopSound();
    // Sets `lev`, turns the share flag `shareNo` from 1 to 2 with incFun() and runs the transition.
    void finishScene(int nextLev, int shareNo, Transition t);

    // Operations that the scene's own clips call by name (the tutorial's close operation and the
    // scene's public operations). Returns false for a name the scene does not have.
    virtual bool callOperation(const std::string& op);
    // The tutorial's close call: closes the help panel (scenes add their first-close steps).
    virtual void addevent();

    // A stage listener in `slot` (replacing the one there), owned like the scene's other time.
    void bindStage(const std::string& type, std::function<void(rt::Event&)> fn, rt::Connection& slot);

    // ---- help ----
    void setupHelp(const HelpConfig& cfg);
    // Pointer down on `help_bt.hp`.
    void helpFunc(rt::Event& e);
    // `onFaded` runs when the panel's fade has ended (as the panel starts to slide away).
    void closeHelp(std::function<void()> onFaded = {});
    // closeHelp, with the overlay `black` fading to 0 in the same second and hidden at the fade's end.
    void closeHelpWithOverlay(std::function<void()> onFaded = {});
    // Hides the help panel and re-arms `hp` at once (the washing machine's close).
    void hideHelpAtOnce();
    bool helpOpenedOnce() const { return helpOpenedOnce_; }

    // ---- completion ----
    // Shows the button, slides it to (x, y) in `seconds` and fades the help button to 0 in 2 s.
    void bringInNext(const std::shared_ptr<rt::Node>& button, double x, double y, double seconds,
                     bool fadeHelp = true);
    // Binds a press that runs once; later presses do nothing.
    void armOnce(const std::shared_ptr<rt::Node>& button, std::function<void()> onPress);

    // ---- children ----
    std::shared_ptr<rt::Clip> clip(std::string_view name) const { return child<rt::Clip>(name); }
    // The help button (child `hp` takes the press) and the help panel (child `ani`): the scene's
    // own `help_bt` and `anipanel`, or the shell's for a scene that borrows them.
    virtual std::shared_ptr<rt::Clip> helpButton() const { return clip("help_bt"); }
    virtual std::shared_ptr<rt::Clip> helpPanel() const { return clip("anipanel"); }
    // Switches an item on or off for pointer input as one piece (its children never take the press).
    static void setArmed(const std::shared_ptr<rt::Node>& n, bool armed);

protected:
    void stageChanged(bool added) override;
    // First time the tutorial plays from frame 2 (`first`), and every later time.
    virtual void onTutorialStarted(bool first) { (void)first; }
    // Called once when the scene is taken down, after its timers and tweens have stopped.
    virtual void onTakenDown() {}

private:
    void takeDown();
    void helpEntrance();
    void quietPanel();
    void armHelp(bool armed);
    std::shared_ptr<rt::Clip> helpPointer() const;

    HelpConfig help_;
    bool helpOpenedOnce_ = false;
    bool takenDown_ = false;
    bool wasOnStage_ = false;
    rt::Connection hpPress_;
};

// The scene that owns a node (its nearest LevelBase ancestor, the node itself included).
LevelBase* sceneOf(rt::Node* node);

}  // namespace levels::common
