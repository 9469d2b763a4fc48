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

// Rounded division by a window size w, (sum + w / 2) / w, as a multiply and a shift: exact for every
// sum a window of 8-bit values can reach (the error of the reciprocal stays far below 1 / w).
struct WideDivide {
    using Sum = uint32_t;
    uint64_t mul;
    uint32_t half;
    explicit WideDivide(uint32_t w) : mul(((uint64_t{1} << 40) + w - 1) / w), half(w / 2) {}
    uint8_t operator()(uint32_t sum) const { return static_cast<uint8_t>(((sum + half) * mul) >> 40); }
};

// The same in 16 bits, for windows whose sums stay below 2^16, as the high half of a 16-bit product
// (which vectorises well): with m = ceil(2^k / w) < 2^16 and e = m * w - 2^k, n * m / 2^k stays
// below the next multiple of 1 / w, so its floor is n / w, while n * e < 2^k.
struct ShortDivide {
    using Sum = uint16_t;
    uint16_t mul = 0, half = 0;
    int extra = 0;  // shift after the high half
    bool ok = false;
    explicit ShortDivide(uint32_t w) {
        const uint64_t top = 255ull * w + w / 2;
        if (top >= (1u << 16)) return;
        for (int k = 16; k < 32; ++k) {
            const uint64_t m = ((uint64_t{1} << k) + w - 1) / w;
            if (m >= (1u << 16)) break;
            if (top * (m * w - (uint64_t{1} << k)) >= (uint64_t{1} << k)) continue;
            mul = static_cast<uint16_t>(m);
            half = static_cast<uint16_t>(w / 2);
            extra = k - 16;
            ok = true;
            break;
        }
    }
    uint8_t operator()(uint16_t sum) const {
        const uint16_t n = static_cast<uint16_t>(sum + half);
        return static_cast<uint8_t>(static_cast<uint16_t>((static_cast<uint32_t>(n) * mul) >> 16) >> extra);
    }
};

// One horizontal blur pass over a row of `n` values, window 2r+1: each window's sum is the difference
// of two running sums of the row with r edge values on either side (exact also where the running
// sums wrap, as the windows' sums fit their type); `prefix` is scratch space.
template <class Divide>
void blurRow(uint8_t* p, int n, int r, uint8_t edge, const Divide& div, std::vector<typename Divide::Sum>& prefix) {
    using Sum = typename Divide::Sum;
    if (r <= 0 || n <= 0) return;
    prefix.resize(static_cast<size_t>(n) + 2 * r + 1);
    Sum* q = prefix.data();
    Sum acc = 0;
    *q++ = 0;
    for (int i = 0; i < r; ++i) *q++ = acc = static_cast<Sum>(acc + edge);
    for (int i = 0; i < n; ++i) *q++ = acc = static_cast<Sum>(acc + p[i]);
    for (int i = 0; i < r; ++i) *q++ = acc = static_cast<Sum>(acc + edge);
    const Sum* hi = prefix.data() + 2 * r + 1;
    const Sum* lo = prefix.data();
    for (int i = 0; i < n; ++i) p[i] = div(static_cast<Sum>(hi[i] - lo[i]));
}

// One vertical blur pass over all columns at once, row by row (keeps memory access sequential).
template <class Divide>
void blurColumns(std::vector<uint8_t>& plane, int w, int h, int r, uint8_t edge, const Divide& div,
                 std::vector<uint8_t>& src, std::vector<typename Divide::Sum>& sum) {
    using Sum = typename Divide::Sum;
    if (r <= 0 || w <= 0 || h <= 0) return;
    src.assign(plane.begin(), plane.begin() + static_cast<std::ptrdiff_t>(w) * h);
    sum.assign(static_cast<size_t>(w), 0);
    const std::vector<uint8_t> edgeRow(static_cast<size_t>(w), edge);
    auto row = [&](int y) -> const uint8_t* {
        return (y < 0 || y >= h) ? edgeRow.data() : src.data() + static_cast<size_t>(y) * w;
    };
    Sum* s = sum.data();
    for (int y = -r; y <= r; ++y) {
        const uint8_t* p = row(y);
        for (int x = 0; x < w; ++x) s[x] = static_cast<Sum>(s[x] + p[x]);
    }
    for (int y = 0; y < h; ++y) {
        uint8_t* out = plane.data() + static_cast<size_t>(y) * w;
        for (int x = 0; x < w; ++x) out[x] = div(s[x]);
        const uint8_t* in = row(y + r + 1);
        const uint8_t* outgoing = row(y - r);
        for (int x = 0; x < w; ++x) s[x] = static_cast<Sum>(s[x] + in[x] - outgoing[x]);
    }
}

// One pass along rows (horizontal) or columns, in 16 bits where the window allows.
void blurPass(std::vector<uint8_t>& plane, int w, int h, int r, uint8_t edge, bool horizontal, std::vector<uint8_t>& src,
              std::vector<uint16_t>& sum16, std::vector<uint32_t>& sum32) {
    if (r <= 0) return;
    const uint32_t win = static_cast<uint32_t>(2 * r + 1);
    auto run = [&](const auto& div, auto& sum) {
        if (!horizontal) return blurColumns(plane, w, h, r, edge, div, src, sum);
        for (int y = 0; y < h; ++y) blurRow(plane.data() + static_cast<size_t>(y) * w, w, r, edge, div, sum);
    };
    if (ShortDivide d(win); d.ok) run(d, sum16);
    else run(WideDivide(win), sum32);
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
    std::vector<uint8_t> src;
    std::vector<uint16_t> sum16;
    std::vector<uint32_t> sum32;
    for (int pass = 0; pass < passes; ++pass) {
        blurPass(plane, width, height, radiusX, edge, true, src, sum16, sum32);
        blurPass(plane, width, height, radiusY, edge, false, src, sum16, sum32);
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

    // The result for one source pixel p under a blurred filter value.
    auto blend = [&](uint32_t p, uint8_t blurred) -> uint32_t {
        double g = std::min(1.0, blurred * gain) * falpha;  // filter coverage, 0..1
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
        return (a8 << 24) | (c8(orr) << 16) | (c8(og) << 8) | c8(ob);
    };
    // Most pixels are empty (around the object) or opaque (inside it): their results depend on the
    // blurred value alone and come from tables made with the same arithmetic.
    uint32_t empty[256], opaque[256];
    const uint32_t opaqueProbe = 0xFF000000u;
    const bool opaqueKeeps = !f.inner && !f.knockout && !hide;  // the object over its own glow
    for (int b = 0; b < 256; ++b) {
        empty[b] = blend(0, static_cast<uint8_t>(b));
        opaque[b] = blend(opaqueProbe, static_cast<uint8_t>(b));
    }
    for (int y = 0; y < h; ++y) {
        uint32_t* row = px.row(y);
        const int sy = y - off.dy;
        const bool rowInside = sy >= 0 && sy < h;
        const uint8_t* blurRowP = rowInside ? plane.data() + static_cast<size_t>(sy) * w : nullptr;
        for (int x = 0; x < w; ++x) {
            const int sx = x - off.dx;
            const uint8_t blurred = (!rowInside || sx < 0 || sx >= w) ? edge : blurRowP[sx];
            const uint32_t p = row[x];
            if (p == 0) row[x] = empty[blurred];
            else if ((p >> 24) == 0xFF && opaqueKeeps) continue;  // covers its glow: unchanged
            else if (p == opaqueProbe) row[x] = opaque[blurred];
            else row[x] = blend(p, blurred);
        }
    }
}

}  // namespace rt::render
