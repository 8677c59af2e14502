// The frame statistics overlay: hidden until the F key (or --stats), then its text four times a
// second with the frames per second, the shares and the draw calls; drawn above every panel.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FrameStatsOverlay.h"

namespace {

TEST(FrameStatsOverlay, TheFKeyShowsItAndItsTextSaysWhereTheFrameWent) {
    engine::EngineConfig config;
    config.deterministic = true;
    config.platform.video = engine::VideoMode::Null;
    engine::Engine e(config);
    engine::GameObject* o = e.Instantiate("UI/FrameStatsOverlay");
    ASSERT_NE(o, nullptr);
    auto* overlay = o->GetComponent<engine::ui::FrameStatsOverlay>();
    ASSERT_NE(overlay, nullptr);
    ASSERT_NE(overlay->board.Get(), nullptr);
    EXPECT_FALSE(overlay->board->activeSelf());
    EXPECT_GE(o->GetComponent<engine::ui::Canvas>()->sortingOrder, 1000) << "above the game's panels";
    for (int i = 0; i < 30; ++i) e.Tick(1.0f / 60.0f);
    e.platform().input().PressKey('f');
    e.Tick(1.0f / 60.0f);
    EXPECT_TRUE(overlay->shown);
    EXPECT_TRUE(overlay->board->activeSelf());
    for (int i = 0; i < 20; ++i) e.Tick(1.0f / 60.0f);
    const std::string& text = overlay->text->text;
    for (const char* part : {" fps ", "p99", "update ", "physics ", "anim ", "UI ", "draw ", "draw calls "})
        EXPECT_NE(text.find(part), std::string::npos) << part << " in " << text;
    e.platform().input().PressKey('f');
    e.Tick(1.0f / 60.0f);
    EXPECT_FALSE(overlay->board->activeSelf());
}

} // namespace
