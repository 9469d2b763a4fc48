#include "runtime/ext/StandInDrawing.h"

#include "runtime/display/Stage.h"
#include "runtime/display/TextField.h"

namespace rt::ext {

std::shared_ptr<TextField> standInLabel(const std::string& text, double x, double y, double w, double h, double size,
                                        uint32_t color, bool bold) {
    auto tf = std::make_shared<TextField>();
    tf->setPosition(x, y);
    tf->setBox(w, h);
    tf->multiline = true;
    tf->wordWrap = true;
    tf->selectable = false;
    tf->setMouseEnabled(false);
    TextFormat f;
    f.size = size;
    f.bold = bold;
    f.color = color;
    f.align = "center";
    tf->setDefaultTextFormat(f);
    tf->setText(text);
    return tf;
}

std::shared_ptr<Container> standInCard(const std::string& name, const std::string& title, const std::string& text) {
    using namespace palette;
    auto c = std::make_shared<Container>();
    c->setName(name);
    auto& g = c->graphics;
    // Filled before a line style is set, so only the panel below gets the ink outline.
    g.beginFill(kNight, 0.6);
    g.drawRect(0, 0, Stage::kDesignWidth, Stage::kDesignHeight);
    g.endFill();
    g.lineStyle(4, kInk);
    g.beginFill(kCream);
    g.drawRoundRect(240, 134, 800, 500, 24);
    g.endFill();
    // The title ends at y 230 and the text at 450, which leaves the panel free from there down to
    // 634.
    c->addChild(standInLabel(title, 280, 170, 720, 60, 34, kInk, true));
    c->addChild(standInLabel(text, 300, 250, 680, 200, 22, kInk, false));
    return c;
}

std::shared_ptr<Container> standInButton(const std::string& name, const std::string& caption, uint32_t face) {
    using namespace palette;
    auto b = std::make_shared<Container>();
    b->setName(name);
    b->setButtonMode(true);
    b->setMouseChildren(false);
    auto& g = b->graphics;
    // Drawn around (0, 0), so a button placed at x 640 spans 530 to 750.
    g.lineStyle(4, kInk);
    g.beginFill(face);
    g.drawRoundRect(-110, -48, 220, 96, 24);
    g.endFill();
    b->addChild(standInLabel(caption, -105, -18, 210, 40, 24, kWhite, true));
    return b;
}

}  // namespace rt::ext
