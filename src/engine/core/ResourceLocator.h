#pragma once
// Where a run finds its data folder, before the engine starts. The places, in order:
//   1. the folder given on the command line (`--resources DIR`),
//   2. the folder an environment variable names,
//   3. each folder the program lists relative to its own executable (an installed game keeps
//      its data in share/<game>/ beside bin/; the build tree links the same path to resources/).
// A folder holds the data when it has the marker file in it. A folder that was asked for (1 or
// 2) and does not hold the data is an error, not a reason to look elsewhere: the player meant
// that one. When no place holds the data, the message names every place tried.
#include <filesystem>
#include <string>
#include <vector>

namespace engine {

struct ResourceSearch {
    /// A file every data folder has, relative to the folder ("Scenes/Game.json").
    std::filesystem::path marker;
    /// From the command line; empty when not given.
    std::filesystem::path given;
    /// The environment variable's name and its value (empty when unset).
    std::string variable;
    std::filesystem::path fromVariable;
    /// The running executable (ResourceLocator::ExecutablePath()).
    std::filesystem::path executable;
    /// Folders relative to the executable's folder, tried in order.
    std::vector<std::filesystem::path> besideExecutable;
};

struct ResourceLocation {
    /// The data folder found, absolute; empty when none was.
    std::filesystem::path root;
    /// Every place looked at, in order, with why it was looked at.
    std::vector<std::string> tried;
    /// Empty when found; else why not, naming every place tried.
    std::string error;
    explicit operator bool() const { return !root.empty(); }
};

class ResourceLocator {
public:
    static ResourceLocation Find(const ResourceSearch& search);
    /// This process's executable, resolved through links (/proc/self/exe); empty if unknown.
    static std::filesystem::path ExecutablePath();
};

} // namespace engine
