#pragma once
// The game's shell in a fresh profile: the panel manager with its panels, the audio manager,
// the game manager's tables, on a phone-sized screen; each test gives it a profile folder
// of its own (a TempDirectory).
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "autoplay/GameTypes.h"
#include "core/GameManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/render/Renderer.h"
#include "engine/storage/SettingsStore.h"
#include "services/AudioManager.h"
#include "ui/UiTypes.h"
#include "ui/panels/UIManager.h"

#include "support/EngineConfigIn.h"
#include "support/TempDirectory.h"

using namespace slowshot;

namespace shelltest {

class Shell {
public:
    explicit Shell(const std::filesystem::path& profile, glm::ivec2 screen = {540, 960},
                   engine::VideoMode video = engine::VideoMode::Null)
        : engine(ConfigIn(profile, video, screen)) {
        RegisterGameTypes(engine.types());
        RegisterUiTypes(engine.types(), true);
        audio = engine.Instantiate("UI/AudioManager");
        ui = engine.Instantiate("UI/UIManager");
        manager = UIManager::Instance();
    }
    engine::Engine engine;
    engine::GameObject* audio = nullptr;
    engine::GameObject* ui = nullptr;
    UIManager* manager = nullptr;

    engine::Input& input() { return engine.platform().input(); }
    engine::Time& time() { return engine.time(); }
    void Frame(int n = 1) {
        for (int i = 0; i < n; ++i) engine.Tick(1.0f / 60.0f);
    }
    /// The centre of a named object's rectangle on screen.
    glm::vec2 Where(engine::GameObject* panel, const std::string& path) {
        engine::Transform* t = panel->transform()->Find(path);
        EXPECT_NE(t, nullptr) << path;
        auto* rt = t ? t->gameObject()->GetComponent<engine::ui::RectTransform>() : nullptr;
        return rt ? rt->screenRect().center() : glm::vec2(-1.0f);
    }
    void Tap(engine::GameObject* panel, const std::string& path) {
        input().Tap(Where(panel, path));
        Frame();
    }

};

} // namespace shelltest
