#pragma once

#include <gtest/gtest.h>

#include "game/core/RegisterBootTypes.h"
#include "game/shell/UIManager.h"
#include "tests/support/GameHarness.h"

#include <utility>

namespace shelltest {

// The main scene on its own, without the boot object, two frames in, with its interface manager.
class MainSceneFixture : public ::testing::Test {
protected:
    explicit MainSceneFixture(GameHarness::Options options = MainScene()) : harness_(std::move(options)) {}

    void SetUp() override {
        RegisterBootTypes();
        harness_.Frames(2);
        ui_ = UIManager::Instance();
        ASSERT_NE(ui_, nullptr);
    }

    static GameHarness::Options MainScene() {
        GameHarness::Options o;
        o.scene = "Main";
        return o;
    }

    GameHarness harness_;
    UIManager* ui_ = nullptr;
};

}  // namespace shelltest
