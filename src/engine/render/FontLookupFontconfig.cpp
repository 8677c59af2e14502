// The desktop's font lookup: fontconfig (the browser build has FontLookupBrowser.cpp instead).
#include <fontconfig/fontconfig.h>

#include "engine/render/TextCache.h"

namespace engine {

std::filesystem::path FindFontFile(const std::string& pattern) {
    if (!FcInit()) return {};
    std::filesystem::path result;
    FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(pattern.c_str()));
    if (!pat) return {};
    FcConfigSubstitute(nullptr, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult res = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pat, &res);
    if (match) {
        FcChar8* file = nullptr;
        if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file)
            result = reinterpret_cast<const char*>(file);
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pat);
    return result;
}

void EndFontLookup() {
    FcFini(); // fontconfig keeps its caches until told; nothing else here uses it
}

} // namespace engine
