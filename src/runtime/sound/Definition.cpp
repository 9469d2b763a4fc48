/*
 * Reads a JSON sound definition into notes and mixes those notes into samples. Parsing stops at
 * the first problem, whose message is kept in a `Ctx` and returned; times given in beats are
 * turned into milliseconds on the way, so the rendering half knows only milliseconds.
 * `frameCount`, `renderWork` and `render` share the same rules for where a note starts and ends,
 * which lets the parser refuse a costly definition before a sample is computed. Each note is an
 * oscillator, then a low-pass, then an envelope, added into one mono buffer.
 */
#include "runtime/sound/Definition.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <nlohmann/json.hpp>

#include "runtime/core/JsonDepth.h"

namespace rt::sound {

namespace {

using nlohmann::json;

constexpr size_t kMaxNotes = 20000;
constexpr double kPi = 3.14159265358979323846;

// Text of a rejected value for error messages; anything over 40 bytes is cut to 37 plus three
// dots, so a huge value can't flood the message.
std::string shown(const json& v) {
    std::string s = v.dump();
    if (s.size() > 40) s = s.substr(0, 37) + "...";
    return s;
}

// Holds the one error of a parse. `fail` returns false so the helpers can pass it straight up, and
// parseDefinition then returns `error`.
struct Ctx {
    std::string_view source;
    std::string error;
    bool fail(const std::string& field, const std::string& what) {
        error = std::string(source) + ": " + field + ": " + what;
        return false;
    }
};

// `key` must be present, since `at` throws otherwise; callers check or iterate first. `out` is
// written only when the value passes, and both limits are allowed values.
bool number(Ctx& c, const json& obj, const char* key, const std::string& path, double lo, double hi, double& out) {
    const json& v = obj.at(key);
    if (!v.is_number()) return c.fail(path + key, "expected a number, got " + shown(v));
    double d = v.get<double>();
    if (!std::isfinite(d) || d < lo || d > hi) {
        char buf[96];
        std::snprintf(buf, sizeof buf, "expected a number from %g to %g, got ", lo, hi);
        return c.fail(path + key, buf + shown(v));
    }
    out = d;
    return true;
}

bool pitch(Ctx& c, const json& v, const std::string& field, double& out) {
    if (v.is_string()) {
        double f = noteFrequency(v.get<std::string>());
        if (f <= 0) return c.fail(field, "expected a note name such as \"A4\" or \"C#5\", got " + shown(v));
        out = f;
        return true;
    }
    if (v.is_number()) {
        double f = v.get<double>();
        if (!std::isfinite(f) || f < 20 || f > 20000) return c.fail(field, "expected 20 to 20000 Hz, got " + shown(v));
        out = f;
        return true;
    }
    return c.fail(field, "expected a frequency in Hz or a note name, got " + shown(v));
}

// Applies the note fields of `obj` (a note or the defaults) onto `n`. `beatMs` converts start and
// duration (1 when they are already in milliseconds).
bool noteFields(Ctx& c, const json& obj, const std::string& path, double beatMs, Note& n, bool& hasPitch) {
    // `path` ends in a dot, ready for a field name; here the object itself is at fault, so
    // "notes[3]." is reported as "notes[3]".
    if (!obj.is_object()) return c.fail(path.empty() ? "note" : path.substr(0, path.size() - 1),
                                        "expected an object, got " + shown(obj));
    // Looks at this object alone: a note may give `freq` although the defaults gave `note`, and
    // its own value then replaces theirs.
    if (obj.contains("note") && obj.contains("freq")) return c.fail(path + "note", "give either note or freq, not both");
    for (auto it = obj.begin(); it != obj.end(); ++it) {
        const std::string& k = it.key();
        const json& v = it.value();
        double d = 0;
        if (k == "wave") {
            std::string w = v.is_string() ? v.get<std::string>() : "";
            if (w == "sine") n.wave = Wave::Sine;
            else if (w == "triangle") n.wave = Wave::Triangle;
            else if (w == "square") n.wave = Wave::Square;
            else if (w == "noise") n.wave = Wave::Noise;
            else return c.fail(path + k, "expected sine, triangle, square or noise, got " + shown(v));
        } else if (k == "note" || k == "freq") {
            // `pitch` takes both names and numbers, which is what `glideTo` wants; these two
            // checks hold each of the other keys to its own kind.
            if (k == "note" && !v.is_string()) return c.fail(path + k, "expected a note name such as \"A4\", got " + shown(v));
            if (k == "freq" && !v.is_number()) return c.fail(path + k, "expected a frequency in Hz, got " + shown(v));
            if (!pitch(c, v, path + k, n.freq)) return false;
            hasPitch = true;
        } else if (k == "glideTo") {
            if (!pitch(c, v, path + k, n.glideTo)) return false;
        } else if (k == "start") {
            if (!number(c, obj, "start", path, 0, kMaxLengthMs, d)) return false;
            // With a tempo of 120, beatMs is 500, so a start of 2 becomes 1000 ms. The range check
            // above saw the unconverted 2; the limit in milliseconds is applied to the note's end
            // in parseDefinition. Attack, decay and release are not scaled by tempo.
            n.startMs = d * beatMs;
        } else if (k == "duration") {
            if (!number(c, obj, "duration", path, 0, kMaxLengthMs, d)) return false;
            // Zero passes the range check but must be refused, because render divides by the
            // duration when a note glides.
            if (d <= 0) return c.fail(path + k, "expected a duration above 0, got " + shown(v));
            n.durationMs = d * beatMs;
        } else if (k == "attack") {
            if (!number(c, obj, "attack", path, 0, 60000, n.attackMs)) return false;
        } else if (k == "decay") {
            if (!number(c, obj, "decay", path, 0, 60000, n.decayMs)) return false;
        } else if (k == "sustain") {
            if (!number(c, obj, "sustain", path, 0, 1, n.sustain)) return false;
        } else if (k == "release") {
            if (!number(c, obj, "release", path, 0, 60000, n.releaseMs)) return false;
        } else if (k == "volume") {
            if (!number(c, obj, "volume", path, 0, 1, n.volume)) return false;
        } else if (k == "lowpass") {
            if (!number(c, obj, "lowpass", path, 0, 20000, n.lowpassHz)) return false;
            if (n.lowpassHz > 0 && n.lowpassHz < 20) return c.fail(path + k, "expected 0 (off) or 20 to 20000 Hz, got " + shown(v));
        } else {
            return c.fail(path + k, "unknown field");
        }
    }
    return true;
}

}  // namespace

double noteFrequency(std::string_view name) {
    static const int base[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G, semitones above C
    if (name.size() < 2) return 0;
    char l = name[0];
    if (l < 'A' || l > 'G') return 0;
    int semis = base[l - 'A'];
    size_t i = 1;
    // The result may leave 0..11 and so cross an octave: Cb4 gives -1 and ends as MIDI 59, the
    // same as B3.
    if (name[i] == '#') ++semis, ++i;
    else if (name[i] == 'b') --semis, ++i;
    bool neg = i < name.size() && name[i] == '-';
    if (neg) ++i;
    // Also stops names that end early: for "C#" i is 2 and i + 1 is not the size, so name[2] is
    // not read.
    if (i + 1 != name.size() || name[i] < '0' || name[i] > '9') return 0;  // one octave digit
    int octave = (name[i] - '0') * (neg ? -1 : 1);
    if (octave < -1 || octave > 9) return 0;
    // Octave -1 starts at MIDI 0. A4 is 12 * 5 + 9 = 69, hence 440 Hz; C#5 is 73, four semitones
    // up, about 554.37 Hz.
    int midi = 12 * (octave + 1) + semis;
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

std::string parseDefinition(std::string_view text, std::string_view source, Definition& out) {
    Ctx c{source, {}};
    // Must come before the parse, so that text refused for its nesting doesn't reach the parser.
    if (auto deep = jsonDepthError(text); !deep.empty()) return std::string(source) + ": (file): not valid JSON: " + deep;
    json root;
    try {
        // parse_error derives from json::exception, so its handler has to come first to give the
        // byte position.
        root = json::parse(text.begin(), text.end());
    } catch (const json::parse_error& e) {
        return std::string(source) + ": (file): not valid JSON at byte " + std::to_string(e.byte);
    } catch (const json::exception& e) {  // a number too large to hold
        return std::string(source) + ": (file): not valid JSON (" + e.what() + ")";
    }
    if (!root.is_object()) return std::string(source) + ": (file): expected a JSON object, got " + shown(root);

    // Clears a reused `out`, since notes are appended to it below.
    out = Definition{};
    double beatMs = 1;
    // Read ahead of the other fields, because `length` and the note times need beatMs whatever the
    // key order. The lower limit of 1 also keeps the division away from zero.
    if (root.contains("tempo")) {
        double bpm = 0;
        if (!number(c, root, "tempo", "", 1, 1000, bpm)) return c.error;
        beatMs = 60000.0 / bpm;
    }
    for (auto it = root.begin(); it != root.end(); ++it) {
        const std::string& k = it.key();
        if (k == "tempo" || k == "notes" || k == "defaults") continue;
        if (k == "description") {
            if (!it.value().is_string()) return (c.fail(k, "expected text, got " + shown(it.value())), c.error);
        } else if (k == "volume") {
            if (!number(c, root, "volume", "", 0, 1, out.volume)) return c.error;
        } else if (k == "length") {
            double len = 0;
            if (!number(c, root, "length", "", 0, kMaxLengthMs, len)) return c.error;
            out.lengthMs = len * beatMs;
            // Checked again after conversion: at tempo 60 a length of 200 passes as a number but
            // means 200000 ms, over the 120000 ms limit.
            if (out.lengthMs > kMaxLengthMs)
                return (c.fail(k, "longer than the " + std::to_string(int(kMaxLengthMs)) + " ms limit"), c.error);
        } else {
            return (c.fail(k, "unknown field"), c.error);
        }
    }

    // Filled once and copied as the starting point of each note, together with whether it set a
    // pitch.
    Note defaults;
    bool defaultPitch = false;
    if (root.contains("defaults") && !noteFields(c, root["defaults"], "defaults.", beatMs, defaults, defaultPitch))
        return c.error;

    if (!root.contains("notes")) return (c.fail("notes", "missing (a list of notes is required)"), c.error);
    const json& notes = root["notes"];
    if (!notes.is_array()) return (c.fail("notes", "expected a list, got " + shown(notes)), c.error);
    if (notes.empty()) return (c.fail("notes", "the list is empty"), c.error);
    if (notes.size() > kMaxNotes)
        return (c.fail("notes", "more than " + std::to_string(kMaxNotes) + " notes"), c.error);
    for (size_t i = 0; i < notes.size(); ++i) {
        std::string path = "notes[" + std::to_string(i) + "].";
        Note n = defaults;
        bool hasPitch = defaultPitch;
        if (!noteFields(c, notes[i], path, beatMs, n, hasPitch)) return c.error;
        // Note has a built-in frequency of 440, so a forgotten pitch would go unnoticed without
        // this flag. Noise doesn't use a pitch.
        if (!hasPitch && n.wave != Wave::Noise) return (c.fail(path + "note", "missing (give note or freq)"), c.error);
        double end = n.startMs + n.durationMs + n.releaseMs;
        if (end > kMaxLengthMs) {
            char buf[96];
            std::snprintf(buf, sizeof buf, "ends at %.0f ms, past the %.0f ms limit", end, kMaxLengthMs);
            return (c.fail(path.substr(0, path.size() - 1), buf), c.error);
        }
        out.notes.push_back(n);
    }
    // Needs the finished note list and length, as a fixed length cuts notes and so lowers the
    // work.
    if (double work = renderWork(out); work > kMaxRenderSamples) {
        char buf[160];
        std::snprintf(buf, sizeof buf,
                      "the notes sound for %.0f s in all, more than the %.0f s a sound may take to render "
                      "(eight notes through the %.0f s limit)",
                      work / kSampleRate, kMaxRenderSamples / kSampleRate, kMaxLengthMs / 1000);
        return (c.fail("notes", buf), c.error);
    }
    return {};
}

namespace {

double envelope(const Note& n, double t) {
    auto held = [&n](double u) {
        if (u < n.attackMs) return u / n.attackMs;
        u -= n.attackMs;
        if (u < n.decayMs) return 1 - (1 - n.sustain) * (u / n.decayMs);
        return n.sustain;
    };
    if (t < n.durationMs) return held(t);
    if (n.releaseMs <= 0) return 0;
    double r = (t - n.durationMs) / n.releaseMs;
    // The release fades from the level reached when the duration ended, even if that was
    // mid-attack, so the level doesn't jump there.
    return r >= 1 ? 0 : held(n.durationMs) * (1 - r);
}

}  // namespace

namespace {
constexpr double kMsPerSample = 1000.0 / kSampleRate;

// Where a note's samples start and how many it has.
size_t firstSample(const Note& n) { return static_cast<size_t>(std::llround(n.startMs / kMsPerSample)); }
// Rounded up to cover the last partial sample: 1 ms is 44.1 samples and counts as 45. The start is
// rounded to the nearest sample instead.
size_t sampleCount(const Note& n) { return static_cast<size_t>(std::ceil((n.durationMs + n.releaseMs) / kMsPerSample)); }
}  // namespace

size_t frameCount(const Definition& def) {
    double endMs = 0;
    for (const Note& n : def.notes) endMs = std::max(endMs, n.startMs + n.durationMs + n.releaseMs);
    // Zero counts as a fixed length and gives no samples; only a negative value means the end of
    // the last note.
    if (def.lengthMs >= 0) endMs = def.lengthMs;
    endMs = std::min(endMs, kMaxLengthMs);
    return static_cast<size_t>(std::ceil(endMs / kMsPerSample));
}

double renderWork(const Definition& def) {
    const size_t total = frameCount(def);
    double work = 0;
    for (const Note& n : def.notes) {
        const size_t first = firstSample(n);
        // Mirrors the bounds of render's inner loop; change both together or the limit no longer
        // measures the real work. The test also keeps the unsigned subtraction from wrapping.
        if (first < total) work += static_cast<double>(std::min(sampleCount(n), total - first));
    }
    return work;
}

std::vector<float> render(const Definition& def) {
    const double msPerSample = kMsPerSample;
    const size_t total = frameCount(def);
    std::vector<double> acc(total, 0.0);

    // One generator runs through all notes, so noise notes differ from each other, and reordering
    // them changes the samples.
    uint32_t noise = 0x9E3779B9u;  // fixed seed: renders repeat exactly
    for (const Note& n : def.notes) {
        const size_t first = firstSample(n);
        const size_t count = sampleCount(n);
        // Share of the gap to the input that the filter closes per sample: about 0.133 for 1000
        // Hz. With 1 (off) the output equals the input.
        const double lpA = n.lowpassHz > 0 ? 1 - std::exp(-2 * kPi * n.lowpassHz / kSampleRate) : 1;
        double phase = 0, lp = 0;
        for (size_t i = 0; i < count && first + i < total; ++i) {
            const double t = i * msPerSample;
            double f = n.freq;
            // Glides by equal ratios, so 220 to 880 Hz passes 440 halfway. The cap at 1 holds the
            // final pitch through the release.
            if (n.glideTo > 0) f = n.freq * std::pow(n.glideTo / n.freq, std::min(1.0, t / n.durationMs));
            double s = 0;
            switch (n.wave) {
                case Wave::Sine: s = std::sin(2 * kPi * phase); break;
                // Runs from 1 at phase 0 down to -1 at 0.5 and back up.
                case Wave::Triangle: s = 4 * std::abs(phase - 0.5) - 1; break;
                case Wave::Square: s = phase < 0.5 ? 1 : -1; break;
                case Wave::Noise:
                    noise ^= noise << 13, noise ^= noise >> 17, noise ^= noise << 5;
                    s = noise / 2147483647.5 - 1;
                    break;
            }
            // Phase is summed step by step, not computed from `t`, so a changing frequency bends
            // the wave without jumps. It is kept in 0..1, as the triangle and square shapes
            // expect.
            phase += f / kSampleRate;
            phase -= std::floor(phase);
            lp += lpA * (s - lp);
            acc[first + i] += lp * envelope(n, t) * n.volume;
        }
    }
    double peak = 0;
    for (double v : acc) peak = std::max(peak, std::abs(v * def.volume));
    // Scales down only when the mix would exceed 1, and by the same factor throughout. A raw peak
    // of 4 at volume 0.5 gives peak 2 and gain 0.25, so the loudest sample becomes 1; quieter
    // mixes aren't raised.
    const double gain = peak > 1 ? def.volume / peak : def.volume;
    std::vector<float> out(total);
    for (size_t i = 0; i < total; ++i) out[i] = static_cast<float>(acc[i] * gain);
    return out;
}

}  // namespace rt::sound
