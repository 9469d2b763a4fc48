#pragma once
// Sounds by name, channels and the mixer.
//
// Timing: a channel's position and its end are driven by the virtual clock on the loop thread
// (rt::scheduler().now()), whether or not an audio device is open. A channel that ends by itself
// is marked complete by a loop timer at the end of its last repetition and records "complete";
// its "soundComplete" event is posted to the loop queue and so arrives in phase 2 of that tick.
// The audio callback only reads samples: each playing channel has a voice in the mixer whose
// cursor starts at the channel's start point and moves on with the output; the loop adds and
// removes voices. Without a device (none opens, SDL_AUDIODRIVER=dummy, or init(false)) the sink
// is silent and everything else behaves the same, so tests are deterministic.
//
// Samples: definitions are rendered when the library loads them, on the loading thread, unless
// init(true) was called (the window front-end): then the device opens on a worker thread and the
// definitions render on another, shortest first, so start-up waits for neither. A sound played
// before its samples are there plays from where it would be by then; its channel, timers and
// record are the same either way.
#include <climits>
#include <thread>
#include <memory>
#include <string>
#include <string_view>
#include <map>
#include <vector>

#include "runtime/core/EventDispatcher.h"
#include "runtime/core/Scheduler.h"
#include "runtime/sound/Definition.h"
#include "runtime/sound/SoundData.h"

namespace rt::sound {

// A loop count at or above this plays without end.
inline constexpr int kEndlessLoops = 9999;

using Samples = std::shared_ptr<const std::vector<float>>;

class SoundChannel : public EventDispatcher {
public:
    static inline const std::string SOUND_COMPLETE = "soundComplete";

    SoundChannel(std::string name, SoundDataPtr data, double startMs, int loops, double volume);
    ~SoundChannel() override;

    // Ends playback now; records "stop" and no "soundComplete" follows. No effect once ended.
    void stop();
    double volume() const { return volume_; }
    // Clamped to 0..1 (NaN gives 0); takes effect in the mixer at once.
    void setVolume(double v);
    // Milliseconds into the sound: moves from the start point to the end, wrapping for each loop;
    // held where it was when stopped, and at the end once complete.
    double position() const;
    bool playing() const { return state_ == State::Playing; }
    bool complete() const { return state_ == State::Complete; }
    const std::string& soundName() const { return name_; }
    int loops() const { return loops_; }
    bool endless() const { return loops_ >= kEndlessLoops; }

private:
    friend class Sound;
    friend void reset();
    enum class State { Playing, Stopped, Complete };
    void start();
    void finish();
    void end(State s);

    std::string name_;
    SoundDataPtr data_;
    double lengthMs_;
    double startMs_;
    int loops_;
    double volume_;
    double t0_ = 0;
    double heldPos_ = 0;
    State state_ = State::Playing;
    TimerId timer_ = 0;
    uint64_t voice_ = 0;
};

using ChannelPtr = std::shared_ptr<SoundChannel>;

class Sound {
public:
    Sound(std::string name, SoundDataPtr data);
    const std::string& name() const { return name_; }
    // Length in milliseconds.
    double length() const;
    // The samples (waiting for them while they are still being made).
    Samples samples() const;

    // Starts a channel at `startMs` (clamped into the sound); `loops` extra repetitions, each from
    // the start point (negative = 0, kEndlessLoops or more = endless); volume clamped to 0..1.
    // Records "play". The channel keeps playing when the caller drops it.
    ChannelPtr play(double startMs = 0, int loops = 0, double volume = 1);

private:
    std::string name_;
    SoundDataPtr data_;
};

using SoundPtr = std::shared_ptr<Sound>;

class Library {
public:
    Library() = default;
    ~Library();
    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;

    // Loads every "<name>.json" in `dir` (names of letters, digits, '_' and '-'), replacing sounds
    // of the same name. Returns one message per fault (also logged); a faulty file is skipped and
    // the others still load.
    std::vector<std::string> loadDirectory(const std::string& dir);
    // Loads one file; the sound takes the file's stem as its name. Returns the fault or "".
    std::string loadFile(const std::string& path);
    // Defines a sound from JSON text; `source` names it in messages. Returns the fault or "".
    std::string define(const std::string& name, std::string_view json, std::string_view source);

    bool has(const std::string& name) const;
    // A new Sound object for the name, or none (with "[rt.sound] no sound named 'x'" in the log).
    SoundPtr create(const std::string& name) const;
    std::vector<std::string> names() const;
    // Forgets every sound (after the samples still being made are done).
    void clear();
    // Renders definitions on a worker thread from now on (init(true) turns it on, shutdown() off).
    void renderInBackground(bool on);
    // Waits until every sound's samples are there.
    void finishRendering();

private:
    std::map<std::string, SoundDataPtr> sounds_;
    struct Job {
        SoundDataPtr data;
        Definition def;
    };
    bool background_ = false;
    int loading_ = 0;          // loadDirectory calls running
    std::vector<Job> queued_;  // loop thread: waiting for the end of a load to start
    std::thread worker_;
    void startWorker();
};

// The process's library (rt::Runtime loads the assets folder's sounds/ into it).
Library& library();
inline SoundPtr create(const std::string& name) { return library().create(name); }

// Opens the audio output: SDL audio when `openDevice` and a real driver is there, else the silent
// sink. With `openDevice` the device opens on a worker thread (false is returned; deviceOpen()
// tells once it is) and definitions loaded from then on render in the background. Calling it
// again keeps the first choice until shutdown().
bool init(bool openDevice = true);
bool deviceOpen();
// Stops every channel and closes the device. Also run at exit.
void shutdown();

// Stops every playing channel (each records "stop").
void stopAll();
// Channels playing now.
size_t playingCount();

// Fills `out` with `frames` mono samples of everything playing, clipped to [-1, 1]: what the audio
// callback runs. Tests call it to read the mix without a device.
void mix(float* out, int frames);

struct RecordEntry {
    double time;          // virtual clock, ms
    std::string name;
    std::string action;   // "play", "stop" or "complete"
    int loops;
    double volume;
    double startMs;
};
const std::vector<RecordEntry>& record();
void clearRecord();

// Stops everything without recording it, drops pending completions and clears the record.
void reset();

}  // namespace rt::sound
