/*
 * Tests how the shell's main timeline plays effects, ambience and music and obeys its two
 * switches. Game boots a bare timeline in a harness, arms the switches and clears the sound
 * record, so what a test reads afterwards comes from its own steps. Tests then call the timeline
 * or tap a switch, and compare the recorded play and stop entries, the icon frames and the flags
 * soundVar and soundVar1. Record and log are reached through free functions, not held by Game, so
 * tests clear them before each part they measure. One test needs no timeline and checks the sound
 * files sample by sample.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "runtime/art/Art.h"
#include "runtime/core/Log.h"
#include "runtime/display/Stage.h"
#include "runtime/input/Events.h"
#include "runtime/sound/Sound.h"
#include "runtime/testing/Harness.h"
#include "shell/main.h"
#include "shell/main_sound.h"

namespace {

using rt::sound::record;

// A bare main timeline without its start-up script, so that only its sound services act, with
// the two switches of the menu placed as "mute_mc" (icon "mute") and "mute_mc1" (icon "mute1").
void bootWithSwitches(rt::Stage& stage, bool withSwitches) {
    auto m = std::make_shared<shell::main>();
    m->setName("main");
    m->addFrameScript(1, std::function<void()>());
    if (withSwitches) {
        auto res = rt::art::library().loadFile(WASHDAY_FIXTURE_DIR "/shell_sound/switches.json");
        // A failed ASSERT returns from this function only, before the timeline is put on the
        // stage. The tests that use Game therefore begin with ASSERT_TRUE(g.m), which ends them
        // when the boot went wrong.
        ASSERT_TRUE(res.ok()) << res.text();
        const std::pair<const char*, const char*> switches[] = {{"mute_mc", "fxShellSoundMusic"},
                                                                {"mute_mc1", "fxShellSoundEffects"}};
        // The switches land at (1100, 60) and (1200, 60), in the order of the table.
        double x = 1100;
        for (auto [name, symbol] : switches) {
            auto s = rt::art::create(symbol);
            ASSERT_TRUE(s);
            s->setName(name);
            s->setPosition(x, 60);
            x += 100;
            m->addChild(s);
        }
        // The icons stay on the frame they are set to.
        m->mute_mc()->child<rt::Clip>("mute")->stop();
        m->mute_mc1()->child<rt::Clip>("mute1")->stop();
    }
    // The timeline joins the stage last, when its switches are already in place.
    stage.addChild(m);
}

struct Game {
    // The options come from a lambda called on the spot, because h has to be built in the
    // initializer list. The boot function captures withSwitches by value, so it does not depend on
    // the constructor's parameter staying alive.
    explicit Game(bool withSwitches = true)
        : h([&] {
              rt::testing::HarnessOptions o;
              o.boot = [withSwitches](rt::Stage& s) { bootWithSwitches(s, withSwitches); };
              return o;
          }()) {
        EXPECT_TRUE(h.ok()) << h.error();
        m = std::dynamic_pointer_cast<shell::main>(h.find("main"));
        EXPECT_TRUE(m);
        // On the play frame both switches are armed.
        if (m) shell::applySwitches(*m, true);
        // One tick lets the boot settle. The record is cleared after it, so a test starts from an
        // empty record.
        h.tick();
        rt::sound::clearRecord();
    }
    // Frame 1 of an icon shows the sound as on, frame 2 as off. Both icon readers need a Game
    // built with its switches.
    int musicIcon() { return m->mute_mc()->child<rt::Clip>("mute")->currentFrame(); }
    int effectsIcon() { return m->mute_mc1()->child<rt::Clip>("mute1")->currentFrame(); }
    // Sounds of this name playing now, from the record.
    int playing(const std::string& name) {
        // The result is net since the last clearRecord: a play adds one and every other action
        // takes one away. After "play washing", "play dooropen", "stop dooropen" it is 1 for
        // washing and 0 for dooropen. A sound started before the clear and stopped after it would
        // count as -1.
        int n = 0;
        for (auto& e : record()) {
            if (e.name != name) continue;
            if (e.action == "play") ++n;
            else --n;
        }
        return n;
    }
    std::vector<std::string> actions() {
        std::vector<std::string> out;
        for (auto& e : record()) out.push_back(e.action + " " + e.name);
        return out;
    }
    // h stands before m, so m is released first and the harness goes down last.
    rt::testing::Harness h;
    std::shared_ptr<shell::main> m;
};

using Actions = std::vector<std::string>;

TEST(ShellSound, EveryGameSoundLoadsWithItsLength) {
    rt::sound::Library lib;
    auto faults = lib.loadDirectory(WASHDAY_ASSET_DIR "/sounds");
    // The message is built only when the check fails, so front() is not called on an empty list.
    EXPECT_TRUE(faults.empty()) << faults.front();
    struct Case {
        const char* name;
        double minMs, maxMs;
        bool loops;
    };
    const Case cases[] = {
        {"bgSound", 20000, 40000, true}, {"washing", 1000, 4000, true}, {"spin", 1000, 4000, true},
        {"wat1", 1000, 4000, true},      {"dryy", 1000, 4000, true},    {"ironsound", 300, 1500, false},
        {"btnSnd", 40, 400, false},      {"buttonSnd", 40, 400, false}, {"click", 40, 400, false},
        {"dooropen", 200, 1500, false},  {"doorclose", 100, 1500, false}, {"dsound", 300, 1500, false},
        {"give", 300, 1500, false},      {"liquid", 300, 1500, false},  {"objup", 80, 600, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto snd = lib.create(c.name);
        ASSERT_TRUE(snd);
        EXPECT_GE(snd->length(), c.minMs);
        EXPECT_LE(snd->length(), c.maxMs);
        const auto& s = *snd->samples();
        // step becomes the largest jump between two neighbouring samples. It is the measure for a
        // loop's seam: with a step of 0.1, a last sample of -0.05 and a first of 0.02 join with a
        // jump of 0.07 and pass.
        float peak = 0, step = 0;
        for (size_t i = 0; i < s.size(); ++i) {
            peak = std::max(peak, std::abs(s[i]));
            if (i) step = std::max(step, std::abs(s[i] - s[i - 1]));
        }
        EXPECT_LE(peak, 0.9f) << "no sound reaches full scale";
        EXPECT_GE(peak, 0.05f) << "audible";
        // Soft edges: an effect starts and ends near silence; a loop joins no harder than it moves inside.
        if (c.loops) {
            EXPECT_LE(std::abs(s.back() - s.front()), step) << "seam";
        } else {
            EXPECT_LT(std::abs(s.front()), 0.05f);
            EXPECT_LT(std::abs(s.back()), 0.01f);
        }
    }
    auto music = lib.create("bgSound");
    auto washing = lib.create("washing");
    // Root mean square: dividing by the sample count makes a long piece of music comparable with a
    // short loop. Samples 0.3 and -0.3 give the root of 0.18 / 2, which is 0.3.
    auto rms = [](const rt::sound::SoundPtr& p) {
        double sum = 0;
        for (float v : *p->samples()) sum += double(v) * v;
        return std::sqrt(sum / p->samples()->size());
    };
    EXPECT_LT(rms(music), rms(washing)) << "the music is quieter than the effects";
}

TEST(ShellSound, EffectsPlayWithTheirVolumesAndRepeats) {
    Game g;
    ASSERT_TRUE(g.m);
    struct Case {
        const char* name;
        bool endless;
        double volume;
    };
    const Case cases[] = {{"washing", true, 0.3}, {"spin", true, 1},      {"ironsound", false, 0.5},
                          {"btnSnd", false, 1},   {"buttonSnd", false, 1}, {"click", false, 1},
                          {"dooropen", false, 1}, {"doorclose", false, 1}, {"dsound", false, 1},
                          {"give", false, 1},     {"liquid", false, 1},   {"objup", false, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared in each round, so that entry 0 belongs to this sound and the stop at the end of
        // the round before is gone.
        rt::sound::clearRecord();
        g.m->playSound(c.name);
        ASSERT_EQ(record().size(), 1u);
        EXPECT_EQ(record()[0].name, c.name);
        EXPECT_EQ(record()[0].action, "play");
        // 2147483647, the largest 32-bit signed integer, is the repeat count of an endless sound;
        // 0 means it plays once.
        EXPECT_EQ(record()[0].loops, c.endless ? 2147483647 : 0);
        EXPECT_DOUBLE_EQ(record()[0].volume, c.volume);
        EXPECT_EQ(g.m->subSoundChannel1->soundName(), c.name);
        g.m->stopSound();
    }
    rt::sound::clearRecord();
    // Two calls leave exactly two entries, so starting the second ambience records no stop of the
    // first.
    for (const char* loop : {"wat1", "dryy"}) g.m->commonSnd(loop);
    ASSERT_EQ(record().size(), 2u);
    EXPECT_EQ(record()[1].name, "dryy");
    EXPECT_EQ(record()[1].loops, 2147483647);
    EXPECT_DOUBLE_EQ(record()[1].volume, 1);
}

TEST(ShellSound, EffectsSwitchStopsTheLoopAndSilencesLaterEffects) {
    Game g;
    ASSERT_TRUE(g.m);
    g.m->playSound("washing");
    g.m->commonSnd("wat1");
    // soundVar1 is true while effects are off. The tap stops what playSound started and leaves
    // what commonSnd started.
    ASSERT_TRUE(g.h.tap("main.mute_mc1"));
    EXPECT_EQ(g.effectsIcon(), 2);
    EXPECT_TRUE(g.m->soundVar1);
    EXPECT_EQ(g.actions(), (Actions{"play washing", "play wat1", "stop washing"})) << "the ambience plays on";

    rt::sound::clearRecord();
    g.m->stopSound();
    g.m->playSound("give");
    g.m->commonSnd("dryy");
    EXPECT_TRUE(record().empty()) << "nothing plays or stops with the effects off";

    // Set by hand, so that the check below proves stopCommon clears it. The "dryy" refused above
    // left no trace: the ambience to stop is still "wat1".
    g.m->wtVar = true;
    g.m->stopCommon();
    EXPECT_EQ(g.actions(), (Actions{"stop wat1"})) << "stopCommon ends the ambience whatever the switch shows";
    EXPECT_FALSE(g.m->wtVar);

    rt::sound::clearRecord();
    ASSERT_TRUE(g.h.tap("main.mute_mc1"));
    EXPECT_EQ(g.effectsIcon(), 1);
    EXPECT_FALSE(g.m->soundVar1);
    EXPECT_TRUE(record().empty()) << "switching effects on restarts nothing";
    g.m->playSound("give");
    EXPECT_EQ(g.actions(), (Actions{"play give"}));
}

TEST(ShellSound, AnEffectDuringTheWashLeavesTheLoopToTheNextStopOfAll) {
    Game g;
    ASSERT_TRUE(g.m);
    g.m->playSound("washing");
    // playSound does not stop the effect before it. stopSound reaches only the newest one, so
    // "washing" plays on until activateSound(false).
    g.m->playSound("dooropen");
    g.m->stopSound();
    EXPECT_EQ(g.actions(), (Actions{"play washing", "play dooropen", "stop dooropen"}));
    EXPECT_EQ(g.playing("washing"), 1);
    g.m->stopSound();  // the newer effect is already stopped; the loop stays out of reach
    EXPECT_EQ(g.playing("washing"), 1);
    g.m->activateSound(false);
    EXPECT_EQ(g.playing("washing"), 0);
    EXPECT_EQ(rt::sound::playingCount(), 0u);
}

TEST(ShellSound, MusicSwitchStopsEverythingAndRestartsTheMusic) {
    Game g;
    ASSERT_TRUE(g.m);
    g.m->wtVar = true;
    g.m->playSound("spin");
    g.m->commonSnd("dryy");
    g.m->activateSound(true);
    // Effect loop, ambience and music must sound together here, or the silence after the tap would
    // prove little.
    ASSERT_EQ(g.playing("bgSound"), 1);

    ASSERT_TRUE(g.h.tap("main.mute_mc"));
    EXPECT_EQ(g.musicIcon(), 2);
    EXPECT_TRUE(g.m->soundVar);
    EXPECT_EQ(rt::sound::playingCount(), 0u) << "music, effect loop and ambience all stop";

    // From here playing("bgSound") counts new starts only, so 0 below means that
    // activateSound(true) did not start the music.
    rt::sound::clearRecord();
    g.m->playSound("click");
    EXPECT_EQ(g.actions(), (Actions{"play click"})) << "effects still play with the music off";
    g.m->activateSound(true);
    EXPECT_EQ(g.playing("bgSound"), 0) << "activateSound(true) leaves the music off";

    rt::sound::clearRecord();
    ASSERT_TRUE(g.h.tap("main.mute_mc"));
    EXPECT_EQ(g.musicIcon(), 1);
    EXPECT_FALSE(g.m->soundVar);
    // A single entry shows that only the music comes back, from its beginning; the effect loop and
    // the ambience stopped earlier stay silent.
    ASSERT_EQ(record().size(), 1u);
    EXPECT_EQ(record()[0].name, "bgSound");
    EXPECT_EQ(record()[0].startMs, 0);
    EXPECT_EQ(record()[0].loops, 2147483647);
    EXPECT_DOUBLE_EQ(record()[0].volume, 0.5);
    EXPECT_TRUE(g.m->bgSoundChannel && g.m->bgSoundChannel->playing());
}

TEST(ShellSound, MusicNeverPlaysTwice) {
    Game g;
    ASSERT_TRUE(g.m);
    g.m->activateSound(true);
    g.m->activateSound(true);
    // The count is net: play, stop, play gives 1, while two overlapping starts would give 2.
    EXPECT_EQ(g.playing("bgSound"), 1) << "a second activation restarts the music";
    rt::Event press("mouseDown");
    // The handler is called directly with a press event, without a tap through the stage.
    g.m->mutefun2(press);  // off
    g.m->mutefun2(press);  // on again
    g.m->activateSound(true);
    EXPECT_EQ(g.playing("bgSound"), 1);
    // The music has two channel holders: a start by activateSound lands in bgChannelb, a start by
    // the switch in bgSoundChannel. Whichever starts it must first silence the other, or the music
    // would sound twice.
    EXPECT_TRUE(g.m->bgChannelb->playing());
    EXPECT_FALSE(g.m->bgSoundChannel->playing());
}

TEST(ShellSound, MenuRuleAndPlayFrameFollowThePlayersChoice) {
    Game g;
    ASSERT_TRUE(g.m);
    g.m->playSound("washing");
    shell::applyMenuMusicRule(*g.m);
    // The order counts: the menu rule stops the running effect before it starts the music.
    EXPECT_EQ(g.actions(), (Actions{"play washing", "stop washing", "play bgSound"}));
    EXPECT_EQ(g.musicIcon(), 1);
    EXPECT_EQ(g.effectsIcon(), 1);
    EXPECT_FALSE(g.m->mute_mc1()->visible());

    // The player turns the music off on the menu; the map keeps it off.
    ASSERT_TRUE(g.h.tap("main.mute_mc"));
    rt::sound::clearRecord();
    // The flag is set directly because the menu hides the effects switch. The icon checks below
    // then show that the rule sets the frames from the flags.
    g.m->soundVar1 = true;
    shell::applyMenuMusicRule(*g.m);
    shell::applyMenuMusicRule(*g.m);  // entering another menu frame arms nothing twice
    EXPECT_TRUE(record().empty());
    EXPECT_EQ(g.musicIcon(), 2);
    EXPECT_EQ(g.effectsIcon(), 2);

    // The play frame shows the effects switch and starts no music.
    shell::applySwitches(*g.m, true);
    EXPECT_TRUE(g.m->mute_mc1()->visible());
    EXPECT_EQ(g.effectsIcon(), 2);
    g.m->activateSound(true);
    EXPECT_TRUE(record().empty());

    // One press is one switch, however often the frames armed it.
    g.m->mute_mc1()->setVisible(true);
    ASSERT_TRUE(g.h.tap("main.mute_mc1"));
    // A handler armed twice would flip the icon from 2 to 1 and back to 2 in one tap, so frame 1
    // proves there is one.
    EXPECT_EQ(g.effectsIcon(), 1);
    ASSERT_TRUE(g.h.tap("main.mute_mc"));
    EXPECT_EQ(g.musicIcon(), 1);
    EXPECT_EQ(g.playing("bgSound"), 1);
}

TEST(ShellSound, StopsBeforeAnyStartAndUnknownNamesDoNothing) {
    Game g;
    ASSERT_TRUE(g.m);
    g.m->stopSound();
    g.m->stopCommon();
    g.m->activateSound(false);
    ASSERT_TRUE(g.h.tap("main.mute_mc1"));
    EXPECT_TRUE(record().empty());
    // Switches effects on again, so that the unknown names below fail for their name and not for
    // the switch.
    ASSERT_TRUE(g.h.tap("main.mute_mc1"));

    rt::log::clear();
    g.m->playSound("noSuchSound");
    g.m->commonSnd("noSuchLoop");
    EXPECT_TRUE(record().empty());
    EXPECT_TRUE(rt::log::contains("no library sound named \"noSuchSound\""));
    EXPECT_TRUE(rt::log::contains("no library sound named \"noSuchLoop\""));
    // A start that failed leaves nothing behind for stopSound to stop.
    g.m->stopSound();
    EXPECT_TRUE(record().empty());
}

// Where no switch is on show (the preloader), effects count as on and the music as off: bringing
// the music back (a tap on the resume form) starts nothing; the menu starts it.
TEST(ShellSound, WithoutSwitchesOnShowEffectsCountAsOnAndMusicAsOff) {
    Game g(false);
    ASSERT_TRUE(g.m);
    g.m->playSound("give");
    g.m->commonSnd("wat1");
    g.m->activateSound(true);
    EXPECT_EQ(g.actions(), (Actions{"play give", "play wat1"}));
    shell::applyMenuMusicRule(*g.m);
    shell::applySwitches(*g.m, true);
    auto seen = g.actions();
    ASSERT_EQ(seen.size(), 5u);
    // The two stops may come in either order, so just those two entries are sorted; the music
    // start must still be last. The size check above keeps these iterators in range.
    std::sort(seen.begin() + 2, seen.end() - 1);
    EXPECT_EQ(Actions(seen.begin() + 2, seen.end()), (Actions{"stop give", "stop wat1", "play bgSound"}));
    EXPECT_EQ(g.playing("bgSound"), 1);
}

}  // namespace
