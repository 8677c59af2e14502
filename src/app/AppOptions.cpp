/*
 * Turns the argument list into an AppOptions in one left-to-right pass over the words, with the
 * struct's own defaults standing wherever an option is absent. An option that takes a value
 * consumes the next word and moves the loop index past it. The first bad word ends the parse with
 * nullopt and a message in `error`. A repeated single value overwrites the earlier one, while
 * service flags pile up in order.
 */
#include "app/AppOptions.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace slowshot {

namespace {

bool ParseUnsigned(const std::string& s, uint64_t& out) {
    // An empty string or a minus sign fails in from_chars, and "12x" fails because parsing stops
    // before the end.
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

} // namespace

const char* AppOptions::Usage() {
    return "usage: slowshot [--headless] [--screenshot FILE.png [--seconds S]] [--frames N] [--seed N]\n"
           "                [--window-screenshot FILE.png --frames N]\n"
           "                [--scene PATH] [--size WxH] [--cheats]\n"
           "                [--ads-fill=F] [--ads-latency=S] [--ads-unavailable] [--ads-video-seconds=S]\n"
           "                [--ads-debug-video-at=S] [--offline] [--analytics-unavailable]\n";
}

std::optional<AppOptions> AppOptions::Parse(std::span<const char* const> args, std::string& error) {
    AppOptions o;
    for (size_t i = 0; i < args.size(); ++i) {
        std::string a = args[i];
        // Advances the loop's own `i`, so the value is not read again as an option.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) { error = a + " needs a value"; return false; }
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") o.headless = true;
        else if (a == "--help" || a == "-h") o.help = true;
        else if (a == "--cheats") o.cheats = true;
        else if (a == "--screenshot") {
            if (!value(o.screenshot)) return std::nullopt;
        } else if (a == "--window-screenshot") {
            if (!value(o.windowScreenshot)) return std::nullopt;
        } else if (a == "--scene") {
            if (!value(o.scene)) return std::nullopt;
        } else if (a == "--frames" || a == "--seed") {
            if (!value(v)) return std::nullopt;
            uint64_t n = 0;
            if (!ParseUnsigned(v, n)) { error = a + ": expected a whole number, got \"" + v + "\""; return std::nullopt; }
            (a == "--frames" ? o.frames : o.seed) = n;
        } else if (a == "--seconds") {
            if (!value(v)) return std::nullopt;
            char* end = nullptr;
            double s = std::strtod(v.c_str(), &end);
            // strtod also reads "inf" and "nan", which isfinite refuses; "2s" stops before the end
            // of the string.
            if (end != v.c_str() + v.size() || !std::isfinite(s) || s < 0) {
                error = "--seconds: expected a number of seconds, got \"" + v + "\"";
                return std::nullopt;
            }
            o.seconds = float(s);
        } else if (a == "--size") {
            if (!value(v)) return std::nullopt;
            size_t x = v.find('x');
            uint64_t w = 0, h = 0;
            // The npos test comes first: x + 1 would wrap to 0, and "540" would then read as
            // 540x540.
            if (x == std::string::npos || !ParseUnsigned(v.substr(0, x), w) || !ParseUnsigned(v.substr(x + 1), h) ||
                w < 16 || h < 16 || w > 8192 || h > 8192) {
                error = "--size: expected WIDTHxHEIGHT between 16 and 8192, got \"" + v + "\"";
                return std::nullopt;
            }
            // Both sides are at most 8192 here, so the casts to int lose nothing.
            o.size = {int(w), int(h)};
        } else if (a.rfind("--ads-", 0) == 0 || a == "--offline" || a == "--analytics-unavailable") {
            o.serviceFlags.push_back(a); // the services check their own values
        } else {
            error = "unknown option \"" + a + "\"";
            return std::nullopt;
        }
    }
    return o;
}

} // namespace slowshot
