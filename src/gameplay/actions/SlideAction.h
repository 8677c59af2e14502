#pragma once
// A run taken sliding: the same straight path at 1.2 times the running speed.
#include "gameplay/actions/RunAction.h"

namespace slowshot {

class SlideAction : public RunAction {
public:
    /// 6 x 1.2 in single precision (7.2000003).
    float GetSpeed() const override { return speed * 1.2f; }
    StateCharacter GetStateStart() const override { return StateCharacter::Slide; }

    static void Reflect(engine::TypeBuilder<SlideAction>& t) { t.Base<RunAction>(); }
};

} // namespace slowshot
