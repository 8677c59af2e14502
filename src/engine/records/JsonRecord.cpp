#include "engine/records/JsonRecord.h"

#include <cstdlib>

#include "engine/core/JsonText.h"

namespace engine::records_detail {

double FloatForJson(float value) {
    if (!std::isfinite(value)) return 0.0; // JSON has no infinities; records hold finite numbers
    char buffer[32];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer - 1, value);
    if (ec != std::errc()) return double(value);
    *end = '\0';
    return std::strtod(buffer, nullptr);
}

RecordReadResult Parse(std::string_view text, Json& out) {
    RecordReadResult result;
    std::string error;
    if (std::optional<Json> parsed = ParseOrderedJsonText(text, error)) {
        out = std::move(*parsed);
        return result;
    }
    result.ok = false;
    result.error = text.empty() ? "empty text" : "malformed JSON: " + error;
    return result;
}

std::string Dump(const Json& value) {
    // Strings held by records may carry bytes that are not UTF-8; replace them rather than throw.
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

} // namespace engine::records_detail
