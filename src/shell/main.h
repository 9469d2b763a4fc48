#pragma once
// The main timeline: the game's root clip. Its six frames are the shell's screens:
//   1 preloader, 2 menu ("playpage"), 3 mode choice, 4 second level set ("gamestart1"),
//   5 first level map ("gamestart"), 6 play frame ("addlevel").
// It owns the string table, the advert manager, the rating prompt, the leave/resume dialog, the
// level container and the running scene, and offers scenes and clips their shell services:
// transitions, progress and sound.
//
// The class is split over several files by concern: main.cpp (construction, start-up, preloader,
// cross-promotion reactions), main_screens.cpp (menu and level maps), main_levels.cpp (level
// hosting and transitions), main_progress.cpp (the "levelsss" store), main_sound.cpp (music,
// effects and the two switches).
#include <memory>
#include <string>

#include "consent/GateHost.h"
#include "levels/common/SceneHost.h"
#include "runtime/art/Link.h"
#include "runtime/core/Scheduler.h"
#include "runtime/core/Value.h"
#include "runtime/display/Clip.h"
#include "runtime/display/TextField.h"
#include "runtime/sound/Sound.h"

namespace localization {
class LocalizationGAMETITLE;
}
namespace adverts {
class AdMobAsV3;
}

namespace shell {

class LeaveUi;
class RateBoxExample;

// The shell for the scenes (SceneHost) and for the consent gate (GateHost).
class main : public rt::Clip, public levels::SceneHost, public consent::GateHost {
public:
    main();
    ~main() override;
    // The instance names the shell uses and the scripts of its six frames.
    static rt::art::Contract<main> contract();

    // The main timeline of this run (none before it is made or after it is gone).
    static std::shared_ptr<main> current();
    // The main timeline that a node lives under (its display root when that is the main timeline).
    static std::shared_ptr<main> of(const rt::Node* node);

    // ---- string table ----
    std::shared_ptr<localization::LocalizationGAMETITLE> LOC;
    // The shell's text setting: LOC's locText.
    void locTx(const std::shared_ptr<rt::TextField>& field, const std::string& key, int maxLine = 3,
               bool setY = true, const std::string& toCase = "caseNo", bool toCenter = true);

    // ---- services ----
    std::shared_ptr<adverts::AdMobAsV3> adMob;
    std::shared_ptr<RateBoxExample> rateBox;
    std::shared_ptr<LeaveUi> leaveui;

    // ---- start-up and preloader ----
    int countPlay = 0;
    bool lumosnestInterstitial = false;
    bool LumosNestOutClick = false;
    rt::Value preloaderActive;  // untyped: true/false or 1/0 depending on the writer
    double totalFrameToLoad = 0;
    double frameLoaded = 0;
    double percentage = 0;
    int delaycount = 5;
    int interstitialSkip = 0;
    std::shared_ptr<rt::Timer> timerPreloader;
    rt::TimerId intervalWaitLoadGame = 0;

    void progressing();
    rt::Connection progressTick_;
    void startGamePreloader(rt::Event& e);
    void doLoadGame();
    void lumMoreAppsClicked(rt::Event& e);
    void lumBannerClicked(rt::Event& e);
    void lumInterstitialsClicked(rt::Event& e);
    void lumMoreAppsDismissed(rt::Event& e);
    void lumInterstitialsDismissed(rt::Event& e);
    void lumInterstitialsDisplayed(rt::Event& e);
    void lumosnestOnActivate(rt::Event& e);
    // Opens the more-games screen; stops the click's propagation when one is given.
    void btnLinkHandler(rt::Event* e = nullptr) override;
    // btnLinkHandler as the click listener of the in-play more-games button.
    void btnLinkClick(rt::Event& e) { btnLinkHandler(&e); }

    // ---- screens ----
    bool selvar1 = false;
    bool selvar2 = false;
    int lev = 1;
    void levelSelected(rt::Event& e);
    void level1playfun(rt::Event& e);
    void level2playfun(rt::Event& e);
    // Arms the Play button once it has grown in.
    void fun();
    // The Play button's press and the end of its advert wait ("SCREEN_DISMISSED" or "FAILED_LOAD").
    void playBtnDown(rt::Event& e);
    void playGoOn(rt::Event& e);

    // ---- level hosting ----
    std::shared_ptr<rt::Clip> bgClip;
    int hairpick = 1;
    static inline int adDisplay = 0;  // picks on the in-play map this run
    void init();
    void removefun() override;
    void removefun1() override;
    void removefun2() override;
    void levelSelected1(rt::Event& e);
    void playHd(rt::Event* e = nullptr);
    // playHd as a listener of the advert manager's events.
    void playHdEvent(rt::Event& e) { playHd(&e); }

    // ---- progress (store "levelsss") ----
    double selectCnt = 1;
    int selectCnt1 = 1;
    int scCount = 0;
    double timeVar = 0;
    int manVar = 1;
    int dressVar = 1;
    int share1 = 1, share2 = 1, share3 = 1, share4 = 1, share5 = 1, share6 = 1, share7 = 1, share8 = 1, share9 = 1;
    bool lvar = false;
    void incFun() override;
    void incFun1() override;
    // The flag of first completion by number (1..9); out-of-range numbers give none.
    int* share(int n);

    // ---- sound ----
    rt::sound::SoundPtr subSound;
    rt::sound::ChannelPtr bgSoundChannel;
    rt::sound::SoundPtr b1;
    rt::sound::ChannelPtr bgChannelb;
    double sou = 0.5;
    rt::sound::ChannelPtr subSoundChannel1;
    rt::sound::ChannelPtr subSoundChannel2;
    double balTrans = 0.5;
    bool soundVar = false;
    bool soundVar1 = false;
    bool wtVar = false;
    void playSound(const std::string& soundId) override;
    void stopSound() override;
    void commonSnd(const std::string& soundId) override;
    void stopCommon() override;
    void activateSound(bool action);
    void mutefun2(rt::Event& e);
    void mutefun1(rt::Event& e);

    // ---- artwork of the frames (none when the frame on show has no such child) ----
    std::shared_ptr<rt::Clip> art(const std::string& instanceName) const;
    std::shared_ptr<rt::Clip> cont_mc() const { return art("cont_mc"); }
    std::shared_ptr<rt::Clip> bar_content() const { return art("bar_content"); }
    std::shared_ptr<rt::Clip> stopPanel() const { return art("stopPanel"); }
    std::shared_ptr<rt::Clip> screen_mc() const { return art("screen_mc"); }
    std::shared_ptr<rt::Clip> screen_mc1() const { return art("screen_mc1"); }
    std::shared_ptr<rt::Clip> mute_mc() const { return art("mute_mc"); }
    std::shared_ptr<rt::Clip> mute_mc1() const { return art("mute_mc1"); }
    std::shared_ptr<rt::Clip> more_bt1() const { return art("more_bt1"); }
    std::shared_ptr<rt::Clip> dis_screen1() const { return art("dis_screen1"); }
    std::shared_ptr<rt::Clip> help_bt() const { return art("help_bt"); }
    std::shared_ptr<rt::Clip> anipanel() const { return art("anipanel"); }
    std::shared_ptr<rt::Clip> dh(int n) const { return art("dh" + std::to_string(n)); }

    bool getProperty(std::string_view prop, rt::Value& out) const override;
    // "lev" (the scene the next init builds; for tools) and the clip's own properties.
    bool setProperty(std::string_view prop, const rt::Value& v) override;

    // ---- SceneHost ----
    rt::Clip* runningScene() const override { return bgClip.get(); }
    std::shared_ptr<rt::Clip> sceneContainer() const override { return cont_mc(); }
    std::shared_ptr<rt::Clip> hostArt(const std::string& instanceName) const override { return art(instanceName); }
    int getLev() const override { return lev; }
    void setLev(int n) override { lev = n; }
    int getShare(int n) const override;
    void setShare(int n, int value) override;
    int getSelectCnt1() const override { return selectCnt1; }
    void setSelectCnt1(int n) override { selectCnt1 = n; }
    int getHairpick() const override { return hairpick; }
    void setHairpick(int n) override { hairpick = n; }
    bool getLvar() const override { return lvar; }
    void setLvar(bool on) override { lvar = on; }
    bool getWtVar() const override { return wtVar; }
    void setWtVar(bool on) override { wtVar = on; }
    void goToPlaypage() override { goTo("playpage"); }
    bool advertsSupported() const override;
    void setAdVisibility(bool visible) override;
    void showInterstitialAds() override;

    // ---- GateHost ----
    std::shared_ptr<rt::Clip> preloaderPanel() const override { return bar_content(); }
    rt::Value getPreloaderActive() const override { return preloaderActive; }
    void setPreloaderActive(const rt::Value& v) override { preloaderActive = v; }
    void startNetworkWatcher() override;
    bool crossPromotionInited() const override;
    void scanInstalledGames(const std::optional<std::string>& appIds, const std::optional<std::string>& appKeys) override;
    std::optional<privacy::StorageRights> loadStorageRights() override;

private:
    void frame1();
    void frame2();
    void frame3();
    void frame4();
    void frame5();
    void frame6();
    void loadProgress();
    // Music rule of the menu frames (2, 4, 5): music and effects switches and their icons.
    void menuMusicRule();
    // The effects switch shown and armed, its icon set from soundVar1 (the play frame).
    void armSwitches(bool showEffects);
    // Places mute_mc, mute_mc1 and more_bt1 for the scene number.
    void placeButtons();
    // The first level map's reveal: the can, the icons one after another, then the unlocked icons pulse.
    void reveal(const std::shared_ptr<rt::Clip>& map);
    // Scales of the first map's six icons as drawn, remembered on entering frame 5.
    double mapScaleX_[6] = {1, 1, 1, 1, 1, 1};
    double mapScaleY_[6] = {1, 1, 1, 1, 1, 1};
};

}  // namespace shell
