#pragma once
// The UI of one engine run: its canvases, the frame's layout and the pointer's routing.
//
// Each frame, right after the input is read (EarlyUpdate), the UI looks at the pointer first:
// a press that lands on a graphic that takes presses is claimed (Input::ClaimPress), so
// gameplay never sees it; it goes to the button, scroll view or input field above that
// graphic. Before drawing (Render phase), every canvas lays its tree out; presses are tested
// against the layout the player saw.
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

class UiSystem {
public:
    explicit UiSystem(Engine& engine);
    ~UiSystem();
    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;

    /// Lays every enabled canvas out for the current screen (the frame does this before drawing).
    void Layout();
    /// The topmost graphic that takes presses under a screen point, over all canvases.
    Graphic* Raycast(glm::vec2 screen) const;
    /// Whether the pointer is over such a graphic now.
    bool IsPointerOverUi() const;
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
    Engine& engine_;
    Input& input_;
    std::vector<Canvas*> canvases_;
    std::vector<Canvas*> sorted_; // highest sortingOrder first
    std::vector<SystemId> systems_;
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
