#include "autoplay/AutoplayPlayer.h"

#include <array>

#include "autoplay/AutoplayBot.h"

namespace slowshot {

namespace {
// Simple visual reaction of young adults: about 0.2-0.25 s, a trained player's 0.15-0.18 s; with
// a choice to make (shoot or hold, a hostage near) 0.35-0.45 s. Spreads of 10-20 % of the mean;
// a finger taps at most 6-7 times a second, fewer with a choice before each tap.
constexpr std::array<AutoplayPlayer, 3> kPlayers{{
    {"expert", 0.15f, 0.02f, 0.0f, 7.0f},
    {"casual", 0.25f, 0.04f, 0.10f, 6.0f},
    {"beginner", 0.40f, 0.08f, 0.20f, 4.0f},
}};
} // namespace

void AutoplayPlayer::ApplyTo(AutoplayOptions& options) const {
    options.reactionDelay = reaction;
    options.reactionSpread = spread;
    options.missRate = missRate;
    options.pressesPerSecond = pressesPerSecond;
}

std::span<const AutoplayPlayer> AutoplayPlayers() { return kPlayers; }

const AutoplayPlayer* FindAutoplayPlayer(std::string_view name) {
    for (const AutoplayPlayer& p : kPlayers)
        if (p.name == name) return &p;
    return nullptr;
}

} // namespace slowshot
