/*
 * Makes a profile folder for one run, deletes it at the end and clears away folders that earlier
 * runs left behind. A lock on the folder marks its run as alive: the constructor takes it, the
 * destructor gives it up after deleting, and a cleanup must win the same lock before it deletes.
 * Name, type, owner and age are tested first, so the lock is tried only on likely leftovers.
 */
#include "app/TemporaryProfile.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <system_error>

namespace slowshot {

namespace {

/// Opens `dir` and takes its lock without waiting; -1 when another process holds it (or the
/// folder cannot be opened).
int LockFolder(const std::filesystem::path& dir) {
    // Close-on-exec keeps a program started by this run from inheriting the descriptor, which
    // would hold the lock after the run has died.
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return -1;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

} // namespace

bool TemporaryProfile::IsRunFolderName(const std::string& name) {
    // kPrefix, the pid of the run that made it, '-', mkdtemp's six characters.
    const std::string prefix = kPrefix;
    if (name.compare(0, prefix.size(), prefix) != 0) return false;
    size_t i = prefix.size(), digits = 0;
    while (i < name.size() && std::isdigit(static_cast<unsigned char>(name[i]))) ++i, ++digits;
    // In "slowshot-autoplay-123-aB3xY9" the scan stops at the '-' after three digits and six
    // characters remain; "slowshot-autoplay--aB3xY9" is refused for having no digits.
    if (digits == 0 || i >= name.size() || name[i] != '-') return false;
    const size_t rest = name.size() - i - 1;
    if (rest != 6) return false;
    for (size_t k = i + 1; k < name.size(); ++k)
        if (!std::isalnum(static_cast<unsigned char>(name[k]))) return false;
    return true;
}

std::vector<std::filesystem::path> TemporaryProfile::RemoveLeftovers(const std::filesystem::path& dir,
                                                                     std::filesystem::file_time_type before) {
    std::vector<std::filesystem::path> removed;
    std::error_code ec;
    for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator(dir, ec)) {
        const std::filesystem::path path = entry.path();
        if (!IsRunFolderName(path.filename().string())) continue;
        struct stat st {};
        // Not followed: a link of that name is not a folder this game made.
        if (::lstat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid()) continue;
        std::error_code timeError;
        // A run starting alongside has its folder for a moment before it locks it, so a folder
        // newer than `before` is kept even if unlocked. On error last_write_time returns the
        // minimum time, which would pass as old, hence the second test.
        if (std::filesystem::last_write_time(path, timeError) >= before || timeError) continue;
        const int fd = LockFolder(path);
        if (fd < 0) continue; // a live run holds it
        std::error_code removeError;
        std::filesystem::remove_all(path, removeError);
        ::close(fd);
        if (!removeError) removed.push_back(path);
    }
    return removed;
}

TemporaryProfile::TemporaryProfile(std::string& error) {
    const auto began = std::filesystem::file_time_type::clock::now();
    std::error_code ec;
    const std::filesystem::path tmp = std::filesystem::temp_directory_path(ec);
    if (ec) {
        error = "no temporary folder: " + ec.message();
        return;
    }
    removed_ = RemoveLeftovers(tmp, began);
    // mkdtemp replaces the X's in place, so `pattern` then holds the real path.
    std::string pattern = (tmp / (std::string(kPrefix) + std::to_string(::getpid()) + "-XXXXXX")).string();
    if (!::mkdtemp(pattern.data())) {
        error = "cannot make a profile folder in \"" + tmp.string() + "\": " + std::generic_category().message(errno);
        return;
    }
    path_ = pattern;
    lock_ = LockFolder(path_);
}

TemporaryProfile::~TemporaryProfile() {
    std::error_code ec;
    // The path stays empty when the constructor gave up; `ec` keeps a failed removal from throwing
    // out of the destructor.
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    if (lock_ >= 0) ::close(lock_);
}

} // namespace slowshot
