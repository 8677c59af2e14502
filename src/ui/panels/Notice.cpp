/*
 * Turns each published message into text and an animation trigger, hashing the trigger's name
 * before subscribing so that Show already has the id.
 */
#include "ui/panels/Notice.h"

#include "foundation/RxManager.h"

namespace slowshot {

void Notice::Start() {
    idTrigger = engine::ui::UiAnimator::StringToHash("Notice");
    RxManager::ActionNotice.Subscribe([this](const std::string& m) { Show(m); }).AddTo(this);
}

void Notice::Show(const std::string& message) {
    if (engine::ui::Text* t = textNotice.Get()) t->SetText(message);
    if (engine::ui::UiAnimator* a = animatorNotice.Get()) a->SetTrigger(idTrigger);
}

} // namespace slowshot
