#pragma once
// What the vector and picture elements share: one piece of artwork from the artwork table, a tint
// (`color`, "#RRGGBB", "0xRRGGBB" or a decimal number) over the whole element, `width` and
// `height` remembered and applied to the artwork whenever there is some, and `scale`.
#include <optional>
#include <string>

#include "com/privacy/elements/LumEf.h"

namespace privacy {

class LumArtwork : public LumEf {
public:
    virtual void setDefPic(const std::string& name) = 0;
    void setColor(const std::string& text);
    // The artwork's size (0 while there is none).
    double picWidth() const;
    double picHeight() const;
    void setPicWidth(double w);
    void setPicHeight(double h);

    const PropertyTable& scriptProperties() const override { return properties(); }
    static const PropertyTable& properties();

protected:
    // The artwork shown, or none.
    virtual rt::Node* artwork() const = 0;
    // Gives new artwork the remembered size (a remembered 0 is not applied).
    void applyRememberedSize();

private:
    std::optional<double> width_, height_;
};

}  // namespace privacy
