// Steady frames of the shell allocate nothing: the main menu (pulsing play button, idling
// character) and the HUD in play, laid out and drawn into the draw list every frame.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "../ShellFixture.h"
#include "engine/render/Renderer.h"

#include "support/AllocationCounter.h"

namespace {

TEST(UiFrameAllocation, SteadyMenuAndHudFramesAllocateNothing) {
    TempDirectory dir;
    shelltest::Shell shell(dir.path());
    shell.engine.platform().renderer().alwaysBuild = true; // build the draw list even headless
    struct Case { const char* name; bool menu; };
    for (Case c : {Case{"main menu", true}, Case{"HUD", false}}) {
        SCOPED_TRACE(c.name);
        if (c.menu) shell.manager->SetActiveMainMenuPanel(true);
        else {
            shell.manager->SetActiveMainMenuPanel(false);
            shell.manager->SetActiveGamePlayPanel(true);
        }
        shell.Frame(120); // opening animations, text rasterised, pools grown
        ASSERT_TRUE(CounterSeesAnAllocation());
        long before = allocations.load();
        shell.Frame(120);
        EXPECT_EQ(allocations.load() - before, 0);
        EXPECT_GT(shell.engine.platform().renderer().drawList().TriangleCount(), 100u);
    }
}

} // namespace
