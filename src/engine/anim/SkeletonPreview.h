#pragma once
// Contact sheets of skeleton animations, drawn by the renderer's software backend:
//
//   --preview-skeleton NAME --animation ANIM --out FILE.png [--skin S] [--frames N]
//   [--columns N] [--aim DEG] [--over ANIM] [--flip] [--skins] [--gun pistol|rifle]
//
// NAME is a resource path or one of player, enemy, boss, hostage. Frames are evenly
// spaced over the animation; a red bar marks a frame in which "grounded" fired since the
// frame before. --aim holds the arms on the aim line (IK weight 1, handles at DEG), --over
// plays a second animation on track 5, --skins shows one frame per skin, --gun hangs
// stand-in guns on the gun anchors at the orders the rig gives guns (+ 2 left, + 7 right).
namespace engine {

/// Runs the preview for a command line that holds --preview-skeleton; returns the exit code.
int RunSkeletonPreview(int argc, const char* const* argv);

} // namespace engine
