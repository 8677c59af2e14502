#include "engine/render/TextCache.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include <SDL.h>
#include <SDL_ttf.h>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/render/FontSettings.h"

namespace engine {
namespace {

// Written into `key` (kept by the caller), so a lookup reuses its buffer instead of allocating.
void MakeKey(const std::string& text, const TextStyle& s, std::string& key) {
    char head[32];
    int n = std::snprintf(head, sizeof head, "%d%c%d|", s.pixelSize, s.bold ? 'b' : 'r', s.outlinePixels);
    key.assign(head, size_t(std::max(n, 0)));
    key += text;
}

// White glyphs on transparent, as RGBA8, into `image` (kept by the caller: its buffer is reused).
bool Rasterise(TTF_Font* font, const std::string& text, Image& image) {
    SDL_Surface* glyphs = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
    if (!glyphs) return false;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(glyphs, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(glyphs);
    if (!rgba) return false;
    image.width = rgba->w;
    image.height = rgba->h;
    image.pixels.resize(size_t(rgba->w) * size_t(rgba->h) * 4);
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(&image.pixels[size_t(y) * size_t(rgba->w) * 4],
                    static_cast<const uint8_t*>(rgba->pixels) + size_t(y) * size_t(rgba->pitch), size_t(rgba->w) * 4);
    SDL_FreeSurface(rgba);
    return !image.empty();
}

} // namespace

TextCache::TextCache(RenderBackend& backend, Resources* resources) : backend_(backend), resources_(resources) {
    // Every slot and index node of the first kEntryRoom entries is made now, with room for its
    // key: text rasterised for the first time finds them as a sweep leaves them, and no sweep
    // allocates (the free lists hold at most one entry per slot).
    slots_.resize(kEntryRoom);
    free_.reserve(kEntryRoom);
    for (size_t i = kEntryRoom; i > 0; --i) {
        slots_[i - 1].key.reserve(kKeyRoom);
        free_.push_back(uint32_t(i));
    }
    index_.reserve(kEntryRoom);
    spareNodes_.reserve(kEntryRoom);
    for (size_t i = 0; i < kEntryRoom; ++i) {
        std::string key;
        key.reserve(kKeyRoom);
        key = std::to_string(i);
        spareNodes_.push_back(index_.extract(index_.emplace(std::move(key), 0).first));
    }
    picture_.pixels.reserve(kPictureRoom * 4);
    outline_.pixels.reserve(kPictureRoom * 4);
    block_.pixels.reserve(kPictureRoom * 4);
    fonts_.reserve(32);
    key_.reserve(kKeyRoom);
    if (TTF_Init() != 0) { // reference-counted by SDL_ttf
        Log::Error(std::string("Text: cannot start SDL_ttf: ") + TTF_GetError());
        fontFailed_ = true;
    }
}

void TextCache::LocateFonts() {
    // Looked up on first use: most headless runs and tests never draw text.
    fontsLocated_ = true;
    FontSettings fonts = resources_ ? FontSettings::Load(*resources_) : FontSettings{};
    const std::string& regular = fonts.regular;
    const std::string& boldPattern = fonts.bold;
    regularFile_ = FindFontFile(regular);
    boldFile_ = FindFontFile(boldPattern);
    EndFontLookup();
    if (regularFile_.empty()) Log::Error("Text: found no font for \"" + regular + "\"");
    if (boldFile_.empty()) boldFile_ = regularFile_;
}

TextCache::~TextCache() {
    for (Page& p : pages_) backend_.DestroyTexture(p.texture);
    for (OpenFont& f : fonts_) TTF_CloseFont(f.font);
    fonts_.clear();
    if (TTF_WasInit()) TTF_Quit();
}

TTF_Font* TextCache::Font(int pixelSize, bool bold) {
    if (fontFailed_) return nullptr;
    if (!fontsLocated_) LocateFonts();
    uint64_t key = (uint64_t(pixelSize) << 1) | (bold ? 1u : 0u);
    for (const OpenFont& f : fonts_)
        if (f.key == key) return f.font;
    const std::filesystem::path& file = bold ? boldFile_ : regularFile_;
    TTF_Font* font = file.empty() ? nullptr : TTF_OpenFont(file.c_str(), pixelSize);
    if (!font) {
        Log::Error("Text: cannot open the font \"" + file.string() + "\": " + TTF_GetError());
        fontFailed_ = true;
        return nullptr;
    }
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    fonts_.push_back({key, font});
    return font;
}

const TextEntry* TextCache::Get(Handle handle) {
    if (handle.slot == 0 || handle.slot > slots_.size()) return nullptr;
    Slot& s = slots_[handle.slot - 1];
    if (!s.used || s.generation != handle.generation) return nullptr;
    s.entry.lastUsedFrame = frame_;
    return &s.entry;
}

void TextCache::Keep(Handle handle, bool keep) {
    if (handle.slot == 0 || handle.slot > slots_.size()) return;
    Slot& s = slots_[handle.slot - 1];
    if (!s.used || s.generation != handle.generation) return;
    if (keep) ++s.keeps;
    else if (s.keeps > 0) --s.keeps;
}

const TextEntry* TextCache::Acquire(const std::string& text, const TextStyle& style, Handle& handle) {
    if (text.empty() || style.pixelSize <= 0) return nullptr;
    MakeKey(text, style, key_);
    if (auto it = index_.find(key_); it != index_.end()) {
        handle = {it->second, slots_[it->second - 1].generation};
        return Get(handle);
    }
    TTF_Font* font = Font(std::min(style.pixelSize, 512), style.bold);
    if (!font) return nullptr;
    if (!Rasterise(font, text, picture_)) return nullptr;
    bool outlined = false;
    if (style.outlinePixels > 0) {
        TTF_SetFontOutline(font, style.outlinePixels);
        outlined = Rasterise(font, text, outline_);
        TTF_SetFontOutline(font, 0);
    }
    // One block on a page: a transparent pixel around each picture (filtering backends read
    // one texel beyond a rectangle's edge), the fill, then the outline to its right.
    const glm::ivec2 fill{picture_.width, picture_.height};
    const glm::ivec2 grown = outlined ? glm::ivec2{outline_.width, outline_.height} : glm::ivec2{0};
    glm::ivec2 block{fill.x + 2 + (outlined ? grown.x + 2 : 0), std::max(fill.y, grown.y) + 2};
    uint32_t page = 0, shelf = 0;
    glm::ivec2 at{0};
    if (!Place(block, page, shelf, at)) return nullptr;
    Page& p = pages_[page];
    // A picture alone on its texture is uploaded whole, its transparent rest included.
    const glm::ivec2 canvas = p.own ? p.size : block;
    block_.width = canvas.x;
    block_.height = canvas.y;
    block_.pixels.assign(size_t(canvas.x) * size_t(canvas.y) * 4, 0); // the buffer is kept: no allocation once grown
    auto copyIn = [&](const Image& from, int x0) {
        for (int y = 0; y < from.height; ++y)
            std::memcpy(&block_.pixels[(size_t(y + 1) * size_t(canvas.x) + size_t(x0)) * 4],
                        &from.pixels[size_t(y) * size_t(from.width) * 4], size_t(from.width) * 4);
    };
    copyIn(picture_, 1);
    if (outlined) copyIn(outline_, fill.x + 3);
    if (p.own) {
        p.texture = backend_.CreateTexture(block_, true);
        if (!p.texture) {
            p.live = 0;
            return nullptr;
        }
    } else {
        backend_.UpdateTexture(p.texture, at, block_);
    }
    TextEntry entry;
    entry.texture = p.texture;
    const glm::vec2 texel = 1.0f / glm::vec2(p.size);
    entry.size = fill;
    entry.uvMin = glm::vec2(at + 1) * texel;
    entry.uvMax = glm::vec2(at + 1 + fill) * texel;
    if (outlined) {
        entry.outlineSize = grown;
        const glm::ivec2 corner = at + glm::ivec2{fill.x + 3, 1};
        entry.outlineUvMin = glm::vec2(corner) * texel;
        entry.outlineUvMax = glm::vec2(corner + grown) * texel;
    }
    entry.lastUsedFrame = frame_;
    ++rasterised_;
    uint32_t slot;
    if (!free_.empty()) { slot = free_.back(); free_.pop_back(); }
    else {
        slots_.emplace_back();
        slot = uint32_t(slots_.size());
        // Beyond the room made at the start: the free lists grow with the slots, so that a sweep
        // dropping them all still allocates nothing.
        free_.reserve(slots_.size());
        spareNodes_.reserve(slots_.size());
    }
    Slot& s = slots_[slot - 1];
    s.key = key_; // a recycled slot's string keeps its buffer
    s.entry = entry;
    s.page = page;
    s.shelf = shelf;
    s.used = true;
    // A dropped entry's index node is reused, key buffer and all.
    if (!spareNodes_.empty()) {
        auto node = std::move(spareNodes_.back());
        spareNodes_.pop_back();
        node.key() = key_;
        node.mapped() = slot;
        index_.insert(std::move(node));
    } else {
        index_.emplace(key_, slot);
    }
    handle = {slot, s.generation};
    return &s.entry;
}

namespace {
int NextPowerOfTwo(int v) {
    int p = 1;
    while (p < v) p <<= 1;
    return p;
}
} // namespace

bool TextCache::Place(glm::ivec2 block, uint32_t& page, uint32_t& shelf, glm::ivec2& at) {
    if (block.x > kPageSize || block.y > kPageSize) {
        // Alone on a texture of its own (made by the caller), of power-of-two sides so the
        // coordinates stay exact. The place of a dropped one is taken again.
        at = {0, 0};
        shelf = 0;
        page = uint32_t(pages_.size());
        for (uint32_t i = 0; i < pages_.size(); ++i)
            if (pages_[i].own && pages_[i].live == 0) page = i;
        if (page == pages_.size()) pages_.emplace_back();
        Page& own = pages_[page];
        own.own = true;
        own.size = {NextPowerOfTwo(block.x), NextPowerOfTwo(block.y)};
        own.texture = 0;
        own.live = 1;
        return true;
    }
    // Rows of similar height: a block goes on the first row it fits without wasting more than
    // a quarter of the row, else opens a row below the last one.
    const int rowHeight = (block.y + 3) & ~3;
    for (int pass = 0; pass < 2; ++pass) {
        for (uint32_t i = 0; i < pages_.size(); ++i) {
            Page& p = pages_[i];
            if (p.own) continue;
            for (uint32_t k = 0; k < p.shelves.size(); ++k) {
                Shelf& row = p.shelves[k];
                if (row.height < block.y || row.height > block.y + block.y / 4 + 4 || row.x + block.x > p.size.x)
                    continue;
                at = {row.x, row.y};
                row.x += block.x;
                ++row.live;
                ++p.live;
                page = i;
                shelf = k;
                return true;
            }
            if (p.nextY + rowHeight <= p.size.y) {
                shelf = uint32_t(p.shelves.size());
                p.shelves.push_back({p.nextY, rowHeight, block.x, 1});
                at = {0, p.nextY};
                p.nextY += rowHeight;
                ++p.live;
                page = i;
                return true;
            }
        }
        if (pass == 1) break;
        // Every page is full: open one more (the pages only grow to the most text alive at once).
        Page fresh;
        fresh.size = {kPageSize, kPageSize};
        fresh.texture = backend_.CreateTexture(Image(kPageSize, kPageSize), true);
        if (!fresh.texture) return false;
        fresh.shelves.reserve(kPageSize / 8);
        pages_.push_back(std::move(fresh));
    }
    return false;
}

void TextCache::Release(uint32_t page, uint32_t shelf) {
    if (page >= pages_.size()) return;
    Page& p = pages_[page];
    // A row whose blocks are all dropped takes blocks from its left end again, so one label
    // kept for long does not hold a whole page of dropped ones.
    if (!p.own && shelf < p.shelves.size() && --p.shelves[shelf].live == 0) p.shelves[shelf].x = 0;
    if (--p.live > 0) return;
    if (p.own) {
        backend_.DestroyTexture(p.texture);
        p.texture = 0;
        p.live = 0;
        return;
    }
    // Empty: packed again from the top; its pixels are overwritten block by block.
    p.shelves.clear();
    p.nextY = 0;
    p.live = 0;
}

size_t TextCache::pageCount() const {
    size_t n = 0;
    for (const Page& p : pages_) n += p.texture != 0;
    return n;
}

glm::ivec2 TextCache::Measure(const std::string& text, const TextStyle& style) {
    TTF_Font* font = style.pixelSize > 0 ? Font(style.pixelSize, style.bold) : nullptr;
    if (!font || text.empty()) return {0, 0};
    int w = 0, h = 0;
    TTF_SizeUTF8(font, text.c_str(), &w, &h);
    return {w + 2 * style.outlinePixels, h + 2 * style.outlinePixels};
}

void TextCache::EndFrame(uint64_t frame) {
    frame_ = frame;
    if (frame % 60 != 0) return; // a sweep a second is plenty
    for (uint32_t i = 0; i < slots_.size(); ++i) {
        Slot& s = slots_[i];
        if (!s.used || s.keeps > 0 || frame - s.entry.lastUsedFrame < kKeepFrames) continue;
        Release(s.page, s.shelf);
        if (auto node = index_.extract(s.key)) spareNodes_.push_back(std::move(node));
        s.used = false;
        ++s.generation;
        free_.push_back(i + 1);
    }
}

} // namespace engine
