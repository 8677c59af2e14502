#pragma once
// The desktop's store page: the address is handed to the desktop's opener (xdg-open), started
// with posix_spawnp and an argument array, never through a shell. Its exit status, read in
// Poll without waiting, says whether a page opened.
#include <functional>
#include <string>
#include <vector>

#include <sys/types.h>

#include "services/platform/StorePage.h"

namespace slowshot {

class DesktopStorePage : public StorePage {
public:
    /// The opener's program name, looked up on PATH.
    static constexpr const char* kOpener = "xdg-open";

    ~DesktopStorePage() override;
    bool CanOpen() const override;
    bool Open(const std::string& url, std::function<void(bool opened)> done) override;
    void Poll(const engine::Time& time) override;

    /// Whether `url` may be handed to the opener: an https address of printable characters
    /// without spaces or quotes.
    static bool IsSafeUrl(const std::string& url);

private:
    struct Running {
        pid_t pid;
        std::function<void(bool)> done;
    };
    std::vector<Running> running_;
};

} // namespace slowshot
