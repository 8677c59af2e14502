#pragma once
// The UI of one engine run: its canvases, the frame's layout and the pointer's routing.
//
// Each frame, right after the input is read (EarlyUpdate), the UI looks at the pointer first:
// a press that lands on a graphic that takes presses is claimed (Input::ClaimPress), so
// gameplay never sees it; it goes to the button, scroll view or input field above that
// graphic. Before drawing (Render phase), every canvas lays its tree out; presses are tested
// against the layout the player saw. While a modal input blocker is shown, it comes first: every
// press is claimed and goes to it, and no canvas underneath sees one.
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Object.h"
#include "engine/core/Scene.h"

namespace engine {
class Engine;
class Input;
}

namespace engine::ui {

class Canvas;
class Graphic;
class Button;
class ScrollView;
class InputField;

/// A full-screen layer drawn above every canvas that owns the pointer while it is shown (a
/// rewarded video, say). It registers itself with PushModal while shown and RemoveModal after.
class ModalInputBlocker {
public:
    /// A press went down at `screen` (pixels) while this is the topmost blocker; called in
    /// EarlyUpdate, so it should only note the press and act on it in its own update.
    virtual void OnModalPress(glm::vec2 screen) = 0;

protected:
    ~ModalInputBlocker() = default;
};

class UiSystem {
public:
    explicit UiSystem(Engine& engine);
    ~UiSystem();
    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;

    /// Lays every enabled canvas out for the current screen (the frame does this before drawing).
    void Layout();
    /// The topmost graphic that takes presses under a screen point, over all canvases (none
    /// while a modal blocker is shown: nothing under it takes a press).
    Graphic* Raycast(glm::vec2 screen) const;
    /// Whether the pointer is over such a graphic, or a modal blocker is shown.
    bool IsPointerOverUi() const;

    /// Shows `blocker` above every canvas (the last pushed is on top) until RemoveModal. A press
    /// held on a button at that moment is cancelled, and the held pointer is claimed.
    void PushModal(ModalInputBlocker* blocker);
    void RemoveModal(ModalInputBlocker* blocker);
    bool modalShown() const { return !modals_.empty(); }
    /// Routes the frame's pointer (the frame does this right after reading input).
    void ProcessInput();

    /// Screen pixels a press may move before a scroll view takes it as a drag.
    float dragThreshold = 12.0f;
    InputField* focusedField() const;
    void SetFocus(InputField* field);

    // Called by Canvas when it is enabled and disabled.
    void Register(Canvas* canvas);
    void Unregister(Canvas* canvas);
    const std::vector<Canvas*>& canvases() const { return canvases_; }

private:
    void Sort();
    void CancelPress();
    Engine& engine_;
    Input& input_;
    std::vector<Canvas*> canvases_;
    std::vector<Canvas*> sorted_; // highest sortingOrder first
    std::vector<SystemId> systems_;
    std::vector<ModalInputBlocker*> modals_; // the last one is on top
    // The press in progress.
    bool pressing_ = false;
    glm::vec2 pressAt_{0.0f};
    Ref<Button> pressedButton_;
    Ref<ScrollView> scroll_;
    Ref<InputField> pressedField_;
    bool dragging_ = false;
    Ref<InputField> focused_;
};

} // namespace engine::ui
