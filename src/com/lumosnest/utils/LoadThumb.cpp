/*
 * Fetches a picture over HTTP, decodes it asynchronously and adds the sized bitmap to its holder.
 * load() keeps the target and sizes in members, which the decode callback reads later. Holder and
 * icon are held weakly, so a pending load keeps neither alive.
 */
#include "com/lumosnest/utils/LoadThumb.h"

#include "com/lumosnest/LumosNest.h"
#include "com/lumosnest/construct/Frame1.h"
#include "runtime/core/Log.h"
#include "runtime/display/Bitmap.h"
#include "runtime/display/Container.h"
#include "runtime/media/Media.h"

namespace com::lumosnest::utils {

namespace {
void error(const std::string& what) { rt::log::trace("Error: " + what); }
}  // namespace

LoadThumb::~LoadThumb() {
    if (request_) rt::net::cancel(request_);
}

void LoadThumb::load(const std::string& url, const std::shared_ptr<rt::Container>& clip, bool bg, bool h, double size,
                     const std::shared_ptr<construct::Frame1>& icon) {
    clip_ = clip;
    icon_ = icon;
    bg_ = bg;
    h_ = h;
    size_ = size;
    const std::string scheme = rt::net::schemeOf(url);
    if (scheme != "http" && scheme != "https") {
        error("not a picture address: " + rt::net::redactUrl(url));
        return;
    }
    // Only this object owns token_, so the weak copy expires with it. It goes to both the request
    // and the decode, whose callbacks capture this.
    std::weak_ptr<const void> token = token_;
    rt::net::Request req;
    req.url = url;
    request_ = rt::net::send(
        std::move(req),
        [this, token](const rt::net::Response& res) {
            // The request is over, so the destructor has nothing to cancel while decoding
            // continues.
            request_ = 0;
            if (!res.ok()) {
                error(res.error.empty() ? "HTTP status " + std::to_string(res.status) : res.error);
                return;
            }
            rt::media::decodeAsync(
                res.body,
                [this](const rt::media::ImageResult& result) {
                    if (!result.ok()) {
                        error(result.error);
                        return;
                    }
                    // Set as soon as decoding succeeds, so loaded() is true and the icon is told
                    // even if the holder has gone.
                    loaded_ = true;
                    if (auto icon = icon_.lock()) LumosNest::iconLoadedUpdBanner(icon);
                    auto holder = clip_.lock();
                    if (!holder) return;
                    auto picture = std::make_shared<rt::Bitmap>(*result, true);
                    // h_ counts only together with bg_: both give 780 by 300, bg_ alone 300 by
                    // 780, and neither a square of size_.
                    if (bg_ && h_) {
                        picture->setWidth(780);
                        picture->setHeight(300);
                    } else if (bg_) {
                        picture->setWidth(300);
                        picture->setHeight(780);
                    } else {
                        picture->setWidth(size_);
                        picture->setHeight(size_);
                    }
                    holder->addChild(picture);
                },
                token, kMaxPixels);
        },
        token);
}

}  // namespace com::lumosnest::utils
