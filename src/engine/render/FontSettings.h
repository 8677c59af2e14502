#pragma once
// The fonts text is drawn in, as fontconfig patterns, from "Fonts/Fonts":
//   { "format": 1, "regular": "DejaVu Sans", "bold": "DejaVu Sans:style=Bold" }
// Both keys are optional. A key that is not a text keeps its default; a file that is not a
// format-1 object gives the defaults. Either way the problem is logged with file and key.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

class Resources;

struct FontSettings {
    static constexpr const char* kResourcePath = "Fonts/Fonts";
    std::string regular = "DejaVu Sans";
    std::string bold = "DejaVu Sans:style=Bold";

    /// Reads a parsed file; each problem adds a message "<file>: <key>: <what>" to `errors`.
    static FontSettings Parse(const nlohmann::json& doc, const std::string& file, std::vector<std::string>& errors);
    /// Reads the file through `resources` (the defaults when there is none) and logs every problem.
    static FontSettings Load(Resources& resources);
};

} // namespace engine
