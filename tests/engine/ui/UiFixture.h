#pragma once
// A headless engine with one canvas, and helpers to build UI trees and to press the screen.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiSystem.h"

namespace uitest {

inline engine::EngineConfig Config(glm::ivec2 screen, engine::VideoMode video = engine::VideoMode::Null) {
    engine::EngineConfig c;
    c.deterministic = true;
    c.platform.video = video;
    c.platform.size = screen;
    return c;
}

class UiScene {
public:
    explicit UiScene(glm::ivec2 screen = {540, 960}, engine::VideoMode video = engine::VideoMode::Null)
        : engine(Config(screen, video)) {
        engine::GameObject* g = engine.scene().CreateObject("Canvas");
        g->SetLayer(5);
        canvas = g->AddComponent<engine::ui::Canvas>();
    }
    engine::Engine engine;
    engine::ui::Canvas* canvas = nullptr;
    engine::Input& input() { return engine.platform().input(); }

    /// An element under `parent` (the canvas when null) anchored at one point.
    engine::ui::RectTransform* Element(const char* name, glm::vec2 anchor, glm::vec2 position, glm::vec2 size,
                                       engine::Transform* parent = nullptr) {
        engine::GameObject* g = engine.scene().CreateObject(name, parent ? parent : canvas->transform());
        auto* rt = g->AddComponent<engine::ui::RectTransform>();
        rt->Place(anchor, position, size);
        return rt;
    }
    /// An element with an image, which takes presses.
    engine::ui::Image* Panel(const char* name, glm::vec2 anchor, glm::vec2 position, glm::vec2 size,
                             engine::Transform* parent = nullptr) {
        auto* rt = Element(name, anchor, position, size, parent);
        return rt->gameObject()->AddComponent<engine::ui::Image>();
    }
    engine::ui::Button* AddButton(const char* name, glm::vec2 anchor, glm::vec2 position, glm::vec2 size,
                                  int* clicks, engine::Transform* parent = nullptr) {
        auto* img = Panel(name, anchor, position, size, parent);
        auto* b = img->gameObject()->AddComponent<engine::ui::Button>();
        if (clicks) b->onClick.AddListener([clicks] { ++*clicks; });
        return b;
    }
    void Frame(int n = 1) {
        for (int i = 0; i < n; ++i) engine.Tick(1.0f / 60.0f);
    }
    /// Centre of an element on screen, as of the last layout.
    static glm::vec2 ScreenCenter(const engine::ui::RectTransform& rt) { return rt.screenRect().center(); }
};

} // namespace uitest
