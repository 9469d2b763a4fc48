/*
 * Builds one fixed 1280 by 768 scene out of drawn shapes and text fields and returns its root for
 * the caller to put on a stage. After that the scene runs by itself: a tick handler on each
 * garment turns it by the scheduler's clock, and a press on the sun updates the counter text and
 * the sun's scale. The tap count is stored nowhere but in that text. The handlers reach nodes
 * through weak pointers, so they never keep a node alive.
 */
#include "DemoScene.h"

#include <cmath>
#include <string>

#include "runtime/core/Scheduler.h"
#include "runtime/display/TextField.h"
#include "runtime/input/Events.h"

namespace washday {

namespace {
// Palette names from the art guide.
constexpr uint32_t kInk = 0x3D3A4B, kCream = 0xFFF4E0, kSky = 0x8FD3F4, kSun = 0xFFD23F, kCoral = 0xFF6B6B,
                   kMint = 0x6BCB77, kLavender = 0xB392F0, kWood = 0xC68B59, kWhite = 0xFFFFFF;

// Drawn around its own origin, x from -60 to 60 and y from 0 down to 130. That origin is placed at
// y 300, the height of the line the scene draws, so moving the line means changing this number
// too.
std::shared_ptr<rt::Container> garment(uint32_t colour, double x) {
    auto g = std::make_shared<rt::Container>();
    g->graphics.lineStyle(4, kInk);
    g->graphics.beginFill(colour);
    g->graphics.drawRoundRect(-60, 0, 120, 130, 18);
    g->graphics.endFill();
    g->graphics.beginFill(kWhite);
    g->graphics.drawCircle(-30, -2, 8);
    g->graphics.drawCircle(30, -2, 8);
    g->graphics.endFill();
    g->setPosition(x, 300);
    return g;
}
}  // namespace

std::shared_ptr<rt::Clip> makeDemoScene() {
    auto scene = std::make_shared<rt::Clip>();
    scene->setName("demo");
    scene->graphics.beginFill(kSky);
    scene->graphics.drawRect(0, 0, 1280, 768);
    scene->graphics.beginFill(kMint);
    scene->graphics.drawRect(0, 620, 1280, 148);
    scene->graphics.endFill();
    scene->graphics.lineStyle(6, kWood);
    scene->graphics.moveTo(120, 300);
    scene->graphics.lineTo(1160, 300);
    scene->graphics.endFill();

    const uint32_t colours[] = {kCoral, kLavender, kCream};
    for (int i = 0; i < 3; ++i) {
        // The three land at x 340, 640 and 940, evenly about the middle of the 1280 wide stage.
        auto g = garment(colours[i], 340 + i * 300);
        g->setName("garment" + std::to_string(i + 1));
        scene->addChild(g);
        std::weak_ptr<rt::Container> weak = g;
        // A shared pointer here would make the garment own itself through its own handler. The
        // angle stays within -6 to 6, and adding i puts each garment one radian ahead of the one
        // before, so they don't swing in step.
        g->onTick([weak, i] {
            if (auto n = weak.lock()) n->setRotation(6 * std::sin(rt::scheduler().now() / 600.0 + i));
        });
    }

    auto sun = std::make_shared<rt::Container>();
    sun->setName("sun");
    sun->graphics.lineStyle(4, kInk);
    sun->graphics.beginFill(kSun);
    sun->graphics.drawCircle(0, 0, 64);
    sun->graphics.endFill();
    sun->setPosition(1110, 130);
    sun->setButtonMode(true);
    scene->addChild(sun);

    auto title = std::make_shared<rt::TextField>();
    title->setName("title");
    title->setBox(600, 90);
    rt::TextFormat f;
    f.size = 64;
    f.bold = true;
    f.color = kWhite;
    f.align = "center";
    title->setDefaultTextFormat(f);
    title->setText("Washday");
    title->filters.push_back(rt::Filter::glow(kInk, 1, 6, 6, 4));
    title->setPosition(340, 60);
    title->setMouseEnabled(false);
    scene->addChild(title);

    auto count = std::make_shared<rt::TextField>();
    count->setName("tapCount");
    count->setBox(200, 60);
    rt::TextFormat cf;
    cf.size = 36;
    cf.bold = true;
    cf.color = kInk;
    cf.align = "center";
    count->setDefaultTextFormat(cf);
    // Must be a whole number from the start, as the tap handler parses it with std::stoi, which
    // throws on other text.
    count->setText("0");
    count->setPosition(1010, 210);
    count->setMouseEnabled(false);
    scene->addChild(count);

    std::weak_ptr<rt::TextField> weakCount = count;
    std::weak_ptr<rt::Container> weakSun = sun;
    sun->on(rt::input::PointerEvent::MOUSE_DOWN, [weakCount, weakSun](rt::Event&) {
        auto c = weakCount.lock();
        auto s = weakSun.lock();
        if (!c || !s) return;
        c->setText(std::to_string(std::stoi(c->text()) + 1));
        // Alternates: the first tap takes the scale from 1.0 to 1.1, the second back to 1.0.
        s->setScale(s->scaleX() > 1 ? 1.0 : 1.1);
    });
    return scene;
}

}  // namespace washday
