#include "gameplay/enemies/TextHeadShot.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

namespace slowshot {

void TextHeadShot::OnEnable() {
    StopAllRoutines();
    StartRoutine(DelayDeSpawn());
}

engine::Routine TextHeadShot::DelayDeSpawn() {
    engine::Transform* t = transform();
    engine::TweenSystem& tweens = engine().tweens();
    tweens.KillTarget(gameObject()); // a reused label drops what its last showing left running
    t->localScale = glm::vec3(0.0f);
    tweens.Scale(t, glm::vec3(1.0f), kPopSeconds).SetEase(engine::Ease::OutBack);
    tweens.Move(t, t->position() + glm::vec3(0.0f, kRise, 0.0f), kPopSeconds).SetEase(engine::Ease::OutBack);
    co_await engine::WaitForSeconds(kPopSeconds);
    // The tweens step after routines in a frame: end them first, or the last scale step
    // would undo the hide.
    engine().tweens().KillTarget(gameObject());
    transform()->localScale = glm::vec3(0.0f);
}

} // namespace slowshot
