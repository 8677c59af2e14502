// The window system's events become the components' life-cycle hooks: minimising pauses,
// restoring resumes, the phones' background and foreground events do the same, focus is
// reported, and a state already reported is not reported twice.
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/platform/Platform.h"

using namespace engine;

namespace {

// Feeds hand-made SDL events to an engine and records which life-cycle hooks its components
// receive. The probe writes a word per hook call into a journal owned by the test, so comparing
// whole journals checks the order of the calls and that no extra one came. The quit hook is tested
// apart, by ending the engine itself.
struct LifecycleProbe : Component {
    std::vector<std::string>* journal = nullptr;
    void OnApplicationPause(bool paused) override { journal->push_back(paused ? "pause" : "resume"); }
    void OnApplicationFocus(bool focused) override { journal->push_back(focused ? "focus" : "blur"); }
};

// SDL_Event is a union, so it is zeroed whole before the type and the one field that matters are
// set.
SDL_Event Window(Uint8 what) {
    SDL_Event ev{};
    ev.type = SDL_WINDOWEVENT;
    ev.window.event = what;
    return ev;
}
SDL_Event App(Uint32 type) {
    SDL_Event ev{};
    ev.type = type;
    return ev;
}

struct LifecycleCase {
    const char* name;
    std::vector<SDL_Event> events;
    std::vector<std::string> reported;
};

TEST(AppLifecycle, WindowAndAppEventsReachTheComponents) {
    // In the third case the background event gives "pause", the minimise adds nothing, and the
    // single restore gives "resume" although no foreground event came.
    const std::vector<LifecycleCase> cases = {
        {"minimise then restore", {Window(SDL_WINDOWEVENT_MINIMIZED), Window(SDL_WINDOWEVENT_RESTORED)},
         {"pause", "resume"}},
        {"background then foreground", {App(SDL_APP_WILLENTERBACKGROUND), App(SDL_APP_DIDENTERBACKGROUND),
                                         App(SDL_APP_WILLENTERFOREGROUND), App(SDL_APP_DIDENTERFOREGROUND)},
         {"pause", "resume"}},
        {"minimised in the background pauses once", {App(SDL_APP_DIDENTERBACKGROUND), Window(SDL_WINDOWEVENT_MINIMIZED),
                                                     Window(SDL_WINDOWEVENT_RESTORED)},
         {"pause", "resume"}},
        {"focus lost and gained", {Window(SDL_WINDOWEVENT_FOCUS_LOST), Window(SDL_WINDOWEVENT_FOCUS_GAINED)},
         {"blur", "focus"}},
        {"a restore without a minimise is no resume", {Window(SDL_WINDOWEVENT_RESTORED)}, {}},
        {"other window events are not the life cycle", {Window(SDL_WINDOWEVENT_MOVED), Window(SDL_WINDOWEVENT_EXPOSED)},
         {}},
    };
    for (const LifecycleCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared before the engine so that it outlives the probe pointing at it. A new engine
        // per case keeps one case's paused state out of the next.
        std::vector<std::string> journal;
        Engine e;
        e.scene().CreateObject("probe")->AddComponent<LifecycleProbe>()->journal = &journal;
        for (const SDL_Event& ev : c.events) e.platform().lifecycle().Report(e.scene(), ev);
        EXPECT_EQ(journal, c.reported);
    }
}

TEST(AppLifecycle, QuitReachesTheComponentsWhenTheEngineEnds) {
    struct QuitProbe : Component {
        bool* quit = nullptr;
        void OnApplicationQuit() override { *quit = true; }
    };
    // Lives outside the block because the hook writes to it while the engine is destroyed at the
    // closing brace.
    bool quit = false;
    {
        Engine e;
        e.scene().CreateObject("probe")->AddComponent<QuitProbe>()->quit = &quit;
    }
    EXPECT_TRUE(quit);
}

} // namespace
