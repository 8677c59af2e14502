/*
 * Routes the pointer to UI elements and lays out the canvases, through two systems registered with
 * the scene. ProcessInput follows one press at a time: the press picks its candidates (button,
 * field, scroll view), movement may turn it into a drag, and the release ends it as a drag, a
 * click or a focus change. The candidates are held as Refs and fetched again on each use, since an
 * element can be destroyed while the pointer is down. A shown modal bypasses all of this.
 */
#include "engine/ui/UiSystem.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollView.h"

namespace engine::ui {

UiSystem::UiSystem(Engine& engine) : engine_(engine), input_(engine.platform().input()) {
    canvases_.reserve(32);
    sorted_.reserve(32);
    modals_.reserve(4);
    Scene& scene = engine.scene();
    // Right after Input reads the frame's events (EarlyUpdate -900), before gameplay looks.
    systems_.push_back(scene.AddSystem(FramePhase::EarlyUpdate, -850, FrameCost::Ui, [this] { ProcessInput(); }));
    // Before the renderer builds the draw list (Render 0).
    systems_.push_back(scene.AddSystem(FramePhase::Render, -100, FrameCost::Ui, [this] { Layout(); }));
}

UiSystem::~UiSystem() = default; // the scene (and its systems) is gone first

void UiSystem::Register(Canvas* canvas) {
    // A canvas registered twice is kept once, so it is not laid out twice a frame.
    if (std::find(canvases_.begin(), canvases_.end(), canvas) == canvases_.end()) canvases_.push_back(canvas);
}

void UiSystem::Unregister(Canvas* canvas) { std::erase(canvases_, canvas); }

void UiSystem::PushModal(ModalInputBlocker* blocker) {
    // Pushing a blocker that is already listed moves it to the top instead of duplicating it.
    std::erase(modals_, blocker);
    modals_.push_back(blocker);
}

void UiSystem::RemoveModal(ModalInputBlocker* blocker) { std::erase(modals_, blocker); }

void UiSystem::Sort() {
    // Insertion sort: stable, and no temporary buffer for a press.
    sorted_ = canvases_;
    // The strict comparison leaves canvases of equal sortingOrder in registration order, so the
    // one registered first is hit first.
    for (size_t i = 1; i < sorted_.size(); ++i)
        for (size_t j = i; j > 0 && sorted_[j]->sortingOrder > sorted_[j - 1]->sortingOrder; --j)
            std::swap(sorted_[j], sorted_[j - 1]);
}

void UiSystem::Layout() {
    glm::ivec2 screen = engine_.platform().renderer().screenSize();
    uint64_t frame = engine_.scene().time().frameCount;
    for (Canvas* c : canvases_) c->Layout(screen, frame);
}

Graphic* UiSystem::Raycast(glm::vec2 screen) const {
    if (!modals_.empty()) return nullptr;
    // Sorting on each call picks up changed sortingOrder values; only the scratch list sorted_ is
    // modified, which is why the const cast is acceptable here.
    const_cast<UiSystem*>(this)->Sort();
    for (const Canvas* c : sorted_)
        if (Graphic* g = c->Raycast(screen)) return g;
    return nullptr;
}

bool UiSystem::IsPointerOverUi() const { return !modals_.empty() || Raycast(input_.pointerPosition()) != nullptr; }

InputField* UiSystem::focusedField() const { return focused_.Get(); }

void UiSystem::SetFocus(InputField* field) {
    InputField* old = focused_.Get();
    if (old == field) return;
    // The new field is stored before the old one ends its edit, so code run by EndEdit already
    // sees the new focus.
    focused_ = field;
    if (old) old->EndEdit();
    if (field) field->Focus();
}

namespace {
// An object counts as being within itself.
bool IsWithin(const GameObject* g, const GameObject* ancestor) {
    for (; g; g = g->parentObject())
        if (g == ancestor) return true;
    return false;
}
} // namespace

// Ends the press with neither a click nor a focus change; a drag under way still gets its EndDrag.
void UiSystem::CancelPress() {
    if (Button* b = pressedButton_.Get()) b->SetPressed(false);
    if (dragging_)
        if (ScrollView* s = scroll_.Get()) s->EndDrag();
    pressing_ = false;
    dragging_ = false;
    pressedButton_.Reset();
    scroll_.Reset();
    pressedField_.Reset();
}

void UiSystem::ProcessInput() {
    glm::vec2 p = input_.pointerPosition();
    if (!modals_.empty()) {
        // The modal owns the pointer: a press begun before it was shown ends without a click,
        // and every press, held or new, is claimed so gameplay sees none.
        if (pressing_) CancelPress();
        input_.ClaimPress();
        if (input_.RawPointerDown()) modals_.back()->OnModalPress(p);
        return;
    }
    if (input_.RawPointerDown()) {
        // Clears whatever an earlier press left behind, so a press that hits nothing starts with
        // no candidates.
        pressing_ = false;
        dragging_ = false;
        pressedButton_.Reset();
        scroll_.Reset();
        pressedField_.Reset();
        Graphic* hit = Raycast(p);
        InputField* field = nullptr;
        if (hit) {
            input_.ClaimPress();
            pressing_ = true;
            pressAt_ = p;
            // The nearest button or input field above the graphic takes the press; the nearest
            // scroll view takes it over if it turns into a drag.
            Button* button = nullptr;
            ScrollView* scroll = nullptr;
            // Walks from the hit graphic up to its canvas. Disabled components are passed over, so
            // an enabled one further up can still take the press.
            for (GameObject* g = hit->gameObject(); g; g = g->parentObject()) {
                if (!button && !field) {
                    if (auto* b = g->GetComponent<Button>(); b && b->IsActiveAndEnabled()) button = b;
                    else if (auto* f = g->GetComponent<InputField>(); f && f->IsActiveAndEnabled()) field = f;
                }
                if (!scroll)
                    if (auto* s = g->GetComponent<ScrollView>(); s && s->IsActiveAndEnabled()) scroll = s;
                if (g->GetComponent<Canvas>()) break;
            }
            // A button that is not interactable has still ended the search, so the press does not
            // fall through to a field above it.
            if (button && button->IsInteractable()) {
                pressedButton_ = button;
                button->SetPressed(true);
            }
            if (field && field->interactable) pressedField_ = field;
            if (scroll) {
                scroll_ = scroll;
                scroll->StopMovement();
            }
        }
        // A press anywhere but on the focused field ends the edit, including one on empty space,
        // where field stays null.
        if (focused_ && focused_.Get() != field) SetFocus(nullptr);
    }
    if (!pressing_) return;
    // The release frame is included so that movement arriving together with the release can still
    // start or finish a drag.
    if (input_.RawPointer() || input_.RawPointerUp()) {
        ScrollView* scroll = scroll_.Get();
        if (!dragging_ && scroll && glm::distance(p, pressAt_) > dragThreshold) {
            dragging_ = true;
            if (Button* b = pressedButton_.Get()) b->SetPressed(false);
            // Once the press is a drag, its button and field are forgotten, so the release can
            // neither click nor focus. BeginDrag gets the point where the press began, not the
            // current one.
            pressedButton_.Reset();
            pressedField_.Reset();
            scroll->BeginDrag(pressAt_);
        }
        if (dragging_ && scroll) scroll->Drag(p);
    }
    if (input_.RawPointerUp()) {
        if (dragging_) {
            if (ScrollView* s = scroll_.Get()) s->EndDrag();
        } else if (Button* b = pressedButton_.Get()) {
            b->SetPressed(false);
            // The pointer is tested again at release: sliding off the button cancels the click,
            // while ending on any graphic inside the button, such as a child label, still counts.
            Graphic* hit = Raycast(p);
            if (hit && IsWithin(hit->gameObject(), b->gameObject()) && b->IsInteractable()) b->Click();
        } else if (InputField* f = pressedField_.Get()) {
            // Focus is given on release rather than on press, which lets a drag begun over a field
            // scroll instead.
            SetFocus(f);
        }
        pressing_ = false;
        dragging_ = false;
        pressedButton_.Reset();
        scroll_.Reset();
        pressedField_.Reset();
    }
}

} // namespace engine::ui
