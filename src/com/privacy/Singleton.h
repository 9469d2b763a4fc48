#pragma once
// A per-run singleton that only its class's init() makes (the consent gate, advertising consent,
// the advertising identifier, the app group): init() calls make(), the constructor calls
// checkMaking(), which refuses any other construction with "Instantiate with init() first", and
// instance() refuses before init() with "Call init method first". The instance goes when the run
// stops; a class with a static onRunReset() has it called then, after the instance is gone.
#include <memory>
#include <stdexcept>

#include "runtime/core/RunScope.h"

namespace privacy {

template <class T>
class Singleton {
public:
    static std::shared_ptr<T>& held() {
        static std::shared_ptr<T> s;
        rt::run::onReset(&s, [] {
            auto gone = std::move(s);
            s.reset();
            gone.reset();
            if constexpr (requires { T::onRunReset(); }) T::onRunReset();
        });
        return s;
    }
    // Makes the instance when there is none; true when this call made it.
    static bool make() {
        auto& s = held();
        if (s) return false;
        making() = true;
        try {
            s = std::make_shared<T>();
        } catch (...) {
            making() = false;
            throw;
        }
        making() = false;
        return true;
    }
    static std::shared_ptr<T> instance() {
        if (!held()) throw std::logic_error("Call init method first");
        return held();
    }
    static void checkMaking() {
        if (!making()) throw std::logic_error("Instantiate with init() first");
    }

private:
    static bool& making() {
        static bool flag = false;
        return flag;
    }
};

}  // namespace privacy
