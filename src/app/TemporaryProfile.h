#pragma once
// The profile folder of an autoplay run that was given none: a fresh folder under the
// system's temporary folder, removed when the run ends. A run that is killed cannot remove
// it, so each new run first removes such leftovers: folders named like its own
// ("slowshot-autoplay-<pid>-XXXXXX"), owned by the same user, last changed before the new
// run began and not held by a live run (each run holds a lock on its folder while it plays).
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace slowshot {

class TemporaryProfile {
public:
    /// The prefix of every such folder's name.
    static constexpr const char* kPrefix = "slowshot-autoplay-";

    /// Removes leftovers of killed runs, then makes and locks a fresh folder; path() is empty
    /// (and `error` says why) when none could be made.
    explicit TemporaryProfile(std::string& error);
    ~TemporaryProfile();
    TemporaryProfile(const TemporaryProfile&) = delete;
    TemporaryProfile& operator=(const TemporaryProfile&) = delete;

    const std::filesystem::path& path() const { return path_; }
    /// The leftovers removed when this run began.
    const std::vector<std::filesystem::path>& removedLeftovers() const { return removed_; }

    /// Removes the leftovers under `dir` that are older than `before`; returns them.
    static std::vector<std::filesystem::path> RemoveLeftovers(const std::filesystem::path& dir,
                                                              std::filesystem::file_time_type before);
    /// Whether `name` is the name of such a folder.
    static bool IsRunFolderName(const std::string& name);

private:
    std::filesystem::path path_;
    int lock_ = -1; // the folder, opened and locked while the run plays
    std::vector<std::filesystem::path> removed_;
};

} // namespace slowshot
