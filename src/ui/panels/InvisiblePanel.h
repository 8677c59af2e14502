#pragma once
// A transparent full-screen panel that swallows every press for a while (ActiveInvisiblePanel
// gives the seconds, of game time).
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace slowshot {

class InvisiblePanel : public engine::Component {
public:
    static void Reflect(engine::TypeBuilder<InvisiblePanel>&) {}
    void Block(float seconds);
    void Awake() override;

private:
    engine::Routine HideAfter(float seconds);
};

} // namespace slowshot
