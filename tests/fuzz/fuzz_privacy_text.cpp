// What the maker's server answers for the privacy panel and the EU bar: the input is the answer
// to "privacy.mobile.html" and to "cookie.privacy.php" of a new privacy facade, and a stored text
// record. Checks that the clean-up never grows a text, that a record reads back at most what it
// holds, and that the panel's limits and the bar's placement stay finite.
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "FuzzSupport.h"
#include "com/privacy/PrivacyBottomBar.h"
#include "com/privacy/PrivacyPolicy.h"
#include "com/privacy/StoredText.h"
#include "runtime/art/Library.h"
#include "runtime/net/Net.h"
#include "runtime/testing/Harness.h"

namespace {

rt::testing::Harness* harness = nullptr;
std::string answer;

std::string repositoryRoot() {
    return std::filesystem::path(__FILE__).parent_path().parent_path().parent_path().string();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quiet();
    rt::testing::HarnessOptions o;
    o.loadAssets = false;
    std::error_code ec;
    if (std::filesystem::is_directory("/dev/shm", ec)) {
        std::string dir = "/dev/shm/washday-fuzz-privacy-XXXXXX";
        if (mkdtemp(dir.data())) o.dataDir = dir;
    }
    std::string art = repositoryRoot() + "/assets/art/privacy/panels.json";
    o.boot = [art](rt::Stage&) { rt::art::library().loadFile(art); };
    harness = new rt::testing::Harness(std::move(o));
    if (!harness->ok()) fuzz::fail("the harness does not start");
    fuzz::quiet();
    // Every request of the facade gets the fuzzer's input as its answer.
    rt::net::setTransport([](const rt::net::Request&, std::function<void(rt::net::Response)> done) {
        rt::net::Response r;
        r.status = 200;
        r.body = answer;
        done(std::move(r));
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    answer = fuzz::text(data, size);
    std::string cleaned = privacy::PrivacyPolicy::cleanHtml(answer);
    FUZZ_CHECK(cleaned.size() <= answer.size());
    if (auto text = privacy::StoredText::decode(answer)) FUZZ_CHECK(text->size() + 2 <= answer.size());
    if (auto record = privacy::StoredText::encode(answer)) FUZZ_CHECK(privacy::StoredText::decode(*record) == answer);

    auto facade = std::make_shared<privacy::PrivacyPolicy>();
    auto host = std::make_shared<rt::Clip>();
    harness->stage().addChild(host);
    facade->EUzone(host);
    harness->tick(2);
    FUZZ_CHECK(facade->txtYm() <= 400);
    FUZZ_CHECK(std::isfinite(facade->txt()->y()));
    if (facade->bottomBar()->parent()) {
        FUZZ_CHECK(std::isfinite(facade->bottomBar()->y()));
        FUZZ_CHECK(facade->bottomBar()->txt()->defaultTextFormat().size.value_or(1) >= 1);
    }
    facade->hideBar();
    host->removeFromParent();
    return 0;
}
