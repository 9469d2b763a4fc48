#include "localization/LocalizationEngine.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "localization/StringResources.h"
#include "runtime/core/Log.h"
#include "runtime/device/Device.h"
#include "runtime/display/TextField.h"
#include "runtime/store/Store.h"
#include "runtime/text/Layout.h"
#include "runtime/text/Utf.h"

namespace localization {

namespace {
// Sizes never go below 1 point.
int atLeastOne(int size) { return std::max(1, size); }

int wholeSizeOf(const rt::TextField& tf) {
    double s = tf.getTextFormat().size.value_or(12);
    if (!std::isfinite(s)) s = 12;
    return static_cast<int>(std::trunc(std::clamp(s, -1e6, 1e6)));
}

int wholePixels(double v) {
    if (!std::isfinite(v)) return 0;
    return static_cast<int>(std::trunc(std::clamp(v, -1e9, 1e9)));
}

std::string fileCodeOf(const std::string& resourceName) {
    size_t us = resourceName.rfind('_');
    return us == std::string::npos ? resourceName : resourceName.substr(us + 1);
}
}  // namespace

LocalizationEngine::LocalizationEngine(const std::string& traceLine) {
    rt::log::trace(traceLine);
    _langSizeAdditive = {{"SV", -2}, {"FR", -1}, {"PL", -1}};
}

LocalizationEngine::~LocalizationEngine() = default;

void LocalizationEngine::addLanguage(const std::string& txtFile, const std::string& iconLabel,
                                     const std::string& shortCode, const std::string& longName) {
    _arrLang.emplace_back(loadDataFile(txtFile), iconLabel, shortCode, longName, fileCodeOf(txtFile));
    languageAdded(_arrLang.back());
}

// ---- language choice and store ----

std::optional<std::string> LocalizationEngine::loadCookies() const {
    auto store = rt::store::Store::open(STORE_NAME);
    if (!store.available()) return std::nullopt;
    auto v = store.get(STORE_KEY);
    if (!v || !v->isText() || v->asText().empty()) return std::nullopt;
    return v->asText();
}

std::optional<std::string> LocalizationEngine::loadCookiesFile() const {
    auto store = rt::store::Store::open(STORE_NAME);
    if (!store.available()) return std::nullopt;
    auto v = store.get(STORE_KEY_FILE);
    if (!v || !v->isText() || v->asText().empty()) return std::nullopt;
    return v->asText();
}

void LocalizationEngine::saveCookies(const std::string& langNow, const std::string& fileCode) {
    auto store = rt::store::Store::open(STORE_NAME);
    // A store that cannot be written is logged by the store; the switch still takes effect.
    bool ok = store.set(STORE_KEY, langNow);
    ok = store.set(STORE_KEY_FILE, fileCode) && ok;
    if (ok) store.flush();
}

void LocalizationEngine::loadCookiesOrUseOSlangOrSetDefault() {
    if (_arrLang.empty()) {
        rt::log::trace(TRACE_PREFIX + "no language registered");
        return;
    }
    auto stored = loadCookies();
    std::string code = stored ? *stored : rt::device::osLanguage();
    if (rt::text::utf16Length(code) > 2) code = code.substr(0, rt::text::utf16ToByte(code, 2));
    code = toUpper(code);

    const LocLanguage* taken = nullptr;
    // The entry chosen last time, when the stored file code still agrees with the stored code.
    if (stored && !code.empty()) {
        if (auto file = loadCookiesFile()) {
            for (auto& l : _arrLang)
                if (l.fileCode == *file && l.short_ == code) {
                    taken = &l;
                    break;
                }
        }
    }
    if (!taken && !code.empty()) {
        for (auto it = _arrLang.rbegin(); it != _arrLang.rend(); ++it)
            if (it->short_ == code) {
                taken = &*it;
                break;
            }
    }
    if (!taken) taken = &_arrLang.front();
    LocLanguage lang = *taken;  // a copy: the switch must not depend on the list
    changeLang(lang);
}

void LocalizationEngine::changeLang(const LocLanguage& lang) {
    _langNow = lang;
    saveCookies(lang.short_, lang.fileCode);
    parseAndFillDic(lang.strFile);
    redrawTextFieldsText();
    showChosenLang(*_langNow);
}

int LocalizationEngine::sizeAdditive() const {
    if (!_langNow) return 0;
    auto it = _langSizeAdditive.find(_langNow->short_);
    return it == _langSizeAdditive.end() ? 0 : it->second;
}

// ---- redraw lists ----

LocalizationEngine::TextEntry* LocalizationEngine::findText(const rt::TextField* tf) {
    for (auto& e : _redrawList)
        if (auto p = e.tf.lock(); p && p.get() == tf) return &e;
    return nullptr;
}

LocalizationEngine::AreaEntry* LocalizationEngine::findArea(const rt::TextField* tf) {
    for (auto& e : _redrawListAreas)
        if (auto p = e.tf.lock(); p && p.get() == tf) return &e;
    return nullptr;
}

void LocalizationEngine::redrawTextFieldsText() {
    for (size_t i = _redrawList.size(); i-- > 0;) {
        auto tf = _redrawList[i].tf.lock();
        if (!tf) {
            _redrawList.erase(_redrawList.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        locText(tf, "", 0, false);
    }
    redrawAreas();
}

void LocalizationEngine::redrawAreas() {
    for (size_t i = _redrawListAreas.size(); i-- > 0;) {
        auto tf = _redrawListAreas[i].tf.lock();
        if (!tf) {
            _redrawListAreas.erase(_redrawListAreas.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        std::string current = tf->text();  // a copy: fitting sets the field's text
        writeInArea(tf, current, 0, -1);
    }
}

// ---- text setting ----

std::string LocalizationEngine::upFirstCase(const std::string& text, bool onlyFirst) {
    std::string s = " " + text;
    std::string out;
    out.reserve(s.size());
    bool done = false;
    bool prevSpace = false;
    for (size_t b = 0; b < s.size();) {
        size_t n = rt::text::sequenceLength(s, b);
        std::string ch = s.substr(b, n);
        if (prevSpace && ch != " " && !done) {
            ch = toUpper(ch);
            if (onlyFirst) done = true;
        }
        prevSpace = ch == " ";
        out += ch;
        b += n;
    }
    return out.substr(1);
}

std::string LocalizationEngine::applyCase(const std::string& text, const std::string& toCase) const {
    if (toCase == CASE_UP) return toUpper(text);
    if (toCase == CASE_LOW) return toLower(text);
    if (toCase == CASE_UP_FIRST) return upFirstCase(text, true);
    if (toCase == CASE_UP_FIRST_ALL) return upFirstCase(text, false);
    return text;
}

double LocalizationEngine::ratioOf(const rt::TextField& tf) {
    rt::Matrix m = tf.concatenatedMatrix();
    double sx = std::hypot(m.a, m.b);
    double sy = std::hypot(m.c, m.d);
    if (sy == 0) return 1;
    double r = sx / sy;
    return std::isfinite(r) ? r : 1;
}

void LocalizationEngine::locText(const std::shared_ptr<rt::TextField>& tf, const std::string& dicKey, int maxLine,
                                 bool setY, const std::string& toCase, bool toCenter) {
    if (!_langNow || !tf) return;
    int startSize = wholeSizeOf(*tf) + 1;
    TextEntry* entry = findText(tf.get());
    if (!entry) {
        _redrawList.push_back({tf, std::nullopt});
        entry = &_redrawList.back();
    } else {
        setY = false;
    }
    std::string key = dicKey;
    std::string rule = toCase;
    int centre = 0;
    if (setY) {
        centre = wholePixels(tf->y() + tf->height() / 2);
        maxLine = std::clamp(maxLine, 1, 999);
        entry->params = TextParams{key, centre, maxLine, rule, startSize, toCenter};
    } else if (entry->params) {
        key = entry->params->key;
        centre = entry->params->centre;
        maxLine = entry->params->maxLine;
        rule = entry->params->toCase;
        startSize = entry->params->startSize;
        toCenter = entry->params->toCenter;
    } else {
        // Never remembered (first call with setY false): use the arguments as they are.
        centre = wholePixels(tf->y() + tf->height() / 2);
        maxLine = std::clamp(maxLine, 1, 999);
    }
    auto found = getTxt(key);
    std::string text = found && !found->empty() ? *found : "!!!" + key + "!!!";
    text = applyCase(text, rule);
    writeInArea(tf, text, maxLine, startSize, false, false, true);
    if (toCenter) tf->setY(centre - 2 - tf->textHeight() * ratioOf(*tf) / 2);
}

void LocalizationEngine::writeInArea(const std::shared_ptr<rt::TextField>& tf, const std::string& strIn, int maxLine,
                                     int size, bool toCenter, bool setY, bool fromLoc, const std::string& language) {
    if (!tf) return;
    const std::string str = strIn;  // the caller may pass the field's own text, which fitting replaces
    rt::TextFormat fmt = tf->getTextFormat();
    fmt.bold = true;
    int w = wholePixels(tf->width());
    int h = wholePixels(tf->height());
    double centre = tf->y() + tf->height() / 2;

    // A field set directly before keeps its area record, also when locText sets it.
    AreaEntry* entry = findArea(tf.get());
    if (!entry && !fromLoc) {
        _redrawListAreas.push_back({tf, std::nullopt});
        entry = &_redrawListAreas.back();
    } else {
        setY = false;
    }
    size = size == -1 ? wholeSizeOf(*tf) + 1 : size + 1;
    int startSize = size;
    std::string tag = language;
    if (!setY && entry && entry->params) {
        centre = entry->params->centre;
        maxLine = entry->params->maxLine;
        size = entry->params->startSize;
        toCenter = entry->params->toCenter;
        tag = entry->params->language;
    }
    if (size < 0) size = 30;
    // Before the layout is measured: the tag picks the glyph forms (and so the metrics) of the text.
    if (tag.empty() && _langNow) tag = _langNow->tag();
    if (!tag.empty()) tf->language = tag;

    double ratio = ratioOf(*tf);
    double pct = std::floor(ratio * 100 + 0.5);
    _dSclX = (pct == 75 || pct == 80) ? 1.1 : 1;

    // The rule: going down one point at a time from one below the start size, for at most
    // kMaxFitPasses sizes (never below 1 point), the first size that fits, so the largest. When
    // none does, the field keeps the given text, unwrapped, at the smallest size tried.
    // Laying out every size is slow for long texts, so the sizes are searched: a size too big in
    // lines or height is taken to be too big at every larger size, so halving the range finds the
    // smallest such size, and the answer is the first size below it that fits (each size laid out
    // once). A size that is only too wide (the engine's wrap breaks a line only past the field's
    // width, the fit wants 5 px to spare) says nothing about the sizes above it, so it does not
    // bound the search. Only where the wrap needs fewer lines at a larger size can the answer be
    // below the point-by-point one.
    enum class Fit { Fits, OnlyTooWide, TooBig };
    int largest = atLeastOne(size - 1), smallest = atLeastOne(size - kMaxFitPasses);
    std::vector<std::optional<Fit>> tried(static_cast<size_t>(largest - smallest + 1));
    std::string fitText;  // the field's text, as wrapped, at the largest size found to fit
    int fitSize = 0, lastTried = 0;
    _fitPasses = 0;
    auto at = [&](int s) {
        auto& seen = tried[static_cast<size_t>(largest - s)];
        if (seen) return *seen;
        ++_fitPasses;
        lastTried = s;
        tf->setText(str);
        fmt.size = s;
        tf->setTextFormat(fmt);
        int lines = claclLen(*tf, fmt);
        bool lengthOk = !(lines > maxLine) && !(tf->textHeight() + 5 > h);
        bool widthOk = !(tf->textWidth() * _dSclX + 5 > w);
        seen = lengthOk && widthOk ? Fit::Fits : lengthOk ? Fit::OnlyTooWide : Fit::TooBig;
        if (seen == Fit::Fits && s > fitSize) {
            fitSize = s;
            fitText = tf->text();
        }
        return *seen;
    };
    std::optional<int> found;
    if (at(largest) == Fit::Fits) {
        found = largest;
    } else {
        int lo = smallest, hi = at(largest) == Fit::TooBig ? largest : largest + 1;  // the first too big
        while (lo < hi) {
            int mid = lo + (hi - lo) / 2;
            if (at(mid) == Fit::TooBig) hi = mid;
            else lo = mid + 1;
        }
        for (int s = lo - 1; s >= smallest && !found; --s)
            if (at(s) == Fit::Fits) found = s;
    }
    if (!found) {
        size = smallest;
        tf->setText(str);
    } else {
        size = *found;
        if (lastTried != size) {  // the field holds a later try: put back what this size gave
            tf->setText(fitText);
            fmt.size = size;
            tf->setTextFormat(fmt);
        }
    }
    // The field holds the fitted text in this format already unless no size fitted or the language
    // offsets it; setting it again would only lay the same text out once more.
    const int finalSize = atLeastOne(size + sizeAdditive());
    if (!found || finalSize != size) {
        fmt.size = finalSize;
        tf->setTextFormat(fmt);
    }

    if (setY && entry) entry->params = AreaParams{centre, std::clamp(maxLine, 1, 999), startSize, toCenter, language};
    if (toCenter) tf->setY(centre - 2 - tf->textHeight() * ratio / 2);
}

namespace {

// A paragraph separator of the layout (where pango starts a new paragraph): LF, CR (a CR LF pair is
// one separator) and U+2029.
bool isSeparatorAt(const std::string& s, size_t b) {
    return s[b] == '\n' || s[b] == '\r' || s.compare(b, 3, "\xE2\x80\xA9") == 0;
}

// The engine's wrap, one character at a time as the rule has it, without laying the growing text out
// once per character. The text's width is that of its widest paragraph, each paragraph laid out on
// its own, so only the paragraph a character joins is measured again. And its width is known
// within a margin from the advances of the text laid out once: a paragraph well inside the field
// or well past it needs no layout; only the few characters around the field's edge are measured,
// by laying out that paragraph alone.
class EngineWrap {
public:
    EngineWrap(rt::TextField& tf, const rt::TextFormat& fmt, const std::string& whole, int fieldW, double factor,
               int margin)
        : tf_(tf), fmt_(fmt), fieldW_(fieldW), factor_(factor), margin_(margin) {
        // The field holds the whole text, laid out; a wrapping field's lines are not the text's
        // widths, so the advances come from an unwrapped copy then.
        std::vector<double> adv;
        if (tf.multiline && tf.wordWrap) {
            auto copy = std::make_shared<rt::TextField>();
            copy->setBox(tf.boxWidth(), tf.boxHeight());
            copy->multiline = true;
            copy->language = tf.language;
            copy->setDefaultTextFormat(tf.defaultTextFormat());
            copy->setText(whole);
            copy->setTextFormat(fmt);
            adv = copy->layout().advances();
        } else {
            adv = tf.layout().advances();
        }
        before_.assign(whole.size() + 1, 0.0);
        size_t c = 0;
        for (size_t b = 0; b < whole.size(); ++c) {
            size_t n = rt::text::sequenceLength(whole, b);
            double a = c < adv.size() ? adv[c] : 0;
            for (size_t k = 1; k <= n; ++k) before_[b + k] = before_[b] + (k == n ? a : 0);
            b += n;
        }
        // How far a paragraph laid out alone may differ from the sum of its advances in the whole
        // text: shaping at its two ends (joining forms, kerning, a split cluster) and letter spacing
        // there, at most about a character. Not for tabs (their width depends on where they stand),
        // line separators and wrapping fields (the paragraph may be several lines).
        double size = fmt.size.value_or(rt::text::kDefaultFontSize);
        double spacing = std::abs(fmt.letterSpacing.value_or(0));
        slack_ = std::isfinite(size) && std::isfinite(spacing) ? std::max(1.0, size) + 2 * spacing + 1 : -1;
        estimatesAbove_ = !(tf.multiline && tf.wordWrap);
        if (whole.find('\t') != std::string::npos || whole.find("\xE2\x80\xA8") != std::string::npos) slack_ = -1;
    }

    // Whether the paragraph a[from, to), which came from whole[wholeFrom, wholeTo), is wider than the
    // field (as the rule measures: its width times the factor, cut to whole pixels, plus the margin).
    bool tooWide(const std::string& a, size_t from, size_t to, size_t wholeFrom, size_t wholeTo) {
        if (from == to) return margin_ > fieldW_;
        if (slack_ >= 0) {
            double sum = before_[wholeTo] - before_[wholeFrom];
            if ((sum + slack_) * factor_ + margin_ <= fieldW_) return false;
            if (estimatesAbove_ && (sum - slack_) * factor_ + margin_ >= fieldW_ + 1) return true;
        }
        // Shaping sees the characters around a paragraph (a mark after a line break is not shown on
        // a dotted circle, as it is at the start of the text): a separator stands in for them.
        std::string p = (from > 0 ? "\n" : "") + a.substr(from, to - from) + (to < a.size() ? "\n" : "");
        if (auto it = known_.find(p); it != known_.end()) return it->second;
        tf_.setText(p);
        tf_.setTextFormat(fmt_);
        bool wide = wholePixels(tf_.textWidth() * factor_) + margin_ > fieldW_;
        known_.emplace(std::move(p), wide);
        return wide;
    }

private:
    rt::TextField& tf_;
    const rt::TextFormat& fmt_;
    int fieldW_;
    double factor_;
    int margin_;
    std::vector<double> before_;  // advances of the whole text before each byte
    double slack_ = -1;           // below 0: every paragraph is measured
    bool estimatesAbove_ = true;  // a sum well past the field means too wide
    std::unordered_map<std::string, bool> known_;
};

}  // namespace

int LocalizationEngine::claclLen(rt::TextField& tf, const rt::TextFormat& fmt) {
    std::string whole = tf.text();
    tf.setText("");
    int fieldW = wholePixels(tf.width());
    tf.setText(whole);
    tf.setTextFormat(fmt);
    int measured = wholePixels(tf.textWidth() * _dSclX);
    int lines = 1;
    if (measured + WIDTH_MARGIN > fieldW) {
        // A grows one character of the text at a time; whenever it is wider than the field, the last
        // space in it (anywhere in it) becomes a line break, or where there is none the character
        // just added gives way to one. Its width is that of its widest paragraph.
        EngineWrap wrap(tf, fmt, whole, fieldW, _dSclX, WIDTH_MARGIN);
        std::string a;
        std::vector<size_t> from;  // the byte of `whole` each byte of A came from
        size_t lastStart = 0;      // where A's last paragraph starts
        bool earlierTooWide = false;
        // Finds the paragraphs again after a break or a separator: the last one, and whether any
        // before it is too wide.
        auto survey = [&] {
            earlierTooWide = false;
            size_t start = 0;
            for (size_t i = 0; i < a.size(); ++i) {
                if (!isSeparatorAt(a, i)) continue;
                if (!earlierTooWide && wrap.tooWide(a, start, i, from[std::min(start, i)], from[i])) earlierTooWide = true;
                i += a.compare(i, 2, "\r\n") == 0 ? 1 : a[i] == '\n' || a[i] == '\r' ? 0 : 2;
                start = i + 1;
            }
            lastStart = start;
        };
        for (size_t b = 0; b < whole.size();) {
            size_t n = rt::text::sequenceLength(whole, b);
            size_t at = a.size();
            a.append(whole, b, n);
            for (size_t k = 0; k < n; ++k) from.push_back(b);
            b += n;
            if (isSeparatorAt(a, at)) survey();
            bool tooWide = earlierTooWide || wrap.tooWide(a, lastStart, a.size(), lastStart < a.size() ? from[lastStart] : b, b);
            if (tooWide) {
                ++lines;
                size_t pos = a.rfind(' ');
                size_t len = 1;
                if (pos == std::string::npos) {
                    // No space to break at: the character just added gives way to the break.
                    pos = at;
                    len = a.size() - at;
                    lines += 1000;
                }
                a.replace(pos, len, "\n");
                from.erase(from.begin() + static_cast<std::ptrdiff_t>(pos + 1),
                           from.begin() + static_cast<std::ptrdiff_t>(pos + len));
                survey();
            }
        }
        tf.setText(a);
        tf.setTextFormat(fmt);
    }
    return lines;
}

}  // namespace localization
