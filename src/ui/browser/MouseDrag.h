#pragma once
// The pager of a browser tab: a horizontal swipe that starts on the page turns it, and so do
// the two arrows beside its title. A swipe to the left, or the right arrow (">"), goes
// forward; a swipe to the right, or the left arrow ("<"), goes back. An arrow shows only
// while its way has a page.
//
// A swipe pages when it is long (more than W pixels, W = a third of the screen's width) or
// quick (faster than W pixels a second, and at least W / 4 long, so a tap whose finger slides
// a little stays a tap). The time held is at least one frame's, so a press and release within
// one frame is a quick swipe, never a division by zero. A swipe more vertical than horizontal
// never pages: it scrolls the page's grid.
#include <functional>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/ui/Button.h"

namespace slowshot {

class MouseDrag : public engine::Component {
public:
    /// Pages back; sits on the left of the title.
    engine::Ref<engine::ui::Button> buttonLeft;
    /// Pages forward; sits on the right of the title.
    engine::Ref<engine::ui::Button> buttonRight;
    /// Where the press began, in screen pixels.
    glm::vec2 posTouch{0.0f};
    /// The last swipe: release minus press, in screen pixels.
    glm::vec2 direcTouch{0.0f};
    /// Real seconds the press has been held.
    float timeTouch = 0.0f;
    /// Forward (a swipe to the left, the right arrow); empty on the last page.
    std::function<void()> callBackRight;
    /// Back (a swipe to the right, the left arrow); empty on the first page.
    std::function<void()> callBackLeft;

    static void Reflect(engine::TypeBuilder<MouseDrag>& t) {
        t.Field("buttonLeft", &MouseDrag::buttonLeft).Field("buttonRight", &MouseDrag::buttonRight);
    }

    /// Arms the pager with the page's forward and backward steps (either may be empty).
    void SetCallBackTouch(std::function<void()> callbackRight, std::function<void()> callbackLeft);
    /// Disarms it: no step, both arrows hidden.
    void RemoveCallBackTouch();
    bool armed() const { return bool(callBackRight) || bool(callBackLeft); }

    /// What a swipe of `d` pixels held for `seconds` does on a screen `screenWidth` pixels
    /// wide: +1 forward, -1 back, 0 nothing.
    static int Evaluate(glm::vec2 d, float seconds, int screenWidth);

    void Awake() override;
    void Update() override;
    void OnDisable() override;

private:
    /// Whether a press at `p` lands on the page (not on an arrow, not on a panel over it).
    bool OnPage(glm::vec2 p) const;
    void ShowArrows();
    bool tracking_ = false;
};

} // namespace slowshot
