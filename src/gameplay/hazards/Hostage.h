#pragma once
// A hostage: any projectile, blast or crushing object that reaches one of its hit boxes
// kills it (blood, its death sound), and one second of game time later the level is lost.
// The level is failed through the scene's GameManager; `failMap`, when set, replaces that
// call (tests and tools that play a hostage without a level).
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"
#include "gameplay/player/RefCharacter.h"

namespace engine {
class GameObject;
}

namespace slowshot {

class RefCharacter;

class Hostage : public engine::Component {
public:
    /// Seconds of game time from the death to the fail flow.
    static constexpr float kFailDelay = 1.0f;

    bool isDie = false;
    engine::Ref<RefCharacter> refCharacter;
    /// Sound clip resource published on RxManager::playAudioE at death.
    std::string audioDie;
    /// The level lost (GameManager's FailMap once the level lifecycle is in place).
    std::function<void()> failMap;

    void FalseLevel();

    void OnEnable() override;

    static void Reflect(engine::TypeBuilder<Hostage>& t) {
        t.Field("refCharacter", &Hostage::refCharacter).Field("audioDie", &Hostage::audioDie);
    }

private:
    void HostageDie();
    engine::Routine FailLater();
};

} // namespace slowshot
