/*
 * Turns the font settings document into two font patterns, starting from the built-in defaults and
 * replacing only what the document gives in usable form. Load finds and parses the document, hands
 * it to Parse for checking, then logs the messages Parse collected.
 */
#include "engine/render/FontSettings.h"

#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace engine {

FontSettings FontSettings::Parse(const nlohmann::json& doc, const std::string& file, std::vector<std::string>& errors) {
    FontSettings s;
    if (!doc.is_object()) {
        errors.push_back(file + ": /: expected an object; the default fonts are used");
        return s;
    }
    if (!doc.contains("format") || doc["format"] != 1) {
        errors.push_back(file + ": /format: expected format 1; the default fonts are used");
        return s;
    }
    // Each pair holds a pointer into s, so writing through out fills the result. On a bad value
    // *out still holds the default, which is what the message quotes.
    for (auto [key, out] : {std::pair{"regular", &s.regular}, std::pair{"bold", &s.bold}}) {
        if (!doc.contains(key)) continue;
        const nlohmann::json& v = doc[key];
        if (!v.is_string() || v.get<std::string>().empty())
            errors.push_back(file + ": /" + key + ": expected a font name; \"" + *out + "\" is used");
        else
            *out = v.get<std::string>();
    }
    return s;
}

FontSettings FontSettings::Load(Resources& resources) {
    auto file = resources.Locate(kResourcePath, ResourceKind::Json);
    if (!file) return {};
    auto doc = resources.LoadJson(kResourcePath); // logs a file it cannot parse
    if (!doc) return {};
    std::vector<std::string> errors;
    FontSettings s = Parse(*doc, file->string(), errors);
    for (const std::string& e : errors) Log::Error("Text: " + e);
    return s;
}

} // namespace engine
