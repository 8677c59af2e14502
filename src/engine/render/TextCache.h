#pragma once
// Rasterised text, cached. Fonts are found through fontconfig (the family and styles are
// set in "Fonts/Fonts"); text is drawn white and tinted per vertex, so a colour change
// never rasterises again. Entries unused for a while are dropped.
//
// The pictures are packed into shared atlas pages (a label's fill and outline side by side on
// one page), so that labels drawn one after another use one texture and the renderer hands
// them to the backend in one call. Pages fill in the order text is rasterised and empty in the
// order it is dropped; an empty page is packed again from the top.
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
    TextureId texture = 0;       // the atlas page holding both pictures
    glm::ivec2 size{0};          // fill picture (the glyphs, white) in pixels
    glm::vec2 uvMin{0}, uvMax{0}; // where it lies on the page (top row at uvMin.y)
    glm::ivec2 outlineSize{0};   // the glyphs grown by the outline, white; 0 x 0 = none
    glm::vec2 outlineUvMin{0}, outlineUvMax{0};
    uint64_t lastUsedFrame = 0;
    bool hasOutline() const { return outlineSize.x > 0 && outlineSize.y > 0; }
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
    /// Holds an entry against the sweep while kept (a label made ready beforehand and shown
    /// now and then); each Keep(handle, true) is undone by one Keep(handle, false).
    void Keep(Handle handle, bool keep);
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

    /// Atlas pages in use (each one texture).
    size_t pageCount() const;

    static constexpr uint64_t kKeepFrames = 600;
    /// Entries the cache has room for from the start: their slots, index nodes and keys of up to
    /// kKeyRoom characters are made with the cache, so that the first pictures of a level's
    /// labels (a panel opening, a count changing) take room made beforehand. More entries, or
    /// longer keys, grow the cache once.
    static constexpr size_t kEntryRoom = 256;
    static constexpr size_t kKeyRoom = 64;
    /// Pixels of the largest picture rasterised without growing the kept buffers (a line of
    /// text the page's width and an eighth of its height).
    static constexpr size_t kPictureRoom = size_t(1024) * 128;
    /// Side of a shared atlas page. A power of two, so that texture coordinates of whole pixels
    /// are exact and a backend that copies rectangles finds the very pixels again.
    static constexpr int kPageSize = 1024;

private:
    TTF_Font* Font(int pixelSize, bool bold);
    void LocateFonts();
    struct Slot {
        std::string key;
        TextEntry entry;
        uint32_t page = 0, shelf = 0;
        uint32_t generation = 1;
        uint32_t keeps = 0; // Keep calls not undone yet: not dropped while above 0
        bool used = false;
    };
    struct Shelf { int y = 0, height = 0, x = 0, live = 0; }; // a row of blocks
    struct Page {
        TextureId texture = 0;
        glm::ivec2 size{0};
        int live = 0;              // entries placed on it
        int nextY = 0;             // top of the space no shelf uses yet
        std::vector<Shelf> shelves;
        bool own = false;          // a picture too large for a shared page, alone on its texture
    };
    /// Finds room for a block, opening a page if none has it: the page, its row and the
    /// block's top-left corner.
    bool Place(glm::ivec2 block, uint32_t& page, uint32_t& shelf, glm::ivec2& at);
    /// A block of that page and row was dropped: an empty row, or page, takes blocks again.
    void Release(uint32_t page, uint32_t shelf);

    RenderBackend& backend_;
    Resources* resources_;
    bool fontsLocated_ = false;
    std::filesystem::path regularFile_, boldFile_;
    bool fontFailed_ = false;
    struct OpenFont { uint64_t key = 0; TTF_Font* font = nullptr; };
    std::vector<OpenFont> fonts_; // a few sizes: searched in order, room made with the cache
    std::unordered_map<std::string, uint32_t> index_;
    std::vector<Slot> slots_;
    std::vector<uint32_t> free_;
    // Kept between calls so that text rasterised again in steady state allocates nothing: the
    // lookup key, the picture before upload, and the index nodes of dropped entries.
    std::string key_;
    Image picture_, outline_, block_;
    std::vector<Page> pages_;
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
