// A source's clip is loaded when its object awakes (while a level or panel is built), so the
// first sound it plays allocates nothing in that frame.
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

#include "support/AllocationCounter.h"

using namespace engine;

TEST(AudioAllocation, FirstPlayOfAnAwakenedSourceAllocatesNothing) {
    struct Case { const char* name; AudioMode mode; };
    for (Case c : {Case{"silent", AudioMode::Silent}, Case{"dummy driver", AudioMode::Dummy}}) {
        SCOPED_TRACE(c.name);
        EngineConfig config;
        config.platform.audio = c.mode;
        Engine engine(config);
        // Built inactive with its clip set, as a template's clone is, then woken.
        GameObject* g = engine.scene().CreateObject("Speaker");
        g->SetActive(false);
        auto* source = g->AddComponent<AudioSource>();
        source->clip = "Audio/Checkpoint"; // a path longer than a short string holds
        g->SetActive(true);
        engine.Tick(1.0f / 60.0f);
        ASSERT_TRUE(CounterSeesAnAllocation());
        const long before = allocations.load();
        source->Play();
        EXPECT_EQ(allocations.load() - before, 0);
        EXPECT_TRUE(source->isPlaying());
    }
}
