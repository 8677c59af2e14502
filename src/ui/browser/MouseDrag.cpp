/*
 * Turns pointer input into page steps for a browser tab. The page arms it with a forward and a
 * backward step; Update follows a press that began on the page and, on release, lets Evaluate
 * choose the direction. The arrows run the same two steps, and an arrow is shown only while its
 * step is set.
 */
#include "ui/browser/MouseDrag.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiSystem.h"

namespace slowshot {

int MouseDrag::Evaluate(glm::vec2 d, float seconds, int screenWidth) {
    if (std::abs(d.x) <= std::abs(d.y)) return 0;
    // On a 1080 pixel wide screen w is 360 and flick 90. A drag of 100 pixels to the right in 0.2
    // s is short but moves at 500 pixels a second, so it pages back; the same drag held for 1 s
    // does nothing.
    const float w = float(screenWidth / 3);
    const float speed = d.x / std::max(seconds, 1e-3f);
    const float flick = w / 4.0f;
    if (d.x > w || (speed > w && d.x >= flick)) return -1;
    if (d.x < -w || (speed < -w && -d.x >= flick)) return +1;
    return 0;
}

void MouseDrag::Awake() {
    // Each arrow runs whatever step the page armed it with now.
    if (auto* b = buttonLeft.Get()) b->onClick.AddListener([this] { if (auto f = callBackLeft) f(); }, this);
    if (auto* b = buttonRight.Get()) b->onClick.AddListener([this] { if (auto f = callBackRight) f(); }, this);
    ShowArrows();
}

void MouseDrag::SetCallBackTouch(std::function<void()> callbackRight, std::function<void()> callbackLeft) {
    callBackRight = std::move(callbackRight);
    callBackLeft = std::move(callbackLeft);
    ShowArrows();
}

void MouseDrag::RemoveCallBackTouch() {
    callBackRight = nullptr;
    callBackLeft = nullptr;
    tracking_ = false;
    ShowArrows();
}

void MouseDrag::ShowArrows() {
    if (auto* b = buttonLeft.Get()) b->gameObject()->SetActive(bool(callBackLeft));
    if (auto* b = buttonRight.Get()) b->gameObject()->SetActive(bool(callBackRight));
}

// A press cut off by hiding must not count as a swipe later.
void MouseDrag::OnDisable() { tracking_ = false; }

bool MouseDrag::OnPage(glm::vec2 p) const {
    // Only the topmost graphic under the point counts, so anything drawn over the page blocks the
    // swipe.
    engine::ui::Graphic* hit = engine().ui().Raycast(p);
    if (!hit || !hit->transform()->IsChildOf(transform())) return false;
    for (const auto* arrow : {&buttonLeft, &buttonRight})
        if (auto* b = arrow->Get(); b && hit->transform()->IsChildOf(b->transform())) return false;
    return true;
}

void MouseDrag::Update() {
    if (!armed()) {
        tracking_ = false;
        return;
    }
    const engine::Input& input = engine().platform().input();
    // A frame without elapsed time counts as 1/60 s, which keeps the swipe's duration above zero.
    const float frame = time().unscaledDeltaTime > 0.0f ? time().unscaledDeltaTime : 1.0f / 60.0f;
    if (input.RawPointerDown()) {
        posTouch = input.pointerPosition();
        timeTouch = 0.0f;
        tracking_ = OnPage(posTouch);
    } else if (tracking_ && input.RawPointer()) {
        timeTouch += frame;
    }
    // A press and release in the same frame reaches this point with timeTouch still 0; the minimum
    // of one frame is applied below.
    if (!tracking_ || !input.RawPointerUp()) return;
    tracking_ = false;
    direcTouch = input.pointerPosition() - posTouch;
    const int step = Evaluate(direcTouch, std::max(timeTouch, frame), engine().platform().screenSize().x);
    // Copied: the step rebuilds the page, which arms this pager again.
    if (step > 0) {
        if (auto f = callBackRight) f();
    } else if (step < 0) {
        if (auto f = callBackLeft) f();
    }
}

} // namespace slowshot
