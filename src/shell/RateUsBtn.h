#pragma once
// The rate-us button (symbol "RateUsBtn": frame "up", pressed frame "down"). A click opens the
// main timeline's rating prompt. When it first enters the stage it decides whether it shows; after
// that it only hides, when the prompt reports a rating or the in-app review limit.
#include "runtime/display/Clip.h"

namespace shell {

class RateBoxExample;

class RateUsBtn : public rt::Clip {
public:
    RateUsBtn();
    ~RateUsBtn() override;

    // Opens the rating prompt; does nothing without one.
    void displayRating(rt::Event* e = nullptr);

private:
    void onAddedToStage(rt::Event& e);
    void onClick(rt::Event& e);
    void onPress(rt::Event& e);
    void onRelease(rt::Event& e);
    void onDidRate(rt::Event& e);
    void onLimitReached(rt::Event& e);
    std::shared_ptr<RateBoxExample> prompt() const;

    std::weak_ptr<RateBoxExample> listenedPrompt_;
};

}  // namespace shell
