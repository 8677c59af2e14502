#pragma once
// Short keyed animations of an element's scale, position offset and opacity, started by a
// named trigger: a notice that pops up and fades, a button that pulses.
//
//   { "type": "UiAnimator", "fields": { "restAlpha": 0, "clips": [
//       { "name": "Notice", "alpha": [[0, 0], [0.15, 1], [1.6, 1], [2.0, 0]],
//         "scale": [[0, 0.8], [0.25, 1]], "offsetY": [[0, -40], [0.25, 0]] } ] } }
//
// Keys are [time, value] pairs, blended linearly (or with the clip's `ease`); a property a
// clip leaves out stays at rest. After a clip ends it holds its last values, unless it loops.
// Animators run on real time, so menus animate while the game is paused.
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/tween/Ease.h"

namespace engine::ui {

struct AnimKey {
    float time = 0.0f;
    float value = 0.0f;
};

struct AnimClip {
    std::string name;
    std::vector<glm::vec2> scale;   // [time, uniform scale]
    std::vector<glm::vec2> offsetX; // [time, canvas units]
    std::vector<glm::vec2> offsetY;
    std::vector<glm::vec2> alpha;   // [time, opacity]
    bool loop = false;
    std::string ease = "Linear";

    static void Reflect(TypeBuilder<AnimClip>& t) {
        t.Field("name", &AnimClip::name)
            .Field("scale", &AnimClip::scale)
            .Field("offsetX", &AnimClip::offsetX)
            .Field("offsetY", &AnimClip::offsetY)
            .Field("alpha", &AnimClip::alpha)
            .Field("loop", &AnimClip::loop)
            .Field("ease", &AnimClip::ease);
    }
    float Duration() const;
};

class UiAnimator : public Component {
public:
    std::vector<AnimClip> clips;
    float restScale = 1.0f;
    float restAlpha = 1.0f;
    /// A clip to play whenever the element is enabled (empty: none).
    std::string playOnEnable;

    static void Reflect(TypeBuilder<UiAnimator>& t) {
        t.Field("clips", &UiAnimator::clips)
            .Field("restScale", &UiAnimator::restScale)
            .Field("restAlpha", &UiAnimator::restAlpha)
            .Field("playOnEnable", &UiAnimator::playOnEnable);
    }

    /// A stable number for a trigger name (compare with the id a trigger was set with).
    static int StringToHash(std::string_view name);
    /// Plays the clip named by the trigger from its start; an unknown trigger logs a warning.
    void SetTrigger(int id);
    void SetTrigger(std::string_view name) { SetTrigger(StringToHash(name)); }
    /// Stops and returns to the rest values.
    void ResetToRest();
    bool isPlaying() const { return clip_ >= 0 && playing_; }
    const std::string& currentClip() const;

    // The values of the moment, applied by the canvas.
    float scale() const { return scale_; }
    glm::vec2 offset() const { return offset_; }
    float alpha() const { return alpha_; }

    void Awake() override;
    void OnEnable() override;
    void LateUpdate() override;

    /// Moves the clip on by `seconds` (the frame does this with real time).
    void Advance(float seconds);

private:
    void Apply();
    int clip_ = -1;
    bool playing_ = false;
    float time_ = 0.0f;
    float scale_ = 1.0f, alpha_ = 1.0f;
    glm::vec2 offset_{0.0f};
    Ease ease_ = Ease::Linear;
};

} // namespace engine::ui
