#include "ui/panels/TransitionPanel.h"

#include "engine/core/Engine.h"
#include "foundation/RxManager.h"

namespace slowshot {

void TransitionPanel::Awake() {
    RxManager::ActionTranstion.Subscribe([this](const std::function<void()>& cb) { Run(cb); }).AddTo(this);
    gameObject()->SetActive(false);
}

void TransitionPanel::Run(const std::function<void()>& cb) {
    gameObject()->SetActive(true);
    if (cb) callback = cb; // a request without a callback runs the previous one again
    engine::ui::Image* back = imageBack.Get();
    if (!back) return;
    // One cover at a time: a new request restarts it rather than running two at once.
    sequence_.Kill();
    engine::TweenSystem& tweens = engine().tweens();
    sequence_ = tweens.CreateSequence();
    engine::Ref<TransitionPanel> self(this);
    sequence_.Append(tweens.Fade(back, 1.0f, fadeSeconds))
        .AppendCallback([self] {
            TransitionPanel* p = self.Get();
            if (p && p->callback) {
                auto run = p->callback; // the callback may start another transition
                run();
            }
        })
        .AppendInterval(holdSeconds)
        .AppendCallback([self] {
            TransitionPanel* p = self.Get();
            if (!p) return;
            if (engine::ui::Image* b = p->imageBack.Get()) b->SetAlpha(0.0f);
            p->gameObject()->SetActive(false);
        });
    sequence_.SetTarget(this);
}

} // namespace slowshot
