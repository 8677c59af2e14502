#pragma once
// Reading JSON text that comes from outside the program (resource files, the profile's
// files, records kept in the settings store). Parsing is bounded: a document nested deeper
// than kMaxJsonDepth is refused while it is read, so no deep tree ever reaches code that
// walks one recursively (nlohmann's own copies and comparisons, the readers). Nothing here
// throws; a reader that parses through it only has to check the shape of what it got.
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

/// Arrays and objects inside one another, counting the outermost. The deepest shipped file
/// nests about 20.
inline constexpr int kMaxJsonDepth = 256;

/// Parses `text`. On failure returns nothing and sets `error`: nlohmann's message for
/// malformed text, or "<JSON path>: nested deeper than 256 levels" naming the array or
/// object that went one level too deep.
std::optional<nlohmann::json> ParseJsonText(std::string_view text, std::string& error, int maxDepth = kMaxJsonDepth);
/// The same, keeping members in file order.
std::optional<nlohmann::ordered_json> ParseOrderedJsonText(std::string_view text, std::string& error,
                                                           int maxDepth = kMaxJsonDepth);

} // namespace engine
