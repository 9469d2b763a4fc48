#include "com/lumosnest/LumosNest.h"

#include "runtime/core/RunScope.h"
#include "runtime/display/Clip.h"
#include "runtime/display/Container.h"

// First form of the cross-promotion facade: it records what the shell hands it and carries the
// event channel; the library behind it comes later.
namespace com::lumosnest {

namespace {

struct State {
    std::weak_ptr<rt::Container> container;
    std::string gameKey;
    int bannerVersion = 2;
    int bannerAlign = 0;
    int initCalls = 0;
    bool started = false;
};

State& state() {
    static State s;
    rt::run::onReset(&s, [] { LumosNest::reset(); });
    return s;
}

}  // namespace

rt::EventDispatcher& LumosNest::DISPACHER() {
    static std::shared_ptr<rt::EventDispatcher> channel = std::make_shared<rt::EventDispatcher>();
    return *channel;
}

void LumosNest::init(const std::shared_ptr<rt::Container>& container, const std::string& gameKey, int bannerVersion,
                     int bannerAlign) {
    auto& s = state();
    s.container = container;
    s.gameKey = gameKey;
    s.bannerVersion = bannerVersion;
    s.bannerAlign = bannerAlign;
    s.initCalls += 1;
}

void LumosNest::initByEvent(rt::Event*) {
    auto& s = state();
    if (s.started) return;
    s.started = true;
}

bool LumosNest::inited() { return state().started; }
void LumosNest::showMoreGamesApp(const std::shared_ptr<rt::Clip>&) {}
void LumosNest::showInterstitialAds(const std::shared_ptr<rt::Node>&, int) {}
void LumosNest::show(const std::string&, double, double, double, double, const std::shared_ptr<rt::Container>&,
                     double, double, double, double, double) {}
void LumosNest::hide() {}
void LumosNest::scanInstalledGames(const std::optional<std::string>&, const std::optional<std::string>&) {}
std::optional<std::pair<bool, bool>> LumosNest::loadStorageRights() { return std::nullopt; }

std::string LumosNest::recordedGameKey() { return state().gameKey; }
int LumosNest::initCalls() { return state().initCalls; }

void LumosNest::reset() {
    state() = State{};
    DISPACHER().removeAllListeners();
}

}  // namespace com::lumosnest
