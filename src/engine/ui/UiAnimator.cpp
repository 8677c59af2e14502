/*
 * Plays one keyed clip at a time: a running clock is sampled against the clip's key tracks, and
 * the results are kept as the current scale, offset and alpha. SetTrigger picks a clip by hash,
 * rewinds the clock and samples at once. After that LateUpdate feeds unscaled frame time to
 * Advance, which moves, wraps or stops the clock and samples again through Apply.
 */
#include "engine/ui/UiAnimator.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine::ui {

namespace {
// Keys must be in ascending time order. The ease shapes each span between two keys on its own, so
// keys (0, 0) and (0.2, 1) at t = 0.1 give k = 0.5, and 0.5 when linear.
float Sample(const std::vector<glm::vec2>& keys, float t, Ease ease, float rest) {
    if (keys.empty()) return rest;
    if (t <= keys.front().x) return keys.front().y;
    for (size_t i = 1; i < keys.size(); ++i) {
        if (t <= keys[i].x) {
            float span = keys[i].x - keys[i - 1].x;
            float k = span > 0 ? (t - keys[i - 1].x) / span : 1.0f;
            return keys[i - 1].y + (keys[i].y - keys[i - 1].y) * Evaluate(ease, k);
        }
    }
    return keys.back().y;
}
float LastTime(const std::vector<glm::vec2>& keys) { return keys.empty() ? 0.0f : keys.back().x; }
} // namespace

float AnimClip::Duration() const {
    return std::max({LastTime(scale), LastTime(offsetX), LastTime(offsetY), LastTime(alpha)});
}

int UiAnimator::StringToHash(std::string_view name) {
    // FNV-1a: stable across runs and builds.
    uint32_t h = 2166136261u;
    for (char c : name) {
        h ^= uint8_t(c);
        h *= 16777619u;
    }
    // Clearing the top bit keeps every id non-negative.
    return int(h & 0x7fffffff);
}

void UiAnimator::Awake() { ResetToRest(); }

void UiAnimator::OnEnable() {
    if (!playOnEnable.empty()) SetTrigger(playOnEnable);
}

void UiAnimator::ResetToRest() {
    clip_ = -1;
    playing_ = false;
    time_ = 0.0f;
    scale_ = restScale;
    alpha_ = restAlpha;
    offset_ = glm::vec2(0.0f);
}

const std::string& UiAnimator::currentClip() const {
    static const std::string none;
    return clip_ >= 0 ? clips[size_t(clip_)].name : none;
}

void UiAnimator::SetTrigger(int id) {
    for (size_t i = 0; i < clips.size(); ++i) {
        if (StringToHash(clips[i].name) == id) {
            clip_ = int(i);
            playing_ = true;
            time_ = 0.0f;
            ease_ = ParseEase(clips[i].ease).value_or(Ease::Linear);
            // Sampling now replaces the previous clip's pose without waiting for the next
            // LateUpdate.
            Apply();
            return;
        }
    }
    Log::Warning("UI: animator on \"" + gameObject()->name() + "\" has no clip for trigger " + std::to_string(id));
}

void UiAnimator::LateUpdate() { Advance(time().unscaledDeltaTime); }

void UiAnimator::Advance(float seconds) {
    if (!playing_ || clip_ < 0) return;
    const AnimClip& c = clips[size_t(clip_)];
    float d = c.Duration();
    time_ += seconds;
    if (time_ >= d) {
        // The remainder keeps the overshoot, so a 2 s loop reaching 2.1 resumes at 0.1. A zero
        // length must not get here, as fmod by zero gives NaN.
        if (c.loop && d > 0) time_ = std::fmod(time_, d);
        else {
            time_ = d;
            playing_ = false;
        }
    }
    Apply();
}

void UiAnimator::Apply() {
    if (clip_ < 0) return;
    const AnimClip& c = clips[size_t(clip_)];
    scale_ = Sample(c.scale, time_, ease_, restScale);
    alpha_ = Sample(c.alpha, time_, ease_, restAlpha);
    offset_ = {Sample(c.offsetX, time_, ease_, 0.0f), Sample(c.offsetY, time_, ease_, 0.0f)};
}

} // namespace engine::ui
