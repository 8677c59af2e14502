/*
 * Opens a web address by starting an external opener program and reports the outcome later through
 * a callback. Open checks the address, spawns the program and lists its process with the callback;
 * Poll collects ended processes without blocking and calls back. A false from Open means the
 * callback will not run.
 */
#include "services/local/DesktopStorePage.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string_view>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/core/Log.h"

extern char** environ;

namespace slowshot {

namespace {
// Walks PATH entry by entry and skips empty ones: "/usr/bin::/bin" tests /usr/bin, then /bin.
bool OnPath(const char* program) {
    const char* path = std::getenv("PATH");
    if (!path) return false;
    std::string_view rest(path);
    while (true) {
        const size_t colon = rest.find(':');
        std::string_view dir = rest.substr(0, colon);
        if (!dir.empty()) {
            const std::string candidate = std::string(dir) + "/" + program;
            if (access(candidate.c_str(), X_OK) == 0) return true;
        }
        if (colon == std::string_view::npos) return false;
        rest.remove_prefix(colon + 1);
    }
}
} // namespace

DesktopStorePage::~DesktopStorePage() {
    // Reap what has ended; an opener still running is left to finish on its own.
    for (const Running& r : running_) waitpid(r.pid, nullptr, WNOHANG);
}

bool DesktopStorePage::CanOpen() const { return OnPath(kOpener); }

// Accepts up to 2048 bytes of printable ASCII without spaces, quotes, backslashes or backticks, so
// other characters must arrive percent-encoded.
bool DesktopStorePage::IsSafeUrl(const std::string& url) {
    if (url.rfind("https://", 0) != 0 || url.size() > 2048) return false;
    for (unsigned char c : url)
        if (c <= 0x20 || c >= 0x7F || c == '"' || c == '\'' || c == '\\' || c == '`') return false;
    return true;
}

bool DesktopStorePage::Open(const std::string& url, std::function<void(bool opened)> done) {
    if (!IsSafeUrl(url)) {
        engine::Log::Error("Store page: refused to open an address that is not a plain https address");
        return false;
    }
    // The address is one argument of the array: no shell ever reads it.
    std::string program = kOpener;
    // A copy, because argv takes pointers to writable characters.
    std::string argument = url;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    // The error is the return value, not errno.
    const int err = posix_spawnp(&pid, kOpener, nullptr, nullptr, argv, environ);
    if (err != 0) {
        engine::Log::Warning(std::string("Store page: cannot start ") + kOpener + " (" + std::strerror(err) + ")");
        return false;
    }
    running_.push_back({pid, std::move(done)});
    return true;
}

void DesktopStorePage::Poll(const engine::Time&) {
    for (size_t i = 0; i < running_.size();) {
        int status = 0;
        const pid_t r = waitpid(running_[i].pid, &status, WNOHANG);
        // Zero means the opener is still running; an interrupted call is retried at the next Poll.
        if (r == 0 || (r < 0 && errno == EINTR)) {
            ++i;
            continue;
        }
        // Success needs a normal exit with code 0; death by a signal or a failed wait counts as
        // not opened.
        const bool opened = r > 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
        if (!opened) engine::Log::Warning(std::string("Store page: ") + kOpener + " did not open the page");
        // Moved out first, since the erase destroys the entry that held it.
        auto done = std::move(running_[i].done);
        running_.erase(running_.begin() + long(i));
        if (done) done(opened); // may open another: the list is not walked across the call
    }
}

} // namespace slowshot
