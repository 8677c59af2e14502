#pragma once
// The browser's store page: the address opens in a new tab (window.open). Whether the tab
// opened (a pop-up blocker may refuse it) is reported by Poll, on the frame after Open.
#include <functional>
#include <string>
#include <vector>

#include "services/platform/StorePage.h"

namespace slowshot {

class BrowserStorePage : public StorePage {
public:
    bool CanOpen() const override { return true; }
    /// Opens an https address; anything else is refused (false, `done` never called).
    bool Open(const std::string& url, std::function<void(bool opened)> done) override;
    void Poll(const engine::Time& time) override;

private:
    struct Opened {
        bool ok;
        std::function<void(bool)> done;
    };
    std::vector<Opened> opened_;
};

} // namespace slowshot
