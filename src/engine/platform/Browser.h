#pragma once
// What differs when the game runs in a web browser (the Emscripten build), said in one place:
// the browser build has no threads, so work meant for a worker runs when its result is read;
// and the profile's files reach the browser's persistent storage only when they are flushed.
#include <future>

namespace engine {

#ifdef __EMSCRIPTEN__
inline constexpr bool kInBrowser = true;
#else
inline constexpr bool kInBrowser = false;
#endif

/// How background work starts: on a thread of its own, or in the browser deferred to the
/// moment its result is read.
inline constexpr std::launch kBackgroundLaunch = kInBrowser ? std::launch::deferred : std::launch::async;

/// Hands the files under the profile folder to the browser's persistent storage (IndexedDB);
/// called after every completed save. Nothing to do on the desktop, where a committed file is
/// already on disk.
void FlushPersistentFiles();

} // namespace engine
