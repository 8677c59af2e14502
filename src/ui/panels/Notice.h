#pragma once
// The notice pop-up: each message on ActionNotice sets the text and fires the "Notice"
// animation, which pops the bubble in and fades it out. Messages sent before the notice
// started are not shown.
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiAnimator.h"

namespace slowshot {

class Notice : public engine::Component {
public:
    engine::Ref<engine::ui::Text> textNotice;
    engine::Ref<engine::ui::UiAnimator> animatorNotice;
    int idTrigger = 0;

    static void Reflect(engine::TypeBuilder<Notice>& t) {
        t.Field("textNotice", &Notice::textNotice).Field("animatorNotice", &Notice::animatorNotice);
    }
    void Show(const std::string& message);
    void Start() override;
};

} // namespace slowshot
