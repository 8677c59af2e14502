#pragma once
// `slowshot --headless --level N [--profile DIR]` plays level N through the game's flow and
// its real panels (scripted taps on tap-to-play and the menu's play button) on fixed steps and
// prints a line per checkpoint and a summary; it exits 1 with the reason when the level cannot
// be completed.
// `slowshot --level N --screenshot FILE.png --at T [--screenshot FILE.png --at T ...]` writes
// the frames at T seconds of game time with the software renderer (one FILE and several
// --at: FILE-T.png each).
#include "app/CommandLine.h"

namespace slowshot {

int RunLevel(const LevelRunOptions& options);

} // namespace slowshot
