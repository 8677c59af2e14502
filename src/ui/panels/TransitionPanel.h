#pragma once
// The full-screen cover behind which the game changes scene: on each request it fades in
// over 0.5 s, runs the request's callback once (at the midpoint), holds for 1 s and is gone.
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"

namespace slowshot {

class TransitionPanel : public engine::Component {
public:
    engine::Ref<engine::ui::Image> imageBack;
    /// Seconds of game time to cover the screen, and to hold it covered after the callback.
    float fadeSeconds = 0.5f;
    float holdSeconds = 1.0f;

    static void Reflect(engine::TypeBuilder<TransitionPanel>& t) {
        t.Field("imageBack", &TransitionPanel::imageBack)
            .Field("fadeSeconds", &TransitionPanel::fadeSeconds)
            .Field("holdSeconds", &TransitionPanel::holdSeconds);
    }

    /// What the event bus's ActionTranstion delivers.
    void Run(const std::function<void()>& callback);
    void Awake() override;

private:
    std::function<void()> callback;
    engine::Sequence sequence_;
};

} // namespace slowshot
