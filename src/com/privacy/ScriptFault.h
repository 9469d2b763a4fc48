#pragma once
#include <stdexcept>

namespace privacy {

// A fault that ends the command text being run (see CtrlEU).
class ScriptFault : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace privacy
