#pragma once
// The engine configuration most tests run on: fixed steps, the profile in a folder of the
// test's own, and the null renderer on a phone-sized screen unless a test asks otherwise.
#include <filesystem>

#include <glm/vec2.hpp>

#include "engine/core/Engine.h"
#include "engine/platform/PlatformConfig.h"

inline engine::EngineConfig ConfigIn(const std::filesystem::path& profile,
                                     engine::VideoMode video = engine::VideoMode::Null,
                                     glm::ivec2 size = {540, 960}) {
    engine::EngineConfig c;
    c.deterministic = true;
    c.dataDirectory = profile;
    c.platform.video = video;
    c.platform.size = size;
    return c;
}
