#pragma once
// Sprite atlases: named vector sprites described in "Atlas/<name>" and baked once into
// one texture with SDL's software renderer (the same result on every backend).
//
//   { "format": 1, "pixelsPerUnit": 128,
//     "sprites": [ { "name": "0", "size": [2.4, 1.0], "pivot": [0.5, 0.5],
//                    "shapes": [ { "kind": "Rect", "size": [1.6, 0.3], "color": "#2B2F36" } ] } ] }
// Shapes use the fields of engine::Shape, in units of the sprite with (0, 0) at its pivot.
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/RenderBackend.h"
#include "engine/render/Shape.h"

namespace engine {

class Resources;

struct SpriteFrame {
    std::string name;
    glm::vec2 size{1.0f};   // world units
    glm::vec2 pivot{0.5f};  // 0-1 of size, from the bottom left
    std::vector<Shape> shapes;
    glm::vec2 uvMin{0.0f}, uvMax{0.0f};
};

class SpriteAtlas {
public:
    /// Parses and validates an atlas file; std::nullopt with `error` naming the file and field.
    static std::optional<SpriteAtlas> Parse(const nlohmann::json& doc, const std::string& file, std::string& error);
    void SetName(std::string name) { name_ = std::move(name); }
    /// Draws every sprite into one picture and uploads it (the null backend skips the drawing).
    void Bake(RenderBackend& backend);
    /// Adds every sprite's shapes to `list` in atlas pixels: what Bake paints.
    void Draw(DrawList& list) const;

    const std::string& name() const { return name_; }
    int Find(const std::string& sprite) const;
    const SpriteFrame& frame(int index) const { return frames_[size_t(index)]; }
    size_t frameCount() const { return frames_.size(); }
    TextureId texture() const { return texture_; }
    const Image& picture() const { return picture_; }

private:
    struct Place { int x, y, w, h; };
    struct Packing {
        std::vector<Place> places; // one per frame
        int width = 0, height = 0;  // pixels, before rounding up to a power of two
    };
    static std::optional<SpriteAtlas> ParseChecked(const nlohmann::json& doc, const std::string& file,
                                                   std::string& error);
    Packing Layout() const;
    void Draw(DrawList& list, const Packing& pack) const;

    std::string name_;
    float pixelsPerUnit_ = 128.0f;
    std::vector<SpriteFrame> frames_;
    std::unordered_map<std::string, int> index_;
    TextureId texture_ = 0;
    Image picture_;
};

/// Loaded atlases by name ("Gun" -> "Atlas/Gun").
class SpriteAtlases {
public:
    SpriteAtlases(RenderBackend& backend, Resources* resources) : backend_(backend), resources_(resources) {}
    /// The atlas, loading and baking it on first use; nullptr (logged once) when it cannot be loaded.
    const SpriteAtlas* Get(const std::string& name);
    /// Whether Get has already loaded `name` (so a Get now costs a lookup, not a parse and bake).
    bool IsLoaded(const std::string& name) const {
        auto it = atlases_.find(name);
        return it != atlases_.end() && it->second;
    }

private:
    RenderBackend& backend_;
    Resources* resources_;
    std::unordered_map<std::string, std::unique_ptr<SpriteAtlas>> atlases_; // null = failed
};

} // namespace engine
