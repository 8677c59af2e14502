#pragma once
// Templates (prefabs): object trees described in JSON files under resources/.
//
// File shape (format 1):
//   { "format": 1,
//     "root": { "name": "Bullet", "id": "root", "tag": "BulletPlayer", "layer": 8, "active": true,
//               "position": [0, 0, 0], "rotation": 0, "scale": [1, 1, 1],
//               "components": [ { "type": "Bullet", "id": "bullet", "enabled": true,
//                                 "fields": { "speed": 20, "trail": { "ref": "trail" } } } ],
//               "children": [ { "name": "Trail", "id": "trail" } ] } }
// "rotation" is degrees about z, or [x, y, z] Euler degrees. "layer" is 0-31 or a layer name.
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/Reflection.h"

namespace engine {

class Scene;

struct TemplateComponent {
    const TypeInfo* type = nullptr;
    std::string id;
    bool enabled = true;
    nlohmann::json fields;
    std::string pointer; // JSON path of this component in its file, for messages
};

struct TemplateNode {
    std::string name;
    std::string id;
    std::string tag = "Untagged";
    int layer = 0;
    bool active = true;
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};
    std::vector<TemplateComponent> components;
    std::vector<TemplateNode> children;
};

/// Names of the 32 layers; templates may name a layer instead of numbering it.
struct LayerNames {
    std::array<std::string, 32> names;
    /// Layer number for a name, or -1.
    int Find(const std::string& name) const {
        for (int i = 0; i < 32; ++i)
            if (!names[size_t(i)].empty() && names[size_t(i)] == name) return i;
        return -1;
    }
};

class Template {
public:
    static constexpr int kFormat = 1;
    /// Objects inside one another, the root counting as 1 (the shipped files nest 8 at most).
    /// A deeper file is refused: building and activating the tree walks it recursively.
    static constexpr int kMaxDepth = 64;
    /// Instantiations inside one another (a panel placing its panels, which place guns); a
    /// template that places itself, directly or through others, stops here with an error.
    static constexpr int kMaxNestedInstantiations = 16;

    const std::string& resourcePath() const { return resourcePath_; }
    const std::string& file() const { return file_; }
    const TemplateNode& root() const { return root_; }

    /// Validates and parses a template. On failure returns nullptr and sets `error` to
    /// "<file>: <json path>: <what is wrong>".
    static std::shared_ptr<Template> Parse(const nlohmann::json& doc, const std::string& resourcePath,
                                           const std::string& file, const TypeRegistry& types,
                                           const Resources* resources, const LayerNames* layers,
                                           std::string& error);

private:
    static std::shared_ptr<Template> ParseChecked(const nlohmann::json& doc, const std::string& resourcePath,
                                                  const std::string& file, const TypeRegistry& types,
                                                  const Resources* resources, const LayerNames* layers,
                                                  std::string& error);
    std::string resourcePath_;
    std::string file_;
    TemplateNode root_;
};

/// Builds a fresh object tree from a template under `parent`. The root's name gets
/// the suffix "(Clone)". Position and rotation, when given, are in world space.
/// Every component's Awake / OnEnable runs after all fields are set. Returns nullptr (and
/// logs the file) when called inside Template::kMaxNestedInstantiations Awakes already.
GameObject* Instantiate(Scene& scene, const Template& tpl, Transform* parent = nullptr,
                        std::optional<glm::vec3> position = std::nullopt,
                        std::optional<glm::quat> rotation = std::nullopt);

/// A field naming another template by resource path: "Map/Map 3" or {"template": "Map/Map 3"}.
struct TemplateRef {
    std::string path;
    bool empty() const { return path.empty(); }
    /// Loads (or takes from the cache) the referenced template; nullptr when it fails.
    std::shared_ptr<const Template> Get(Resources& resources) const;
};

template <> struct FieldTraits<TemplateRef> {
    static const char* Name() { return "template"; }
    static bool Read(const nlohmann::json& v, TemplateRef& out, FieldContext& c);
};

} // namespace engine
