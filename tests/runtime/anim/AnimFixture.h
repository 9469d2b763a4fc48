#pragma once
// Clean clock, application and tween engine for every anim test; time moves by whole frames.
#include <gtest/gtest.h>

#include "runtime/anim/Tween.h"
#include "runtime/core/Log.h"
#include "runtime/core/Scheduler.h"
#include "runtime/device/Application.h"

class AnimTest : public ::testing::Test {
protected:
    void SetUp() override {
        rt::scheduler().reset();
        rt::Application::instance().reset();
        rt::anim::killAll();
        rt::log::clear();
    }
    void TearDown() override {
        rt::anim::killAll();
        rt::scheduler().reset();
    }
    static void ticks(int n) {
        for (int i = 0; i < n; ++i) rt::scheduler().tick();
    }
};
