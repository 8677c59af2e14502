#include <algorithm>
#include <system_error>

#include "engine/render/TextCache.h"

namespace engine {

std::filesystem::path FontFileInFolder(const std::filesystem::path& folder, const std::string& pattern) {
    // "Family[-size][:key=value...]": the family stands before the first ':' or '-'; a font's
    // files drop the spaces of both names ("DejaVu Sans", "Bold Oblique" -> DejaVuSans-BoldOblique).
    auto squeezed = [](std::string text) {
        text.erase(std::remove(text.begin(), text.end(), ' '), text.end());
        return text;
    };
    std::string name = squeezed(pattern.substr(0, pattern.find_first_of(":-")));
    if (name.empty()) return {};
    constexpr std::string_view kStyle = ":style=";
    if (size_t at = pattern.find(kStyle); at != std::string::npos) {
        const size_t from = at + kStyle.size();
        const std::string style = squeezed(pattern.substr(from, pattern.find(':', from) - from));
        if (!style.empty() && style != "Regular" && style != "Book") name += "-" + style;
    }
    std::error_code ec;
    std::filesystem::path file = folder / (name + ".ttf");
    return std::filesystem::is_regular_file(file, ec) ? file : std::filesystem::path{};
}

} // namespace engine
