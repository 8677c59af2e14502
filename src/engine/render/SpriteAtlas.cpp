/*
 * Turns a JSON description of vector sprites into one texture and hands out finished atlases by
 * name. Data goes from Parse, which validates it into frames, through Layout, which gives each
 * frame a pixel rectangle, to Bake, which sets the UVs, paints the shapes in software and uploads
 * the picture. Parse runs Layout once as a size check, and Draw and Bake rely on that check when
 * they index places by frame. SpriteAtlases::Get runs the whole chain on the first request for a
 * name and caches the outcome, failures included.
 */
#include "engine/render/SpriteAtlas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/render/SdlRenderBackend.h"
#include "engine/render/Tessellator.h"

namespace engine {
namespace {
// Empty pixels kept around the sprites. The tessellator's fade reaches one pixel beyond a shape's
// edge, and smooth sampling reads neighbouring pixels, so sprites packed edge to edge would bleed
// into each other.
constexpr int kPadding = 2;
constexpr int kMinAtlasWidth = 1024;
constexpr int kMaxAtlasWidth = 4096;
constexpr int kMaxAtlasHeight = 8192;
constexpr float kMaxPixelsPerUnit = 4096.0f;
} // namespace

std::optional<SpriteAtlas> SpriteAtlas::Parse(const nlohmann::json& doc, const std::string& file, std::string& error) {
    // Every value is type-checked before it is read; the catch is the last line, so that no
    // exception from a reader leaves an atlas load.
    try {
        return ParseChecked(doc, file, error);
    } catch (const std::exception& e) {
        error = file + ": " + e.what();
        return std::nullopt;
    }
}

std::optional<SpriteAtlas> SpriteAtlas::ParseChecked(const nlohmann::json& doc, const std::string& file,
                                                     std::string& error) {
    auto fail = [&](const std::string& where, const std::string& what) {
        error = file + ": " + where + ": " + what;
        return std::nullopt;
    };
    if (!doc.is_object()) return fail("/", "expected an object");
    if (!doc.contains("format") || doc["format"] != 1) return fail("/format", "expected format 1");
    SpriteAtlas atlas;
    if (doc.contains("pixelsPerUnit")) {
        float ppu = 0;
        if (!ReadFiniteFloat(doc["pixelsPerUnit"], ppu) || ppu <= 0 || ppu > kMaxPixelsPerUnit)
            return fail("/pixelsPerUnit", "expected a positive number up to 4096");
        atlas.pixelsPerUnit_ = ppu;
    }
    if (!doc.contains("sprites") || !doc["sprites"].is_array()) return fail("/sprites", "expected a list of sprites");
    FieldContext ctx;
    const auto& sprites = doc["sprites"];
    for (size_t i = 0; i < sprites.size(); ++i) {
        std::string at = "/sprites/" + std::to_string(i);
        const auto& s = sprites[i];
        if (!s.is_object()) return fail(at, "expected an object");
        SpriteFrame f;
        if (!s.contains("name") || !s["name"].is_string()) return fail(at + "/name", "expected a string");
        f.name = s["name"].get<std::string>();
        if (atlas.index_.count(f.name)) return fail(at + "/name", "sprite \"" + f.name + "\" is defined twice");
        if (s.contains("size") && !FieldTraits<glm::vec2>::Read(s["size"], f.size, ctx)) return fail(at + "/size", ctx.error);
        if (f.size.x <= 0 || f.size.y <= 0) return fail(at + "/size", "expected a positive width and height");
        // Checked in float before Layout converts to int. At 128 pixels per unit the widest sprite
        // is 4092 / 128, just under 32 units.
        if (f.size.x * atlas.pixelsPerUnit_ > float(kMaxAtlasWidth - 2 * kPadding) ||
            f.size.y * atlas.pixelsPerUnit_ > float(kMaxAtlasHeight - 2 * kPadding))
            return fail(at + "/size", "the sprite does not fit an atlas of " + std::to_string(kMaxAtlasWidth) + " x " +
                                          std::to_string(kMaxAtlasHeight) + " pixels");
        if (s.contains("pivot") && !FieldTraits<glm::vec2>::Read(s["pivot"], f.pivot, ctx))
            return fail(at + "/pivot", ctx.error);
        if (!s.contains("shapes") || !FieldTraits<std::vector<Shape>>::Read(s["shapes"], f.shapes, ctx))
            return fail(at + "/shapes", ctx.error.empty() ? "expected a list of shapes" : ctx.error);
        // The index is taken before push_back, while size() is still the new frame's position, and
        // the name is read before f is moved from.
        atlas.index_[f.name] = int(atlas.frames_.size());
        atlas.frames_.push_back(std::move(f));
    }
    // Layout stops early only once y has passed the limit, so an incomplete packing also fails
    // here and an accepted atlas has one place per frame.
    if (atlas.Layout().height > kMaxAtlasHeight)
        return fail("/sprites", "the sprites do not fit an atlas of " + std::to_string(kMaxAtlasWidth) + " x " +
                                    std::to_string(kMaxAtlasHeight) + " pixels");
    return atlas;
}

int SpriteAtlas::Find(const std::string& sprite) const {
    auto it = index_.find(sprite);
    return it == index_.end() ? -1 : it->second;
}

SpriteAtlas::Packing SpriteAtlas::Layout() const {
    // Shelf packing: sprites left to right, a new row when one is full.
    Packing pack;
    std::vector<Place>& places = pack.places;
    // Doubles from 1024 until the widest sprite and both margins fit: 10 units at 128 need 1284
    // pixels, which gives 2048.
    int atlasWidth = kMinAtlasWidth; // wide enough for the widest sprite
    for (const SpriteFrame& f : frames_)
        while (atlasWidth < kMaxAtlasWidth && atlasWidth < int(std::ceil(f.size.x * pixelsPerUnit_)) + 2 * kPadding)
            atlasWidth *= 2;
    int x = kPadding, y = kPadding, rowHeight = 0;
    for (const SpriteFrame& f : frames_) {
        int w = int(std::ceil(f.size.x * pixelsPerUnit_)), h = int(std::ceil(f.size.y * pixelsPerUnit_));
        w = std::min(w, atlasWidth - 2 * kPadding);
        // The right margin counts too. With 308-pixel sprites in a 1024 atlas, x runs 2, 312, 622;
        // at 932 the next would pass the edge, so it opens a new row.
        if (x + w + kPadding > atlasWidth) { x = kPadding; y += rowHeight + kPadding; rowHeight = 0; }
        if (y > kMaxAtlasHeight) break; // too tall already: Parse refuses it, and y never overflows
        places.push_back({x, y, w, h});
        x += w + kPadding;
        rowHeight = std::max(rowHeight, h);
    }
    pack.width = atlasWidth;
    pack.height = y + rowHeight + kPadding;
    return pack;
}

void SpriteAtlas::Draw(DrawList& list) const { Draw(list, Layout()); }

void SpriteAtlas::Draw(DrawList& list, const Packing& pack) const {
    Tessellator tess(list);
    for (size_t i = 0; i < frames_.size(); ++i) {
        const SpriteFrame& f = frames_[i];
        // For size [2, 1], pivot [0.5, 0.5], 128 pixels per unit and a place at (2, 2), the
        // sprite's origin lands on pixel (130, 66).
        const Place& p = pack.places[i];
        // Sprite units (y up, origin at the pivot) -> atlas pixels (y down).
        Affine2 m{{pixelsPerUnit_, 0}, {0, -pixelsPerUnit_},
                  {float(p.x) + f.pivot.x * float(p.w), float(p.y) + (1.0f - f.pivot.y) * float(p.h)}};
        list.Begin(DrawList::MakeKey(0, 0, 0, uint32_t(i)));
        for (const Shape& s : f.shapes) s.Tessellate(tess, m);
        list.End();
    }
}

void SpriteAtlas::Bake(RenderBackend& backend) {
    const Packing pack = Layout();
    const std::vector<Place>& places = pack.places;
    const int atlasWidth = pack.width;
    // The UVs below divide by this rounded height, not pack.height, because the texture is created
    // at it: 312 rows become 512.
    int texHeight = 1;
    while (texHeight < pack.height) texHeight *= 2;
    for (size_t i = 0; i < frames_.size(); ++i) {
        const Place& p = places[i];
        frames_[i].uvMin = {float(p.x) / float(atlasWidth), float(p.y) / float(texHeight)};
        frames_[i].uvMax = {float(p.x + p.w) / float(atlasWidth), float(p.y + p.h) / float(texHeight)};
    }
    // The UVs are already set, so frames can be used here as well; picture_ stays empty and the
    // texture is a single pixel.
    if (backend.kind() == BackendKind::Null) {
        texture_ = backend.CreateTexture(Image(1, 1), true);
        return;
    }
    auto painter = SdlRenderBackend::CreateSoftware({atlasWidth, texHeight});
    if (!painter) return;
    painter->Clear(Color::Clear());
    DrawList list;
    Draw(list, pack);
    for (const DrawCommand& c : list.commands())
        painter->DrawGeometry(0, &list.vertices()[c.firstVertex], c.vertexCount, &list.indices()[c.firstIndex],
                              c.indexCount, FlatFill::SdlTriangles);
    picture_ = painter->ReadPixels();
    // Drawing onto transparent pixels leaves colour multiplied by coverage; undo that so the
    // atlas blends like any straight-alpha picture.
    for (size_t i = 0; i < picture_.pixels.size(); i += 4) {
        uint8_t a = picture_.pixels[i + 3];
        // Alpha 0 would divide by zero, and 255 would change nothing. At alpha 128 a stored 64
        // becomes 127; a stored 129 gives 256, which the cap keeps from wrapping to 0.
        if (a == 0 || a == 255) continue;
        for (size_t c = 0; c < 3; ++c)
            picture_.pixels[i + c] = uint8_t(std::min(255, int(picture_.pixels[i + c]) * 255 / a));
    }
    texture_ = backend.CreateTexture(picture_, true);
}

const SpriteAtlas* SpriteAtlases::Get(const std::string& name) {
    if (auto it = atlases_.find(name); it != atlases_.end()) return it->second.get();
    // Inserting the null slot first records each early return below as a failure, so later calls
    // return nullptr without loading or logging again. The reference survives rehashing, as
    // unordered_map guarantees.
    std::unique_ptr<SpriteAtlas>& slot = atlases_[name];
    if (!resources_) return nullptr;
    std::string path = "Atlas/" + name;
    auto doc = resources_->LoadJson(path);
    if (!doc) return nullptr; // Resources logged it
    std::string error;
    auto file = resources_->Locate(path, ResourceKind::Json);
    auto atlas = SpriteAtlas::Parse(*doc, file ? file->string() : path, error);
    if (!atlas) {
        Log::Error("Sprite atlas " + error);
        return nullptr;
    }
    atlas->SetName(name);
    atlas->Bake(backend_);
    // SpriteRenderer keeps the returned pointer between frames. It stays valid as long as this
    // cache does, because a filled slot is not replaced or removed.
    slot = std::make_unique<SpriteAtlas>(std::move(*atlas));
    return slot.get();
}

} // namespace engine
