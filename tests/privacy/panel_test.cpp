// The privacy-policy panel against the dev server: the text, its retries and their limit, the
// 3,000-character boundary, the cached record and what replaces it, the clean-up, scrolling and
// closing; and the stored text files.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "com/privacy/PrivacyBottomBar.h"
#include "com/privacy/PrivacyClasses.h"
#include "com/privacy/PrivacyPolicy.h"
#include "com/privacy/StoredText.h"
#include "devserver/DevServer.h"
#include "runtime/art/Art.h"
#include "runtime/core/Log.h"
#include "runtime/core/RunScope.h"
#include "runtime/device/Runtime.h"
#include "runtime/files/Roots.h"
#include "runtime/net/Net.h"
#include "runtime/testing/Harness.h"
#include "runtime/text/Utf.h"

namespace {

using privacy::PrivacyPolicy;
using privacy::StoredText;
using Root = rt::files::Root;

// Exercises the policy panel and its bottom bar over live requests to a local server that the
// tests reconfigure as they go. start() points the harness at that server and made() lets the
// first answer land; tests then change a route, a switch or the stored file and use h->restart()
// to see what the next start shows. The server has to be configured before the start, restart or
// ask() whose request should meet it. Bar extends the Panel fixture with a host clip and the
// cookie request. The closing tests cover the record format and the HTML clean-up by calling
// static functions directly.
const std::string kCache = "privacyPolicyCorvalane/privacypolicy.ptx";

struct Panel : ::testing::Test {
    std::unique_ptr<devserver::DevServer> server = std::make_unique<devserver::DevServer>();
    std::unique_ptr<rt::testing::Harness> h;

    void start() {
        rt::testing::HarnessOptions o;
        o.loadAssets = false;
        o.settings.makerServer = server->baseUrl();
        o.network = rt::testing::HarnessOptions::Network::Live;
        auto* s = server.get();
        // A request the server deliberately holds stays in flight, so the network counts as
        // settled once no more than the held ones remain. Waiting for zero would not end while one
        // is held.
        o.settled = [s] { return rt::net::inFlight() <= static_cast<size_t>(s->heldCount()); };
        o.boot = [](rt::Stage&) {
            // With loadAssets off, the boot step supplies just the art the panel needs and then
            // registers the classes.
            rt::art::library().clear();
            auto r = rt::art::library().loadDirectory(rt::assetDirectory() + "/art/privacy");
            ASSERT_TRUE(r.ok()) << r.text();
            privacy::registerPrivacyClasses();
        };
        h = std::make_unique<rt::testing::Harness>(o);
        ASSERT_TRUE(h->ok()) << h->error();
        rt::log::clear();
    }
    void TearDown() override {
        // The harness goes first, so its client side is gone before the server stops. The settled
        // callback also keeps a raw pointer to the server.
        h.reset();
        server->stop();
    }
    std::shared_ptr<PrivacyPolicy> panel() { return PrivacyPolicy::INS(); }
    // The facade is made (its text asked for) and the first answer is in: the request goes out
    // from here, the frame after the next brings its answer.
    std::shared_ptr<PrivacyPolicy> made() {
        auto p = panel();
        h->tick(2);
        return p;
    }
    size_t textRequests() const {
        size_t n = 0;
        // Adds one for each matching path, counted since the server's last clearRequests().
        for (auto& r : server->requests()) n += r.path == "/privacy.mobile.html";
        return n;
    }
    void serveText(const std::string& body, int status = 200) {
        server->route("/privacy.mobile.html", devserver::Answer{status, body, "text/html", 0, false, false, {}});
    }
    bool showsMessage() { return panel()->txt()->text() == PrivacyPolicy::TXT_PLEASE_CONNECT; }
};

TEST_F(Panel, TheServersTextShowsAndIsCached) {
    start();
    auto p = made();
    ASSERT_EQ(textRequests(), 1u);
    EXPECT_EQ(server->requests()[0].query, "application_id=com.washday.game&os=LNX");
    EXPECT_FALSE(showsMessage());
    EXPECT_EQ(p->txt()->y(), -340);
    // Up to two characters may precede the heading. A heading that is not found gives npos, which
    // is far above 3 and fails too.
    EXPECT_LT(p->txt()->text().find("Privacy rules of Washday"), 3u) << "cut from <body>";
    EXPECT_EQ(p->txt()->text().find("<br"), std::string::npos);
    // The lower scroll limit depends on the text's height: a box 1400 high gives 400 - 1400 =
    // -1000.
    EXPECT_EQ(p->txtYm(), static_cast<int>(400 - p->txt()->boxHeight()));
    EXPECT_FALSE(p->loadingWatched()) << "a completed request ends the retries";
    // The link rule: bold, in the link colour.
    const std::string& shown = p->txt()->text();
    // rfind() returns a byte offset while the format lookup counts UTF-16 units, so the offset is
    // converted; the two differ once a non-ASCII character comes earlier.
    auto link = p->txt()->getTextFormat(rt::text::byteToUtf16(shown, shown.rfind("web page")));
    EXPECT_EQ(link.color, PrivacyPolicy::LINK_COLOR);
    EXPECT_EQ(link.bold, true);
    // The cache: a two-byte big-endian byte count, then the field's HTML text.
    auto bytes = rt::files::readAll(Root::AppStorage, kCache);
    ASSERT_TRUE(bytes);
    ASSERT_GE(bytes->size(), 2u);
    // The casts stop a byte of 0x80 or more from being sign-extended. Bytes 0x0B and 0xB8 give 11
    // x 256 + 184 = 3000.
    size_t n = (static_cast<unsigned char>((*bytes)[0]) << 8) | static_cast<unsigned char>((*bytes)[1]);
    EXPECT_EQ(n, bytes->size() - 2);
    EXPECT_EQ(bytes->substr(2), p->txt()->htmlText());
    // The next start shows the cached text at once and makes no retry, though the server is gone.
    server->setSwitches("/privacy.mobile.html", {.refuse = true});
    ASSERT_TRUE(h->restart());
    auto again = made();
    EXPECT_FALSE(showsMessage());
    EXPECT_EQ(again->txt()->htmlText(), bytes->substr(2));
    // Cleared after made(), so the restart's own first request is not counted; 300 ticks then span
    // a whole 240-tick retry interval.
    server->clearRequests();
    h->tick(300);
    EXPECT_EQ(textRequests(), 0u);
}

TEST_F(Panel, WithoutAnAnswerItRetriesEvery240TicksFiveTimes) {
    server->setSwitches("/privacy.mobile.html", {.refuse = true});
    start();
    auto p = made();
    EXPECT_TRUE(showsMessage());
    EXPECT_EQ(p->txt()->y(), 0) << "the message on the panel's centre line";
    EXPECT_EQ(p->txt()->defaultTextFormat().size.value_or(0), 35);
    EXPECT_TRUE(rt::log::contains("[errorPrivacyLoad]:"));
    // Ticks since the facade was made: the n-th retry on tick n x 240.
    int ticks = 2;
    // Stops one tick short of each retry and then steps onto it, so an early retry fails as well
    // as a late one. For n = 1 it advances 240 - 1 - 2 = 237 ticks to tick 239, then one more; for
    // n = 2 it advances 239 from tick 240. The count before retry n is n, because the first
    // request is included.
    for (int n = 1; n <= 5; ++n) {
        h->tick(n * 240 - 1 - ticks);
        ticks = n * 240 - 1;
        EXPECT_EQ(textRequests(), static_cast<size_t>(n)) << "before retry " << n;
        h->tick();
        ++ticks;
        EXPECT_EQ(textRequests(), static_cast<size_t>(n + 1)) << "retry " << n;
    }
    // Two and a half more intervals, enough for a sixth retry to show itself.
    h->tick(600);
    EXPECT_EQ(textRequests(), 6u) << "five retries at most";
    EXPECT_EQ(p->callCount(), 5);
}

TEST_F(Panel, ThreeThousandCharactersAreAUsableText) {
    struct Case {
        std::string body;
        bool usable;
    };
    // Length is counted in characters, not bytes. In the last row the clean-up removes 500 of the
    // 1500 tabs and leaves 2500 characters, so measuring afterwards would reject a text that is
    // expected to pass.
    const Case cases[] = {
        {std::string(3000, 'a'), true},
        {std::string(2999, 'a'), false},
        {std::string(2999, 'a') + "\xC3\xA9", true},  // 3000 characters, 3001 bytes
        {std::string(1500, '\t') + std::string(1500, 'b'), true},  // measured before the clean-up
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body.size());
        serveText(c.body);
        start();
        auto p = made();
        EXPECT_EQ(showsMessage(), !c.usable);
        EXPECT_FALSE(p->loadingWatched()) << "the first completed request ends the retries, whatever its answer";
        EXPECT_EQ(rt::files::exists(Root::AppStorage, kCache), c.usable) << "a text under 3000 characters is never stored";
        // The first row stores a record and the second expects none, so these rows rely on a new
        // harness starting with empty storage. h->restart(), used elsewhere, keeps the stored
        // files.
        h.reset();
    }
}

// An answer that is no text never replaces the usable one on show (the cached one here), and one
// with an error status is no answer at all: the retries go on while the message shows.
TEST_F(Panel, ABadAnswerNeverReplacesAUsableText) {
    start();
    // Fills the cache with the server's good text, which the bad answer after the restart must
    // leave alone.
    made();
    const std::string cached = panel()->txt()->htmlText();
    serveText("<html>short</html>");
    ASSERT_TRUE(h->restart());
    auto p = made();
    EXPECT_FALSE(showsMessage());
    EXPECT_EQ(p->txt()->htmlText(), cached);
    EXPECT_EQ(StoredText::load(Root::AppStorage, kCache).value_or(""), cached);

    // Without the cached record there is no usable text to fall back on, so what shows next
    // depends on the 500 answer alone.
    ASSERT_TRUE(rt::files::remove(Root::AppStorage, kCache));
    // The body is the full policy text, so only the status can be the reason for refusing it.
    serveText(devserver::DevServer::content("privacy.html"), 500);
    ASSERT_TRUE(h->restart());
    auto q = made();
    EXPECT_TRUE(showsMessage()) << "an error page is not shown";
    EXPECT_TRUE(q->loadingWatched());
    EXPECT_FALSE(rt::files::exists(Root::AppStorage, kCache));
}

TEST_F(Panel, AShortRecordReadsAsNoText) {
    start();
    // One record is too short to hold its length; the other announces 16 bytes and carries 3. The
    // explicit sizes keep the zero bytes, at which a plain C string would end, and splitting the
    // literal stops the hex escape from swallowing "abc".
    for (const std::string& bytes : {std::string("\x00", 1), std::string("\x00\x10" "abc", 5)}) {
        ASSERT_TRUE(rt::files::writeAll(Root::AppStorage, kCache, bytes));
        server->setSwitches("/privacy.mobile.html", {.refuse = true});
        ASSERT_TRUE(h->restart());
        made();
        EXPECT_TRUE(showsMessage());
        EXPECT_TRUE(panel()->loadingWatched());
    }
}

TEST_F(Panel, ItScrollsByDraggingAndClosesByItsButton) {
    start();
    auto p = made();
    auto host = std::make_shared<rt::Container>();
    h->stage().addChild(host);
    p->show(host.get());
    p->show(host.get());  // once more: only on top again
    // show() takes the host only as a way to the stage: the panel's parent is the stage, not the
    // host.
    EXPECT_EQ(p->parent(), &h->stage());
    EXPECT_EQ(p->x(), 640);
    EXPECT_EQ(p->y(), 384);
    EXPECT_EQ(p->btnScroll()->y(), -260);
    h->drag(640, 600, 640, 300, 10);
    h->tick();
    EXPECT_NEAR(p->txt()->y(), -340 - 300, 1e-6);
    // The button covers 555 units, from -260 to 295, while the text goes from txtYs to txtYm, and
    // moves by the same share. With limits 1200 apart, dragging 300 is a quarter of the way: -260
    // + 138.75 = -121.25.
    EXPECT_NEAR(p->btnScroll()->y(), -260 + 555 * (-300.0) / (p->txtYm() - p->txtYs()), 1e-6);
    // A single drag is bounded by the screen height, so twelve of 660 units each, 7920 in all,
    // push the text past its limit.
    for (int i = 0; i < 12; ++i) h->drag(640, 700, 640, 40, 10);
    h->tick();
    EXPECT_EQ(p->txt()->y(), p->txtYm()) << "held at the lower limit";
    EXPECT_NEAR(p->btnScroll()->y(), 295, 1e-6);
    for (int i = 0; i < 12; ++i) h->drag(640, 40, 640, 700, 10);
    h->tick();
    EXPECT_EQ(p->txt()->y(), -340) << "and at the upper one";
    // A press on the close button closes without a drag.
    ASSERT_TRUE(h->tap("privacyPolicy.btnClose"));
    EXPECT_FALSE(p->parent());
    h->tick();
    EXPECT_EQ(p->txt()->y(), -340);
}

// ---------------------------------------------------------------- the EU bottom bar

struct Bar : Panel {
    std::shared_ptr<rt::Clip> host;
    void begin() {
        start();
        made();
        host = std::make_shared<rt::Clip>();
        h->stage().addChild(host);
    }
    std::shared_ptr<privacy::PrivacyBottomBar> bar() { return panel()->bottomBar(); }
    // As with the panel, being shown means sitting directly on the stage rather than in the host
    // passed to EUzone().
    bool shown() { return bar()->parent() == &h->stage(); }
    // A height of 0 selects the default of 150; another value, such as 120, is used as given. The
    // two ticks let the request go out and its answer come in.
    void ask(int height = 0) {
        panel()->EUzone(host, height);
        h->tick(2);
    }
    void serveCookie(const std::string& body) {
        server->route("/cookie.privacy.php", devserver::Answer{200, body, "application/json", 0, false, false, {}});
    }
};

TEST_F(Bar, TheCookieAnswerShowsTheBarAndOkIsRemembered) {
    begin();
    EXPECT_FALSE(shown()) << "made with the facade, off the stage";
    ask();
    ASSERT_TRUE(shown());
    EXPECT_EQ(bar()->barHeight(), 150);
    EXPECT_NEAR(bar()->bg()->height(), 150, 1e-6);
    EXPECT_EQ(bar()->y(), 768 - 150) << "on the bottom edge";
    EXPECT_EQ(bar()->x(), 640);
    EXPECT_EQ(bar()->message(), "We use cookies and similar data to run this game and to show ads.");
    // The link is an invisible hit area over the words; it can still be tapped at alpha 0.
    EXPECT_EQ(bar()->link()->alpha(), 0);
    const std::string& text = bar()->txt()->text();
    EXPECT_EQ(text.substr(text.size() - 10), "Learn More");
    // Three characters from the end lies inside "Learn More", so this reads the format of the link
    // words and not of the message.
    auto words = bar()->txt()->getTextFormat(bar()->txt()->length() - 3);
    EXPECT_EQ(words.color, privacy::PrivacyBottomBar::LINK_COLOR);
    EXPECT_EQ(words.url.value_or(""), privacy::PrivacyBottomBar::LINK_EVENT);
    ASSERT_TRUE(h->tap("privacyBottomBar.btnOk"));
    EXPECT_FALSE(shown());
    EXPECT_FALSE(panel()->show_EUbar);
    EXPECT_EQ(StoredText::load(Root::AppStorage, "privacyPolicyCorvalane/agree.ptx").value_or(""), "1");
    // Asks again with the same server answer, so only the stored agreement can keep the bar away.
    ask();
    EXPECT_FALSE(shown()) << "acknowledged once, the bar stays away";
    panel()->DEBUG = 1;
    ask();
    EXPECT_TRUE(shown()) << "unless debugging";
}

TEST_F(Bar, AnswersThatShowNoBar) {
    begin();
    // In turn: a plain refusal even though a message is present, text that does not parse, valid
    // JSON that is not an object, and an object without "ans".
    for (const std::string& body : {std::string(R"({"ans": false, "text_msg": "x"})"), std::string("not json"),
                                    std::string("[1, 2]"), std::string("{}")}) {
        SCOPED_TRACE(body);
        serveCookie(body);
        ask();
        EXPECT_FALSE(shown());
    }
    server->setSwitches("/cookie.privacy.php", {.refuse = true});
    ask();
    EXPECT_FALSE(shown());
    EXPECT_TRUE(rt::log::contains("[errorPrivacyEUzone]:"));
    // Hidden before the answer: it stays hidden.
    server->clearSwitches();
    panel()->EUzone(host);
    panel()->hideBar();
    h->tick(2);
    EXPECT_FALSE(shown());
}

TEST_F(Bar, LearnMoreOpensThePrivacyPanelAndPingsItsAddress) {
    // The link points back at the dev server, so the ping can be found among its requests. The
    // answer is set before begin() and replaces the server's default one.
    serveCookie(R"({"ans": true, "text_msg": "Cookies here.", "learn_more_msg": "More", "learn_more_link": ")" +
                server->url("/learn?from=bar") + R"(", "okay_button_msg": "Fine"})");
    begin();
    ask(120);
    ASSERT_TRUE(shown());
    EXPECT_EQ(bar()->barHeight(), 120);
    EXPECT_EQ(bar()->learnMore(), "More");
    EXPECT_EQ(bar()->btnOk()->child<rt::TextField>("txt")->text(), "Fine");
    ASSERT_TRUE(h->tap("privacyBottomBar.link"));
    EXPECT_EQ(panel()->parent(), &h->stage());
    h->tick(2);
    // Searches all requests, since the ping follows the policy and cookie requests and its
    // position is not fixed.
    bool pinged = false;
    for (auto& r : server->requests()) pinged |= r.path == "/learn" && r.query == "from=bar";
    EXPECT_TRUE(pinged);
    EXPECT_TRUE(rt::log::contains("[LEAR_MORE_CLICK]:"));
}

TEST_F(Bar, TheFittingShrinksTheTextAndStops) {
    begin();
    auto b = bar();
    rt::TextField field;
    field.setBox(300, 60);
    field.multiline = true;
    rt::TextFormat f;
    f.size = 40;
    field.setDefaultTextFormat(f);
    // Here 2 is the most lines allowed and 40 the size to start from; the size is lowered until
    // the text fits.
    b->writeInArea(field, "Short words fit here", 2, 40);
    EXPECT_LE(field.numLines(), 2);
    EXPECT_LT(field.defaultTextFormat().size.value_or(99), 40);
    EXPECT_GT(field.defaultTextFormat().size.value_or(0), 5);
    // A word wider than the line counts 1000 more.
    field.setText("Incomprehensibilities");
    EXPECT_GE(b->claclLen(field, f), 1000);
    // Text too tall at any size: 100 passes, and the size stays positive.
    std::string tall;
    for (int i = 0; i < 80; ++i) tall += "x\n";
    b->writeInArea(field, tall, 1, 48);
    EXPECT_GT(field.textHeight() + 5, 60);
    EXPECT_GE(field.defaultTextFormat().size.value_or(0), 1);
    // A field squeezed to 75 hundredths counts its widths 1.1 times.
    auto holder = std::make_shared<rt::Container>();
    auto squeezed = std::make_shared<rt::TextField>();
    squeezed->setScaleX(0.75);
    holder->addChild(squeezed);
    b->writeInArea(*squeezed, "x", 1, 20);
    // Read after writeInArea(), which sets the factor from the scale of the field it was given.
    EXPECT_DOUBLE_EQ(b->dSclX(), 1.1);
}

TEST(StoredTextRecord, TheRecordHoldsItsByteCount) {
    // An empty optional means a broken record, which is distinct from a valid record of length
    // zero that decodes to an empty string.
    struct Case {
        std::string bytes;
        std::optional<std::string> text;
    };
    const Case cases[] = {
        {std::string("\x00\x00", 2), ""},
        {std::string("\x00\x03" "abc", 5), "abc"},
        {std::string("\x00\x03" "abcdef", 8), "abc"},  // bytes after the record are not read
        {std::string("\x00\x04" "abc", 5), std::nullopt},
        {std::string("\x01", 1), std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(StoredText::decode(c.bytes), c.text) << c.bytes.size();
    EXPECT_EQ(StoredText::encode(""), std::string("\x00\x00", 2));
    std::string big(300, 'x');
    // 300 is 1 x 256 + 44, and 44 is 0x2C, so the high byte comes first.
    EXPECT_EQ(StoredText::encode(big)->substr(0, 2), std::string("\x01\x2C", 2));
    // 65535 is the largest count two bytes can hold; with the prefix the record is 65537 bytes.
    // One byte more cannot be expressed, so encode() returns no value instead of a wrapped count.
    EXPECT_EQ(StoredText::encode(std::string(65535, 'x'))->size(), 65537u);
    EXPECT_FALSE(StoredText::encode(std::string(65536, 'x')));
}

TEST(StoredTextRecord, ATooLongTextKeepsTheOldFileAndAMissingFileIsEmpty) {
    rt::testing::HarnessOptions o;
    o.loadAssets = false;
    rt::testing::Harness h(o);
    ASSERT_TRUE(h.ok());
    EXPECT_EQ(StoredText::load(Root::AppStorage, "f/a.ptx"), std::string());
    ASSERT_TRUE(StoredText::save(Root::AppStorage, "f/a.ptx", "kept"));
    // 70000 bytes exceed the two-byte count, so save() reports failure and must leave the earlier
    // file as it was.
    EXPECT_FALSE(StoredText::save(Root::AppStorage, "f/a.ptx", std::string(70000, 'y')));
    EXPECT_EQ(StoredText::load(Root::AppStorage, "f/a.ptx"), std::string("kept"));
}

TEST(PrivacyText, TheCleanUpAndTheCut) {
    struct Case {
        std::string in, out;
    };
    // Double spaces are removed as pairs, not collapsed: two spaces vanish, while three leave one.
    // The cut works on whichever body tag is found, so a text with just one of them is trimmed on
    // that side only, and a closing tag before the opening one does not end the cut. In the last
    // row 600 tabs less 500 passes leave 100.
    const Case cases[] = {
        {"a  b\tc", "abc"},
        {"a   b", "a b"},
        {"<br /><br /><br />", ""},
        {"x<br /><br />y<br />z", "xyz"},
        {"head<body>text</body>tail", "<body>text</body>"},
        {"no body</body>tail", "no body</body>"},
        {"lead<body>to the end", "<body>to the end"},
        {"</body><body>b</body>", "<body>b</body>"},
        {std::string(600, '\t') + "x", std::string(100, '\t') + "x"},  // 500 passes, one tab each
    };
    for (const auto& c : cases) EXPECT_EQ(PrivacyPolicy::cleanHtml(c.in), c.out) << c.in.substr(0, 40);
}

}  // namespace
