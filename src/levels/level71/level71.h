#pragma once
// Scene 71, the six-category dress-up finale, which no level choice builds (the shared play is in
// common/DressUpScene.h). Category N opens page N, a strip of six options (a pattern clip) that
// changes the girl's part `designN`: parts 1, 2 and 6 show option k at frame k, parts 3 to 5 at
// frame k + 1; parts 3 to 6 are wiped in over 2 s. The end screen slides Play again to (992, 256)
// and More games to (992, 565); when the banner placeholder has arrived the advert banner is
// hidden, only where adverts are supported, and nothing else is asked for.
#include "levels/common/DressUpScene.h"
#include "runtime/art/Link.h"

namespace levels::level71 {

class level71 : public common::DressUpScene {
public:
    level71();
    ~level71() override;

    static rt::art::Contract<level71> contract();
    // The frame of part `page` that shows option `option`.
    static int frameFor(int page, int option) { return page >= 3 && page <= 5 ? option + 1 : option; }

protected:
    void applyOption(int page, int option) override;
    void showChartboostNow() override;
};

}  // namespace levels::level71
