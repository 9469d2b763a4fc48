/*
 * Sends key presses to the listeners on the shared Application and checks their order, the codes
 * they receive and whether BACK asks the app to exit. The last test needs no scene and checks how
 * desktop key codes and names turn into device keys.
 */
#include "InputFixture.h"

using namespace rt;
using namespace inputtest;

namespace {

TEST_F(InputTest, KeyListenersRunByPriorityWithCodes) {
    auto& app = Application::instance();
    std::vector<std::string> order;
    int code = 0, chr = 0;
    // Added in the order low, high, mid, so running by priority gives a different order; the
    // listener without a priority falls between -5 and 10.
    app.on(KeyEvent::KEY_DOWN, [&](Event&) { order.push_back("low"); }, -5);
    app.on(KeyEvent::KEY_DOWN, [&](Event& e) {
        order.push_back("high");
        auto& k = dynamic_cast<KeyEvent&>(e);
        code = k.keyCode;
        chr = k.charCode;
    }, 10);
    app.on(KeyEvent::KEY_DOWN, [&](Event&) { order.push_back("mid"); });
    app.on(KeyEvent::KEY_UP, [&](Event&) { order.push_back("up"); });
    input::keyDown(Key::A);
    input::keyUp(Key::A);
    EXPECT_EQ(order, (std::vector<std::string>{"high", "mid", "low", "up"}));
    EXPECT_EQ(code, Key::A);
    EXPECT_EQ(chr, 'a');
}

TEST_F(InputTest, BackLeavesTheAppUnlessPrevented) {
    auto& app = Application::instance();
    struct Case { int key; bool prevent; bool exits; };
    for (auto c : {Case{Key::BACK, true, false}, Case{Key::ESCAPE, false, false}, Case{Key::MENU, false, false},
                   Case{Key::BACK, false, true}}) {
        // The listener below refers to "heard", which ends with each turn of the loop, so it must
        // not stay registered into the next.
        app.reset();
        bool heard = false;
        app.on(KeyEvent::KEY_DOWN, [&](Event& e) {
            heard = true;
            if (c.prevent) e.preventDefault();
        });
        // The result says only that no listener prevented the key: ESCAPE and MENU give true as
        // well, yet of these keys only an unprevented BACK requests an exit.
        EXPECT_EQ(input::keyDown(c.key), !c.prevent);
        EXPECT_TRUE(heard);
        EXPECT_EQ(app.exitRequested(), c.exits) << "key " << c.key << " prevent " << c.prevent;
    }
}

TEST(DesktopKeys, MapToDeviceKeys) {
    struct Code { int in, out; };
    // A code without a mapping comes back unchanged, such as 13.
    for (auto c : {Code{27, Key::BACK}, Code{8, Key::BACK}, Code{0x4000003A, Key::MENU},
                   Code{0x4000003C, Key::SEARCH}, Code{'a', 'a'}, Code{13, 13}, Code{0x4000003B, 0x4000003B}})
        EXPECT_EQ(input::mapDesktopKey(c.in), c.out) << c.in;
    // Names ignore case, a single character gives its code ("7" is 55), and an unknown or empty
    // name gives 0.
    struct Name { const char* in; int out; };
    for (auto c : {Name{"Escape", Key::BACK}, Name{"backspace", Key::BACK}, Name{"Back", Key::BACK},
                   Name{"F1", Key::MENU}, Name{"f3", Key::SEARCH}, Name{"Search", Key::SEARCH}, Name{"a", Key::A},
                   Name{"7", 55}, Name{"Enter", Key::ENTER}, Name{"F5", Key::F5}, Name{"F13", 0}, Name{"", 0},
                   Name{"nosuchkey", 0}})
        EXPECT_EQ(input::mapDesktopKey(std::string_view(c.in)), c.out) << c.in;
}

}  // namespace
