// The coin count-up: an int tween that writes and saves the settings store on every step.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Engine.h"
#include "engine/storage/SettingsStore.h"
#include "engine/tween/Tween.h"

#include "support/TempDirectory.h"

using namespace engine;

namespace {

class CountUpTest : public ::testing::Test {
protected:
    TempDirectory profile{"slowshot-countup"};
    const std::filesystem::path& dir = profile.path();
};

TEST_F(CountUpTest, EveryStepIsSavedAndALaterCountUpStartsWhereTheFirstHasGot) {
    int saves = 0, reached = 0;
    {
        EngineConfig config;
        config.dataDirectory = dir;
        Engine engine(config);
        SettingsStore& store = engine.settings();
        auto setMoney = [&](int v) {
            store.SetInt("MoneyInGame", v);
            saves += store.Save();
        };
        auto addMoney = [&](int value) {
            const int c = store.GetInt("MoneyInGame");
            engine.tweens().Int(c, c + value, 1.0f, setMoney);
        };
        addMoney(100);
        for (int i = 0; i < 30; ++i) engine.Tick(1.0f / 60.0f);
        reached = store.GetInt("MoneyInGame");
        EXPECT_GT(reached, 50);
        EXPECT_LT(reached, 100);
        addMoney(10); // the first keeps running towards 100 and is overwritten step by step
        for (int i = 0; i < 90; ++i) engine.Tick(1.0f / 60.0f);
        // The first count-up ended at 100 on frame 60; the second, started from `reached`, ends last.
        EXPECT_EQ(store.GetInt("MoneyInGame"), reached + 10);
    }
    EXPECT_EQ(saves, 60 + 60);
    EXPECT_EQ(SettingsStore::Open(dir / "profile.db")->GetInt("MoneyInGame"), reached + 10);
}

} // namespace
