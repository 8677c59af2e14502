#pragma once
// Plays the click sound whenever the button on the same object is clicked.
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/ui/Button.h"

namespace slowshot {

class PlayAudioClick : public engine::Component {
public:
    engine::Ref<engine::ui::Button> thisButton;
    static void Reflect(engine::TypeBuilder<PlayAudioClick>&) {}
    void OnNextAudioClick();
    void Awake() override;
};

} // namespace slowshot
