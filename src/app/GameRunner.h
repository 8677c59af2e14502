#pragma once
// `slowshot [--headless] [--screenshot FILE.png [--seconds S]] [--window-screenshot FILE.png]`:
// creates the engine with the platform the options ask for, starts the scene (the game with its
// shell by default) and runs the frame loop. In the window the player plays; a headless or
// screenshot run taps the shell's buttons itself on fixed 1/60 s steps.
#include "app/CommandLine.h"

namespace slowshot {

/// Returns the exit code: 0, or 1 when the scene cannot start or the picture cannot be written.
int RunGame(const GameRunOptions& options);

} // namespace slowshot
