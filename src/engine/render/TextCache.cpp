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
    // Room for what one sweep drops (a level's labels, gone together): no sweep allocates.
    free_.reserve(kSweepRoom);
    spareNodes_.reserve(kSweepRoom);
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
    for (Slot& s : slots_) {
        if (!s.used) continue;
        backend_.DestroyTexture(s.entry.texture);
        backend_.DestroyTexture(s.entry.outlineTexture);
    }
    for (auto& [key, font] : fonts_) TTF_CloseFont(font);
    fonts_.clear();
    if (TTF_WasInit()) TTF_Quit();
}

TTF_Font* TextCache::Font(int pixelSize, bool bold) {
    if (fontFailed_) return nullptr;
    if (!fontsLocated_) LocateFonts();
    uint64_t key = (uint64_t(pixelSize) << 1) | (bold ? 1u : 0u);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    const std::filesystem::path& file = bold ? boldFile_ : regularFile_;
    TTF_Font* font = file.empty() ? nullptr : TTF_OpenFont(file.string().c_str(), pixelSize);
    if (!font) {
        Log::Error("Text: cannot open the font \"" + file.string() + "\": " + TTF_GetError());
        fontFailed_ = true;
        return nullptr;
    }
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    fonts_[key] = font;
    return font;
}

const TextEntry* TextCache::Get(Handle handle) {
    if (handle.slot == 0 || handle.slot > slots_.size()) return nullptr;
    Slot& s = slots_[handle.slot - 1];
    if (!s.used || s.generation != handle.generation) return nullptr;
    s.entry.lastUsedFrame = frame_;
    return &s.entry;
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
    TextEntry entry;
    if (!Rasterise(font, text, picture_)) return nullptr;
    entry.size = {picture_.width, picture_.height};
    entry.texture = backend_.CreateTexture(picture_, true);
    if (style.outlinePixels > 0) {
        TTF_SetFontOutline(font, style.outlinePixels);
        bool drawn = Rasterise(font, text, picture_);
        TTF_SetFontOutline(font, 0);
        if (drawn) {
            entry.outlineSize = {picture_.width, picture_.height};
            entry.outlineTexture = backend_.CreateTexture(picture_, true);
        }
    }
    entry.lastUsedFrame = frame_;
    ++rasterised_;
    uint32_t slot;
    if (!free_.empty()) { slot = free_.back(); free_.pop_back(); }
    else { slots_.emplace_back(); slot = uint32_t(slots_.size()); }
    Slot& s = slots_[slot - 1];
    s.key = key_; // a recycled slot's string keeps its buffer
    s.entry = entry;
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
        if (!s.used || frame - s.entry.lastUsedFrame < kKeepFrames) continue;
        backend_.DestroyTexture(s.entry.texture);
        backend_.DestroyTexture(s.entry.outlineTexture);
        if (auto node = index_.extract(s.key)) spareNodes_.push_back(std::move(node));
        s.used = false;
        ++s.generation;
        free_.push_back(i + 1);
    }
}

} // namespace engine
