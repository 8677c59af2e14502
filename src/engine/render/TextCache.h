#pragma once
// Rasterised text, cached. Fonts are found through fontconfig (the family and styles are
// set in "Fonts/Fonts"); text is drawn white and tinted per vertex, so a colour change
// never rasterises again. Entries unused for a while are dropped.
#include <cstdint>
#include <filesystem>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Image.h"
#include "engine/render/RenderBackend.h"

typedef struct _TTF_Font TTF_Font;

namespace engine {

class Resources;

struct TextStyle {
    int pixelSize = 0;
    bool bold = false;
    int outlinePixels = 0;
    bool operator==(const TextStyle&) const = default;
};

struct TextEntry {
    TextureId texture = 0;        // the glyphs, white
    TextureId outlineTexture = 0; // the glyphs grown by the outline, white; 0 = none
    glm::ivec2 size{0};           // fill picture size in pixels
    glm::ivec2 outlineSize{0};
    uint64_t lastUsedFrame = 0;
};

class TextCache {
public:
    struct Handle { uint32_t slot = 0, generation = 0; };

    TextCache(RenderBackend& backend, Resources* resources);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    /// The cached picture of `text` in `style`, rasterising it if needed. nullptr for empty text
    /// or when no font could be opened (logged once).
    const TextEntry* Acquire(const std::string& text, const TextStyle& style, Handle& handle);
    /// The entry a handle from Acquire still names, or nullptr once it was dropped.
    const TextEntry* Get(Handle handle);
    /// Size in pixels `text` takes in `style` (no rasterising).
    glm::ivec2 Measure(const std::string& text, const TextStyle& style);

    /// Called once per frame: drops entries unused for `kKeepFrames` frames.
    void EndFrame(uint64_t frame);
    /// Times text was rasterised since start-up.
    uint64_t rasterisedCount() const { return rasterised_; }
    size_t size() const { return index_.size(); }
    const std::filesystem::path& fontFile(bool bold) {
        if (!fontsLocated_) LocateFonts();
        return bold ? boldFile_ : regularFile_;
    }

    static constexpr uint64_t kKeepFrames = 600;
    /// Entries a sweep drops without allocating (the lists of free slots and spare index nodes).
    static constexpr size_t kSweepRoom = 256;

private:
    TTF_Font* Font(int pixelSize, bool bold);
    void LocateFonts();
    struct Slot { std::string key; TextEntry entry; uint32_t generation = 1; bool used = false; };

    RenderBackend& backend_;
    Resources* resources_;
    bool fontsLocated_ = false;
    std::filesystem::path regularFile_, boldFile_;
    bool fontFailed_ = false;
    std::unordered_map<uint64_t, TTF_Font*> fonts_;
    std::unordered_map<std::string, uint32_t> index_;
    std::vector<Slot> slots_;
    std::vector<uint32_t> free_;
    // Kept between calls so that text rasterised again in steady state allocates nothing: the
    // lookup key, the picture before upload, and the index nodes of dropped entries.
    std::string key_;
    Image picture_;
    std::vector<std::unordered_map<std::string, uint32_t>::node_type> spareNodes_;
    uint64_t frame_ = 0;
    uint64_t rasterised_ = 0;
};

/// The font file for a fontconfig pattern ("DejaVu Sans:style=Bold"); empty when none. On the
/// desktop fontconfig picks it (engine/render/FontLookupFontconfig.cpp); in the browser it is
/// the file of that name among the fonts packed with the page (FontFileInFolder).
std::filesystem::path FindFontFile(const std::string& pattern);
/// Lets go of what the lookups keep (fontconfig's caches); the next lookup starts afresh.
void EndFontLookup();
/// The file in `folder` named after a pattern's family and style as the font's own files are
/// ("DejaVu Sans:style=Bold" -> DejaVuSans-Bold.ttf); empty when there is no such file.
std::filesystem::path FontFileInFolder(const std::filesystem::path& folder, const std::string& pattern);

} // namespace engine
