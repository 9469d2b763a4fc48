// The more-games cache as the library finds it on the device: the input, cut at each "\xff\xff",
// is the raw list file, then the raw info file and the raw icon file of each of a few games. Loaded
// as at a start, drawn on the screen and run a few frames. Checks the list's keys, the links opened
// and the files written (see LumosnestRun.h).
#include <vector>

#include "LumosnestRun.h"
#include "runtime/files/Roots.h"

namespace {

fuzz::LumosnestRun run;
const char* const kGames[] = {"1/1", "2/2", "12/345", "-3/7"};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    run.start();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using com::lumosnest::MoreGamesApp;
    using rt::files::Root;
    run.clean();
    auto p = fuzz::parts(fuzz::text(data, size));
    const std::string dir = MoreGamesApp::DIRECTORY + "/";
    rt::files::writeAll(Root::Documents, dir + "list_" + fuzz::kGameKey + ".jsn", p[0]);
    for (size_t g = 0; g < std::size(kGames); ++g) {
        if (p.size() > 1 + 2 * g) rt::files::writeAll(Root::Documents, dir + kGames[g] + "/info.jsn", p[1 + 2 * g]);
        if (p.size() > 2 + 2 * g) rt::files::writeAll(Root::Documents, dir + kGames[g] + "/ico.ibm", p[2 + 2 * g]);
    }
    auto more = std::make_shared<MoreGamesApp>(fuzz::kGameKey, [](const std::shared_ptr<com::lumosnest::GameInfo>& r) {
        com::lumosnest::LumosNest::moreAppSendClick(r);
    });
    more->show(run.host);
    run.harness->tick(3);
    for (int i = 0; i < static_cast<int>(more->viewList().size()); ++i)
        com::lumosnest::LumosNest::moreAppSendClick(more->getGameInfo(i));
    run.check(*more);
    more->hide();
    rt::log::clear();
    return 0;
}
