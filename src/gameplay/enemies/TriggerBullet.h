#pragma once
// A hit box of a character rig (head or body). When enabled it takes its object's
// TriggerEvent (adding one when missing) and sorts what touches it: blasts ("NTN") and
// crushing objects ("Break") go to the owner with an acceptance that does nothing;
// anything else goes with the hit acceptance, which the owner calls only when the hit
// counts (right tag, still alive). The acceptance sprays blood along the projectile and,
// on the head box of an object tagged "Enemy", pops the headshot label.
#include <functional>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/core/Template.h"

namespace engine {
class GameObject;
class Transform;
} // namespace engine

namespace slowshot {

class TriggerBullet : public engine::Component {
public:
    /// Called by the owner when it accepts a hit, with the victim's transform (unused).
    using Accept = std::function<void(engine::Transform* victim)>;
    /// Set by the owning character: the hitting object and the acceptance to call.
    using Enter = std::function<void(engine::GameObject* hitting, const Accept& accept)>;

    /// The headshot label (TextHeadShot); optional.
    engine::TemplateRef textHeadshot;
    /// Blood effect; optional.
    engine::TemplateRef effedtBlood;
    Enter triggerEnter;
    bool isHeadBox = false;

    void OnTriggerBullet(engine::GameObject* obj);
    void OnTriggerNTN(engine::Transform* ntnTrans);
    void OnTriggerBreak(engine::Transform* ntnTrans);

    void OnEnable() override;

    static void Reflect(engine::TypeBuilder<TriggerBullet>& t) {
        t.Field("textHeadshot", &TriggerBullet::textHeadshot)
            .Field("effedtBlood", &TriggerBullet::effedtBlood)
            .Field("isHeadBox", &TriggerBullet::isHeadBox);
    }

private:
    void Dispatch(engine::GameObject* obj);
    /// What an accepted hit shows: the label on an enemy's head box, then blood.
    void ShowHit(engine::GameObject* hitting);
    std::shared_ptr<const engine::Template> label_, blood_;
    /// Blood sprays and labels made while the level loads: a burst's hits, showing at once.
    static constexpr size_t kWarmHits = 6;
    bool loaded_ = false;
};

} // namespace slowshot
