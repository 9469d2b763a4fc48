/*
 * Exercises the path from JSON art to live clips: loading symbols into a library, refusing faulty
 * input with exact messages, linking C++ classes to symbols, and building children as the playhead
 * moves. Library and links are global state, so the fixture empties them around each test. Tests
 * on good art load a fixture directory and create clips from it, while fault tests pass JSON built
 * in memory. The clip tests depend on the frames, layers and instance names drawn in the fixture's
 * "scene" symbol, so a change to that art needs matching changes here.
 */
#include <gtest/gtest.h>

#include "runtime/art/Art.h"
#include "runtime/core/Log.h"
#include "runtime/core/Scheduler.h"
#include "runtime/device/Application.h"
#include "runtime/display/TextField.h"

namespace {

using rt::art::Library;

// Expected file names and messages are built from this same prefix, so comparisons of full paths
// hold wherever the fixtures lie.
const std::string kFixtures = std::string(WASHDAY_FIXTURE_DIR) + "/art";

class ArtTest : public ::testing::Test {
protected:
    // The scheduler, application, library, links and log outlive a single test. Without these
    // resets, symbols left over could make a load fail as a duplicate, and old log lines could
    // satisfy a contains() check.
    void SetUp() override {
        rt::scheduler().reset();
        rt::Application::instance().reset();
        Library::instance().clear();
        rt::art::clearLinks();
        rt::log::clear();
    }
    void TearDown() override {
        Library::instance().clear();
        rt::art::clearLinks();
    }
    // The symbol count is exact, so adding a symbol to the good fixtures means changing the 5. A
    // failing ASSERT returns from this helper and not from the calling test.
    void loadGood() {
        auto r = Library::instance().loadDirectory(kFixtures + "/good");
        ASSERT_TRUE(r.ok()) << r.text();
        ASSERT_EQ(r.symbolsLoaded, 5);
    }
    rt::ClipPtr scene() { return rt::art::create<rt::Clip>("scene"); }
};

// ---- loading ----

TEST_F(ArtTest, LoadsDirectoryRecursivelyWithShapesPaintsAndLabels) {
    loadGood();
    auto s = Library::instance().find("scene");
    ASSERT_TRUE(s);
    EXPECT_EQ(s->frames, 10);
    EXPECT_EQ(s->file, kFixtures + "/good/scene.json");
    ASSERT_EQ(s->labels().size(), 3u);
    EXPECT_EQ(s->labels()[1], (rt::FrameLabel{"play", 5}));
    auto& shapes = s->layers[0].keyframes[0].shapes;
    ASSERT_EQ(shapes.size(), 2u);
    EXPECT_EQ(shapes[0].fill, rt::Paint::solid(0x8FD3F4));  // "sky"
    EXPECT_EQ(shapes[0].radius, 12);
    EXPECT_EQ(shapes[1].kind, rt::ShapeItem::Kind::Path);
    EXPECT_EQ(shapes[1].fill.kind, rt::Paint::Kind::Linear);
    ASSERT_EQ(shapes[1].fill.stops.size(), 2u);
    EXPECT_EQ(shapes[1].fill.stops[1].color, 0xFF0000u);
    EXPECT_EQ(shapes[1].stroke, rt::Paint::solid(0x3D3A4B));
    EXPECT_EQ(shapes[1].strokeWidth, 4);
    // Frame count taken from the keyframes when not given.
    EXPECT_EQ(Library::instance().find("star")->frames, 1);
    // Layer 3 holds "a" in its first keyframe and "b" in its second, so this reads the placement
    // of "b". The order of its filters is kept from the file.
    auto& b = s->layers[3].keyframes[1].placements[0];
    ASSERT_EQ(b.filters.size(), 2u);
    EXPECT_EQ(b.filters[0].kind, rt::Filter::Kind::Glow);
    EXPECT_EQ(b.filters[0].blurX, 8);
    EXPECT_EQ(b.filters[1].angle, 90);
}

// One faulty document. The name appears in failure output, and the fragment is searched for inside
// the whole report, so it may leave out the file or the symbol when another row covers that part.
struct BadCase {
    const char* what;
    std::string json;
    const char* expected;  // fragment of the message
};

// Wraps layer JSON in a symbol "main" of 5 frames, a length that the range cases rely on. The
// extra text is pasted in after the frame count, so it must begin with its own comma, as the
// labels case does.
std::string symbolDoc(const std::string& layers, const std::string& extra = "") {
    return R"({"symbols": [{"name": "main", "frames": 5)" + extra + R"(, "layers": [)" + layers + "]}]}";
}

TEST_F(ArtTest, ReportsEachKindOfFaultNamingFileSymbolFrameAndField) {
    const std::string star = R"({"name": "star", "layers": []})";
    // Positions in messages count from 1: "placement 2" is the second in its list. The outer
    // object is nesting level 1, so the 256th bracket is the first at level 257; after the 12
    // characters before the brackets that is byte 12 + 256 = 268. A keyframe starting at 4 with
    // duration 3 covers frames 4 to 6, one beyond the 5 available, and one without a duration
    // covers a single frame.
    const std::vector<BadCase> cases = {
        {"bad json", R"({"symbols": [)", "main.json: not valid JSON"},
        {"nested too deep", R"({"symbols": )" + std::string(100000, '[') + std::string(100000, ']') + "}",
         "main.json: not valid JSON: nested deeper than 256 levels at byte 268"},
        {"no symbols list", R"({"things": []})", "main.json: field 'symbols' must be a list"},
        {"number field",
         symbolDoc(R"({"name": "buttons", "keyframes": [{"start": 3, "placements": [{"symbol": "main2"}, {"symbol": "x", "x": "left"}]}]})"),
         "main.json: symbol 'main' frame 3 layer 'buttons' placement 2: field 'x' must be a number"},
        {"missing symbol",
         symbolDoc(R"({"name": "l", "keyframes": [{"start": 2, "placements": [{"symbol": "ghost", "name": "g"}]}]})"),
         "main.json: symbol 'main' frame 2 layer 'l' placement 1: field 'symbol': no symbol or class named 'ghost'"},
        {"keyframe outside", symbolDoc(R"({"name": "l", "keyframes": [{"start": 4, "duration": 3}]})"),
         "symbol 'main' frame 4 layer 'l': keyframe runs to frame 6, outside the symbol's 5 frames"},
        {"overlap", symbolDoc(R"({"name": "l", "keyframes": [{"start": 1, "duration": 3}, {"start": 2}]})"),
         "symbol 'main' layer 'l': keyframe at frame 2 overlaps the keyframe at frame 1"},
        {"label beyond", symbolDoc("", R"(, "labels": {"late": 9})"),
         "symbol 'main': label 'late' is on frame 9, beyond the last frame 5"},
        {"bad colour", symbolDoc(R"({"name": "l", "keyframes": [{"start": 1, "shapes": [{"type": "rect", "fill": "#12345"}]}]})"),
         "symbol 'main' frame 1 layer 'l' shape 1: field 'fill' has a bad colour \"#12345\""},
        {"bad palette name", symbolDoc(R"({"name": "l", "keyframes": [{"start": 1, "texts": [{"color": "purple"}]}]})"),
         "frame 1 layer 'l' text 1: field 'color' has a bad colour \"purple\""},
        {"bad svg", symbolDoc(R"({"name": "l", "keyframes": [{"start": 1, "shapes": [{"type": "path", "d": "M 0 0 L x"}]}]})"),
         "shape 1: field 'd' is bad SVG path data"},
        {"unknown field", symbolDoc(R"({"name": "l", "keyframes": [{"start": 1, "placements": [{"symbol": "main2", "scalex": 2}]}]})"),
         "placement 1: unknown field 'scalex'"},
        {"tween without target",
         symbolDoc(R"({"name": "l", "keyframes": [{"start": 1, "placements": [{"symbol": "main2", "tween": true}]}]})"),
         "frame 1 layer 'l' placement 1: field 'tween': the next keyframe of the layer does not go on with 'main2'"},
        {"unknown easing",
         symbolDoc(R"({"name": "l", "keyframes": [{"start": 1, "placements": [{"symbol": "main2", "tween": "wobble"}]}]})"),
         "field 'tween' must be true, false or an easing name"},
        {"alpha range", symbolDoc(R"({"name": "l", "keyframes": [{"start": 1, "placements": [{"symbol": "main2", "alpha": 2}]}]})"),
         "field 'alpha' must be between 0 and 1"},
        {"self placement", symbolDoc(R"({"name": "l", "keyframes": [{"start": 1, "placements": [{"symbol": "main"}]}]})"),
         "symbol 'main' places itself (main -> main)"},
        {"no name", R"({"symbols": [{"frames": 2}]})", "main.json: symbol 1: field 'name' must be a non-empty text"},
        {"missing start", symbolDoc(R"({"name": "l", "keyframes": [{"duration": 2}]})"),
         "keyframe 1 layer 'l': field 'start' is missing"},
    };
    for (auto& c : cases) {
        // Needed in each round, because loading "main2" again over the previous round's copy would
        // itself be refused as a duplicate.
        Library::instance().clear();
        // "main2" exists so that only the fault under test is reported.
        Library::instance().loadText(R"({"symbols": [{"name": "main2", "layers": []}]})", "assets/art/base.json");
        auto r = Library::instance().loadText(c.json, "assets/art/shell/main.json");
        ASSERT_FALSE(r.ok()) << c.what;
        EXPECT_NE(r.text().find(c.expected), std::string::npos) << c.what << "\n got: " << r.text();
        // The full path is checked apart from the fragment, since many fragments begin with the
        // bare file name or leave it out.
        EXPECT_NE(r.text().find("assets/art/shell/main.json"), std::string::npos) << c.what;
        EXPECT_FALSE(Library::instance().has("main")) << c.what << ": a faulty library is refused";
        EXPECT_TRUE(rt::log::contains("[rt.art]")) << c.what;
    }
}

TEST_F(ArtTest, DuplicateAcrossFilesRefusesTheWholeLoad) {
    auto r = Library::instance().loadDirectory(kFixtures + "/dup");
    ASSERT_FALSE(r.ok());
    EXPECT_NE(r.text().find("two.json: symbol 'twin' is already defined in " + kFixtures + "/dup/one.json"), std::string::npos)
        << r.text();
    EXPECT_FALSE(Library::instance().has("other"));
    // A load is all or nothing: one clash between two files leaves no symbol of the directory
    // behind. The message names both files, so the first definition's origin has to be remembered
    // during the load.
    EXPECT_EQ(Library::instance().size(), 0u);
    // Also against symbols loaded by an earlier call.
    ASSERT_TRUE(Library::instance().loadText(R"({"symbols": [{"name": "twin"}]})", "a.json").ok());
    EXPECT_FALSE(Library::instance().loadText(R"({"symbols": [{"name": "twin"}]})", "b.json").ok());
}

// Symbols s0 .. s<levels-1>, each placing the next: `levels` levels of nesting.
std::string chainDoc(int levels) {
    // The loop writes each placing symbol with a trailing comma, and the last symbol follows
    // without one, which keeps the JSON valid. For 3 levels, s0 places s1, s1 places s2 and s2 is
    // empty. The argument must be at least 1.
    std::string doc = R"({"symbols": [)";
    for (int i = 0; i + 1 < levels; ++i)
        doc += R"({"name": "s)" + std::to_string(i) + R"(", "layers": [{"keyframes": [{"start": 1, "placements": [{"symbol": "s)" +
               std::to_string(i + 1) + R"("}]}]}]},)";
    return doc + R"({"name": "s)" + std::to_string(levels - 1) + R"("}]})";
}

TEST_F(ArtTest, NestingIsHeldTo256LevelsAndALongChainIsReportedNotACrash) {
    auto ok = Library::instance().loadText(chainDoc(256), "deep.json");
    EXPECT_TRUE(ok.ok()) << ok.text();
    // The deepest permitted chain must also be buildable, not just loadable, since creating s0
    // builds the nested clips.
    EXPECT_NE(rt::art::create<rt::Clip>("s0"), nullptr);
    Library::instance().clear();
    // The first value is one past the limit; the second is long enough to strain a check that
    // recurses once per level.
    for (int levels : {257, 12000}) {
        auto r = Library::instance().loadText(chainDoc(levels), "deep.json");
        ASSERT_FALSE(r.ok()) << levels;
        ASSERT_EQ(r.errors.size(), 1u) << r.text();
        // The symbol named is the deepest one that breaks the limit. With 12000 levels that is
        // s11743, as s11743 to s11999 makes 257 levels. Its ancestors are too deep as well, yet
        // the report holds one error and not thousands.
        EXPECT_EQ(r.errors[0], "deep.json: symbol 's" + std::to_string(levels - 257) +
                                   "' nests placed symbols more than 256 levels deep");
        EXPECT_EQ(Library::instance().size(), 0u);
    }
}

TEST_F(ArtTest, MissingDirectoryOrFileIsAnError) {
    EXPECT_NE(Library::instance().loadDirectory(kFixtures + "/nope").text().find("nope: no such directory"), std::string::npos);
    EXPECT_NE(Library::instance().loadFile(kFixtures + "/nope.json").text().find("nope.json: cannot be read"), std::string::npos);
}

// ---- creating and linking ----

struct LinkedButton : rt::Clip {
    bool sawLabel = false;
    // The lookup has to stay in the constructor: it shows that the base class has already built
    // the frame 1 children when the derived body runs. A lookup after creation would not test
    // that.
    LinkedButton() { sawLabel = child<rt::TextField>("label") != nullptr; }
};

struct LinkedScene : rt::Clip {
    std::shared_ptr<LinkedButton> btn;
    bool sawMover = false;
    LinkedScene() {
        // The typed lookup gives a pointer just when the nested child was itself built as
        // LinkedButton, so this covers linking inside a clip still under construction.
        btn = child<LinkedButton>("btn");
        sawMover = getChildByName("mover") != nullptr;
    }
};

struct CodeOnly : rt::Clip {};

TEST_F(ArtTest, LinkedClassSeesItsChildrenInItsConstructorIncludingNestedLinkedClasses) {
    loadGood();
    // Both links are made before create(), because the nested button is built while the scene's
    // constructor runs.
    rt::art::link<LinkedScene>("scene");
    rt::art::link<LinkedButton>("button");
    auto s = rt::art::create<LinkedScene>("scene");
    ASSERT_TRUE(s);
    EXPECT_TRUE(s->sawMover);
    ASSERT_TRUE(s->btn) << "nested placement built through the linked class";
    EXPECT_TRUE(s->btn->sawLabel);
    // The nested clip has the 2 frames of its own symbol and the outer one keeps its 10, so
    // building a child inside a parent does not mix up their timelines.
    EXPECT_EQ(s->btn->totalFrames(), 2);
    EXPECT_EQ(s->totalFrames(), 10);
    // The pending timeline does not leak into clips made later by code.
    EXPECT_EQ(std::make_shared<rt::Clip>()->totalFrames(), 1);
    EXPECT_FALSE(std::make_shared<rt::Clip>()->timeline());
}

TEST_F(ArtTest, CreateChoosesLinkedClassThenSymbolThenNothing) {
    loadGood();
    rt::art::link<CodeOnly>("codeOnly");
    EXPECT_TRUE(rt::art::create<CodeOnly>("codeOnly"));
    EXPECT_TRUE(rt::art::classExists("codeOnly"));
    auto plain = rt::create("button");
    ASSERT_TRUE(plain);
    // typeid on the dereferenced pointer gives the dynamic type, so this proves that a symbol
    // without a link yields exactly Clip and not a subclass.
    EXPECT_EQ(typeid(*plain), typeid(rt::Clip));
    EXPECT_TRUE(rt::art::classExists("button"));
    EXPECT_FALSE(rt::art::classExists("x"));
    EXPECT_EQ(rt::create("x"), nullptr);
    EXPECT_TRUE(rt::log::contains("[rt.art] create: no symbol or class named 'x'"));
    // A placement may name a code-only linked class.
    EXPECT_TRUE(Library::instance()
                    .loadText(R"({"symbols": [{"name": "holder", "layers": [{"keyframes": [{"start": 1,
                      "placements": [{"symbol": "codeOnly", "name": "c"}]}]}]}]})", "holder.json")
                    .ok());
    EXPECT_TRUE(rt::art::create<rt::Clip>("holder")->child<CodeOnly>("c"));
}

TEST_F(ArtTest, CheckRequiredChildrenSearchesAllFramesAndNestedPaths) {
    loadGood();
    using V = std::vector<std::string>;
    // Returns the paths that were not found, in the order asked. "b" is absent on frame 1, where
    // "a" stands in its layer, so finding it needs a search of later frames; a dot steps into the
    // symbol placed under that name.
    EXPECT_EQ(rt::art::checkRequiredChildren("scene", {"mover", "blinker", "b", "caption", "btn.label", "btn.nope", "zzz"}),
              (V{"btn.nope", "zzz"}));
    // "loadbar" is only on frame 3 of "shell".
    EXPECT_EQ(rt::art::checkRequiredChildren("shell", {"loadbar", "loadbar.bar", "loadbar.bar.x"}), (V{"loadbar.bar.x"}));
    // An unknown symbol counts as having no children, so each requested path comes back as
    // missing.
    EXPECT_EQ(rt::art::checkRequiredChildren("ghost", {"a"}), (V{"a"}));
}

// ---- building frames ----

TEST_F(ArtTest, NewClipHasFrameOneChildrenInLayerOrderWithPlacedValues) {
    loadGood();
    auto s = scene();
    ASSERT_TRUE(s);
    std::vector<std::string> names;
    // Children are listed from the bottom of the display order upwards. The first name is empty
    // because the back shape has no instance name.
    for (auto& c : s->children()) names.push_back(c->name());
    // back shape, mover, blinker, a, then the buttons layer: its text below its placement.
    EXPECT_EQ(names, (std::vector<std::string>{"", "mover", "blinker", "a", "caption", "btn"}));
    EXPECT_TRUE(std::dynamic_pointer_cast<rt::Shape>(s->getChildAt(0)));
    auto btn = s->child<rt::Clip>("btn");
    EXPECT_EQ(btn->x(), 200);
    EXPECT_EQ(btn->y(), 300);
    auto cap = s->child<rt::TextField>("caption");
    ASSERT_TRUE(cap);
    EXPECT_EQ(cap->text(), "HELLO");
    EXPECT_EQ(cap->boxWidth(), 300);
    EXPECT_EQ(cap->defaultTextFormat().size, 24);
    EXPECT_EQ(cap->defaultTextFormat().color, 0xFFFFFFu);
    EXPECT_EQ(cap->defaultTextFormat().align, "center");
}

TEST_F(ArtTest, TweenedPlacementValuesMidTween) {
    loadGood();
    auto s = scene();
    auto mover = s->getChildByName("mover");
    // Progress is (3 - 1) / (5 - 1) = 0.5. The colour is interpolated component by component:
    // halfway to a full red tint, the red multiplier falls from 1 to 0.5 and the red offset rises
    // from 0 to 127.5.
    s->goTo(3);  // halfway from frame 1 (x 0) to frame 5 (x 100)
    EXPECT_EQ(s->getChildByName("mover"), mover) << "one object across the tween";
    EXPECT_DOUBLE_EQ(mover->x(), 50);
    EXPECT_DOUBLE_EQ(mover->y(), 20);
    EXPECT_DOUBLE_EQ(mover->alpha(), 0.75);
    EXPECT_DOUBLE_EQ(mover->rotation(), 45);
    EXPECT_DOUBLE_EQ(mover->scaleX(), 1.5);
    EXPECT_DOUBLE_EQ(mover->colorTransform.redMultiplier, 0.5);
    EXPECT_DOUBLE_EQ(mover->colorTransform.redOffset, 127.5);
    s->goTo(5);
    EXPECT_DOUBLE_EQ(mover->x(), 100);
    EXPECT_DOUBLE_EQ(mover->scaleY(), 2);
    EXPECT_EQ(mover->colorTransform, rt::ColorTransform::tint(0xFF0000, 1));
    // Going back must recompute the tweened values from the frame and not carry on from the last
    // ones.
    s->goTo(1);
    EXPECT_DOUBLE_EQ(mover->x(), 0);
}

TEST_F(ArtTest, ChildrenKeptAcrossTheirFramesAndRebuiltAfterAnAbsence) {
    loadGood();
    auto s = scene();
    // These pointers keep the old objects alive after they leave the clip. That makes the later
    // inequality checks reliable, since a new child cannot be given the address of an object that
    // still exists.
    auto blinker = s->getChildByName("blinker");
    auto btn = s->getChildByName("btn");
    blinker->setX(999);  // code changes to a kept child stay
    btn->setAlpha(0.25);
    // The blinker stands on frames 1 and 2, is gone on 3 and is back on 6. While its placement
    // goes on, the timeline does not write x again, so the 999 set by code survives.
    s->goTo(2);
    EXPECT_EQ(s->getChildByName("blinker"), blinker);
    EXPECT_EQ(blinker->x(), 999);
    s->goTo(3);
    EXPECT_EQ(s->getChildByName("blinker"), nullptr) << "left the clip";
    EXPECT_EQ(blinker->parent(), nullptr);
    s->goTo(6);
    auto again = s->getChildByName("blinker");
    ASSERT_TRUE(again);
    EXPECT_NE(again, blinker) << "built afresh";
    EXPECT_EQ(again->x(), 10) << "in its drawn state";
    // Jumping backwards across the gap builds it afresh too.
    again->setX(5);
    // Frames 6 and 1 both show a blinker, but an absence lies between them. Being present at both
    // ends of a jump is therefore not enough to keep the object.
    s->goTo(1);
    auto back = s->getChildByName("blinker");
    EXPECT_NE(back, again);
    EXPECT_EQ(back->x(), 10);
    // A layer-long child is the same object throughout.
    s->goTo(10);
    EXPECT_EQ(s->getChildByName("btn"), btn);
    EXPECT_EQ(btn->alpha(), 0.25);
    // A different placement in the next keyframe replaces the former one.
    s->goTo(4);
    // From frame 10 back to 4: "a" has already given way to "b" here, and the new child carries
    // the two filters of its placement.
    EXPECT_EQ(s->getChildByName("a"), nullptr);
    auto b = s->getChildByName("b");
    ASSERT_TRUE(b);
    EXPECT_EQ(b->filters.size(), 2u);
}

TEST_F(ArtTest, CodeAddedChildrenKeepTheirPlaceAndTimelineChildrenTheirLayerOrder) {
    loadGood();
    auto s = scene();
    auto top = s->add(std::make_shared<rt::Shape>());
    top->setName("top");
    auto bottom = std::make_shared<rt::Shape>();
    bottom->setName("bottom");
    // Index 0 puts it below the timeline's own back shape, while the shape added earlier lies
    // above all timeline children. The two mark both ends of the order.
    s->addChildAt(bottom, 0);
    s->goTo(3);   // blinker leaves
    s->goTo(6);   // blinker back, "b" instead of "a"
    std::vector<std::string> names;
    for (auto& c : s->children()) names.push_back(c->name());
    // The returning blinker goes back between its neighbouring layers and is not appended on top.
    // A plain index would be off by one here, because "bottom" shifts the timeline children up.
    EXPECT_EQ(names, (std::vector<std::string>{"bottom", "", "mover", "blinker", "b", "caption", "btn", "top"}));
}

}  // namespace
