#pragma once
// Element "prtask": the parental gate (clip "McParentsTask"): a sum to solve (kind 1 a x b, kind 2
// l - X = d) and six answer buttons b0 to b5, one or more of them showing the answer. `state` is
// -1 untouched, 1 solved, 2 after a wrong answer (a new task shows with the notice `txt_wrong`),
// 3 when the wrong answers reach `errorMax`. The element never locks; the script reads `state`.
#include <memory>

#include "com/privacy/elements/LumEf.h"

namespace privacy {

class LumParentsTask : public LumEf {
public:
    LumParentsTask();

    int state = -1;
    int result = 0;
    int errorK = 0;
    int errorMax = 2;
    std::shared_ptr<rt::Clip> mc;

    // 1 multiplication, 2 subtraction; any other value keeps the kind. A new task at once.
    void setVersion(int version);
    void dispose() override;

    const PropertyTable& scriptProperties() const override;

private:
    void makeTask();
    void onAnswer(rt::Event& e);
    void setField(const char* name, const std::string& text);

    int version_ = 1;
    rt::Connection answers_;
};

}  // namespace privacy
