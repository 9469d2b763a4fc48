#include "runtime/text/Layout.h"

#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <future>
#include <iterator>
#include <mutex>

#include "runtime/core/Log.h"
#include "runtime/display/TextField.h"
#include "runtime/text/Utf.h"

namespace rt::text {

namespace {

// The faces every text is shaped from, in the order of the family list (the CJK faces are put in
// the order a language tag asks for).
constexpr const char* kFamilies[] = {"Noto Sans",          "Noto Sans Arabic UI", "Noto Sans Thai UI",
                                     "Noto Sans Devanagari UI", "Noto Sans Hebrew", "Noto Sans CJK SC",
                                     "Noto Sans CJK TC",   "Noto Sans CJK JP",    "Noto Sans CJK KR"};
constexpr size_t kFirstCjk = 5;

std::string xmlEscape(const char* s) {
    std::string out;
    for (; *s; ++s) {
        switch (*s) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            default: out += *s;
        }
    }
    return out;
}

// A fontconfig configuration of our own: the font folders and caches the system knows, but none of
// its matching rules, so that fallback and aliases cannot differ between machines.
FcConfig* makeConfig() {
    FcConfig* sys = FcInitLoadConfig();
    if (!sys) return nullptr;
    std::string xml = "<?xml version=\"1.0\"?><fontconfig>";
    auto addAll = [&](FcStrList* list, const char* tag) {
        if (!list) return;
        while (FcChar8* d = FcStrListNext(list))
            xml += std::string("<") + tag + ">" + xmlEscape(reinterpret_cast<const char*>(d)) + "</" + tag + ">";
        FcStrListDone(list);
    };
    addAll(FcConfigGetFontDirs(sys), "dir");  // before fonts are built: the configured top folders
    addAll(FcConfigGetCacheDirs(sys), "cachedir");
    // Only the faces of the fixed family list: every text is shaped from them, and each new font
    // size or language sorts the whole set (a few hundred faces would cost a millisecond each time).
    xml += "<selectfont><acceptfont>";
    for (const char* family : kFamilies)
        xml += std::string("<pattern><patelt name=\"family\"><string>") + xmlEscape(family) +
               "</string></patelt></pattern>";
    xml += "</acceptfont><rejectfont><pattern/></rejectfont></selectfont>";
    xml += "</fontconfig>";
    FcConfigDestroy(sys);

    FcConfig* cfg = FcConfigCreate();
    if (!FcConfigParseAndLoadFromMemory(cfg, reinterpret_cast<const FcChar8*>(xml.c_str()), FcTrue) ||
        !FcConfigBuildFonts(cfg)) {
        FcConfigDestroy(cfg);
        return nullptr;
    }
    FcFontSet* set = FcConfigGetFonts(cfg, FcSetSystem);
    if (!set || set->nfont == 0) {
        FcConfigDestroy(cfg);
        return nullptr;
    }
    return cfg;
}

PangoFontMap* theMap = nullptr;

// The font configuration, made on a worker thread from warmUpFonts() on (fontconfig is thread-safe);
// the font map takes it on the loop thread when the first text is laid out.
std::mutex configMutex;
std::future<FcConfig*> pendingConfig;

FcConfig* takeConfig() {
    std::lock_guard lock(configMutex);
    if (pendingConfig.valid()) return pendingConfig.get();
    return makeConfig();
}

void releaseFontMap() {
    if (!theMap) return;
    if (PANGO_IS_FC_FONT_MAP(theMap)) pango_fc_font_map_shutdown(PANGO_FC_FONT_MAP(theMap));
    g_object_unref(theMap);
    theMap = nullptr;
}

PangoFontMap* fontMap() {
    static PangoFontMap* map = theMap = [] {
        PangoFontMap* m = pango_cairo_font_map_new_for_font_type(CAIRO_FONT_TYPE_FT);
        if (!m) m = pango_cairo_font_map_new();
        if (PANGO_IS_FC_FONT_MAP(m)) {
            if (FcConfig* cfg = takeConfig()) {
                pango_fc_font_map_set_config(PANGO_FC_FONT_MAP(m), cfg);
                FcConfigDestroy(cfg);  // the font map holds its own reference
            } else {
                log::rt("text", "no private font configuration could be built; using the system's");
            }
        }
        pango_cairo_font_map_set_resolution(PANGO_CAIRO_FONT_MAP(m), 72.0);
        // Released at exit so that pango's caches go with it (layouts still alive keep their own
        // reference through their context).
        std::atexit(releaseFontMap);
        return m;
    }();
    return map;
}

}  // namespace

void warmUpFonts() {
    static std::once_flag once;
    std::call_once(once, [] {
        // A configuration no text ever asked for is freed at exit.
        std::atexit([] {
            std::lock_guard lock(configMutex);
            if (pendingConfig.valid())
                if (FcConfig* cfg = pendingConfig.get()) FcConfigDestroy(cfg);
        });
        std::lock_guard lock(configMutex);
        pendingConfig = std::async(std::launch::async, [] {
            FcConfig* cfg = makeConfig();
            // Reads the font caches of the first faces of the family list, as the first layout will.
            if (cfg) {
                if (FcPattern* p = FcNameParse(reinterpret_cast<const FcChar8*>("Noto Sans UI"))) {
                    FcConfigSubstitute(cfg, p, FcMatchPattern);
                    FcDefaultSubstitute(p);
                    FcResult r;
                    if (FcFontSet* set = FcFontSort(cfg, p, FcFalse, nullptr, &r)) FcFontSetDestroy(set);
                    FcPatternDestroy(p);
                }
            }
            return cfg;
        });
    });
}

namespace {

bool isLineBreak(char32_t cp) { return cp == '\n' || cp == '\r' || cp == 0x2028 || cp == 0x2029; }

char32_t codePointAt(std::string_view s, size_t b) {
    size_t n = sequenceLength(s, b);
    auto u = [&](size_t k) { return static_cast<char32_t>(static_cast<unsigned char>(s[b + k])); };
    switch (n) {
        case 2: return ((u(0) & 0x1F) << 6) | (u(1) & 0x3F);
        case 3: return ((u(0) & 0x0F) << 12) | ((u(1) & 0x3F) << 6) | (u(2) & 0x3F);
        case 4: return ((u(0) & 0x07) << 18) | ((u(1) & 0x3F) << 12) | ((u(2) & 0x3F) << 6) | (u(3) & 0x3F);
        default: return u(0);
    }
}

// Whether the first strongly directed character (a letter) is of a right-to-left script.
bool startsRightToLeft(std::string_view s) {
    for (size_t b = 0; b < s.size(); b += sequenceLength(s, b)) {
        gunichar cp = codePointAt(s, b);
        if (!g_unichar_isalpha(cp)) continue;
        switch (g_unichar_get_script(cp)) {
            case G_UNICODE_SCRIPT_ARABIC:
            case G_UNICODE_SCRIPT_HEBREW:
            case G_UNICODE_SCRIPT_SYRIAC:
            case G_UNICODE_SCRIPT_THAANA:
            case G_UNICODE_SCRIPT_NKO:
            case G_UNICODE_SCRIPT_SAMARITAN:
            case G_UNICODE_SCRIPT_MANDAIC:
            case G_UNICODE_SCRIPT_ADLAM: return true;
            default: return false;
        }
    }
    return false;
}

double sizeOf(const TextFormat& f) {
    double s = f.size.value_or(kDefaultFontSize);
    if (!std::isfinite(s) || s < 1) return 1;
    return std::min(s, 1000.0);
}

std::string familiesOf(const TextFormat& f, const std::string& language) {
    std::string fixed = familyList(language);
    if (!f.font || f.font->empty() || f.font->find_first_of(",;") != std::string::npos) return fixed;
    return *f.font + "," + fixed;
}

PangoAlignment alignmentOf(const TextFormat& f) {
    const std::string a = f.align.value_or("left");
    if (a == "center") return PANGO_ALIGN_CENTER;
    if (a == "right") return PANGO_ALIGN_RIGHT;
    return PANGO_ALIGN_LEFT;
}

int pangoUnits(double px) {
    double v = std::round(px * PANGO_SCALE);
    return static_cast<int>(std::clamp(v, -1e8, 1e8));
}

void insertAttr(PangoAttrList* list, PangoAttribute* a, size_t from, size_t to) {
    a->start_index = static_cast<guint>(from);
    a->end_index = static_cast<guint>(to);
    pango_attr_list_insert(list, a);
}

// Attributes of every run of the text, the runs flattened first so that a later format wins over an
// earlier one wherever they overlap (pango itself would favour the attribute that starts later).
PangoAttrList* buildAttributes(const TextField& field, std::string_view text, int len16) {
    const auto& runs = field.runs();
    std::vector<int> cuts = {0, len16};
    for (auto& r : runs) {
        cuts.push_back(std::clamp(r.begin, 0, len16));
        cuts.push_back(std::clamp(r.end, 0, len16));
    }
    std::sort(cuts.begin(), cuts.end());
    cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
    PangoAttrList* list = pango_attr_list_new();
    for (size_t k = 0; k + 1 < cuts.size(); ++k) {
        int a = cuts[k], e = cuts[k + 1];
        TextFormat f = field.defaultTextFormat();
        for (auto& r : runs)
            if (r.begin <= a && r.end >= e) f.merge(r.format);
        size_t from = utf16ToByte(text, a), to = utf16ToByte(text, e);
        if (from >= to) continue;
        uint32_t c = f.color.value_or(kDefaultColor);
        auto ch = [&](int shift) { return static_cast<guint16>(((c >> shift) & 0xFF) * 257); };
        insertAttr(list, pango_attr_foreground_new(ch(16), ch(8), ch(0)), from, to);
        insertAttr(list, pango_attr_family_new(familiesOf(f, field.language).c_str()), from, to);
        insertAttr(list, pango_attr_size_new(pangoUnits(sizeOf(f))), from, to);
        insertAttr(list, pango_attr_weight_new(f.bold.value_or(false) ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL),
                   from, to);
        insertAttr(list, pango_attr_style_new(f.italic.value_or(false) ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL),
                   from, to);
        if (f.underline.value_or(false))
            insertAttr(list, pango_attr_underline_new(PANGO_UNDERLINE_SINGLE), from, to);
        if (f.letterSpacing && std::isfinite(*f.letterSpacing) && *f.letterSpacing != 0)
            insertAttr(list, pango_attr_letter_spacing_new(pangoUnits(*f.letterSpacing)), from, to);
    }
    return list;
}

}  // namespace

std::string familyList(const std::string& language) {
    std::string lang = language;
    std::transform(lang.begin(), lang.end(), lang.begin(),
                   [](unsigned char c) { return c == '_' ? '-' : static_cast<char>(std::tolower(c)); });
    auto is = [&](const char* tag) {
        std::string t = tag;
        return lang == t || lang.rfind(t + "-", 0) == 0;
    };
    std::vector<std::string> cjk(std::begin(kFamilies) + kFirstCjk, std::end(kFamilies));
    std::string first;
    if (is("zh-tw") || is("zh-hk") || is("zh-mo") || is("zh-hant")) first = "Noto Sans CJK TC";
    else if (is("zh")) first = "Noto Sans CJK SC";
    else if (is("ja")) first = "Noto Sans CJK JP";
    else if (is("ko")) first = "Noto Sans CJK KR";
    if (!first.empty()) {
        cjk.erase(std::find(cjk.begin(), cjk.end(), first));
        cjk.insert(cjk.begin(), first);
    }
    std::string list;
    for (size_t i = 0; i < kFirstCjk; ++i) list += std::string(i ? "," : "") + kFamilies[i];
    for (auto& v : cjk) list += "," + v;
    return list;
}

struct Layout::Impl {
    PangoLayout* layout = nullptr;
    std::string text;
    int len16 = 0;
    std::vector<size_t> charBytes;  // byte offset of each character, plus the end
    std::vector<int> charUnits;     // UTF-16 index of each character, plus the length
    bool multiline = false, wordWrap = false;
    std::string language;

    ~Impl() {
        if (layout) g_object_unref(layout);
    }
    int charOfByte(size_t b) const {
        auto it = std::upper_bound(charBytes.begin(), charBytes.end(), b);
        return static_cast<int>(it - charBytes.begin()) - 1;
    }
    int charOfUnit(int u) const {
        auto it = std::upper_bound(charUnits.begin(), charUnits.end(), u);
        return static_cast<int>(it - charUnits.begin()) - 1;
    }
    // The grapheme [first, last) containing character `c`.
    std::pair<int, int> grapheme(int c) const {
        int n = 0;
        const PangoLogAttr* attrs = pango_layout_get_log_attrs_readonly(layout, &n);
        int chars = static_cast<int>(charBytes.size()) - 1;
        int first = c, last = c + 1;
        if (attrs && n > chars) {
            while (first > 0 && !attrs[first].is_cursor_position) --first;
            while (last < chars && !attrs[last].is_cursor_position) ++last;
        }
        return {first, last};
    }
};

Layout::Layout(const TextField& field) : impl_(std::make_unique<Impl>()) {
    Impl& m = *impl_;
    m.text = field.text();
    m.multiline = field.multiline;
    m.wordWrap = field.wordWrap;
    m.language = field.language;
    for (size_t b = 0; b < m.text.size(); b += sequenceLength(m.text, b)) {
        m.charBytes.push_back(b);
        m.charUnits.push_back(m.len16);
        m.len16 += sequenceLength(m.text, b) == 4 ? 2 : 1;
    }
    m.charBytes.push_back(m.text.size());
    m.charUnits.push_back(m.len16);

    PangoContext* ctx = pango_font_map_create_context(fontMap());
    cairo_font_options_t* fo = cairo_font_options_create();
    cairo_font_options_set_hint_style(fo, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(fo, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_antialias(fo, CAIRO_ANTIALIAS_GRAY);
    pango_cairo_context_set_font_options(ctx, fo);
    cairo_font_options_destroy(fo);
    pango_cairo_context_set_resolution(ctx, 72.0);
    pango_context_set_round_glyph_positions(ctx, FALSE);
    if (!m.language.empty()) pango_context_set_language(ctx, pango_language_from_string(m.language.c_str()));
    // Right-to-left text (Arabic, Hebrew) sets the base direction; paragraphs then follow their own
    // first strong character (auto-dir). With the base direction taken from the text, "left" and
    // "right" stay physical for every paragraph of that direction.
    pango_context_set_base_dir(ctx, startsRightToLeft(m.text) ? PANGO_DIRECTION_RTL : PANGO_DIRECTION_LTR);
    m.layout = pango_layout_new(ctx);
    g_object_unref(ctx);
    pango_layout_set_auto_dir(m.layout, TRUE);

    // The format of the first character decides what applies to the layout as a whole.
    TextFormat whole = field.getTextFormat(0, 1);
    PangoFontDescription* fd = pango_font_description_new();
    pango_font_description_set_family(fd, familiesOf(whole, m.language).c_str());
    pango_font_description_set_size(fd, pangoUnits(sizeOf(whole)));
    pango_font_description_set_weight(fd, whole.bold.value_or(false) ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_font_description_set_style(fd, whole.italic.value_or(false) ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    pango_layout_set_font_description(m.layout, fd);
    pango_font_description_free(fd);

    pango_layout_set_text(m.layout, m.text.c_str(), static_cast<int>(m.text.size()));
    PangoAttrList* attrs = buildAttributes(field, m.text, m.len16);
    pango_layout_set_attributes(m.layout, attrs);
    pango_attr_list_unref(attrs);
    if (whole.leading && std::isfinite(*whole.leading))
        pango_layout_set_spacing(m.layout, pangoUnits(*whole.leading));

    PangoAlignment align = alignmentOf(whole);
    bool justify = whole.align.value_or("") == "justify";
    pango_layout_set_alignment(m.layout, align);
    double avail = std::max(1.0, field.boxWidth() - 2 * kGutter);
    if (m.multiline && m.wordWrap) {
        pango_layout_set_width(m.layout, pangoUnits(avail));
        pango_layout_set_wrap(m.layout, PANGO_WRAP_WORD_CHAR);
        pango_layout_set_justify(m.layout, justify);
    } else if (align != PANGO_ALIGN_LEFT) {
        // Aligning needs the box width; a width would also wrap, so it is only set when every line
        // fits. Lines wider than the box stay unwrapped, aligned among themselves.
        PangoRectangle logical;
        pango_layout_get_extents(m.layout, nullptr, &logical);
        if (logical.width <= pangoUnits(avail)) pango_layout_set_width(m.layout, pangoUnits(avail));
    }
}

Layout::~Layout() = default;

bool Layout::matches(const TextField& f) const {
    return impl_->multiline == f.multiline && impl_->wordWrap == f.wordWrap && impl_->language == f.language;
}

double Layout::textWidth() const {
    if (impl_->text.empty()) return 0;
    PangoRectangle logical;
    pango_layout_get_extents(impl_->layout, nullptr, &logical);
    return static_cast<double>(logical.width) / PANGO_SCALE;
}

double Layout::textHeight() const {
    if (impl_->text.empty()) return 0;
    PangoRectangle logical;
    pango_layout_get_extents(impl_->layout, nullptr, &logical);
    return static_cast<double>(logical.height) / PANGO_SCALE;
}

int Layout::numLines() const { return pango_layout_get_line_count(impl_->layout); }

std::optional<Rect> Layout::charBoundaries(int index) const {
    const Impl& m = *impl_;
    if (index < 0 || index >= m.len16) return std::nullopt;
    int c = m.charOfUnit(index);
    auto [first, last] = m.grapheme(c);
    BoundsBuilder bb;
    for (int k = first; k < last; ++k) {
        size_t b = m.charBytes[k];
        if (isLineBreak(codePointAt(m.text, b))) continue;
        PangoRectangle r;
        pango_layout_index_to_pos(m.layout, static_cast<int>(b), &r);
        double x0 = r.x, x1 = static_cast<double>(r.x) + r.width;
        bb.add(std::min(x0, x1) / PANGO_SCALE, static_cast<double>(r.y) / PANGO_SCALE);
        bb.add(std::max(x0, x1) / PANGO_SCALE, static_cast<double>(r.y + r.height) / PANGO_SCALE);
    }
    if (!bb.any()) return std::nullopt;
    Rect box = bb.rect();
    box.x += kGutter;
    box.y += kGutter;
    return box;
}

int Layout::charIndexAtPoint(double x, double y) const {
    const Impl& m = *impl_;
    if (m.text.empty() || !std::isfinite(x) || !std::isfinite(y)) return -1;
    int idx = 0, trailing = 0;
    if (!pango_layout_xy_to_index(m.layout, pangoUnits(x - kGutter), pangoUnits(y - kGutter), &idx, &trailing))
        return -1;
    int c = m.charOfByte(static_cast<size_t>(std::max(idx, 0)));
    if (c < 0 || c >= static_cast<int>(m.charBytes.size()) - 1) return -1;
    int first = m.grapheme(c).first;
    int unit = m.charUnits[first];
    auto box = charBoundaries(unit);
    if (!box || !box->contains(x, y)) return -1;
    return unit;
}

std::vector<double> Layout::advances() const {
    const Impl& m = *impl_;
    std::vector<double> out(m.charBytes.size() - 1, 0.0);
    if (m.text.empty()) return out;
    PangoLayoutIter* it = pango_layout_get_iter(m.layout);
    do {
        if (!pango_layout_iter_get_run_readonly(it)) continue;  // the end of a line
        PangoRectangle logical;
        pango_layout_iter_get_cluster_extents(it, nullptr, &logical);
        int c = m.charOfByte(static_cast<size_t>(std::max(0, pango_layout_iter_get_index(it))));
        if (c >= 0 && c < static_cast<int>(out.size())) out[static_cast<size_t>(c)] += std::abs(logical.width) / double(PANGO_SCALE);
    } while (pango_layout_iter_next_cluster(it));
    pango_layout_iter_free(it);
    return out;
}

bool Layout::allGlyphsFound() const { return pango_layout_get_unknown_glyphs_count(impl_->layout) == 0; }

PangoLayout* Layout::pango() const { return impl_->layout; }

}  // namespace rt::text
