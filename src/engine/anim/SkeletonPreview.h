#pragma once
// Contact sheets of skeleton animations, drawn by the renderer's software backend
// (`slowshot --preview-skeleton NAME --animation ANIM --out FILE.png ...`, whose command line
// the app parses into these options).
//
// The skeleton is a resource path or one of player, enemy, boss, hostage. Frames are evenly
// spaced over the animation; a red bar marks a frame in which "grounded" fired since the
// frame before.
#include <filesystem>
#include <optional>
#include <string>

namespace engine {

struct SkeletonPreviewOptions {
    std::string skeleton = "player";
    std::string animation = "idle";
    std::string out = "preview.png";
    /// Empty: the skeleton's default skin.
    std::string skin;
    /// A second animation played on track 5 (a shot, a reload); the frames span it.
    std::string over;
    /// Stand-in guns on the gun anchors at the orders the rig gives guns (+ 2 left, + 7 right):
    /// "pistol", "rifle", or empty for none.
    std::string gun;
    int frames = 12;
    int columns = 6;
    /// The data folder; empty: EngineConfig's default.
    std::filesystem::path resourceRoot;
    /// Holds the arms on the aim line (IK weight 1, handles at this many degrees).
    std::optional<float> aimDegrees;
    bool flip = false;
    /// One frame per skin instead of frames over time.
    bool skins = false;
};

/// Writes the sheet to `options.out`; returns the exit code (0, or 1 with an error logged).
int RunSkeletonPreview(SkeletonPreviewOptions options);

} // namespace engine
