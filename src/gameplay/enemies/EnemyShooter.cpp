#include "gameplay/enemies/EnemyShooter.h"

#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "foundation/SmartPool.h"
#include "gameplay/enemies/Strike.h"

namespace slowshot {

namespace {

/// What a shooter aims at, given the live player that entered a zone: the player's aim
/// centre, its child "Center" (the body pivot the player tilts), else the player itself.
/// This is the only place that knows the player's layout.
engine::Transform* AimCentreOf(engine::GameObject* player) {
    engine::Transform* t = player->transform();
    for (engine::Transform* c : t->children())
        if (c->gameObject()->name() == "Center") return c;
    return t;
}

bool IsLivePlayer(const engine::GameObject* other) { return other && other->layer() == EnemyShooter::kLayerPlayer; }

} // namespace

void EnemyShooter::Reflect(engine::TypeBuilder<EnemyShooter>& t) {
    t.Field("gunId", &EnemyShooter::gunId)
        .Field("currentStateCharacter", &EnemyShooter::currentStateCharacter)
        .Field("startTimeShot", &EnemyShooter::startTimeShot)
        .Field("bullet", &EnemyShooter::bullet)
        .Field("triggerPlayer", &EnemyShooter::triggerPlayer)
        .Field("triggerShootPlayer", &EnemyShooter::triggerShootPlayer)
        .Field("refCharacter", &EnemyShooter::refCharacter)
        .Needs([](const nlohmann::json& fields, engine::ResourceNeeds& needs) {
            // The gun its rig loads when it awakes (RefCharacter::LoadGun).
            auto it = fields.find("gunId");
            needs.Template(RefCharacter::GunPath(it != fields.end() && it->is_number_integer() ? it->get<int>() : kDefaultGun));
        });
}

// --- lifecycle ---------------------------------------------------------------------------

void EnemyShooter::Awake() {
    if (!bullet.empty()) bulletTemplate_ = bullet.Get(engine().resources()); // a bad path is logged there
    if (SmartPool* pool = SmartPool::Instance()) pool->Prewarm(bulletTemplate_); // made with the segment, not in the frame of the first shot
    RefCharacter* rig = refCharacter.Get();
    if (!rig) {
        engine::Log::Error(TypeName() + " on \"" + gameObject()->name() + "\" has no refCharacter; it cannot aim or die");
        return;
    }
    rig->LoadGun(gunId);
    // Shooters placed later draw above earlier ones; the rig adds its own small offsets.
    rig->SetLayer(transform()->GetSiblingIndex() * 10 + 100);
}

void EnemyShooter::OnEnable() {
    target.Reset();
    aiming_ = false;
    engine::Ref<EnemyShooter> self(this);
    if (TriggerEvent* outer = triggerPlayer.Get()) {
        outer->triggerEnter = [self](engine::GameObject* other) {
            if (EnemyShooter* s = self.Get()) s->OnOuterEnter(other);
        };
        outer->triggerExit = [self](engine::GameObject* other) {
            if (EnemyShooter* s = self.Get()) s->OnOuterExit(other);
        };
    }
    if (TriggerEvent* inner = triggerShootPlayer.Get()) {
        inner->triggerEnter = [self](engine::GameObject* other) {
            if (EnemyShooter* s = self.Get()) s->OnInnerEnter(other);
        };
    }
    if (RefCharacter* rig = refCharacter.Get()) {
        for (const auto& ref : rig->listTriggerBullet) {
            TriggerBullet* box = ref.Get();
            if (!box) continue;
            engine::Ref<TriggerBullet> boxRef(box);
            box->triggerEnter = [self, boxRef](engine::GameObject* hitting, const TriggerBullet::Accept& accept) {
                EnemyShooter* s = self.Get();
                TriggerBullet* b = boxRef.Get();
                // One strike, one hit: a shot crossing head and body or a blast reaching
                // every box counts once for the character.
                if (s && b && Strike::FirstReach(hitting, *s)) s->OnHit(*b, hitting, accept);
            };
        }
    }
}

void EnemyShooter::Start() { PlayPose(); }

void EnemyShooter::PlayPose() {
    RefCharacter* rig = refCharacter.Get();
    if (!rig) return;
    switch (currentStateCharacter) {
    case StateCharacter::Run: rig->Run(); break;
    case StateCharacter::Jump: rig->Jump(); break;
    case StateCharacter::Slide: rig->Slide(); break;
    case StateCharacter::Hangging1: rig->Hangging1(); break;
    case StateCharacter::Hangging2: rig->Hangging2(); break;
    default: rig->Idle(); break; // Idle, Reload, HanggingLeg
    }
}

// --- zones ---------------------------------------------------------------------------------

void EnemyShooter::OnOuterEnter(engine::GameObject* other) {
    if (!IsLivePlayer(other)) return;
    deltaShootCenter = OuterZoneOffset();
    Target(AimCentreOf(other));
}

void EnemyShooter::OnOuterExit(engine::GameObject* other) {
    if (!IsLivePlayer(other)) return;
    UnTarget();
}

// The offset changes before Target, which ignores a second call: stepping into the inner
// zone while aiming from the outer one moves the aim to the centre and keeps the rhythm.
void EnemyShooter::OnInnerEnter(engine::GameObject* other) {
    if (!IsLivePlayer(other)) return;
    deltaShootCenter = 0.0f;
    Target(AimCentreOf(other));
}

// --- aiming --------------------------------------------------------------------------------

void EnemyShooter::Target(engine::Transform* aim) {
    if (isDie || target) return;
    TargetShootPlayer(aim);
}

void EnemyShooter::TargetShootPlayer(engine::Transform* aim) {
    if (isDie || !aim) return;
    target = aim;
    aiming_ = true;
    EnemyWillShot();
    if (RefCharacter* rig = refCharacter.Get())
        if (engine::SkeletonAnimation* sa = rig->skeletonAnimation.Get()) sa->SetAnimation(kTrackAimTarget, "aim_target", false);
    RestartAim(kAimSpeed);
}

void EnemyShooter::UnTarget() {
    target.Reset();
    aiming_ = false;
    RestartAim(-kAimSpeed);
}

// Routines of an inactive object are already stopped by the engine; the stop keeps the
// handle honest either way.
void EnemyShooter::RestartAim(float speed) {
    if (aimRoutine_) StopRoutine(aimRoutine_);
    aimRoutine_ = {};
    if (!gameObject()->activeInHierarchy()) return;
    aimRoutine_ = StartRoutine(AimTarget(speed, {}));
}

float EnemyShooter::AimWeight() const {
    RefCharacter* rig = refCharacter.Get();
    return rig ? rig->AimWeight() : 0.0f;
}

// Not clamped: the weight stops at the first value at or past its bound (the rig clamps
// where it is used).
engine::Routine EnemyShooter::AimTarget(float speed, std::function<void()> finish) {
    for (;;) {
        RefCharacter* rig = refCharacter.Get();
        if (!rig || !rig->StepAimWeight(speed, time().deltaTime)) break;
        UpdateHandle();
        co_await engine::EndOfFrame();
    }
    if (finish) finish();
}

void EnemyShooter::UpdateHandle() {
    if (RefCharacter* rig = refCharacter.Get()) rig->AimArms(angle);
}

void EnemyShooter::Update() {
    RefCharacter* rig = refCharacter.Get();
    if (!rig) return;
    if (aiming_ && !target) UnTarget(); // the player object is gone: lower the arms
    if (engine::Transform* aim = target.Get()) {
        const glm::vec3 at = aim->position();
        targetX = at.x;
        if (auto a = rig->AimAt(at, deltaShootCenter)) {
            target3 = a->point;
            angle = a->angle;
        }
    }
    rig->UpdateGunPosition();
}

// --- shooting ------------------------------------------------------------------------------

void EnemyShooter::EnemyWillShot() {
    if (!gameObject()->activeInHierarchy()) return;
    if (countDown_) StopRoutine(countDown_); // one count-down per shooter: never a second rhythm
    countDown_ = StartRoutine(ShotCountDown());
}

engine::Routine EnemyShooter::ShotCountDown() {
    co_await engine::WaitForSeconds(startTimeShot);
    while (target && !isDie) {
        Shootting();
        co_await engine::WaitForSeconds(NextShotInterval());
    }
}

void EnemyShooter::Shootting() {
    if (ShotBlocked()) return;
    RefCharacter* rig = refCharacter.Get();
    if (!rig) return;
    engine::GameObject* muzzle = rig->laser.Get();
    engine::SkeletonBone* hand = rig->handleR.Get();
    SmartPool* pool = SmartPool::Instance();
    if (bulletTemplate_ && muzzle && hand && pool) {
        pool->Spawn(bulletTemplate_, muzzle->transform()->position(), hand->transform()->rotation());
        ++shotsFired_;
    }
    rig->ShotRandom();
}

} // namespace slowshot
