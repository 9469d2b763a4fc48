/*
 * Builds easing curves from one raw formula per family and finds them by name. The templates outOf
 * and inOutOf derive the other two kinds from the ease-in formula, pinned wraps each result to fix
 * its end points, and the macro stamps out the public functions. kFamilies then maps lower-case
 * names to those functions for easeByName.
 */
#include "runtime/anim/Ease.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

#include "runtime/core/Log.h"

namespace rt::anim {

namespace {
constexpr double kPi = 3.14159265358979323846;
constexpr double kBack = 1.70158;

double clamp01(double t) {
    if (!(t > 0)) return 0;  // NaN too
    return t < 1 ? t : 1;
}
// Builds in/out/inOut from an ease-in curve on 0..1 (the input is already clamped and not an end).
template <double (*In)(double)>
double outOf(double t) { return 1 - In(1 - t); }
// Plays the curve at half size, then its mirror image. For rawQuad, t = 0.25 gives In(0.5) / 2 =
// 0.125 and t = 0.75 gives 1 - 0.125 = 0.875.
template <double (*In)(double)>
double inOutOf(double t) { return t < 0.5 ? In(2 * t) / 2 : 1 - In(2 - 2 * t) / 2; }

double rawQuad(double t) { return t * t; }
double rawCubic(double t) { return t * t * t; }
double rawQuart(double t) { return t * t * t * t; }
double rawQuint(double t) { return t * t * t * t * t; }
double rawSine(double t) { return 1 - std::cos(t * kPi / 2); }
// At t = 0 this would give 2^-10, about 0.00098, so it depends on pinned for an exact 0.
double rawExpo(double t) { return std::pow(2.0, 10 * (t - 1)); }
double rawCirc(double t) { return 1 - std::sqrt(1 - t * t); }
// Negative while t is below kBack / (kBack + 1), about 0.63, which is the pull back before the
// move.
double rawBack(double t) { return t * t * ((kBack + 1) * t - kBack); }
double rawElastic(double t) {
    // The shift s of a quarter period makes the sine term reach exactly the end value 1 at t = 1.
    const double p = 0.3, s = p / 4;
    double u = t - 1;
    return -std::pow(2.0, 10 * u) * std::sin((u - s) * 2 * kPi / p);
}
// Four parabolas of the same steepness, each shifted to its own low point. For t = 0.5 the second
// applies: t becomes about -0.04545, and 7.5625 * t * t + 0.75 is 0.765625.
double rawBounceOut(double t) {
    if (t < 1 / 2.75) return 7.5625 * t * t;
    if (t < 2 / 2.75) { t -= 1.5 / 2.75; return 7.5625 * t * t + 0.75; }
    if (t < 2.5 / 2.75) { t -= 2.25 / 2.75; return 7.5625 * t * t + 0.9375; }
    t -= 2.625 / 2.75;
    return 7.5625 * t * t + 0.984375;
}
// Bounce is written as an ease-out, so it is mirrored here to give the templates the ease-in they
// expect; outOf mirrors it back.
double rawBounceIn(double t) { return 1 - rawBounceOut(1 - t); }

// Clamps and pins the end points so every curve starts at exactly 0 and ends at exactly 1.
template <double (*F)(double)>
double pinned(double t) {
    // After clamping, F sees only values strictly between 0 and 1, and NaN comes out as 0.
    t = clamp01(t);
    if (t == 0) return 0;
    if (t == 1) return 1;
    return F(t);
}
}  // namespace

namespace ease {
double linear(double t) { return clamp01(t); }
// A new family needs a raw ease-in, a line below, declarations in the header and a row in
// kFamilies.
#define WASHDAY_EASE_FAMILY(name, raw)                                     \
    double name##In(double t) { return pinned<raw>(t); }                   \
    double name##Out(double t) { return pinned<outOf<raw>>(t); }           \
    double name##InOut(double t) { return pinned<inOutOf<raw>>(t); }
WASHDAY_EASE_FAMILY(quad, rawQuad)
WASHDAY_EASE_FAMILY(cubic, rawCubic)
WASHDAY_EASE_FAMILY(quart, rawQuart)
WASHDAY_EASE_FAMILY(quint, rawQuint)
WASHDAY_EASE_FAMILY(sine, rawSine)
WASHDAY_EASE_FAMILY(expo, rawExpo)
WASHDAY_EASE_FAMILY(circ, rawCirc)
WASHDAY_EASE_FAMILY(back, rawBack)
WASHDAY_EASE_FAMILY(elastic, rawElastic)
WASHDAY_EASE_FAMILY(bounce, rawBounceIn)
#undef WASHDAY_EASE_FAMILY
}  // namespace ease

Ease defaultEase() { return ease::quadOut; }

namespace {
struct Family {
    const char* name;
    double (*in)(double);
    double (*out)(double);
    double (*inOut)(double);
};
// Names must be lower case here, because easeByName lowers its input before comparing.
const Family kFamilies[] = {
    {"linear", ease::linear, ease::linear, ease::linear},
    {"none", ease::linear, ease::linear, ease::linear},
    {"quad", ease::quadIn, ease::quadOut, ease::quadInOut},
    {"regular", ease::quadIn, ease::quadOut, ease::quadInOut},
    {"cubic", ease::cubicIn, ease::cubicOut, ease::cubicInOut},
    {"quart", ease::quartIn, ease::quartOut, ease::quartInOut},
    {"quint", ease::quintIn, ease::quintOut, ease::quintInOut},
    {"strong", ease::quintIn, ease::quintOut, ease::quintInOut},
    {"sine", ease::sineIn, ease::sineOut, ease::sineInOut},
    {"expo", ease::expoIn, ease::expoOut, ease::expoInOut},
    {"circ", ease::circIn, ease::circOut, ease::circInOut},
    {"back", ease::backIn, ease::backOut, ease::backInOut},
    {"elastic", ease::elasticIn, ease::elasticOut, ease::elasticInOut},
    {"bounce", ease::bounceIn, ease::bounceOut, ease::bounceInOut},
};

std::string lower(std::string_view s) {
    std::string r(s);
    // The cast to unsigned char is needed because std::tolower is undefined for negative char
    // values.
    for (auto& c : r) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return r;
}
}  // namespace

Ease easeByName(std::string_view name, std::string* error) {
    std::string n = lower(name);
    // "Quad.easeOut" is lowered and split into "quad" and "easeout", which selects ease::quadOut.
    // A name without a dot goes straight to the error.
    auto dot = n.find('.');
    if (dot != std::string::npos) {
        std::string fam = n.substr(0, dot), kind = n.substr(dot + 1);
        for (const auto& f : kFamilies) {
            if (fam != f.name) continue;
            // Linear families are recognised by their function, so "linear" and "none" both accept
            // easeNone.
            bool isLinear = f.in == ease::linear;
            if (kind == "easein") return f.in;
            if (kind == "easeout") return f.out;
            if (kind == "easeinout") return f.inOut;
            if (kind == "easenone" && isLinear) return f.in;
            break;
        }
    }
    if (error) *error = "unknown easing '" + std::string(name) + "' (expected a name like \"Quad.easeOut\")";
    return {};
}

Ease easeOrDefault(std::string_view name) {
    std::string err;
    Ease e = easeByName(name, &err);
    if (e) return e;
    log::rt("anim", err + "; using Quad.easeOut");
    return defaultEase();
}

}  // namespace rt::anim
