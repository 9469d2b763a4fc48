#pragma once
// What the two age pads share: the clip with its buttons and the entered age (`txt_age`),
// `yearUser` (the entered age as a number, 0 while nothing is entered, -1 before set-up),
// `correctValue` (1 when the age lies in 1 to 99), `userAge` and `ageAdult`. The pads set
// themselves up when first placed on the stage.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "com/privacy/elements/LumEf.h"

namespace privacy {

class LumAgePad : public LumEf {
public:
    int correctValue = 0;
    int yearUser = -1;
    std::shared_ptr<rt::Clip> mc;

    int userAge() const { return yearUser; }
    // Stored (18 at first) and the display refreshed; the entered age stays.
    void setAgeAdult(int age);
    void dispose() override;

    const PropertyTable& scriptProperties() const override;

protected:
    // `symbol` is the pad's clip; `plusOn18` marks the grid, whose 18 stands for 18 and over.
    LumAgePad(std::string symbol, bool plusOn18);
    // Wires the pad's buttons; false stops the set-up before the first update.
    virtual bool wireButtons() = 0;
    // Labels a button (its `txt`) and runs `onPress` when it is pressed.
    void wire(const std::shared_ptr<rt::Clip>& button, const std::string& label, std::function<void()> onPress);
    void update();

    std::string entered_;

private:
    void onAdded(rt::Event& e);

    std::string symbol_;
    bool plusOn18_;
    int defaultAge_ = 18;
    bool setUp_ = false;
    std::vector<rt::Connection> wired_;
};

}  // namespace privacy
