#pragma once
// `slowshot --headless --autoplay --levels 1-10 [--seed N] [--profile DIR] [--report FILE.json]
//   [--player expert|casual|beginner] [--reaction S] [--miss-rate P] [--never-shoot] [--shoot-hostages] [--take-offers] [--collection]
//   [--die-in N[:revive|:restart]] [--max-deaths N]`
// plays the levels in order in one run of the game with the autoplay bot at the screen
// (core/AutoplaySession.h), prints a line per level and a summary table, and writes the JSON
// report when asked. Without --profile the run plays on a fresh profile of its own, removed
// at the end (app/TemporaryProfile.h; a killed run's folder goes at the next run's start).
// Exit status: 0 when every level was won, 1 when one could not be or the report could not
// be written (named on stderr), 2 for a bad command line (from the parser).
#include "app/CommandLine.h"

namespace slowshot {

int RunAutoplay(const AutoplayRunOptions& options);

} // namespace slowshot
