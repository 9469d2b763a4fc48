#pragma once
// What a scene and its clips need of the shell that hosts them. The main timeline implements it;
// tests host scenes under a recording stand-in. A scene finds its host among its ancestors, so a
// scene that is not (or no longer) under a host calls nothing.
#include <memory>
#include <string>

#include "runtime/display/Clip.h"

namespace rt {
class Event;
}

namespace levels {

class SceneHost {
public:
    virtual ~SceneHost() = default;

    // The host above a node: its nearest ancestor that is a host (the main timeline), or none.
    static SceneHost* of(const rt::Node* node);

    // ---- the running scene ----
    // The scene the host runs now (`bgClip`), none between scenes.
    virtual rt::Clip* runningScene() const = 0;
    // The container that holds the running scene and the copies scenes add (`cont_mc`).
    virtual std::shared_ptr<rt::Clip> sceneContainer() const = 0;
    // A clip of the host's current frame by instance name (`dis_screen1`, `more_bt1`, `help_bt`,
    // `anipanel`, `lepg`); none when the frame has no such child.
    virtual std::shared_ptr<rt::Clip> hostArt(const std::string& instanceName) const = 0;

    // ---- progress ----
    virtual int getLev() const = 0;
    virtual void setLev(int n) = 0;
    // First-completion flag n (1..9): 1 not yet completed, 2 completed; 0 for another n.
    virtual int getShare(int n) const = 0;
    virtual void setShare(int n, int value) = 0;
    virtual int getSelectCnt1() const = 0;
    virtual void setSelectCnt1(int n) = 0;
    virtual int getHairpick() const = 0;
    virtual void setHairpick(int n) = 0;
    // `lvar`: when set, the next incFun adds two steps instead of one (and clears it).
    virtual bool getLvar() const = 0;
    virtual void setLvar(bool on) = 0;
    virtual void incFun() = 0;
    virtual void incFun1() = 0;

    // ---- sound ----
    virtual void playSound(const std::string& soundId) = 0;
    // Stops the effect that playSound started last (the looping wash and spin sounds; nothing when
    // effects are switched off).
    virtual void stopSound() = 0;
    virtual void commonSnd(const std::string& soundId) = 0;
    virtual void stopCommon() = 0;
    virtual bool getWtVar() const = 0;
    virtual void setWtVar(bool on) = 0;

    // ---- leaving a scene ----
    // Back to the in-play level map.
    virtual void removefun() = 0;
    // Behind the curtain straight into scene `lev`.
    virtual void removefun1() = 0;
    // At once into scene `lev`.
    virtual void removefun2() = 0;
    // The finales' way back to the menu: the host goes to its frame "playpage".
    virtual void goToPlaypage() = 0;

    // ---- services ----
    // Opens the more-games screen (the more-games buttons of the end screens).
    virtual void btnLinkHandler(rt::Event* e = nullptr) = 0;
    // Whether the advert extension is present on this platform.
    virtual bool advertsSupported() const = 0;
    // Asks the advert manager to show or hide its banner (the end screens hide it).
    virtual void setAdVisibility(bool visible) = 0;
    // Asks the cross-promotion library for its house interstitial over the host's stage (it comes
    // up 100 ms later when the library holds one, else nothing happens).
    virtual void showInterstitialAds() = 0;
};

}  // namespace levels
