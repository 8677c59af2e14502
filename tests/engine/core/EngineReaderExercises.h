#pragma once
// Runs one of the engine's readers of outside data over any bytes and checks what must hold
// for every input: no crash, overflow or undefined behaviour (the sanitizers watch), a
// refusal always names the file, an accepted file stays within the reader's limits, and what
// was read can be used (posed, drawn, mixed). Empty when every check held, else what failed.
// Shared by the fuzz targets (fuzz/*.cpp) and the corpus replays of ./test.
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationState.h"
#include "engine/anim/Skeleton.h"
#include "engine/anim/SkeletonData.h"
#include "engine/anim/SkeletonDrawList.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/JsonText.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Template.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/render/DrawList.h"
#include "engine/render/FontSettings.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/SpriteAtlas.h"

namespace readers {

inline bool NamesFile(const std::string& message, const std::string& file) { return message.rfind(file + ": ", 0) == 0; }

/// Templates, levels and segments, read as Resources reads a file (`resources` knows the
/// component types and layer names the files may name).
inline std::string ExerciseTemplateReader(const engine::Resources& resources, std::string_view bytes) {
    engine::LogCapture quiet;
    const std::string file = "Fuzz/Template.json";
    std::string error;
    auto tpl = resources.ParseTemplate(std::string(bytes), "Fuzz/Template", file, error);
    if (!tpl) return NamesFile(error, file) ? "" : "a refusal that does not name the file: " + error;
    // Walked without recursion, so that this check never overflows where the reader did not.
    std::vector<std::pair<const engine::TemplateNode*, int>> stack{{&tpl->root(), 1}};
    while (!stack.empty()) {
        auto [node, depth] = stack.back();
        stack.pop_back();
        if (depth > engine::Template::kMaxDepth) return "a template deeper than the limit was accepted";
        for (const engine::TemplateComponent& c : node->components)
            if (!c.type || !c.type->create) return "a component without a type";
        for (const engine::TemplateNode& child : node->children) stack.push_back({&child, depth + 1});
    }
    return {};
}

/// Skeletons ("CharacterAnimation/..."): parsed, then posed through every animation of
/// every skin and drawn, as a character would be.
inline std::string ExerciseSkeletonReader(std::string_view bytes) {
    engine::LogCapture quiet;
    const std::string file = "Fuzz/Skeleton.json";
    std::string error;
    std::optional<nlohmann::json> doc = engine::ParseJsonText(bytes, error);
    if (!doc) return error.empty() ? "a malformed file without a message" : "";
    auto data = engine::SkeletonData::Parse(*doc, "Fuzz", file, error);
    if (!data) return NamesFile(error, file) ? "" : "a refusal that does not name the file: " + error;
    std::vector<int> depth;
    for (const engine::BoneData& b : data->bones()) {
        if (b.parent >= b.index) return "a bone before its parent";
        depth.push_back(b.parent < 0 ? 1 : depth[size_t(b.parent)] + 1);
        if (depth.back() > engine::SkeletonData::kMaxBoneDepth) return "a bone chain deeper than the limit was accepted";
    }
    engine::Skeleton skeleton(data);
    engine::AnimationState state(data);
    engine::SkeletonDrawList list;
    size_t animations = 0;
    for (const engine::Skin& skin : data->skins()) {
        skeleton.SetSkin(skin.name);
        for (const engine::Animation& a : data->animations()) {
            if (++animations > 64) break; // enough to reach every kind of timeline; keeps each run short
            state.SetAnimation(0, &a, true);
            for (float dt : {0.0f, 0.05f, 0.4f, 1.5f}) {
                state.Update(dt);
                skeleton.SetToSetupPose();
                state.Apply(skeleton);
                skeleton.UpdateWorldTransform();
            }
            list.Clear();
            skeleton.BuildDrawList(glm::mat4(1.0f), 0, 0, list);
        }
    }
    return {};
}

/// Sprite atlases ("Atlas/..."): parsed, packed and drawn into a draw list as Bake does.
inline std::string ExerciseAtlasReader(std::string_view bytes) {
    engine::LogCapture quiet;
    const std::string file = "Fuzz/Atlas.json";
    std::string error;
    std::optional<nlohmann::json> doc = engine::ParseJsonText(bytes, error);
    if (!doc) return error.empty() ? "a malformed file without a message" : "";
    auto atlas = engine::SpriteAtlas::Parse(*doc, file, error);
    if (!atlas) return NamesFile(error, file) ? "" : "a refusal that does not name the file: " + error;
    engine::NullRenderBackend backend({64, 64});
    atlas->Bake(backend);
    engine::DrawList list;
    atlas->Draw(list);
    for (size_t i = 0; i < atlas->frameCount(); ++i) {
        const engine::SpriteFrame& f = atlas->frame(int(i));
        if (!(f.uvMin.x >= 0 && f.uvMin.y >= 0 && f.uvMax.x <= 1 && f.uvMax.y <= 1)) return "a sprite outside its atlas";
        if (atlas->Find(f.name) != int(i)) return "a sprite not found by its name";
    }
    return {};
}

/// The engine's settings files: the mixer's snapshots, the fonts, the physics settings.
inline std::string ExerciseSettingsReaders(std::string_view bytes) {
    engine::LogCapture quiet;
    std::string error;
    std::optional<nlohmann::json> doc = engine::ParseJsonText(bytes, error);
    if (!doc) return error.empty() ? "a malformed file without a message" : "";

    engine::AudioMixer mixer;
    if (!mixer.LoadSnapshots(*doc, error)) {
        if (error.empty()) return "mixer: a refusal without a message";
        if (doc->is_object() && doc->contains("snapshots") && (*doc)["snapshots"].is_object())
            for (auto it = (*doc)["snapshots"].begin(); it != (*doc)["snapshots"].end(); ++it)
                if (it.key() != "Default" && mixer.HasSnapshot(it.key())) return "mixer: a refused file added snapshots";
    } else if (doc->contains("snapshots")) {
        for (auto it = (*doc)["snapshots"].begin(); it != (*doc)["snapshots"].end(); ++it) {
            if (!mixer.TransitionTo(it.key(), 0.5f)) return "mixer: a snapshot it read is missing";
            mixer.Update(0.25f);
            for (engine::AudioGroup g : {engine::AudioGroup::Master, engine::AudioGroup::Music, engine::AudioGroup::Sound}) {
                float gain = mixer.GroupGain(g); // boosts of up to +20 dB per group are allowed
                if (!(gain >= 0.0f && gain <= engine::AudioMixer::DecibelsToGain(2 * engine::AudioMixer::kLoudestDb)))
                    return "mixer: a gain past the loudest snapshot";
            }
        }
    }

    const std::string fontFile = "Fuzz/Fonts.json";
    std::vector<std::string> fontErrors;
    engine::FontSettings fonts = engine::FontSettings::Parse(*doc, fontFile, fontErrors);
    for (const std::string& e : fontErrors)
        if (!NamesFile(e, fontFile)) return "fonts: a message that does not name the file: " + e;
    if (fonts.regular.empty() || fonts.bold.empty()) return "fonts: an empty font name";

    const std::string physicsFile = "Fuzz/Physics.json";
    auto physics = engine::PhysicsSettings::Parse(*doc, physicsFile, error);
    if (!physics && !NamesFile(error, physicsFile)) return "physics: a refusal that does not name the file: " + error;
    if (physics) {
        for (int a = 0; a < 32; ++a)
            for (int b = 0; b < 32; ++b)
                if (physics->LayersCollide(a, b) != physics->LayersCollide(b, a)) return "physics: a one-sided collision";
        if (physics->velocityIterations < 1 || physics->positionIterations < 1) return "physics: no iterations";
    }
    return {};
}

} // namespace readers
