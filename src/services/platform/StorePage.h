#pragma once
// Opens a page of the application store (the game's own page) with the device's opener.
#include <functional>
#include <string>

#include "services/platform/PlatformService.h"

namespace slowshot {

class StorePage : public PlatformService {
public:
    /// Whether this device has a way to open a page at all.
    virtual bool CanOpen() const = 0;
    /// Opens `url` (an https address built by the caller); `done` is called from Poll with
    /// whether the opener reported success. False, and `done` never called, when nothing could
    /// be started.
    virtual bool Open(const std::string& url, std::function<void(bool opened)> done) = 0;
};

} // namespace slowshot
