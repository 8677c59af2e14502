#pragma once
// The tutorial stop: when something enters its zone while its enemy is alive and the
// player's magazine is still full, time freezes (time scale 0) and the tutorial hint
// shows until the next tap, which restores exactly the time scale that was in force
// (possibly slow motion) and disables the stop for good. Entered after a shot of the
// current magazine, or after its enemy died, it stays armed but inert.
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "gameplay/enemies/TriggerEvent.h"
#include "gameplay/enemies/EnemyBase.h"

namespace slowshot {

class EnemyBase;
class TriggerEvent;

class TutorialTrigger : public engine::Component {
public:
    engine::Ref<EnemyBase> enemy;
    engine::Ref<TriggerEvent> triggerPlayer;
    float lastTimeScale = 1.0f;
    bool isTrigger = false;

    void Start() override;
    void Update() override;

    static void Reflect(engine::TypeBuilder<TutorialTrigger>& t) {
        t.Field("enemy", &TutorialTrigger::enemy).Field("triggerPlayer", &TutorialTrigger::triggerPlayer);
    }

private:
    void Stop();
    static void ShowHint(bool show);
};

} // namespace slowshot
