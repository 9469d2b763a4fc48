// The link opener: which links go out, and what the fake records.
#include <gtest/gtest.h>

#include "runtime/core/Log.h"
#include "runtime/device/LinkOpener.h"

namespace {

// Pairs each address with whether openLink must accept it. The scheme is matched without regard to
// case, and a space or line break refuses even a web address.
TEST(Links, OnlyWebAndStoreLinksGoToTheOpener) {
    auto fake = std::make_shared<rt::FakeLinkOpener>();
    rt::setLinkOpener(fake);
    rt::log::clear();
    const std::vector<std::pair<std::string, bool>> cases = {
        {"https://example.com/a?b=1", true},     {"http://example.com", true},
        {"HTTPS://EXAMPLE.COM", true},           {"market://details?id=com.example.a", true},
        {"itms-apps://apps.example.com/id1", true}, {"itms-appss://x", true},
        {"amzn://apps/android?p=com.example", true}, {"javascript:alert(1)", false},
        {"file:///etc/passwd", false},           {"-help", false},
        {"https://exa mple.com", false},         {"https://example.com/\n", false},
        {"data:text/html,hi", false},            {"", false}};
    size_t opened = 0;
    for (const auto& [url, open] : cases) {
        EXPECT_EQ(rt::openLink(url), open) << url;
        // Adds 1 for each accepted link, 7 in this table. The size check below then proves that no
        // refused link reached the fake, and guards the access to its first entry.
        opened += open;
    }
    ASSERT_EQ(fake->opened.size(), opened);
    // The opener gets the full address, query included, and "_blank" as the target when the caller
    // names none. Only the log line is shortened.
    EXPECT_EQ(fake->opened[0], (std::pair<std::string, std::string>{"https://example.com/a?b=1", "_blank"}));
    EXPECT_TRUE(rt::log::contains("[rt.links] refused a link with the scheme \"javascript\""));
    EXPECT_TRUE(rt::log::contains("[rt.links] open https://example.com/a")) << "web addresses without their query";
    EXPECT_FALSE(rt::log::contains("b=1"));
    // The opener is shared by the process, so the fake is taken out again for later tests.
    rt::setLinkOpener(nullptr);
}

TEST(Links, TheDesktopOpenerOnlyLogsStoreLinks) {
    rt::log::clear();
    rt::SystemLinkOpener desktop;
    // Calls the opener directly, without openLink in front. The store line keeps its query, since
    // the id there is what names the app.
    desktop.open("market://details?id=com.example.a", "_blank");
    EXPECT_TRUE(rt::log::contains("[rt.links] store page (there is no store on the desktop): market://details?id=com.example.a"));
}

}  // namespace
