#include "gameplay/player/CameraShake.h"

namespace game {

void CameraShake::ShakeCamera() {
    if (engine::ShakeAnimator* a = CamerShakeAnimator.Get()) a->SetTrigger("CameraShakeTrigger");
}

} // namespace game
