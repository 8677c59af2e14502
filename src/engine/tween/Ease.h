#pragma once
// Easing functions: progress 0..1 in, eased progress out (0 at 0, 1 at 1; Back and
// Elastic overshoot in between). Robert Penner's standard formulas.
#include <optional>
#include <string_view>

namespace engine {

enum class Ease {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InBack, OutBack, InOutBack,
    InElastic, OutElastic, InOutElastic,
    InBounce, OutBounce, InOutBounce,
    Count
};

/// The ease a tween gets unless told otherwise.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

/// Eased progress for `t` in 0..1 (clamped).
float Evaluate(Ease ease, float t);
/// The ease's name as data files write it ("OutQuad").
std::string_view EaseName(Ease ease);
/// Reads an ease by name, ignoring case ("OutBack", "outback"); nothing for an unknown name.
std::optional<Ease> ParseEase(std::string_view name);

} // namespace engine
