#include "runtime/render/Filters.h"

#include <algorithm>
#include <cmath>

namespace rt::render {

namespace {
inline uint32_t clamp255(double v) {
    if (!(v > 0)) return 0;  // also NaN
    if (v >= 255) return 255;
    return static_cast<uint32_t>(v + 0.5);
}
inline double clamp01(double v) { return !(v > 0) ? 0 : (v > 1 ? 1 : v); }

// Finite values only: a NaN or infinite setting counts as `fallback`.
inline double finite(double v, double fallback) { return std::isfinite(v) ? v : fallback; }

int blurRadius(double blurPixels) {
    blurPixels = finite(blurPixels, 0);
    if (blurPixels <= 1) return 0;
    // A window of 2r+1 pixels close to the blur size; kept to a sane size for absurd settings.
    return std::min(256, static_cast<int>(std::lround((blurPixels - 1) / 2)));
}

int passesOf(const Filter& f) { return std::clamp(f.quality, 1, 15); }

// One blur pass along a line of `n` values spaced `step` apart, window 2r+1.
void blurLine(uint8_t* p, int n, int step, int r, uint8_t edge, std::vector<uint32_t>& tmp) {
    if (r <= 0 || n <= 0) return;
    tmp.resize(static_cast<size_t>(n));
    const uint32_t win = static_cast<uint32_t>(2 * r + 1);
    auto at = [&](int i) -> uint32_t { return (i < 0 || i >= n) ? edge : p[static_cast<size_t>(i) * step]; };
    uint32_t sum = 0;
    for (int i = -r; i <= r; ++i) sum += at(i);
    for (int i = 0; i < n; ++i) {
        tmp[static_cast<size_t>(i)] = (sum + win / 2) / win;
        sum += at(i + r + 1);
        sum -= at(i - r);
    }
    for (int i = 0; i < n; ++i) p[static_cast<size_t>(i) * step] = static_cast<uint8_t>(tmp[static_cast<size_t>(i)]);
}

// One vertical blur pass over all columns at once, row by row (keeps memory access sequential).
void blurColumns(std::vector<uint8_t>& plane, int w, int h, int r, uint8_t edge) {
    if (r <= 0 || w <= 0 || h <= 0) return;
    std::vector<uint8_t> src(plane);
    std::vector<uint32_t> sum(static_cast<size_t>(w), 0);
    const uint32_t win = static_cast<uint32_t>(2 * r + 1);
    auto row = [&](int y) -> const uint8_t* { return (y < 0 || y >= h) ? nullptr : src.data() + static_cast<size_t>(y) * w; };
    for (int y = -r; y <= r; ++y) {
        const uint8_t* p = row(y);
        for (int x = 0; x < w; ++x) sum[static_cast<size_t>(x)] += p ? p[x] : edge;
    }
    for (int y = 0; y < h; ++y) {
        uint8_t* out = plane.data() + static_cast<size_t>(y) * w;
        for (int x = 0; x < w; ++x) out[x] = static_cast<uint8_t>((sum[static_cast<size_t>(x)] + win / 2) / win);
        const uint8_t* in = row(y + r + 1);
        const uint8_t* outgoing = row(y - r);
        for (int x = 0; x < w; ++x)
            sum[static_cast<size_t>(x)] += static_cast<uint32_t>(in ? in[x] : edge) - (outgoing ? outgoing[x] : edge);
    }
}

struct Offset {
    int dx = 0, dy = 0;
};
Offset shadowOffset(const Filter& f, double sx, double sy) {
    if (f.kind != Filter::Kind::DropShadow) return {};
    double d = finite(f.distance, 0), a = finite(f.angle, 0) * M_PI / 180.0;
    double dx = std::clamp(d * std::cos(a) * sx, -4096.0, 4096.0);
    double dy = std::clamp(d * std::sin(a) * sy, -4096.0, 4096.0);
    return {static_cast<int>(std::lround(dx)), static_cast<int>(std::lround(dy))};
}
}  // namespace

Rgba transformColor(uint32_t rgb, double alpha, const ColorTransform& ct) {
    auto ch = [](uint32_t c, double mul, double off) { return clamp255(c * mul + off) / 255.0; };
    Rgba out;
    out.r = ch((rgb >> 16) & 0xFF, ct.redMultiplier, ct.redOffset);
    out.g = ch((rgb >> 8) & 0xFF, ct.greenMultiplier, ct.greenOffset);
    out.b = ch(rgb & 0xFF, ct.blueMultiplier, ct.blueOffset);
    out.a = clamp255(clamp01(alpha) * 255.0 * ct.alphaMultiplier + ct.alphaOffset) / 255.0;
    return out;
}

void applyColorTransform(const PixelView& px, const ColorTransform& ct) {
    if (ct.isIdentity()) return;
    for (int y = 0; y < px.height; ++y) {
        uint32_t* row = px.row(y);
        for (int x = 0; x < px.width; ++x) {
            uint32_t p = row[x];
            uint32_t a = p >> 24;
            if (a == 0 && !(ct.alphaOffset > 0)) continue;
            double un = a ? 255.0 / a : 0.0;
            double r = ((p >> 16) & 0xFF) * un, g = ((p >> 8) & 0xFF) * un, b = (p & 0xFF) * un;
            uint32_t na = clamp255(a * ct.alphaMultiplier + ct.alphaOffset);
            uint32_t nr = clamp255(r * ct.redMultiplier + ct.redOffset);
            uint32_t ng = clamp255(g * ct.greenMultiplier + ct.greenOffset);
            uint32_t nb = clamp255(b * ct.blueMultiplier + ct.blueOffset);
            auto pre = [na](uint32_t c) { return (c * na + 127) / 255; };
            row[x] = (na << 24) | (pre(nr) << 16) | (pre(ng) << 8) | pre(nb);
        }
    }
}

void boxBlur(std::vector<uint8_t>& plane, int width, int height, int radiusX, int radiusY, int passes,
             uint8_t edge) {
    if (width <= 0 || height <= 0 || plane.size() < static_cast<size_t>(width) * height) return;
    std::vector<uint32_t> tmp;
    for (int pass = 0; pass < passes; ++pass) {
        if (radiusX > 0)
            for (int y = 0; y < height; ++y) blurLine(plane.data() + static_cast<size_t>(y) * width, width, 1, radiusX, edge, tmp);
        if (radiusY > 0) blurColumns(plane, width, height, radiusY, edge);
    }
}

Padding filterPadding(const Filter& f, double scaleX, double scaleY) {
    if (f.inner) return {};
    int passes = passesOf(f);
    Offset o = shadowOffset(f, scaleX, scaleY);
    return {blurRadius(f.blurX * scaleX) * passes + std::abs(o.dx) + 1,
            blurRadius(f.blurY * scaleY) * passes + std::abs(o.dy) + 1};
}

void applyFilter(const PixelView& px, const Filter& f, double scaleX, double scaleY) {
    const int w = px.width, h = px.height;
    if (w <= 0 || h <= 0) return;
    const size_t n = static_cast<size_t>(w) * h;

    // The object's alpha (inverted for inner filters, so the blur spreads inwards from the edges).
    std::vector<uint8_t> src(n), plane(n);
    for (int y = 0; y < h; ++y) {
        const uint32_t* row = px.row(y);
        for (int x = 0; x < w; ++x) src[static_cast<size_t>(y) * w + x] = static_cast<uint8_t>(row[x] >> 24);
    }
    const uint8_t edge = f.inner ? 255 : 0;
    for (size_t i = 0; i < n; ++i) plane[i] = f.inner ? static_cast<uint8_t>(255 - src[i]) : src[i];
    boxBlur(plane, w, h, blurRadius(f.blurX * scaleX), blurRadius(f.blurY * scaleY), passesOf(f), edge);

    const Offset off = shadowOffset(f, scaleX, scaleY);
    const double gain = std::max(0.0, finite(f.strength, 0)) / 255.0;
    const double falpha = clamp01(finite(f.alpha, 0));
    const double cr = (f.color >> 16) & 0xFF, cg = (f.color >> 8) & 0xFF, cb = f.color & 0xFF;
    const bool hide = f.kind == Filter::Kind::DropShadow && f.hideObject;

    for (int y = 0; y < h; ++y) {
        uint32_t* row = px.row(y);
        const int sy = y - off.dy;
        for (int x = 0; x < w; ++x) {
            const int sx = x - off.dx;
            double blurred = (sx < 0 || sy < 0 || sx >= w || sy >= h) ? edge : plane[static_cast<size_t>(sy) * w + sx];
            double g = std::min(1.0, blurred * gain) * falpha;  // filter coverage, 0..1
            uint32_t p = row[x];
            double as = (p >> 24) / 255.0;
            double sa = p >> 24, sr = (p >> 16) & 0xFF, sg = (p >> 8) & 0xFF, sb = p & 0xFF;
            double oa, orr, og, ob;
            if (!f.inner) {
                double k = (f.knockout ? 1.0 - as : 1.0) * g;  // filter under (or only outside) the object
                if (f.knockout || hide) {  // the filter alone
                    oa = 255 * k; orr = cr * k; og = cg * k; ob = cb * k;
                } else {
                    double under = 1.0 - as;  // source over the glow
                    oa = sa + 255 * g * under; orr = sr + cr * g * under; og = sg + cg * g * under; ob = sb + cb * g * under;
                }
            } else {
                double gi = g * as;  // the inner filter, inside the object only
                if (f.knockout || hide) {
                    oa = 255 * gi; orr = cr * gi; og = cg * gi; ob = cb * gi;
                } else {  // the filter atop the object
                    oa = sa; orr = cr * gi + sr * (1 - g); og = cg * gi + sg * (1 - g); ob = cb * gi + sb * (1 - g);
                }
            }
            uint32_t a8 = clamp255(oa);
            auto c8 = [a8](double c) { return std::min(a8, clamp255(c)); };
            row[x] = (a8 << 24) | (c8(orr) << 16) | (c8(og) << 8) | c8(ob);
        }
    }
}

}  // namespace rt::render
