/*
 * Checks contracts, in which a clip class states the child instances and frame scripts it needs
 * from its art. A class is linked to a symbol, checkContract() lists what the symbol lacks, and
 * create() binds the scripts that do fit, which then run as goTo() reaches their frames. Links and
 * library are global, so each test starts with both emptied and the small "board" symbol loaded
 * afresh.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/art/Art.h"
#include "runtime/core/Log.h"
#include "runtime/core/Scheduler.h"

namespace {

// "board": three frames, "a" on frame 2 and "b" on frame 3, a child "piece" with "piece.dot" inside.
const char* kArt = R"({"symbols": [
  {"name": "dot", "layers": [{"keyframes": [{"start": 1, "shapes": [{"type": "circle", "r": 5, "fill": "ink"}]}]}]},
  {"name": "holder", "layers": [{"keyframes": [{"start": 1, "placements": [{"symbol": "dot", "name": "dot"}]}]}]},
  {"name": "board", "frames": 3, "labels": {"a": 2, "b": 3}, "layers": [
    {"keyframes": [{"start": 1, "duration": 3, "placements": [{"symbol": "holder", "name": "piece"}]}]}]}
]})";

struct Board : rt::Clip {
    std::vector<std::string> seen;
    static rt::art::Contract<Board> contract() {
        // Child paths may step into nested symbols with a dot. A script is keyed by frame number,
        // by label, or by both, in which case the label must lie on that frame.
        return {.children = {"piece", "piece.dot"},
                .scripts = {{1, [](Board& b) { b.seen.push_back("1"); }},
                            {"a", [](Board& b) { b.seen.push_back("a"); }},
                            {{3, "b"}, [](Board& b) { b.seen.push_back("b"); }}}};
    }
};

// Wants what the art does not have.
struct Demanding : rt::Clip {
    static rt::art::Contract<Demanding> contract() {
        // Yields five faults: two absent instances, an unknown label, label "b" claimed for frame
        // 2 though it is on 3, and frame 9 of a 3-frame symbol. "piece" exists and adds none.
        return {.children = {"piece", "piece.nope", "gone"},
                .scripts = {{"missing", [](Demanding&) {}}, {{2, "b"}, [](Demanding&) {}}, {9, [](Demanding&) {}}}};
    }
};

struct ContractTest : ::testing::Test {
    void SetUp() override {
        rt::scheduler().reset();
        rt::log::clear();
        rt::art::clearLinks();
        auto& lib = rt::art::library();
        lib.clear();
        auto r = lib.loadText(kArt, "tests/contract_test.json");
        ASSERT_TRUE(r.ok()) << r.text();
    }
    void TearDown() override {
        rt::art::clearLinks();
        rt::art::library().clear();
    }
};

TEST_F(ContractTest, ScriptsAreBoundByFrameAndByLabel) {
    rt::art::link<Board>("board");
    EXPECT_TRUE(rt::art::checkContract("board").empty());
    auto b = rt::art::create<Board>("board");
    ASSERT_TRUE(b);
    b->goTo("a");
    b->goTo(3);
    b->goTo(1);
    // Creating the clip stands on frame 1 without having logged its script; "1" comes last, from
    // the return to that frame.
    EXPECT_EQ(b->seen, (std::vector<std::string>{"a", "b", "1"}));
}

TEST_F(ContractTest, WhatTheArtLacksIsNamedAndNotBound) {
    rt::art::link<Demanding>("board");
    auto faults = rt::art::checkContract("board");
    auto has = [&](const std::string& part) {
        for (auto& f : faults)
            if (f.find(part) != std::string::npos) return true;
        return false;
    };
    // The exact count also guards against extra reports, which the substring checks below would
    // not notice.
    EXPECT_EQ(faults.size(), 5u) << ::testing::PrintToString(faults);
    EXPECT_TRUE(has("no instance 'piece.nope'"));
    EXPECT_TRUE(has("no instance 'gone'"));
    EXPECT_TRUE(has("the frame labelled 'missing'"));
    EXPECT_TRUE(has("frame 2 labelled 'b', but the label is on frame 3"));
    EXPECT_TRUE(has("frame 9 of 3"));
    // Faults do not stop creation: the clip is still made, and the script that cannot be bound is
    // logged.
    ASSERT_TRUE(rt::art::create("board"));
    EXPECT_TRUE(rt::log::contains("class 'board': its script for the frame labelled 'missing' has no such frame"));
}

TEST_F(ContractTest, AClassWithAContractNeedsItsSymbol) {
    rt::art::link<Board>("nowhere");
    EXPECT_EQ(rt::art::checkContract("nowhere"), std::vector<std::string>{"'nowhere': no symbol of that name in the art"});
    // Sets requirements for a symbol without linking a class, here with a nested path alone.
    rt::art::expectArt("board", {.children = {"piece.dot"}});
    EXPECT_TRUE(rt::art::checkContract("board").empty());
}

}  // namespace
