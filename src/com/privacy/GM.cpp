/*
 * Blends and applies colours for display nodes, with small helpers for fades, distances, angles
 * and random picks. Nothing is kept between calls: a colour travels as a packed number, is split
 * into channels, blended as hue, saturation and value, and packed again. Hue steps go the shorter
 * way round the circle through the two wrap helpers. Tints end in the node's colour transform, so
 * a caller that animates one has to carry the current colour itself.
 */
#include "com/privacy/GM.h"

#include <algorithm>
#include <cmath>

#include "runtime/core/Random.h"
#include "runtime/display/Node.h"
#include "runtime/display/Stage.h"

namespace privacy {

namespace {

// Into -180..180.
double wrapHalf(double d) {
    // fmod keeps the sign and leaves less than one turn either way, so a single correction is
    // enough: 350 becomes -10, and -330 becomes 30.
    d = std::fmod(d, 360.0);
    if (d > 180) d -= 360;
    if (d < -180) d += 360;
    return d;
}

// Into 0..period (below it).
int wrapWhole(double d, int period) {
    // The remainder of a negative number is negative, hence the added period: -10 with period 360
    // gives 350.
    int i = rt::Value::toInt32(d) % period;
    return i < 0 ? i + period : i;
}

uint32_t fromHSV(double h, double s, double v) {
    auto c = GM::HSVtoRGB(h, s, v);
    return GM::RGBToHEX(c[0], c[1], c[2]);
}

}  // namespace

// Adding 0.5 before floor rounds to the nearest hundredth: 128 gives 50.2, then 50, then 0.5.
double GM::colorHex(double x) { return std::floor(x * 100 / 255 + 0.5) / 100; }

std::array<int, 3> GM::HEXtoRGB(uint32_t color) {
    return {static_cast<int>((color >> 16) & 255), static_cast<int>((color >> 8) & 255), static_cast<int>(color & 255)};
}

// Channels must already be 0..255; nothing is masked, so a larger one would spill into its
// neighbour.
uint32_t GM::RGBToHEX(int r, int g, int b) {
    return (static_cast<uint32_t>(r) << 16) | (static_cast<uint32_t>(g) << 8) | static_cast<uint32_t>(b);
}

void GM::setColorHex(rt::Node& object, uint32_t color) {
    auto c = HEXtoRGB(color);
    setColor(object, c[0], c[1], c[2]);
}

void GM::setColor(rt::Node& object, int r, int g, int b) {
    rt::ColorTransform ct = object.colorTransform;
    ct.redMultiplier = colorHex(r);
    ct.greenMultiplier = colorHex(g);
    ct.blueMultiplier = colorHex(b);
    object.colorTransform = ct;
}

std::array<double, 3> GM::RGBtoHSV(uint32_t color) {
    auto c = HEXtoRGB(color);
    double r = c[0] / 255.0, g = c[1] / 255.0, b = c[2] / 255.0;
    double mx = std::max({r, g, b}), mn = std::min({r, g, b}), d = mx - mn;
    double s = mx == 0 ? 0 : d / mx;
    double h = 0;
    // Greys and black have no spread between channels, so they keep hue 0 and the divisions by d
    // are skipped.
    if (s != 0) {
        if (mx == r) h = 60 * (g - b) / d;
        else if (mx == g) h = 60 * (2 + (b - r) / d);
        else h = 60 * (4 + (r - g) / d);
        if (h < 0) h += 360;
    }
    return {h, s, mx};
}

std::array<int, 3> GM::HSVtoRGB(double h, double s, double v) {
    // The negated test also turns a negative or NaN hue into black, which keeps the sector below
    // within 0..5.
    if (!(h >= 0 && h < 360)) return {0, 0, 0};  // a hue of 360 or more falls in no sector
    double sector = std::floor(h / 60);
    double f = h / 60 - sector;
    double p = v * (1 - s), q = v * (1 - f * s), t = v * (1 - (1 - f) * s);
    double r = 0, g = 0, b = 0;
    switch (static_cast<int>(sector)) {
        case 0: r = v; g = t; b = p; break;
        case 1: r = q; g = v; b = p; break;
        case 2: r = p; g = v; b = t; break;
        case 3: r = p; g = q; b = v; break;
        case 4: r = t; g = p; b = v; break;
        case 5: r = v; g = p; b = q; break;
        default: break;
    }
    return {rt::Value::toInt32(r * 255), rt::Value::toInt32(g * 255), rt::Value::toInt32(b * 255)};
}

// Half the signed shorter difference is added to the start: from 350 to 20 the difference is 30,
// so 365 wraps to 5.
int GM::midHueColor(double from, double to) { return wrapWhole(std::trunc(from + wrapHalf(to - from) / 2), 360); }

int GM::rotationF(double from, double to) {
    double d = wrapHalf(to - from);
    // A gap over one degree is covered by a tenth plus 2 degrees, a smaller one in full: from 350
    // to 20 the step is 5, giving 355.
    if (d > 1) d = d * 0.1 + 2;
    else if (d < -1) d = d * 0.1 - 2;
    return wrapWhole(std::trunc(from + d), 360);
}

// Saturation and value each close a tenth of their gap. The returned colour is the one to pass as
// the next `now`, since the node holds only multipliers rounded to hundredths.
uint32_t GM::updCol(rt::Node& object, uint32_t now, uint32_t need) {
    auto a = RGBtoHSV(now), b = RGBtoHSV(need);
    auto c = HSVtoRGB(rotationF(a[0], b[0]), a[1] + (b[1] - a[1]) / 10, a[2] + (b[2] - a[2]) / 10);
    setColor(object, c[0], c[1], c[2]);
    return RGBToHEX(c[0], c[1], c[2]);
}

uint32_t GM::middleCol(uint32_t now, uint32_t need) {
    auto a = RGBtoHSV(now), b = RGBtoHSV(need);
    if ((now & 0xFFFFFF) == 0xFFFFFF) return fromHSV(b[0], b[1], b[2]);
    // Black and white carry no hue of their own, so for them the last line keeps the hue of `now`
    // instead of drifting towards 0.
    if (need != 0 && need != 0xFFFFFF) return fromHSV(midHueColor(a[0], b[0]), a[1] + (b[1] - a[1]) / 2, a[2] + (b[2] - a[2]) / 4);
    return fromHSV(a[0], a[1] + (b[1] - a[1]) / 3, a[2] + (b[2] - a[2]) / 2);
}

void GM::setRandomColor(rt::Node& object) {
    rt::ColorTransform ct = object.colorTransform;
    ct.redMultiplier = colorHex(70 + rt::random() * 205);
    ct.greenMultiplier = colorHex(70 + rt::random() * 205);
    ct.blueMultiplier = colorHex(70 + rt::random() * 205);
    object.colorTransform = ct;
}

rt::Value GM::choose(const std::vector<rt::Value>& values) {
    if (values.empty()) return {};
    // The cap keeps the index valid even if the product reaches the list's size.
    return values[std::min(values.size() - 1, static_cast<size_t>(rt::random() * values.size()))];
}

// Sum of the horizontal and vertical distances: a step of 3 by 4 gives 7, where pdis gives 5.
int GM::pdis2(int x1, int y1, int x2, int y2) { return std::abs(x2 - x1) + std::abs(y2 - y1); }

int GM::pdis(double x1, double y1, double x2, double y2) { return rt::Value::toInt32(std::hypot(x2 - x1, y2 - y1)); }

// Degrees run counter-clockwise on a stage whose y grows downwards: a target straight above gives
// 90, one straight below 270.
int GM::pdir(double x1, double y1, double x2, double y2) {
    int d = rt::Value::toInt32(std::atan2(y2 - y1, x2 - x1) * 57.32);
    if (d > 0) return 360 - d;
    return -d;
}

void GM::shuffle(std::vector<rt::Value>& list) {
    if (list.empty()) return;
    // Always twenty swaps whatever the length, so at most 40 places of a long list change; both
    // picks may be the same place.
    for (int i = 0; i < 20; ++i) {
        size_t a = std::min(list.size() - 1, static_cast<size_t>(rt::random() * list.size()));
        size_t b = std::min(list.size() - 1, static_cast<size_t>(rt::random() * list.size()));
        std::swap(list[a], list[b]);
    }
}

bool GM::hitM(const rt::Node* object, bool shapeFlag) {
    if (!object) return false;
    const rt::Stage* stage = object->stage();
    if (!stage) return false;
    return object->containsPoint(stage->pointer.x, stage->pointer.y, shapeFlag);
}

bool GM::fadeIn(rt::Node& object, double step, double scale) {
    object.setVisible(true);
    // Capping at 1 lets the final equality test report the end of the fade even when a step would
    // overshoot.
    object.setAlpha(std::min(1.0, object.alpha() + step));
    if (scale != 0) {
        object.setScaleY(object.scaleY() + scale);
        object.setScaleX(object.scaleY());
    }
    return object.alpha() == 1;
}

bool GM::fadeOut(rt::Node& object, double step, double scale) {
    object.setAlpha(object.alpha() - step);
    // A step past zero is pulled back to exactly 0, which the return test needs. The scale is
    // added here too, so shrinking takes a negative one.
    if (object.alpha() < 0) {
        object.setAlpha(0);
        object.setVisible(false);
    }
    if (scale != 0) {
        object.setScaleY(object.scaleY() + scale);
        object.setScaleX(object.scaleY());
    }
    return object.alpha() == 0;
}

uint32_t colorFromText(const std::string& text) {
    std::string t = text;
    // The number parser gets the 0x form: "#ff8000" is read as 0xff8000, which is 16744448.
    if (!t.empty() && t[0] == '#') t.replace(0, 1, "0x");
    return static_cast<uint32_t>(rt::Value(rt::Value::parseNumber(t)).toInt32());
}

}  // namespace privacy
