#pragma once
// A popup element that carries a per-frame command list, run by the interpreter's frame loop.
#include <string>

#include "com/privacy/IPopupElement.h"

namespace privacy {

class IPopupEnterFramable : public IPopupElement {
public:
    virtual void setOnEf(const std::string& commands) = 0;
    virtual const std::string& onEf() const = 0;
};

}  // namespace privacy
