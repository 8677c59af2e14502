#pragma once
// A template reader that knows every component type of the game and the layer names of the
// project settings, as the running game's resources do: what reading a level, a segment or
// a panel file needs. Shared by the template fuzz target (fuzz/templates.cpp) and its
// corpus replay.
#include <string>

#include "autoplay/GameTypes.h"
#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "engine/physics/PhysicsSettings.h"

namespace readers {

class GameTemplateReader {
public:
    GameTemplateReader() : resources_(SLOWSHOT_RESOURCE_DIR, &types_) {
        engine::RegisterEngineTypes(types_);
        slowshot::RegisterAllGameTypes(types_, /*debugTools=*/true);
        std::string error;
        if (auto doc = resources_.LoadJson(engine::PhysicsSettings::kResourcePath))
            if (auto settings = engine::PhysicsSettings::Parse(*doc, engine::PhysicsSettings::kResourcePath, error))
                resources_.layers() = settings->layers;
    }
    const engine::Resources& resources() const { return resources_; }

private:
    engine::TypeRegistry types_;
    engine::Resources resources_;
};

} // namespace readers
