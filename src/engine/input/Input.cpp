/*
 * Turns events queued since the last frame into state that holds for one frame, maps the pointer
 * into a layer's world space, and replays scripted events by frame number.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <utility>

#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"

namespace engine {

void Input::BeginFrame() {
    down_ = up_ = back_ = false;
    // Runs before the queue is read, so a claim still stands during the release frame and drops on
    // the next.
    if (!held_) claimed_ = false; // a claim lasts up to its press's release
    typed_.swap(pendingTyped_);
    pendingTyped_.clear();
    backspace_ = std::exchange(pendingBackspace_, false);
    submit_ = std::exchange(pendingSubmit_, false);
    for (const InputEvent& e : queue_) {
        switch (e.action) {
        case PointerAction::Press:
            position_ = e.position;
            // A press and release in one frame set both down_ and up_, so a quick tap is not lost.
            if (!held_) { held_ = true; down_ = true; }
            break;
        case PointerAction::Move: position_ = e.position; break;
        case PointerAction::Release:
            position_ = e.position;
            if (held_) { held_ = false; up_ = true; }
            break;
        case PointerAction::Back: back_ = true; break;
        }
    }
    queue_.clear();
    keysDown_ = keysQueued_;
    keysQueued_ = 0;
}

glm::vec2 Input::PointerWorldPosition(int layer) const {
    if (!renderer_) return position_;
    Camera* cam = renderer_->CameraForLayer(layer);
    if (!cam) return position_;
    return cam->ScreenToWorld(position_, renderer_->screenSize());
}

// Stops at the first step not yet due, so steps need adding in frame order.
void InputScript::Feed(Input& input, uint64_t frame) {
    // Steps are fed in the order they were added; each once.
    while (next_ < steps_.size() && steps_[next_].frame <= frame) input.Inject(steps_[next_++].event);
}

} // namespace engine
