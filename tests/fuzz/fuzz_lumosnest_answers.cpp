// The cross-promotion server's answers: the input is the body of every answer (the auth answer, the
// more-games list, the icons and the reports), taken the way the library takes them from its start
// on, with the screen opened and every listed game tapped. Checks the list's keys, the links opened
// and the files written (see LumosnestRun.h).
#include "LumosnestRun.h"
#include "runtime/net/Net.h"

namespace {

fuzz::LumosnestRun run;
std::string answer;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    run.start();
    rt::net::setTransport([](const rt::net::Request&, std::function<void(rt::net::Response)> done) {
        rt::net::Response r;
        r.status = 200;
        r.body = answer;
        done(std::move(r));
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using com::lumosnest::LumosNest;
    answer = fuzz::text(data, size);
    run.clean();
    LumosNest::init(run.host, fuzz::kGameKey);
    LumosNest::initWithData(fuzz::kGameKey);
    run.harness->tick(2);
    auto more = LumosNest::moreGamesApp();
    FUZZ_CHECK(more);
    FUZZ_CHECK(more->viewList().size() <= com::lumosnest::MoreGamesApp::kMaxGames);
    // The list request opens 1.5 s after the start.
    run.harness->advance(1600);
    LumosNest::showMoreGamesApp(run.host);
    run.harness->tick(2);
    FUZZ_CHECK(more->viewList().size() <= 2 * com::lumosnest::MoreGamesApp::kMaxGames);
    for (int i = 0; i < static_cast<int>(more->viewList().size()) && i < 20; ++i)
        LumosNest::moreAppSendClick(more->getGameInfo(i));
    run.harness->tick(40);  // icon downloads
    run.check(*more);
    LumosNest::hide();
    rt::log::clear();
    return 0;
}
