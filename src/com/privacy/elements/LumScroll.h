#pragma once
// Element "scroll": the year-of-birth scroller (clip "McScroll" with the arrow buttons `btnUp` and
// `btnDown` and the three-line text `txt`). Dragging up or holding the up arrow gives earlier
// years, down later ones; a step comes each time the accumulated movement passes 21 (a held
// arrow adds 3 a tick). The first view shows the default year above "---"; the first upward step
// only brings it into the middle. No year above the current one.
#include <memory>
#include <string>
#include <vector>

#include "com/privacy/elements/LumEf.h"

namespace privacy {

class LumScroll : public LumEf {
public:
    LumScroll();

    // The year in the middle line: -1 until set-up, then the current year - the default age.
    int yearUser = -1;
    bool yearMoved = false;
    std::shared_ptr<rt::Clip> mc;

    int userAge() const;
    // The default age: the middle year becomes current year - age and the first view returns.
    void setAgeAdult(int age);
    void dispose() override;

    const PropertyTable& scriptProperties() const override;

    static constexpr int kThreshold = 21;
    static constexpr int kButtonSpeed = 3;

private:
    enum class Pointer { Idle, Dragging, UpHeld, DownHeld };
    void onAdded(rt::Event& e);
    void setUp();
    void tick();
    void stepBy(int s);
    void drawFirstView();
    void drawView();
    void show(int top, const std::string& middle, int bottom);
    double pointerY() const;

    int defaultAge_ = 18;
    int yearMax_ = 0;
    Pointer pointer_ = Pointer::Idle;
    double lastY_ = 0;
    int accumulated_ = 0;
    bool setUp_ = false;
    std::vector<rt::Connection> listening_;
};

}  // namespace privacy
