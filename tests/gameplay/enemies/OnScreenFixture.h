#pragma once
// A soldier or hazard fixture drawn by the real software renderer, for the picture tests: a
// camera on the scene, the floor the soldiers stand on, and Save, which writes what was
// drawn to screenshots/ beside the test program, to be looked at.
#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <system_error>

#include "engine/physics/Collider2D.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"

namespace slowshot::testing {

/// `Fixture` (EnemyTest or one made from it) on the software renderer.
template <class Fixture> class OnScreen : public Fixture {
protected:
    OnScreen() : Fixture(engine::VideoMode::Software) {}

    /// An orthographic camera at `at` showing 3.5 world units above and below it, on a pale wall.
    engine::Camera* AddCamera(glm::vec2 at) {
        engine::GameObject* cam = this->scene.CreateObject("Camera");
        cam->transform()->localPosition = {at, -10.0f};
        camera = cam->AddComponent<engine::Camera>();
        camera->orthographicSize = 3.5f;
        camera->backgroundColor = engine::Color::Hex(0xF2EEE4);
        return camera;
    }
    /// A static floor on the wall layer with its top at y = 0.
    void AddFloor() {
        engine::GameObject* floor = this->scene.CreateObject("Floor");
        floor->SetLayer(8);
        floor->transform()->SetPosition({0, -0.25f, 0});
        floor->AddComponent<engine::BoxCollider2D>()->SetSize({40, 0.5f});
    }
    /// Writes the last frame drawn to screenshots/`name` beside the test program
    /// (build/<preset>/tests/screenshots), whatever the working directory.
    void Save(const char* name) {
        std::error_code ec;
        std::filesystem::path dir = std::filesystem::read_symlink("/proc/self/exe", ec).parent_path() / "screenshots";
        if (ec) dir = "screenshots";
        std::filesystem::create_directories(dir);
        const std::filesystem::path file = dir / name;
        ASSERT_TRUE(this->engine.platform().renderer().Capture().SavePng(file));
        std::cout << "[ picture  ] " << std::filesystem::absolute(file).string() << "\n";
    }

    engine::Camera* camera = nullptr;
};

} // namespace slowshot::testing
