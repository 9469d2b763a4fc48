#pragma once
// Scene 9, the dress-up finale and the game's end screen: nine categories (the shared play is in
// common/DressUpScene.h). Pages 1 to 6 hold strips of 11 options: page 1 the outfit `design1`,
// page 2 the hair `design2`, pages 3 to 6 `design3`, `design4` with `design44`, `design5` and
// `design6`, wiped in. Categories 7 to 9 open page 10, six buttons that each step one part:
// `obj1` the eyes' `design71`, `obj2` `design8`, `obj3` `design91` and `design92`, `obj4` the eyes'
// `design73`, `obj5` their `design74`, `obj6` their `design72` (the first taps of obj1 and obj3 show
// frame 1). The hair starts as the style chosen in the hairstyle scene (`hairpick`). The end screen
// slides Play again, More games and the rate-us button to x 992; when the banner placeholder has
// arrived the advert banner is hidden and the house interstitial asked for.
#include <memory>
#include <string>
#include <vector>

#include "levels/common/DressUpScene.h"
#include "runtime/art/Link.h"

namespace levels::level9 {

class level9 : public common::DressUpScene {
public:
    level9();
    ~level9() override;

    static rt::art::Contract<level9> contract();
    // The frame of `design2` for a hairstyle: styles 1 and 2 trade frames, 3 to 5 keep theirs;
    // 0 (keep the hair as placed) for any other value.
    static int hairFrameFor(int hairpick);

    bool mvar1 = false;  // obj3 tapped once
    bool mvar2 = false;  // obj1 tapped once

protected:
    void applyOption(int page, int option) override;
    void applyButton(int n) override;
    void showChartboostNow() override;

private:
    void hairPreset();
    // The child `part` of both eyes.
    std::vector<std::shared_ptr<rt::Clip>> eyes(const std::string& part) const;
};

}  // namespace levels::level9
