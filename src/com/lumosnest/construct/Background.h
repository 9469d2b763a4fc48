#pragma once
// The three-icon banner's background: an invisible outline of its nominal size (780 x 300 for
// "horizontal", 300 x 780 otherwise), so it measures that size before its picture has come, and a
// holder above it for the picture (`image_h` or `image_v` of the auth answer).
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "com/lumosnest/utils/LoadThumb.h"
#include "runtime/display/Clip.h"

namespace com::lumosnest::construct {

class Background : public rt::Clip {
public:
    Background(const std::string& type, const nlohmann::json& b);
    const std::shared_ptr<rt::Container>& holder() const { return _holder; }

private:
    std::shared_ptr<rt::Container> _holder;
    utils::LoadThumb _loader;
};

}  // namespace com::lumosnest::construct
