#include "shell/main_sound.h"

#include <climits>
#include <string>

#include "runtime/core/Log.h"
#include "runtime/input/Events.h"
#include "runtime/sound/Sound.h"
#include "shell/main.h"

// Music, effects, the ambience loop and the two switches of the main timeline. The switches'
// icons are the state: music is on while `mute_mc.mute` shows frame 1, effects are on while
// `mute_mc1.mute1` shows frame 1.
namespace shell {

namespace {

// Repeat count of the looping sounds: the largest 32-bit signed integer, endless to the runtime.
constexpr int kLoopForever = INT_MAX;

const std::string kMusic = "bgSound";

// A new object of the library sound, or none with a log line when the name is unknown.
rt::sound::SoundPtr librarySound(const std::string& name) {
    if (!rt::sound::library().has(name)) {
        rt::log::trace("[main] no library sound named \"" + name + "\": nothing plays");
        return nullptr;
    }
    return rt::sound::create(name);
}

std::shared_ptr<rt::Clip> icon(const main& m, const std::string& sw, const std::string& child) {
    auto s = m.art(sw);
    return s ? s->child<rt::Clip>(child) : nullptr;
}

// The frame an icon shows, or `missing` when the frame on show has no such switch (the preloader).
int iconFrame(const main& m, const std::string& sw, const std::string& child, int missing) {
    auto i = icon(m, sw, child);
    return i ? i->currentFrame() : missing;
}

void setIcon(const main& m, const std::string& sw, const std::string& child, int frame) {
    if (auto i = icon(m, sw, child)) i->goTo(frame);
}

// Effects count as on where there is no switch: every run starts with them on. Music without a
// switch counts as off: only the menu frames and the switch start it (a tap on the resume form
// over the preloader would otherwise start the music, which the menu then starts again).
bool effectsOn(const main& m) { return iconFrame(m, "mute_mc1", "mute1", 1) == 1; }
bool musicOn(const main& m) { return iconFrame(m, "mute_mc", "mute", 2) == 1; }

void stopChannel(const rt::sound::ChannelPtr& c) {
    if (c) c->stop();
}

// Both music channels end, so that a track started next never plays over another.
void stopMusic(main& m) {
    stopChannel(m.bgSoundChannel);
    stopChannel(m.bgChannelb);
}

void startMenuMusic(main& m) {
    if (m.subSound) m.bgSoundChannel = m.subSound->play(0, kLoopForever, m.sou);
}

void arm(main& m, const std::string& sw, void (main::*fn)(rt::Event&)) {
    if (auto s = m.art(sw)) {
        s->addEventListener(rt::PointerEvent::MOUSE_DOWN, &m, fn);
        s->setButtonMode(true);
    }
}

}  // namespace

void setupSound(main& m) {
    m.subSound = librarySound(kMusic);
    m.b1 = librarySound(kMusic);
}

void applyMenuMusicRule(main& m) {
    arm(m, "mute_mc", &main::mutefun2);
    rt::sound::stopAll();
    if (!m.soundVar) {
        startMenuMusic(m);
        setIcon(m, "mute_mc", "mute", 1);
    } else {
        setIcon(m, "mute_mc", "mute", 2);
    }
    if (auto s = m.mute_mc1()) s->setVisible(false);
    arm(m, "mute_mc1", &main::mutefun1);
    setIcon(m, "mute_mc1", "mute1", m.soundVar1 ? 2 : 1);
}

void applySwitches(main& m, bool showEffects) {
    if (auto s = m.mute_mc1()) s->setVisible(showEffects);
    arm(m, "mute_mc", &main::mutefun2);
    arm(m, "mute_mc1", &main::mutefun1);
    setIcon(m, "mute_mc1", "mute1", m.soundVar1 ? 2 : 1);
}

void main::menuMusicRule() { applyMenuMusicRule(*this); }
void main::armSwitches(bool showEffects) { applySwitches(*this, showEffects); }

void main::playSound(const std::string& soundId) {
    auto snd = librarySound(soundId);
    if (!snd || !effectsOn(*this)) return;
    if (soundId == "washing") {
        balTrans = 0.3;
        subSoundChannel1 = snd->play(0, kLoopForever, balTrans);
    } else if (soundId == "spin") {
        subSoundChannel1 = snd->play(0, kLoopForever, 1.0);
    } else if (soundId == "ironsound") {
        balTrans = 0.5;
        subSoundChannel1 = snd->play(0, 0, balTrans);
    } else {
        subSoundChannel1 = snd->play(0, 0, 1.0);
    }
}

void main::stopSound() {
    // With the effects off the switch has stopped the channel already.
    if (effectsOn(*this)) stopChannel(subSoundChannel1);
}

void main::commonSnd(const std::string& soundId) {
    if (!effectsOn(*this)) return;
    if (auto snd = librarySound(soundId)) subSoundChannel2 = snd->play(0, kLoopForever, 1.0);
}

void main::stopCommon() {
    wtVar = false;
    stopChannel(subSoundChannel1);
    stopChannel(subSoundChannel2);
}

void main::activateSound(bool action) {
    if (action) {
        if (!musicOn(*this) || !b1) return;
        stopMusic(*this);
        bgChannelb = b1->play(0, kLoopForever, sou);
    } else {
        stopChannel(bgChannelb);
        rt::sound::stopAll();
    }
}

void main::mutefun2(rt::Event&) {
    if (musicOn(*this)) {
        soundVar = true;
        rt::sound::stopAll();
        setIcon(*this, "mute_mc", "mute", 2);
    } else {
        soundVar = false;
        stopMusic(*this);
        startMenuMusic(*this);
        setIcon(*this, "mute_mc", "mute", 1);
    }
}

void main::mutefun1(rt::Event&) {
    if (effectsOn(*this)) {
        soundVar1 = true;
        stopChannel(subSoundChannel1);
        setIcon(*this, "mute_mc1", "mute1", 2);
    } else {
        soundVar1 = false;
        setIcon(*this, "mute_mc1", "mute1", 1);
    }
}

}  // namespace shell
