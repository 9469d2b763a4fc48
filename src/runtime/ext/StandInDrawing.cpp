#include "runtime/ext/StandInDrawing.h"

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

}  // namespace rt::ext
