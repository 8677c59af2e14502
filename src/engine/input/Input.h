#pragma once
// The primary pointer (mouse, first touch, or Space as a tap) and the back button (Escape),
// as of the current frame. Events arrive from the window or from a scripted source between
// frames and are applied at the start of the next frame (EarlyUpdate), so every component
// of a frame sees the same state.
//
//   if (input.GetPointerDown()) Fire(input.PointerWorldPosition());
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

class Renderer;

enum class PointerAction { Press, Move, Release, Back };

/// One input event in screen pixels (origin top left).
struct InputEvent {
    PointerAction action = PointerAction::Press;
    glm::vec2 position{0.0f};
};

class Input {
public:
    explicit Input(Renderer* renderer = nullptr) : renderer_(renderer) { queue_.reserve(64); }

    /// True on the frame the pointer went down (false while the UI holds the press).
    bool GetPointerDown() const { return down_ && !claimed_; }
    /// True while the pointer is held, including the frame it went down (false while the UI holds the press).
    bool GetPointer() const { return held_ && !claimed_; }
    /// True on the frame the pointer was released (false while the UI holds the press).
    bool GetPointerUp() const { return up_ && !claimed_; }
    /// True on the frame Escape (back / pause) was pressed.
    bool GetBackDown() const { return back_; }
    /// Pointer position in screen pixels (last known while not held).
    glm::vec2 pointerPosition() const { return position_; }
    /// The pointer on the gameplay plane, through the lowest-depth camera that sees `layer`.
    glm::vec2 PointerWorldPosition(int layer = 0) const;

    // --- The UI's view (engine/ui) --------------------------------------------------
    // The UI looks at each press before gameplay does. A press that lands on a UI element
    // is claimed: gameplay's pointer queries read false until that press is released.
    /// Claims the current press for the UI, up to and including its release.
    void ClaimPress() { if (held_ || down_) claimed_ = true; }
    /// True while the current (or just released) press belongs to the UI.
    bool pressClaimed() const { return claimed_; }
    /// The pointer state whoever holds the press.
    bool RawPointerDown() const { return down_; }
    bool RawPointer() const { return held_; }
    bool RawPointerUp() const { return up_; }
    /// Text typed this frame (UTF-8) and the editing keys, for focused input fields.
    const std::string& typedText() const { return typed_; }
    bool GetBackspaceDown() const { return backspace_; }
    bool GetSubmitDown() const { return submit_; }
    void Type(std::string_view utf8) { pendingTyped_.append(utf8); }
    void Backspace() { pendingBackspace_ = true; }
    void Submit() { pendingSubmit_ = true; }

    /// Queues an event for the next frame: the window, the scripted source and the autoplay bot all use this.
    void Inject(const InputEvent& e) { queue_.push_back(e); }
    void Press(glm::vec2 position) { Inject({PointerAction::Press, position}); }
    void Move(glm::vec2 position) { Inject({PointerAction::Move, position}); }
    void Release(glm::vec2 position) { Inject({PointerAction::Release, position}); }
    void Release() { Inject({PointerAction::Release, position_}); }
    /// Press and release within one frame.
    void Tap(glm::vec2 position) { Press(position); Release(position); }
    void Back() { Inject({PointerAction::Back, position_}); }

    // Debug keys: the letters a-z of a desktop keyboard, for developer shortcuts only (a phone
    // has none). True on the frame the key went down.
    bool GetKeyDown(char letter) const { return letter >= 'a' && letter <= 'z' && ((keysDown_ >> (letter - 'a')) & 1u); }
    /// Queues a letter key press for the next frame.
    void PressKey(char letter) {
        if (letter >= 'a' && letter <= 'z') keysQueued_ |= 1u << (letter - 'a');
    }

    /// Applies the queued events; called once at the start of each frame.
    void BeginFrame();

private:
    Renderer* renderer_;
    std::vector<InputEvent> queue_;
    glm::vec2 position_{0.0f};
    bool held_ = false, down_ = false, up_ = false, back_ = false;
    bool claimed_ = false;
    std::string typed_, pendingTyped_;
    bool backspace_ = false, submit_ = false, pendingBackspace_ = false, pendingSubmit_ = false;
    uint32_t keysQueued_ = 0, keysDown_ = 0; // one bit per letter
};

/// Input events scheduled by frame number, fed to an Input as the frames arrive (tests, demos).
class InputScript {
public:
    struct Step { uint64_t frame; InputEvent event; };
    InputScript& At(uint64_t frame, PointerAction action, glm::vec2 position = {}) {
        steps_.push_back({frame, {action, position}});
        return *this;
    }
    InputScript& TapAt(uint64_t frame, glm::vec2 position) {
        At(frame, PointerAction::Press, position);
        return At(frame, PointerAction::Release, position);
    }
    /// Injects the steps due at or before `frame` that were not fed yet.
    void Feed(Input& input, uint64_t frame);
    bool finished() const { return next_ >= steps_.size(); }

private:
    std::vector<Step> steps_;
    size_t next_ = 0;
};

} // namespace engine
