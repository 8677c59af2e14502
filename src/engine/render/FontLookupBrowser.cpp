// The browser's font lookup: a page has no fontconfig, so the fonts travel with the game's
// packed files (scripts/build-web puts DejaVu Sans under /fonts) and a pattern names its file.
#include "engine/render/TextCache.h"

namespace engine {

std::filesystem::path FindFontFile(const std::string& pattern) { return FontFileInFolder("/fonts", pattern); }

void EndFontLookup() {}

} // namespace engine
