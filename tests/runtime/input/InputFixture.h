/*
 * Builds small scenes for the input tests and notes which listeners ran. The fixture resets the
 * shared scheduler and Application around each test and supplies a new stage; record() appends to
 * log as events arrive, and take() hands the entries over.
 */
#pragma once
// Shared scene helpers for the input tests.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "runtime/core/Scheduler.h"
#include "runtime/device/Application.h"
#include "runtime/display/Container.h"
#include "runtime/display/Stage.h"
#include "runtime/input/Input.h"

namespace inputtest {

// The coordinates go into the drawing, not the node's position, so local points equal the parent's
// points.
inline std::shared_ptr<rt::Shape> box(const std::string& name, double x, double y, double w, double h) {
    auto s = std::make_shared<rt::Shape>();
    s->setName(name);
    s->graphics.beginFill(0x336699);
    s->graphics.drawRect(x, y, w, h);
    s->graphics.endFill();
    return s;
}

inline std::shared_ptr<rt::Container> group(const std::string& name, double x = 0, double y = 0) {
    auto c = std::make_shared<rt::Container>();
    c->setName(name);
    c->setPosition(x, y);
    return c;
}

class InputTest : public ::testing::Test {
protected:
    void SetUp() override {
        rt::scheduler().reset();
        rt::Application::instance().reset();
        stage = std::make_shared<rt::Stage>();
    }
    void TearDown() override {
        // The stage is let go before the shared objects are reset.
        stage.reset();
        rt::Application::instance().reset();
        rt::scheduler().reset();
    }

    // Records "type@listener-node" for the given types on a node.
    void record(const std::shared_ptr<rt::Node>& n, const std::vector<std::string>& types, bool capture = false) {
        for (auto& t : types) {
            // The name is copied now, so name the node before recording it.
            std::string who = n->name();
            n->on(t, [this, who, capture](rt::Event& e) {
                log.push_back(e.type() + "@" + who + (capture ? ":capture" : ""));
            }, 0, capture);
        }
    }
    // Emptying the log lets the next check see only newer events.
    std::vector<std::string> take() { return std::exchange(log, {}); }

    std::shared_ptr<rt::Stage> stage;
    std::vector<std::string> log;
};

}  // namespace inputtest
