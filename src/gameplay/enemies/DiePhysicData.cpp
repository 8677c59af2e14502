/*
 * Turns a JSON asset into a velocity record. The loader passed to LoadDerived stops at the first
 * problem: no document, a wrong format, no velocity, or a velocity that can't be read. Each of
 * these returns nullptr, so a half-filled record is not handed out.
 */
#include "gameplay/enemies/DiePhysicData.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace slowshot {

std::shared_ptr<const DiePhysicData> DiePhysicData::Load(engine::Resources& resources, std::string_view path) {
    return resources.LoadDerived<DiePhysicData>(path, [&resources](std::string_view p) -> std::shared_ptr<const DiePhysicData> {
        auto doc = resources.LoadJson(p);
        if (!doc) return nullptr;
        const std::string file = std::string(p) + ".json";
        if (!doc->is_object() || !doc->contains("format") || (*doc)["format"] != 1) {
            engine::Log::Error(file + ": /format: expected 1");
            return nullptr;
        }
        if (!doc->contains("velocity")) {
            engine::Log::Error(file + ": /velocity: missing");
            return nullptr;
        }
        auto data = std::make_shared<DiePhysicData>();
        engine::FieldContext ctx;
        if (!engine::FieldTraits<std::vector<glm::vec2>>::Read((*doc)["velocity"], data->velocity, ctx)) {
            // An error that starts with '/' continues the path: "/1: x" is logged as "/velocity/1:
            // x". Other text gets ": " in front.
            std::string where = !ctx.error.empty() && ctx.error[0] == '/' ? ctx.error : ": " + ctx.error;
            engine::Log::Error(file + ": /velocity" + where);
            return nullptr;
        }
        return data;
    });
}

} // namespace slowshot
