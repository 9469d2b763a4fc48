#pragma once
// Sound definitions: a JSON description of tones and noises that is rendered to samples when
// the library loads it (format in docs/sound-format.md). Rendering is deterministic: the same
// definition always gives the same samples (noise comes from a fixed-seed generator).
#include <string>
#include <string_view>
#include <vector>

namespace rt::sound {

inline constexpr int kSampleRate = 44100;
inline constexpr double kMaxLengthMs = 120000;  // longest sound a definition may describe
// Most rendering work a definition may ask for, in note-samples (each note's sounding samples,
// added up): as much as eight notes sounding through the longest sound, under a second of work.
inline constexpr double kMaxRenderSamples = 8 * kMaxLengthMs / 1000 * kSampleRate;

enum class Wave { Sine, Triangle, Square, Noise };

struct Note {
    Wave wave = Wave::Sine;
    double freq = 440;       // Hz at the start of the note
    double glideTo = 0;      // Hz at the end of `duration`; 0 = no glide
    double startMs = 0;
    double durationMs = 100; // time before the release begins
    double attackMs = 5;
    double decayMs = 0;
    double sustain = 1;      // level held after the decay, 0..1
    double releaseMs = 20;
    double volume = 0.5;     // 0..1
    double lowpassHz = 0;    // one-pole low-pass cut-off; 0 = off
};

struct Definition {
    double volume = 1;       // gain over the whole sound, 0..1
    double lengthMs = -1;    // fixed length (pads or cuts); < 0 = up to the end of the last note
    std::vector<Note> notes;
};

// Parses one definition. On failure returns the message "<source>: <field>: <what is wrong>"
// (for example "click.json: notes[0].wave: expected sine, triangle, square or noise, got \"saw\"")
// and leaves `out` unspecified; on success returns an empty string.
std::string parseDefinition(std::string_view json, std::string_view source, Definition& out);

// Frequency of a note name such as "A4" (440 Hz), "C#5" or "Bb3"; 0 when the name is not one.
double noteFrequency(std::string_view name);

// Mono float samples at kSampleRate, peaks kept within [-1, 1].
std::vector<float> render(const Definition& def);
// How many samples render() gives, known without rendering.
size_t frameCount(const Definition& def);
// The note-samples render() computes (what its time grows with).
double renderWork(const Definition& def);

}  // namespace rt::sound
