/*
 * Finds the game data folder by looking for a marker file in candidate folders. A folder given
 * explicitly comes first, then one from the variable, and either of these settles the search even
 * when it fails. Otherwise the folders relative to the executable are tried in order and the first
 * match wins. Each attempt is recorded with its reason, and the error text is built from that
 * list.
 */
#include "engine/core/ResourceLocator.h"

#include <system_error>

namespace engine {

namespace {

bool HoldsData(const std::filesystem::path& folder, const std::filesystem::path& marker) {
    std::error_code ec;
    // With the error_code overload, a missing or unreadable folder counts as no data instead of
    // throwing.
    return std::filesystem::is_regular_file(folder / marker, ec);
}

std::filesystem::path Absolute(const std::filesystem::path& p) {
    std::error_code ec;
    std::filesystem::path a = std::filesystem::weakly_canonical(p, ec);
    return ec ? std::filesystem::absolute(p, ec).lexically_normal() : a;
}

std::string Quote(const std::filesystem::path& p) { return "\"" + p.string() + "\""; }

std::string NoData(const ResourceSearch& search, const std::vector<std::string>& tried) {
    std::string m = "no game data (a folder with " + search.marker.string() + " in it) in";
    for (const std::string& t : tried) m += "\n  " + t;
    return m;
}

} // namespace

ResourceLocation ResourceLocator::Find(const ResourceSearch& search) {
    ResourceLocation found;
    // A folder asked for by name is the only one tried.
    auto asked = [&](const std::filesystem::path& folder, const std::string& why) {
        // Recorded before the test because NoData lists these entries.
        found.tried.push_back(Quote(folder) + " (" + why + ")");
        if (HoldsData(folder, search.marker)) {
            found.root = Absolute(folder);
        } else {
            found.error = NoData(search, found.tried);
        }
        return found;
    };
    if (!search.given.empty()) return asked(search.given, "--resources");
    if (!search.fromVariable.empty()) return asked(search.fromVariable, search.variable);

    if (search.executable.empty()) found.tried.push_back("beside the executable (its path is unknown)");
    const std::filesystem::path bin = search.executable.parent_path();
    for (const std::filesystem::path& rel : search.besideExecutable) {
        if (search.executable.empty()) break;
        // From /opt/game/bin, the entry ../data becomes /opt/game/data.
        const std::filesystem::path folder = (bin / rel).lexically_normal();
        found.tried.push_back(Quote(folder) + " (beside the executable)");
        if (HoldsData(folder, search.marker)) {
            found.root = Absolute(folder);
            return found;
        }
    }
    found.error = NoData(search, found.tried) + "\n  (give the folder with --resources DIR or " + search.variable + "=DIR)";
    return found;
}

std::filesystem::path ResourceLocator::ExecutablePath() {
    std::error_code ec;
    std::filesystem::path p = std::filesystem::read_symlink("/proc/self/exe", ec);
    // An empty path marks failure, which Find reports as an unknown executable path.
    return ec ? std::filesystem::path() : p;
}

} // namespace engine
