#pragma once
// The advert loading screen: a full-stage clip of the symbol "Loading" with the texts `loading` and
// `wait` and the bar `progress_bar` (its inner `bar` is scaled from 0 to 1 as the screen counts).
// Its first frame stops and labels both texts through the game's string table, found by its class
// name.
#include <memory>
#include <string>

#include "runtime/art/Link.h"
#include "runtime/display/Clip.h"
#include "runtime/display/TextField.h"

namespace adverts {

class Loading : public rt::Clip {
public:
    static inline const std::string SYMBOL = "Loading";
    static rt::art::Contract<Loading> contract() {
        return {.children = {"loading", "wait", "progress_bar.bar"}, .scripts = {{1, &Loading::frame1}}};
    }

    // The string-table class found by name ("" when the program has none).
    std::string LocalizationClass;

    std::shared_ptr<rt::TextField> loading() const { return child<rt::TextField>("loading"); }
    std::shared_ptr<rt::TextField> wait() const { return child<rt::TextField>("wait"); }
    std::shared_ptr<rt::Clip> progress_bar() const { return child<rt::Clip>("progress_bar"); }

private:
    void frame1();
};

}  // namespace adverts
