#pragma once
// The named players of the bot (`--player expert|casual|beginner`): how fast a person reacts to
// the sight resting on a target, how widely that varies, how often a press slips early or late and
// how fast a finger taps. Why the numbers are those of people: docs/autoplay.md.
#include <span>
#include <string_view>

namespace slowshot {

struct AutoplayOptions;

struct AutoplayPlayer {
    std::string_view name;
    /// Mean real seconds from the sight resting on a target to the press.
    float reaction = 0.0f;
    /// Standard deviation of that reaction, real seconds.
    float spread = 0.0f;
    /// Share of presses that slip early or late.
    float missRate = 0.0f;
    /// Most presses a real second.
    float pressesPerSecond = 0.0f;

    /// Sets the bot's human model to this player's.
    void ApplyTo(AutoplayOptions& options) const;
};

/// expert, casual, beginner: fastest first.
std::span<const AutoplayPlayer> AutoplayPlayers();
/// The player of that name, or null.
const AutoplayPlayer* FindAutoplayPlayer(std::string_view name);

} // namespace slowshot
