#include "services/local/BrowserStorePage.h"

#include <emscripten.h>

namespace slowshot {

bool BrowserStorePage::Open(const std::string& url, std::function<void(bool opened)> done) {
    if (url.rfind("https://", 0) != 0) return false;
    // The address goes to the page as a string argument, never as script text.
    const bool ok = EM_ASM_INT({ return window.open(UTF8ToString($0), '_blank', 'noopener') ? 1 : 0; }, url.c_str()) != 0;
    opened_.push_back({ok, std::move(done)});
    return true;
}

void BrowserStorePage::Poll(const engine::Time&) {
    std::vector<Opened> ready;
    ready.swap(opened_);
    for (Opened& o : ready)
        if (o.done) o.done(o.ok);
}

} // namespace slowshot
