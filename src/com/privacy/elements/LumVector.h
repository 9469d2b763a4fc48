#pragma once
// Element "vec": one vector clip of the artwork table; `defPic` replaces the clip by a new one
// (none for a name the table does not hold).
#include <memory>
#include <string>

#include "com/privacy/elements/LumArtwork.h"

namespace privacy {

class LumVector : public LumArtwork {
public:
    // The clip shown; none before the first defPic or after a name the table does not hold.
    std::shared_ptr<rt::Clip> mc;

    void setDefPic(const std::string& name) override;
    void dispose() override;

    const PropertyTable& scriptProperties() const override;

protected:
    rt::Node* artwork() const override { return mc.get(); }
};

}  // namespace privacy
