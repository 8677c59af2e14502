#include "engine/platform/Browser.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace engine {

void FlushPersistentFiles() {
#ifdef __EMSCRIPTEN__
    // The page's script (web/shell.html, slowshotFlush) writes the profile's IDBFS mount back to
    // IndexedDB, one flush at a time, and runs one more when a save came in during a flush.
    EM_ASM({ if (Module.slowshotFlush) Module.slowshotFlush(); });
#endif
}

} // namespace engine
