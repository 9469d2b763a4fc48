#pragma once
// A text field with a fixed box. Text lengths and indices count UTF-16 units.
// Layout, measurement and drawing go through rt::text (pango, the fixed Noto family list).
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runtime/display/Node.h"

namespace rt {

namespace text { class Layout; }

struct TextFormat {
    std::optional<std::string> font;   // family; default: the fixed UI family list
    std::optional<double> size;        // points (1 pt = 1 design pixel)
    std::optional<uint32_t> color;     // 0xRRGGBB
    std::optional<bool> bold;
    std::optional<bool> italic;
    std::optional<bool> underline;
    std::optional<std::string> align;  // "left", "center", "right", "justify"
    std::optional<std::string> url;
    std::optional<double> leading;     // extra space between lines, pixels
    std::optional<double> letterSpacing;
    bool operator==(const TextFormat&) const = default;
    // Fields set in `o` override this one's.
    void merge(const TextFormat& o);
};

class TextField : public Node {
public:
    TextField();
    ~TextField() override;

    // The field's box in local space (as placed); the text is laid out inside it with a 2 px gutter.
    double boxWidth() const { return boxW_; }
    double boxHeight() const { return boxH_; }
    void setBox(double w, double h);

    const std::string& text() const { return text_; }
    void setText(const std::string& t);     // plain text; "\n" and "\r" break lines
    std::string htmlText() const { return html_; }
    void setHtmlText(const std::string& h);  // <font color size face>, <b>, <i>, <u>, <a href>, <br>, <p>
    void appendText(const std::string& t);
    int length() const;                       // UTF-16 units

    // Format of the whole text (applied to text set later as well).
    const TextFormat& defaultTextFormat() const { return defaultFormat_; }
    void setDefaultTextFormat(const TextFormat& f);
    // Applies `f` to [begin, end) of the current text (UTF-16 units); -1 means the whole text.
    // With only `begin` given (end -1) it applies to the character at `begin`. Later formats win
    // where ranges overlap; the text set later drops them (setText) or brings its own (setHtmlText).
    void setTextFormat(const TextFormat& f, int begin = -1, int end = -1);
    // Format of [begin, end) merged over the default: a field is set only when it is the same over
    // the whole range. begin -1: the whole text; end -1: the character at `begin`.
    TextFormat getTextFormat(int begin = -1, int end = -1) const;

    bool multiline = false;
    bool wordWrap = false;
    bool selectable = true;
    bool embedFonts = false;
    std::string autoSize = "none";  // "none", "left", "center", "right"
    std::string language;           // BCP 47 tag for shaping and CJK face choice ("ja", "zh-CN"...)

    // Measured size of the laid-out text (without the gutter), its lines, and per-character boxes.
    double textWidth() const;
    double textHeight() const;
    int numLines() const;
    // Box of the grapheme at a UTF-16 index in local space; none for characters not laid out.
    std::optional<Rect> getCharBoundaries(int index) const;
    // UTF-16 index of the character at a local point, -1 when none.
    int getCharIndexAtPoint(double x, double y) const;
    // True when every character has a glyph in the chosen fonts.
    bool allGlyphsFound() const;

    Rect contentBounds() const override;
    bool ownContentContains(Point local) const override;
    bool getProperty(std::string_view prop, Value& out) const override;
    bool setProperty(std::string_view prop, const Value& v) override;

    // The current layout (built lazily, rebuilt after any change).
    const text::Layout& layout() const;

    struct Run {
        int begin, end;  // UTF-16 units
        TextFormat format;
    };
    const std::vector<Run>& runs() const { return runs_; }

private:
    void invalidate();
    double boxW_ = 100, boxH_ = 100;
    std::string text_;
    std::string html_;
    TextFormat defaultFormat_;
    std::vector<Run> runs_;
    mutable std::unique_ptr<text::Layout> layout_;
};

using TextFieldPtr = std::shared_ptr<TextField>;

}  // namespace rt
