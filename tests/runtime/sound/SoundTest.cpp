/*
 * Tests the sound module by playing short sounds on a virtual clock and checking what it records,
 * reports and mixes. The fixture defines a 100 ms beep and runs the scheduler in 1 ms ticks; a
 * typical test plays it, hooks a counter to the channel, advances the clock and then reads the
 * counter, the record and the playing count. Mixing is driven by direct calls to mix() on a plain
 * buffer, so it needs no audio device. Library, scheduler and record are shared across the
 * process, so they are cleared around each fixture test.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "runtime/core/Log.h"
#include "runtime/core/Scheduler.h"
#include "runtime/device/Application.h"
#include "runtime/sound/Sound.h"

namespace {

namespace snd = rt::sound;

// 100 ms exactly: no release, so the note ends where its duration does.
const char* kBeep = R"({"notes":[{"freq":440,"duration":100,"attack":0,"release":0,"volume":0.5}]})";

class SoundTest : public ::testing::Test {
protected:
    void SetUp() override {
        rt::scheduler().reset();
        rt::Application::instance().reset();
        snd::reset();
        snd::library().clear();
        rt::log::clear();
        rt::scheduler().setFrameRate(1000);  // 1 ms ticks: ends are checked to the millisecond
        // define() answers with an error text, so a beep that fails to load stops the test here
        // instead of failing later in create().
        ASSERT_EQ(snd::library().define("beep", kBeep, "beep.json"), "");
    }
    // Channels are dropped before the module shuts down and the library empties. The frame rate
    // goes back to 30 because the scheduler outlives this fixture, and 1 ms ticks would otherwise
    // carry over into later tests.
    void TearDown() override {
        snd::reset();
        snd::shutdown();
        snd::library().clear();
        rt::scheduler().setFrameRate(30);
        rt::scheduler().reset();
    }
    // Takes an absolute clock time, not a span, hence the t0 + n in the callers. If the clock is
    // already at or past ms, no tick runs at all.
    static void tickUntil(double ms) {
        while (rt::scheduler().now() < ms) rt::scheduler().tick();
    }
    // Flattens the record to "name:action" strings in recorded order, so a whole history can be
    // compared in one expectation.
    static std::vector<std::string> actions() {
        std::vector<std::string> out;
        for (auto& e : snd::record()) out.push_back(e.name + ":" + e.action);
        return out;
    }
    // Counts completion events and returns an id for count(). The listener and counters_ share
    // ownership of the counter, so it can be read even after the caller has let go of the channel.
    // Call it before ticking past the end of the sound, or the event fires with no listener
    // attached.
    static int completions(const snd::ChannelPtr& ch) {
        auto n = std::make_shared<int>(0);
        ch->on(snd::SoundChannel::SOUND_COMPLETE, [n](rt::Event&) { ++*n; });
        counters_.push_back(n);
        return static_cast<int>(counters_.size() - 1);
    }
    static int count(int id) { return *counters_[id]; }
    // Static and not cleared between tests, so ids only go up: the first call in the process gets
    // 0, the next 1, and an older id keeps pointing at its own counter.
    static inline std::vector<std::shared_ptr<int>> counters_;
};

TEST_F(SoundTest, TheShippedDefinitionsLoadAndClickIsAShortPop) {
    EXPECT_TRUE(snd::library().loadDirectory(WASHDAY_ASSET_DIR "/sounds").empty());
    ASSERT_TRUE(snd::library().has("click"));
    auto click = snd::create("click");
    ASSERT_TRUE(click);
    EXPECT_GT(click->length(), 20);
    EXPECT_LT(click->length(), 200);
    float peak = 0;
    // The absolute value matters because a waveform swings both ways; the bounds below then prove
    // the click is neither silent nor beyond full scale.
    for (float s : *click->samples()) peak = std::max(peak, std::abs(s));
    EXPECT_GT(peak, 0.1f);
    EXPECT_LE(peak, 1.0f);
}

TEST_F(SoundTest, UnknownNameGivesNoneAndALogLine) {
    EXPECT_FALSE(snd::library().has("nothing"));
    EXPECT_EQ(snd::create("nothing"), nullptr);
    EXPECT_TRUE(rt::log::contains("[rt.sound] no sound named 'nothing'"));
}

TEST_F(SoundTest, PlayRecordsAndCompletesOnTheVirtualClockAfterItsLength) {
    auto beep = snd::create("beep");
    ASSERT_TRUE(beep);
    EXPECT_DOUBLE_EQ(beep->length(), 100);
    // Moves the clock on first, so the recorded time is compared with the time of this play and
    // not with the clock's starting value.
    rt::scheduler().tick();
    auto ch = beep->play(0, 0, 0.7);
    int done = completions(ch);
    ASSERT_EQ(snd::record().size(), 1u);
    const auto& play = snd::record()[0];
    EXPECT_EQ(play.action, "play");
    EXPECT_EQ(play.name, "beep");
    EXPECT_DOUBLE_EQ(play.time, rt::scheduler().now());
    EXPECT_DOUBLE_EQ(play.volume, 0.7);
    EXPECT_EQ(play.loops, 0);

    const double t0 = rt::scheduler().now();
    tickUntil(t0 + 60);
    EXPECT_TRUE(ch->playing());
    EXPECT_NEAR(ch->position(), rt::scheduler().now() - t0, 1e-9);
    // Brackets the end to one tick: nothing at 99 ms, exactly one completion at 100 ms.
    tickUntil(t0 + 99);
    EXPECT_EQ(count(done), 0);
    tickUntil(t0 + 100);
    EXPECT_EQ(count(done), 1);
    EXPECT_TRUE(ch->complete());
    EXPECT_DOUBLE_EQ(ch->position(), 100);
    EXPECT_EQ(snd::playingCount(), 0u);
    EXPECT_EQ(actions(), (std::vector<std::string>{"beep:play", "beep:complete"}));
    // Running on well past the end shows that completion fires once and does not repeat.
    tickUntil(t0 + 500);
    EXPECT_EQ(count(done), 1);
}

TEST_F(SoundTest, LoopsAndStartPointSetWhenTheChannelEnds) {
    struct Case {
        double start;
        int loops;
        double endsAfter;
    };
    // A loop count of n means n extra passes, and every pass begins at the start point. Start 0
    // with 2 loops lasts 3 x 100 = 300 ms; start 50 with 1 loop lasts 2 x 50 = 100 ms. A negative
    // start or loop count acts as 0, so -20 and -3 give one full pass. Start 250 lies beyond the
    // 100 ms sound and leaves nothing to play.
    for (Case c : {Case{0, 0, 100}, Case{0, 2, 300}, Case{50, 1, 100}, Case{-20, -3, 100}, Case{250, 0, 0}}) {
        SCOPED_TRACE(testing::Message() << "start " << c.start << " loops " << c.loops);
        snd::reset();
        rt::scheduler().tick();
        const double t0 = rt::scheduler().now();
        // The caller may drop the channel: it plays on.
        int done = completions(snd::create("beep")->play(c.start, c.loops));
        // For the case that ends after 0 ms this target is already past, so no tick runs and the
        // channel must still count as playing right after play().
        tickUntil(t0 + c.endsAfter - 1);
        EXPECT_EQ(count(done), 0);
        EXPECT_EQ(snd::playingCount(), 1u);
        tickUntil(t0 + c.endsAfter);
        if (c.endsAfter == 0) rt::scheduler().tick();  // nothing to play: ends at the next timer phase
        EXPECT_EQ(count(done), 1);
        EXPECT_EQ(snd::playingCount(), 0u);
    }
}

TEST_F(SoundTest, EndlessLoopsNeverCompleteAndStopRecordsStop) {
    // INT_MAX must be treated as endless too, not as a very large finite number of passes.
    for (int loops : {snd::kEndlessLoops, INT_MAX}) {
        SCOPED_TRACE(loops);
        snd::reset();
        const double t0 = rt::scheduler().now();
        auto ch = snd::create("beep")->play(0, loops);
        int done = completions(ch);
        EXPECT_TRUE(ch->endless());
        tickUntil(t0 + 5000);
        EXPECT_EQ(count(done), 0);
        EXPECT_TRUE(ch->playing());
        EXPECT_GE(ch->position(), 0);
        EXPECT_LT(ch->position(), 100);
        // The position wraps at the sound's length: 5000 ms into a 100 ms sound is 50 whole
        // passes, so it is back near 0.
        EXPECT_NEAR(ch->position(), std::fmod(rt::scheduler().now() - t0, 100), 1e-6);
        ch->stop();
        EXPECT_EQ(actions(), (std::vector<std::string>{"beep:play", "beep:stop"}));
    }
}

TEST_F(SoundTest, StopHoldsThePositionAndNoCompletionFollows) {
    auto ch = snd::create("beep")->play();
    int done = completions(ch);
    rt::scheduler().tick();
    rt::scheduler().tick();
    const double at = ch->position();
    EXPECT_GT(at, 0);
    ch->stop();
    ch->stop();  // a second stop changes nothing
    tickUntil(1000);
    EXPECT_EQ(count(done), 0);
    EXPECT_FALSE(ch->playing());
    // The position stays where stop() left it although the clock has since run far past the beep's
    // end.
    EXPECT_DOUBLE_EQ(ch->position(), at);
    EXPECT_EQ(actions(), (std::vector<std::string>{"beep:play", "beep:stop"}));
}

TEST_F(SoundTest, StopAllStopsEveryChannelAndResetForgetsEverything) {
    auto a = snd::create("beep")->play(0, 5);
    auto b = snd::create("beep")->play(0, snd::kEndlessLoops);
    EXPECT_EQ(snd::playingCount(), 2u);
    snd::stopAll();
    EXPECT_EQ(snd::playingCount(), 0u);
    EXPECT_FALSE(a->playing());
    EXPECT_FALSE(b->playing());
    // Both channels carry the same name, so this shows one stop per channel but not which of the
    // two stopped first.
    EXPECT_EQ(actions(), (std::vector<std::string>{"beep:play", "beep:play", "beep:stop", "beep:stop"}));

    // reset() ends a playing channel silently: no record, no completion later.
    auto c = snd::create("beep")->play();
    int done = completions(c);
    rt::scheduler().tick();
    snd::reset();
    EXPECT_TRUE(snd::record().empty());
    EXPECT_EQ(snd::playingCount(), 0u);
    EXPECT_FALSE(c->playing());
    tickUntil(500);
    EXPECT_EQ(count(done), 0);
    EXPECT_TRUE(snd::record().empty());
}

TEST_F(SoundTest, MixerScalesByVolumeAndClips) {
    auto beep = snd::create("beep");
    const auto& s = *beep->samples();
    auto ch = beep->play(0, 0, 2.0);
    EXPECT_DOUBLE_EQ(ch->volume(), 1.0);  // clamped
    ch->setVolume(0.25);
    EXPECT_DOUBLE_EQ(ch->volume(), 0.25);
    std::vector<float> out(512);
    snd::mix(out.data(), 512);
    // No mix ran before this one, so output starts at the sound's first sample and each value is
    // that sample times the channel volume.
    for (int i = 0; i < 512; ++i) ASSERT_FLOAT_EQ(out[i], s[i] * 0.25f) << i;
    // NaN compares false with every bound, so a plain range clamp could let it through and spoil
    // the whole mix; the channel must turn it into 0.
    ch->setVolume(std::nan(""));
    EXPECT_EQ(ch->volume(), 0);

    // Loud voices together are clipped to full scale, not wrapped.
    ASSERT_EQ(snd::library().define("loud", R"({"notes":[{"wave":"square","freq":100,"duration":50,"attack":0,"volume":1}]})",
                                    "loud.json"), "");
    // Drops the beep channel, which would otherwise still be part of the mix.
    snd::reset();
    // Three square waves at volume 1 start in step, so their sum can go well beyond 1.0 and the
    // peak must land exactly on the limit.
    for (int i = 0; i < 3; ++i) snd::create("loud")->play();
    snd::mix(out.data(), 512);
    float peak = 0;
    for (float v : out) peak = std::max(peak, std::abs(v));
    EXPECT_FLOAT_EQ(peak, 1.0f);

    // A stopped channel leaves the mix.
    snd::stopAll();
    // The buffer still holds the loud samples, so zeros here also prove that mix() overwrites its
    // output even with no voice playing.
    snd::mix(out.data(), 512);
    for (float v : out) ASSERT_EQ(v, 0.0f);
}

TEST_F(SoundTest, DefinitionFaultsNameTheFileAndTheField) {
    struct Case {
        const char* json;
        const char* fragment;
    };
    // Each error reads file, then field path, then reason, and the fragment pins the part a sound
    // author needs. Misspelt fields are refused, not ignored, as with "duraton". The "ends at"
    // case adds start and duration: 119990 + 100 = 120090 ms.
    const Case cases[] = {
        {"{\"notes\": [", "bad.json: (file): not valid JSON"},
        {"[1, 2]", "bad.json: (file): expected a JSON object"},
        {"{}", "bad.json: notes: missing"},
        {R"({"notes": []})", "bad.json: notes: the list is empty"},
        {R"({"notes": [{"wave": "saw", "freq": 300}]})", "bad.json: notes[0].wave: expected sine"},
        {R"({"notes": [{"freq": 300}, {"freq": 300, "duraton": 5}]})", "bad.json: notes[1].duraton: unknown field"},
        {R"({"notes": [{"note": "H4"}]})", "bad.json: notes[0].note: expected a note name"},
        {R"({"notes": [{"note": "A4", "freq": 440}]})", "bad.json: notes[0].note: give either"},
        {R"({"notes": [{"duration": 50}]})", "bad.json: notes[0].note: missing"},
        {R"({"notes": [{"freq": 300, "volume": 2}]})", "bad.json: notes[0].volume: expected a number from 0 to 1"},
        {R"({"notes": [{"freq": 300, "duration": "long"}]})", "bad.json: notes[0].duration: expected a number"},
        {R"({"notes": [{"freq": 300, "start": 119990, "duration": 100}]})", "bad.json: notes[0]: ends at"},
        {R"({"defaults": {"wave": 3}, "notes": [{"freq": 300}]})", "bad.json: defaults.wave"},
        {R"({"tempo": 0, "notes": [{"freq": 300}]})", "bad.json: tempo"},
        {R"({"loop": true, "notes": [{"freq": 300}]})", "bad.json: loop: unknown field"},
    };
    // A hundred thousand nested brackets must be refused by the depth limit of 256; a recursive
    // parser without one could exhaust the stack.
    const std::string deep = R"({"notes": )" + std::string(100000, '[') + std::string(100000, ']') + "}";
    // Each note within the length limit, but all of them together far more work than a sound may take.
    std::string heavy = R"({"notes": [)";
    // Twenty notes of 119 s add up to 2380 s, over the 960 s total.
    for (int i = 0; i < 20; ++i) heavy += std::string(i ? "," : "") + R"({"freq": 300, "duration": 119000})";
    heavy += "]}";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        std::string err = snd::library().define("bad", c.json, "bad.json");
        EXPECT_NE(err.find(c.fragment), std::string::npos) << err;
        // A rejected definition must leave no entry behind under its name.
        EXPECT_FALSE(snd::library().has("bad"));
    }
    EXPECT_NE(snd::library().define("bad", deep, "bad.json").find("bad.json: (file): not valid JSON: nested deeper than 256"),
              std::string::npos);
    std::string err = snd::library().define("bad", heavy, "heavy.json");
    EXPECT_NE(err.find("heavy.json: notes: the notes sound for 2380 s in all, more than the 960 s"), std::string::npos)
        << err;
    EXPECT_FALSE(snd::library().has("bad"));

    // From a folder: the faulty file is reported by path and skipped, the others load.
    auto dir = std::filesystem::temp_directory_path() / ("washday-sound-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "good.json") << kBeep;
    std::ofstream(dir / "broken.json") << R"({"notes": [{"wave": "saw", "freq": 300}]})";
    std::ofstream(dir / "readme.txt") << "not a sound";
    auto errors = snd::library().loadDirectory(dir.string());
    // One error for three files: broken.json is reported, while readme.txt is passed over without
    // complaint.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("broken.json: notes[0].wave"), std::string::npos) << errors[0];
    EXPECT_TRUE(rt::log::contains("broken.json: notes[0].wave"));
    EXPECT_TRUE(snd::library().has("good"));
    EXPECT_FALSE(snd::library().has("broken"));
    std::filesystem::remove_all(dir);
    EXPECT_EQ(snd::library().loadDirectory(dir.string()).size(), 1u);  // the folder is gone
}

TEST_F(SoundTest, NoteNamesTempoAndRenderingAreExact) {
    EXPECT_DOUBLE_EQ(snd::noteFrequency("A4"), 440);
    // Equal temperament from A4 = 440: C4 is nine semitones lower, 440 x 2^(-9/12) = 261.6256.
    EXPECT_NEAR(snd::noteFrequency("C4"), 261.6256, 1e-3);
    EXPECT_DOUBLE_EQ(snd::noteFrequency("A#4"), snd::noteFrequency("Bb4"));
    EXPECT_DOUBLE_EQ(snd::noteFrequency("A5"), 880);
    // A bad name yields 0, not an error. Names need a capital letter from A to G and a single
    // octave digit, so "a4", "A#", "A44" and "C-2" all fail.
    for (const char* bad : {"", "A", "H4", "A44", "a4", "A#", "C-2"}) EXPECT_EQ(snd::noteFrequency(bad), 0) << bad;

    // Beats at 120 bpm are 500 ms; "length" fixes the loop length.
    snd::Definition def;
    ASSERT_EQ(snd::parseDefinition(R"({"tempo":120,"length":8,"notes":[{"note":"C4","start":1,"duration":2}]})", "m.json", def), "");
    ASSERT_EQ(def.notes.size(), 1u);
    EXPECT_DOUBLE_EQ(def.notes[0].startMs, 500);
    EXPECT_DOUBLE_EQ(def.notes[0].durationMs, 1000);
    // Eight beats of 500 ms make 4 s, so the rendered sound is padded well past the note, whose
    // duration ends at 1500 ms.
    EXPECT_EQ(snd::render(def).size(), static_cast<size_t>(4 * snd::kSampleRate));

    // Many loud notes are scaled to fit full scale; noise renders the same every time.
    ASSERT_EQ(snd::parseDefinition(R"({"defaults":{"volume":1,"duration":50},"notes":[{"freq":200},{"freq":201},{"freq":202},
        {"wave":"noise","lowpass":800}]})", "loud.json", def), "");
    // Two renders of one definition must match sample for sample, which requires the noise to be
    // repeatable.
    auto a = snd::render(def), b = snd::render(def);
    EXPECT_EQ(a, b);
    float peak = 0;
    for (float v : a) peak = std::max(peak, std::abs(v));
    EXPECT_LE(peak, 1.0f);
    // The lower bound shows the sum is scaled to nearly fill the range, not just made quiet enough
    // to fit.
    EXPECT_GT(peak, 0.9f);
}

TEST(SoundDefinition, NumberTooLargeForJsonIsAnError) {
    snd::Definition def;
    // 1e400 does not fit in a double. Searching backwards from position 0 can match only at the
    // start, so this checks that the error begins with the file name.
    EXPECT_EQ(snd::parseDefinition(R"({"notes":[{"freq":1e400,"duration":10}]})", "big.json", def).rfind("big.json: ", 0), 0u);
}

// Rendered on a worker: the sound is there by name with its length at once, plays, records and
// completes on the virtual clock as always, and its samples, once made, are the ones a render on
// the loading thread gives.
TEST_F(SoundTest, BackgroundRenderingNeverChangesWhatPlays) {
    const std::string tune = R"({"notes":[{"freq":330,"duration":400,"release":100},{"wave":"noise","start":100,"duration":50,"lowpass":900}]})";
    ASSERT_EQ(snd::library().define("tune", tune, "tune.json"), "");
    // Taken as a copy, because the name is defined again below and these samples must remain as
    // the reference.
    const std::vector<float> direct = *snd::create("tune")->samples();

    snd::library().renderInBackground(true);
    // Defined again after the switch so that this time the worker does the rendering.
    ASSERT_EQ(snd::library().define("tune", tune, "tune.json"), "");
    auto sound = snd::create("tune");
    ASSERT_NE(sound, nullptr);
    EXPECT_NEAR(sound->length(), 500, 0.05);
    auto ch = sound->play();
    int done = completions(ch);
    std::vector<float> mixed(512);
    snd::mix(mixed.data(), 512);  // silence or the start of the tune, never a wait
    // The 400 ms note plus its 100 ms release give 500 ms. The length is only checked to 0.05 ms,
    // so with 1 ms ticks the end may fall a tick late; 499 and 502 leave room for that.
    tickUntil(499);
    EXPECT_EQ(count(done), 0);
    tickUntil(502);
    EXPECT_EQ(count(done), 1);
    EXPECT_EQ(actions(), (std::vector<std::string>{"tune:play", "tune:complete"}));
    // Waits for the worker, so the comparison below sees finished samples.
    snd::library().finishRendering();
    EXPECT_EQ(*sound->samples(), direct);
    // SetUp() does not touch this switch, so leaving it on would change how later tests render.
    snd::library().renderInBackground(false);
}

TEST_F(SoundTest, SilentSinkWithTheDummyDriverStillCompletes) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    EXPECT_FALSE(snd::init(true));
    EXPECT_FALSE(snd::deviceOpen());
    EXPECT_TRUE(rt::log::contains("[rt.sound]"));
    // With no device open, completion must still arrive, since it follows the scheduler's clock
    // and not audio output.
    auto ch = snd::create("beep")->play();
    int done = completions(ch);
    tickUntil(150);
    EXPECT_EQ(count(done), 1);
    snd::shutdown();
    EXPECT_FALSE(snd::init(false));
    EXPECT_FALSE(snd::deviceOpen());
}

}  // namespace
