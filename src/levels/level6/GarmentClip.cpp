/*
 * Turns each row of a garment table into a clip whose frame scripts drive its folding. contractFor
 * builds the scripts for a row and linkAll registers a factory per symbol that binds them to a new
 * clip. From then on the clip runs itself: a frame script arms the tap, a press disarms it and
 * steps, and the frame reached decides what follows.
 */
#include "levels/level6/GarmentClip.h"

#include "levels/common/LevelBase.h"
#include "runtime/input/Events.h"

namespace levels::level6 {

namespace {
// Rows must stay in garment order, since kindOf reads garment k from index k - 1.
const std::array<GarmentKind, 10> kFamily = {{
    {1, "fgvtcopy_936", true, 5},
    {2, "fgvtcopy11_940", false, 3},
    {3, "fgvtcopy3_942", true, 5},
    {4, "gfcopy8_946", false, 3},
    {5, "fgvtcopy4_948", true, 7},
    {6, "fgvtcopy9_952", true, 5},
    {7, "fgvtcopy15_956", false, 3},
    {8, "fgvtcopy16_958", true, 6},
    {9, "fgvtcopy17_963", false, 3},
    {10, "fgvtcopy18_966", true, 5},
}};
}  // namespace

GarmentClip::GarmentClip(const GarmentKind& kind) : kind_(kind) {}

GarmentClip::~GarmentClip() = default;

const std::array<GarmentKind, 10>& GarmentClip::family() { return kFamily; }

const GarmentKind* GarmentClip::kindOf(int garment) {
    if (garment < 1 || garment > static_cast<int>(kFamily.size())) return nullptr;
    return &kFamily[static_cast<size_t>(garment - 1)];
}

rt::art::Contract<GarmentClip> GarmentClip::contractFor(const GarmentKind& kind) {
    using Self = GarmentClip;
    rt::art::Contract<Self> c;
    c.children = {"hit1", "obj" + std::to_string(kind.garment)};
    if (kind.toIron) {
        c.children.push_back("sh");
        c.scripts.push_back({1, [](Self& g) { g.stop(); }});
        c.scripts.push_back({2, [](Self& g) {
                                 g.stop();
                                 g.callScene("ironFun");
                                 g.armTap();
                             }});
    } else {
        c.scripts.push_back({1, [](Self& g) {
                                 g.stop();
                                 g.armTap();
                             }});
        c.scripts.push_back({2, [](Self& g) { g.armTap(); }});
    }
    // With 5 frames this arms frames 3 and 4 and frame 5 ends the folding, three taps in all
    // counting frame 2; with 3 frames the loop adds nothing.
    for (int f = 3; f < kind.frames; ++f) c.scripts.push_back({f, [](Self& g) { g.armTap(); }});
    c.scripts.push_back({kind.frames, [](Self& g) {
                             g.stop();
                             g.disarmTap();
                             g.callScene("clothfun");
                         }});
    return c;
}

void GarmentClip::linkAll() {
    for (const auto& kind : kFamily) {
        auto c = contractFor(kind);
        std::string name = kind.symbol;
        rt::art::linkFactory(
            name,
            [c, name, kind] {
                // The factory works on its own copies of the contract, name and row, as it
                // outlives this loop pass.
                auto g = std::make_shared<GarmentClip>(kind);
                rt::art::detail::bindScripts(*g, c, name);
                return std::static_pointer_cast<rt::Clip>(g);
            },
            rt::art::detail::erase(c));
    }
}

void GarmentClip::armTap() {
    tap_.disconnect();
    auto hit = getChildByName("hit1");
    if (!hit) return;
    common::LevelBase::setArmed(hit, true);
    tap_ = listen(hit, rt::PointerEvent::MOUSE_DOWN, [this](rt::Event&) {
        // One press, one frame: the next frame arms the tap again if it takes one.
        tap_.disconnect();
        // Stepping comes last: the next frame's script may store a new connection in tap_, which a
        // later disconnect would drop.
        step();
    });
}

void GarmentClip::disarmTap() {
    tap_.disconnect();
    common::LevelBase::setArmed(getChildByName("hit1"), false);
}

}  // namespace levels::level6
