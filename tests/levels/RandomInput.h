#pragma once
// Presses, drags, releases and waits at random places and moments, for the tests that play a scene
// among a child's stray input. Seeded, so a failure comes back with its seed.
#include <random>
#include <string>
#include <vector>

#include "HostedScene.h"

namespace levels::testing {

class RandomInput {
public:
    // `targets`: scene paths of things that answer, pressed now and then.
    RandomInput(HostedScene& s, unsigned seed, std::vector<std::string> targets)
        : s_(s), rng_(seed), targets_(std::move(targets)) {}

    int any(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }

    // One stray action; every press it makes is released again.
    void once() {
        switch (any(0, 4)) {
            case 0: s_.h->tap(any(0, 1280), any(0, 768)); break;
            case 1: s_.h->drag(any(0, 1280), any(0, 768), any(0, 1280), any(0, 768), any(1, 6)); break;
            case 2: s_.h->release(any(0, 1280), any(0, 768)); break;
            case 3: {
                if (targets_.empty()) break;
                const auto& path = targets_[static_cast<size_t>(any(0, static_cast<int>(targets_.size()) - 1))];
                auto n = s_.level->find(path);
                if (!n || !n->onStage()) break;
                auto c = s_.centre(path);
                s_.h->press(c.x, c.y);
                if (any(0, 1)) s_.h->move(c.x + any(-40, 40), c.y + any(-40, 40));
                s_.h->release(c.x, c.y);
                break;
            }
            default: s_.h->advance(any(0, 700)); break;
        }
    }
    // Up to `most` stray actions.
    void some(int most = 2) {
        for (int k = any(0, most); k > 0; --k) once();
    }

private:
    HostedScene& s_;
    std::mt19937 rng_;
    std::vector<std::string> targets_;
};

}  // namespace levels::testing
