/*
 * Plays sounds from two sides that meet under one mutex: the loop thread keeps the active channels
 * and derives their position and end from the scheduler's clock, while the mixer keeps a voice for
 * each audible channel and advances it by the samples it puts out. A channel therefore ends by its
 * timer, not because its voice ran dry. The library turns definitions into sample buffers, at once
 * or on a worker. Sounds, channels and voices share those buffers, so redefining or clearing a
 * name leaves what is already playing intact.
 */
#include "runtime/sound/Sound.h"

#include <SDL.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <cstdlib>
#include <mutex>
#include <sstream>

#include "runtime/core/Log.h"

namespace rt::sound {

namespace {

constexpr double kSamplesPerMs = kSampleRate / 1000.0;
// 1048576 bytes; a file of exactly this size still loads.
constexpr uintmax_t kMaxDefinitionBytes = 1 << 20;

// One playing channel as the audio callback sees it.
struct Voice {
    // Matches the channel's voice_. Numbering starts at 1, so 0 can stand for "no voice".
    uint64_t id;
    SoundDataPtr data;
    size_t from;   // first sample of each repetition
    // Next sample to mix. It may equal the frame count, which means the repetition is over and the
    // next mix step rewinds or falls silent.
    size_t pos;
    int repeats;   // repetitions still to come; -1 = endless
    float volume;
};

struct State {
    State() { (void)rt::scheduler(); }  // the scheduler outlives this state at exit
    ~State() { closeDevice(); }

    void closeDevice() {
        // Joined first because the opener writes both device and sdlAudio; after the join neither
        // can change any more.
        if (opener.joinable()) opener.join();
        if (SDL_AudioDeviceID d = device.exchange(0)) SDL_CloseAudioDevice(d);  // waits for a running callback
        if (sdlAudio) {
            SDL_AudioQuit();
            sdlAudio = false;
        }
        // Lets a later init() choose the sink afresh.
        initialised = false;
    }

    // Shared with the audio callback.
    std::mutex mixMutex;
    std::vector<Voice> voices;

    // Loop thread only.
    uint64_t nextVoice = 1;
    // Raised by reset(); a posted completion carrying an older number is dropped.
    uint64_t generation = 0;
    // Strong references: they keep a channel alive after the caller has dropped it.
    std::vector<ChannelPtr> active;
    std::vector<RecordEntry> rec;
    bool initialised = false;
    bool sdlAudio = false;                  // the audio driver is up (set by the opener)
    std::atomic<SDL_AudioDeviceID> device{0};
    std::thread opener;                     // opens the device off the loop thread
};

State& state() {
    static State s;
    return s;
}

// SDL gives the length in bytes: 4096 bytes of mono floats are 1024 frames.
void audioCallback(void*, Uint8* stream, int len) {
    mix(reinterpret_cast<float*>(stream), len / static_cast<int>(sizeof(float)));
}

void recordAction(const std::string& name, const char* action, int loops, double volume, double startMs) {
    state().rec.push_back({rt::scheduler().now(), name, action, loops, volume, startMs});
}

// NaN is tested first because its comparisons are all false, so the clamp would let it through.
double clampVolume(double v) { return std::isnan(v) ? 0 : std::clamp(v, 0.0, 1.0); }

bool validName(const std::string& n) {
    if (n.empty() || n.size() > 64) return false;
    return std::all_of(n.begin(), n.end(), [](char ch) {
        return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == '_' || ch == '-';
    });
}

}  // namespace

// ---- channels ----

SoundChannel::SoundChannel(std::string name, SoundDataPtr data, double startMs, int loops, double volume)
    : name_(std::move(name)), data_(std::move(data)),
      lengthMs_(data_ ? data_->frames() / kSamplesPerMs : 0),
      startMs_(std::isnan(startMs) ? 0 : std::clamp(startMs, 0.0, lengthMs_)),
      loops_(std::max(0, loops)), volume_(clampVolume(volume)) {}

SoundChannel::~SoundChannel() = default;  // its timer is guarded by the life token

// Needs an owning shared_ptr, since it calls shared_from_this(); Sound::play() runs it once, right
// after make_shared. An endless channel with something to play gets no timer and runs until it is
// stopped or reset.
void SoundChannel::start() {
    auto& st = state();
    t0_ = rt::scheduler().now();
    const double span = lengthMs_ - startMs_;
    // With a length of 1000 ms, a start at 250 and 2 loops, the span is 750 and the timer fires
    // after 3 * 750 = 2250 ms.
    if (!endless() || span <= 0) {
        // Nothing to play ends at the next timer phase.
        const double total = span <= 0 ? 0 : span * (static_cast<double>(loops_) + 1);
        std::weak_ptr<SoundChannel> weak = std::static_pointer_cast<SoundChannel>(shared_from_this());
        timer_ = rt::scheduler().setTimeout([weak] {
            if (auto c = weak.lock()) c->finish();
        }, total, lifeToken());
    }
    // Without a span there is no voice and voice_ stays 0; such a channel lives only through its
    // timer and its record entries.
    if (span > 0) {
        std::lock_guard lock(st.mixMutex);
        voice_ = st.nextVoice++;
        // Rounding to the nearest sample could pass the end of the buffer, hence the limit. A
        // voice starting exactly at the end is legal and stays silent.
        size_t from = std::min(data_->frames(), static_cast<size_t>(std::llround(startMs_ * kSamplesPerMs)));
        st.voices.push_back({voice_, data_, from, from, endless() ? -1 : loops_, static_cast<float>(volume_)});
    }
    st.active.push_back(std::static_pointer_cast<SoundChannel>(shared_from_this()));
    recordAction(name_, "play", loops_, volume_, startMs_);
}

// The common part of finish() and stop(). Both hold their own reference while it runs, because
// erasing the channel from the active list may drop the last other one.
void SoundChannel::end(State s) {
    // Must come before the state changes: position() computes from the clock only while playing,
    // and would otherwise return the old held value.
    heldPos_ = position();
    state_ = s;
    if (timer_) rt::scheduler().clear(timer_);
    timer_ = 0;
    auto& st = state();
    if (voice_) {
        // The callback may be walking the voices on its own thread; once the lock is released it
        // can no longer meet this one.
        std::lock_guard lock(st.mixMutex);
        std::erase_if(st.voices, [this](const Voice& v) { return v.id == voice_; });
        voice_ = 0;
    }
    std::erase_if(st.active, [this](const ChannelPtr& c) { return c.get() == this; });
}

void SoundChannel::finish() {
    if (state_ != State::Playing) return;
    auto self = std::static_pointer_cast<SoundChannel>(shared_from_this());  // `active` may hold the last reference
    // The timer has just fired, so end() has nothing to clear.
    timer_ = 0;
    end(State::Complete);
    recordAction(name_, "complete", loops_, volume_, startMs_);
    // Taken now and compared when the posted task runs, so a reset() in between silences the
    // event. The task also holds the channel, which has already left the active list.
    uint64_t gen = state().generation;
    rt::scheduler().post([self, gen] {
        if (gen != state().generation) return;  // dropped by reset()
        Event e(SOUND_COMPLETE);
        self->dispatchEvent(e);
    });
}

void SoundChannel::stop() {
    if (state_ != State::Playing) return;
    auto self = std::static_pointer_cast<SoundChannel>(shared_from_this());
    end(State::Stopped);
    recordAction(name_, "stop", loops_, volume_, startMs_);
}

// The value is kept even when there is no voice, so volume() reports it for ended channels too.
void SoundChannel::setVolume(double v) {
    volume_ = clampVolume(v);
    if (!voice_) return;
    auto& st = state();
    std::lock_guard lock(st.mixMutex);
    for (auto& voice : st.voices)
        if (voice.id == voice_) voice.volume = static_cast<float>(volume_);
}

double SoundChannel::position() const {
    if (state_ == State::Stopped) return heldPos_;
    if (state_ == State::Complete) return lengthMs_;
    const double span = lengthMs_ - startMs_;
    if (span <= 0) return startMs_;
    const double elapsed = std::max(0.0, rt::scheduler().now() - t0_);
    // Catches the time between the last sample and the timer's run, where fmod would wrap back to
    // the start point.
    if (!endless() && elapsed >= span * (static_cast<double>(loops_) + 1)) return lengthMs_;
    // With a length of 1000, a start at 250, 1 loop and 900 ms elapsed, the span is 750, the
    // remainder 150 and the position 400.
    return startMs_ + std::fmod(elapsed, span);
}

// ---- sounds ----

Sound::Sound(std::string name, SoundDataPtr data) : name_(std::move(name)), data_(std::move(data)) {}

double Sound::length() const { return data_ ? data_->frames() / kSamplesPerMs : 0; }

Samples Sound::samples() const {
    if (!data_) return nullptr;
    // Points at the vector but shares ownership of the whole SoundData, so the samples live as
    // long as the result is held. The call blocks while they are being rendered.
    return Samples(data_, &data_->samples());
}

ChannelPtr Sound::play(double startMs, int loops, double volume) {
    auto ch = std::make_shared<SoundChannel>(name_, data_, startMs, loops, volume);
    ch->start();
    return ch;
}

// ---- library ----

std::string Library::define(const std::string& name, std::string_view json, std::string_view source) {
    std::string err;
    if (!validName(name)) {
        err = std::string(source) + ": (file): sound name '" + name + "' must be letters, digits, '_' or '-'";
    } else {
        Definition def;
        err = parseDefinition(json, source, def);
        if (err.empty() && background_) {
            // The frame count is known before rendering, so the sound can be created and played
            // straight away; the map and the job share this buffer, and the worker fills it later.
            auto data = std::make_shared<SoundData>(frameCount(def));
            sounds_[name] = data;
            queued_.push_back({data, std::move(def)});
            // Inside loadDirectory() the job only queues, so that the whole folder is sorted and
            // rendered as one batch.
            if (loading_ == 0) startWorker();
        } else if (err.empty()) {
            sounds_[name] = std::make_shared<SoundData>(render(def));
        }
    }
    if (!err.empty()) log::rt("sound", err);
    return err;
}

// Destroying a thread that is still joinable would terminate the program.
Library::~Library() { finishRendering(); }

void Library::renderInBackground(bool on) {
    // Switching off also finishes what is queued, so no buffer is left waiting for samples.
    if (!on) finishRendering();
    background_ = on;
}

void Library::startWorker() {
    if (queued_.empty()) return;
    // Assigning over a joinable thread terminates the program. A new batch therefore blocks its
    // caller until the previous one is rendered.
    if (worker_.joinable()) worker_.join();
    // Short effects first: they are what a first tap asks for; the long music loop comes last.
    std::stable_sort(queued_.begin(), queued_.end(),
                     [](const Job& a, const Job& b) { return renderWork(a.def) < renderWork(b.def); });
    // The jobs move into the thread, so it shares no list with the loop thread, only the buffers,
    // which do their own locking.
    worker_ = std::thread([jobs = std::move(queued_)] {
        // The lowest priority this thread may take: on one core the start-up and the frames come
        // first, the samples fill the idle time between ticks.
        setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), 19);
        for (const auto& j : jobs) j.data->fill(render(j.def));
    });
    // A moved-from vector has no guaranteed content; this makes it empty for the next batch.
    queued_.clear();
}

void Library::finishRendering() {
    // Jobs still queued are started first, otherwise the join would miss them.
    startWorker();
    if (worker_.joinable()) worker_.join();
}

std::string Library::loadFile(const std::string& path) {
    namespace fs = std::filesystem;
    fs::path p(path);
    std::error_code ec;
    auto size = fs::file_size(p, ec);
    std::string err;
    if (ec) err = path + ": (file): cannot read: " + ec.message();
    else if (size > kMaxDefinitionBytes) err = path + ": (file): larger than " + std::to_string(kMaxDefinitionBytes) + " bytes";
    if (err.empty()) {
        std::ifstream in(p, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        // A failed open sets the fail bit without reaching the end of the file and is caught here.
        if (!in && !in.eof()) err = path + ": (file): cannot read";
        else return define(p.stem().string(), text.str(), path);
    }
    // Reached only for faults in reading the file; define() logs its own, so nothing is logged
    // twice.
    log::rt("sound", err);
    return err;
}

std::vector<std::string> Library::loadDirectory(const std::string& dir) {
    namespace fs = std::filesystem;
    std::vector<std::string> errors;
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) {
        errors.push_back(dir + ": (folder): no such sound folder");
        log::rt("sound", errors.back());
        return errors;
    }
    std::vector<fs::path> files;
    // A listing error ends the loop, but the files found up to then are still loaded.
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
        if (it->path().extension() == ".json" && it->is_regular_file(ec)) files.push_back(it->path());
    if (ec) {
        errors.push_back(dir + ": (folder): cannot list: " + ec.message());
        log::rt("sound", errors.back());
    }
    // Directory order is unspecified; sorting fixes the order of loading and of the messages.
    std::sort(files.begin(), files.end());
    ++loading_;  // background rendering starts once all of them are read
    for (const auto& f : files)
        if (auto err = loadFile(f.string()); !err.empty()) errors.push_back(err);
    --loading_;
    if (loading_ == 0) startWorker();
    return errors;
}

bool Library::has(const std::string& name) const { return sounds_.count(name) != 0; }

SoundPtr Library::create(const std::string& name) const {
    auto it = sounds_.find(name);
    if (it == sounds_.end()) {
        log::rt("sound", "no sound named '" + name + "'");
        return nullptr;
    }
    // Each call makes a new Sound around the same buffer. A later define() of the name replaces
    // the map's entry and does not touch this one.
    return std::make_shared<Sound>(name, it->second);
}

std::vector<std::string> Library::names() const {
    std::vector<std::string> out;
    for (auto& [n, s] : sounds_) out.push_back(n);
    return out;
}

void Library::clear() {
    finishRendering();
    sounds_.clear();
}

Library& library() {
    static Library lib;
    return lib;
}

// ---- output ----

bool init(bool openDevice) {
    auto& st = state();
    // A repeated call changes nothing and tells whether the device is open by now.
    if (st.initialised) return st.device != 0;
    st.initialised = true;
    if (!openDevice) {
        log::rt("sound", "silent sink (no audio device requested)");
        return false;
    }
    const char* asked = std::getenv("SDL_AUDIODRIVER");
    if (asked && std::strcmp(asked, "dummy") == 0) {
        log::rt("sound", "dummy audio driver; silent sink");
        return false;
    }
    library().renderInBackground(true);
    // Opening a device can take long, and so can giving up on one: neither holds up the loop. The
    // audio driver is set up on its own, outside SDL's subsystem counts, which the loop thread's
    // video set-up changes at the same time.
    st.opener = std::thread([&st] {
        if (SDL_AudioInit(nullptr) != 0) {
            log::rt("sound", std::string("no audio (") + SDL_GetError() + "); silent sink");
            return;
        }
        // Set before the driver is examined, so closeDevice() balances SDL_AudioInit even when the
        // opener gives up further down.
        st.sdlAudio = true;
        const char* driver = SDL_GetCurrentAudioDriver();
        if (!driver || std::strcmp(driver, "dummy") == 0) {
            log::rt("sound", "dummy audio driver; silent sink");
            return;
        }
        SDL_AudioSpec want;
        SDL_zero(want);
        want.freq = kSampleRate;
        want.format = AUDIO_F32SYS;
        want.channels = 1;
        want.samples = 1024;
        want.callback = audioCallback;
        SDL_AudioSpec have;
        SDL_AudioDeviceID d = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);  // SDL converts to what the device takes
        if (!d) {
            log::rt("sound", std::string("no audio device (") + SDL_GetError() + "); silent sink");
            return;
        }
        // SDL opens devices paused. The callback may run before the id is stored below, which does
        // no harm as it uses only the voices.
        SDL_PauseAudioDevice(d, 0);
        st.device = d;
        log::rt("sound", std::string("audio output through ") + driver);
    });
    return false;  // not yet: deviceOpen() tells once it is
}

bool deviceOpen() { return state().device.load() != 0; }

void shutdown() {
    // Channels stop while the state is still up, so each records its "stop"; the last step waits
    // for the rendering worker.
    stopAll();
    state().closeDevice();
    library().renderInBackground(false);
}

void stopAll() {
    auto channels = state().active;  // stop() edits the list
    for (auto& c : channels) c->stop();
}

size_t playingCount() { return state().active.size(); }

// Each voice is added to a zeroed buffer and the sum is clipped once at the end, so two voices at
// 0.8 give 1.0 and not 1.6. Nothing here ends a channel.
void mix(float* out, int frames) {
    if (frames <= 0) return;
    std::fill(out, out + frames, 0.0f);
    auto& st = state();
    std::lock_guard lock(st.mixMutex);
    for (auto& v : st.voices) {
        const size_t n = v.data->frames();
        // Samples still being made: silence, with the cursor moving on as if they sounded.
        const float* s = v.data->ready() ? v.data->samples().data() : nullptr;
        for (int i = 0; i < frames; ++i) {
            if (v.pos >= n) {
                // With 5 frames, from 2 and 1 repeat, the voice plays samples 2, 3, 4, rewinds
                // once, plays 2, 3, 4 again and stops here. The second test keeps an empty stretch
                // from reading past the end.
                if (v.repeats == 0 || v.from >= n) break;  // waits, silent, for the loop to end it
                if (v.repeats > 0) --v.repeats;
                v.pos = v.from;
            }
            if (s) out[i] += s[v.pos] * v.volume;
            ++v.pos;
        }
    }
    for (int i = 0; i < frames; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

// ---- record ----

const std::vector<RecordEntry>& record() { return state().rec; }

void clearRecord() { state().rec.clear(); }

void reset() {
    auto& st = state();
    // Completions already posted compare their number with this one and drop out.
    ++st.generation;
    // The moved list keeps the channels alive until the function returns.
    auto channels = std::move(st.active);
    st.active.clear();
    for (auto& c : channels) {
        if (c->state_ != SoundChannel::State::Playing) continue;
        // Read before the state changes, as in end(); this loop does the same work without a
        // record entry.
        c->heldPos_ = c->position();
        c->state_ = SoundChannel::State::Stopped;
        if (c->timer_) rt::scheduler().clear(c->timer_);
        c->timer_ = 0;
        // The voices themselves go all at once below, under a single lock.
        c->voice_ = 0;
    }
    {
        std::lock_guard lock(st.mixMutex);
        st.voices.clear();
    }
    st.rec.clear();
}

}  // namespace rt::sound
