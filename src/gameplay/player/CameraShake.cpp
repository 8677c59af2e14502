/*
 * Fires the trigger CameraShakeTrigger on the bound animator, if there is one.
 */
#include "gameplay/player/CameraShake.h"

namespace slowshot {

void CameraShake::ShakeCamera() {
    if (engine::ShakeAnimator* a = CamerShakeAnimator.Get()) a->SetTrigger("CameraShakeTrigger");
}

} // namespace slowshot
