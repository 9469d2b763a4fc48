#pragma once
// Loads one banner picture (an icon or a three-icon background) into its holder: on success the
// icon to refresh is told, then the picture is smoothed, sized and added; on failure the holder
// stays empty ("Error: " and the failure are traced) and nothing is tried again.
#include <memory>
#include <string>

#include "runtime/net/Net.h"

namespace rt {
class Container;
}

namespace com::lumosnest::construct {
class Frame1;
}

namespace com::lumosnest::utils {

class LoadThumb {
public:
    // Larger pictures than this are refused (before their pixels are made).
    static constexpr long long kMaxPixels = 2048LL * 2048;

    LoadThumb() = default;
    ~LoadThumb();
    LoadThumb(const LoadThumb&) = delete;
    LoadThumb& operator=(const LoadThumb&) = delete;

    void load(const std::string& url, const std::shared_ptr<rt::Container>& clip, bool bg = false, bool h = false,
              double size = 192, const std::shared_ptr<construct::Frame1>& icon = nullptr);
    bool loaded() const { return loaded_; }

private:
    std::weak_ptr<rt::Container> clip_;
    std::weak_ptr<construct::Frame1> icon_;
    bool bg_ = false, h_ = false;
    double size_ = 192;
    bool loaded_ = false;
    rt::net::RequestId request_ = 0;
    std::shared_ptr<int> token_ = std::make_shared<int>(0);
};

}  // namespace com::lumosnest::utils
