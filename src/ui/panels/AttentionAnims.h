#pragma once
// Two looping attention animations: a badge that rocks (IconNoticationAnim, game time) and a
// button that pulses (AnimationTargetButton, real time, so it pulses during a pause).
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace slowshot {

class IconNoticationAnim : public engine::Component {
public:
    static void Reflect(engine::TypeBuilder<IconNoticationAnim>&) {}
    void OnEnable() override;
    void OnDisable() override;
};

class AnimationTargetButton : public engine::Component {
public:
    static void Reflect(engine::TypeBuilder<AnimationTargetButton>&) {}
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace slowshot
