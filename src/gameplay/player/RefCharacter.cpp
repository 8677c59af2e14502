/*
 * Drives a character's rig through its life: the bones are bound and the ragdoll parts parked on
 * enable, guns are loaded or swapped, and animations run on separate body, arms and aim tracks.
 * Aiming passes through the IK bones' overrideAlpha: StepAimWeight raises or lowers it, and
 * AimArms scales the handle angle by it. The guns are not children of the hand bones, so
 * UpdateGunPosition has to copy the anchors' pose again after the bones move. Die hands the
 * skeleton to physics, and a routine started on enable then waits for the parts to fall away
 * before switching everything off.
 */
#include "gameplay/player/RefCharacter.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "core/GameManager.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "gameplay/enemies/DiePhysicData.h"
#include "gameplay/enemies/TriggerBullet.h"
#include "gameplay/player/GunController.h"

namespace slowshot {

// The strings are independent of the C++ names: renaming a member leaves the exposed field name as
// it is, while editing a string changes it. The held guns, the spare guns and the death flags are
// not listed, since they arise at run time.
void RefCharacter::Reflect(engine::TypeBuilder<RefCharacter>& t) {
    t.Field("animDieIk", &RefCharacter::animDieIk)
        .Field("skeletonAnimation", &RefCharacter::skeletonAnimation)
        .Field("handleL", &RefCharacter::handleL)
        .Field("handleR", &RefCharacter::handleR)
        .Field("ikLeft", &RefCharacter::ikLeft)
        .Field("ikRight", &RefCharacter::ikRight)
        .Field("aimLeft", &RefCharacter::aimLeft)
        .Field("aimRight", &RefCharacter::aimRight)
        .Field("listTriggerBullet", &RefCharacter::listTriggerBullet)
        .Field("lsitRigid", &RefCharacter::lsitRigid)
        .Field("listBone", &RefCharacter::listBone)
        .Field("parentGunL", &RefCharacter::parentGunL)
        .Field("parentGunR", &RefCharacter::parentGunR)
        .Field("laser", &RefCharacter::laser);
}

// Fills only the references that are still empty, so authored ones win and repeated calls from
// Awake and OnEnable do no harm. Without a skeleton component nothing is bound, and the methods
// below test their bones for null for that reason.
void RefCharacter::BindBones() {
    if (!skeletonAnimation) skeletonAnimation = gameObject()->GetComponent<engine::SkeletonAnimation>();
    engine::SkeletonAnimation* sa = skeletonAnimation.Get();
    if (!sa) return;
    auto bind = [sa](engine::Ref<engine::SkeletonBone>& field, const char* name) {
        if (!field) field = sa->FindBone(name);
    };
    bind(handleL, "handleL");
    bind(handleR, "handleR");
    bind(ikLeft, "ikLeft");
    bind(ikRight, "ikRight");
    bind(aimLeft, "aimLeft");
    bind(aimRight, "aimRight");
    auto anchor = [sa](engine::Ref<engine::GameObject>& field, const char* name) {
        if (!field)
            if (engine::SkeletonBone* b = sa->FindBone(name)) field = b->gameObject();
    };
    anchor(parentGunL, "gunL");
    anchor(parentGunR, "gunR");
}

void RefCharacter::Awake() { BindBones(); }

// Puts the rig in its living state: aim weight zero, ragdoll parts out of the simulation, hit
// boxes active as triggers. Bones are bound first because the settling step needs the IK and aim
// bones.
void RefCharacter::OnEnable() {
    BindBones();
    WatchRagdoll();
    auto settle = [](engine::SkeletonBone* ik, engine::SkeletonBone* aim) {
        if (!ik) return;
        if (aim) {
            // The IK bone starts on its aim bone, so the arm has no stale target to reach for when
            // the weight first rises from 0.
            ik->transform()->SetPosition(aim->transform()->position());
            ik->transform()->SetRotation(aim->transform()->rotation());
        }
        ik->overrideAlpha = 0.0f;
    };
    settle(ikLeft.Get(), aimLeft.Get());
    settle(ikRight.Get(), aimRight.Get());
    for (const auto& r : lsitRigid)
        if (engine::Rigidbody2D* body = r.Get()) {
            // The ragdoll parts are out of the simulation while the character lives, so the
            // animation alone moves them. Die turns them on.
            body->SetSimulated(false);
            body->SetBodyType(engine::RigidbodyType2D::Dynamic);
            // The hinges join the parts as they lie at death, not as they stood when made.
            if (auto* hinge = body->gameObject()->GetComponent<engine::HingeJoint2D>()) hinge->SetEnabled(false);
        }
    for (const auto& box : listTriggerBullet) {
        TriggerBullet* b = box.Get();
        if (!b) continue;
        if (auto* body = b->gameObject()->GetComponent<engine::Rigidbody2D>()) {
            // Hit boxes are simulated from the start, unlike the ragdoll parts. Kinematic keeps
            // gravity and collisions from moving them, and as triggers they report contacts
            // without pushing anything.
            body->SetSimulated(true);
            body->SetBodyType(engine::RigidbodyType2D::Kinematic);
        }
        if (auto* collider = b->gameObject()->GetComponent<engine::Collider2D>()) collider->SetIsTrigger(true);
    }
}

// --- guns and layers -------------------------------------------------------------------

void RefCharacter::LoadGun(int id, int skin) {
    // Testing gunR as well as the ids makes a gun whose earlier build failed be tried again
    // instead of being taken for held.
    if (id == heldId_ && skin == heldSkin_ && gunR) {
        // The gun held already (a second pickup of it): it stays in the hands, as a copy would.
        Layer();
        UpdateGunPosition();
        MoveSightToMuzzle();
        return;
    }
    // A spare matches only when both id and skin agree; the same gun in another skin is a
    // different entry.
    auto spare = std::find_if(spareGuns_.begin(), spareGuns_.end(),
                              [&](const SpareGun& g) { return g.id == id && g.skin == skin; });
    if (spare != spareGuns_.end()) {
        // Taken up: no template read, nothing built or destroyed; the held gun is put down in
        // its place in the list, which so never grows in the swap.
        SpareGun taken = *spare;
        // Takes the reference by value from either hand and accepts an empty one, as the left hand
        // is with a two-handed gun.
        auto show = [](const engine::Ref<GunController>& g, bool shown) {
            if (GunController* gun = g.Get()) gun->gameObject()->SetActive(shown);
        };
        show(gunL, false);
        show(gunR, false);
        // `taken` had to be copied out before this, since the entry is either overwritten or
        // erased here. An id of 0 means no gun was held, so there is nothing to put down and the
        // list shrinks by one.
        if (heldId_ != 0) *spare = SpareGun{heldId_, heldSkin_, is2Hand, gunL, gunR};
        else spareGuns_.erase(spare);
        gunL = taken.left;
        gunR = taken.right;
        is2Hand = taken.is2Hand;
        heldId_ = id;
        heldSkin_ = skin;
        show(gunL, true);
        show(gunR, true);
        Layer();
        UpdateGunPosition();
        MoveSightToMuzzle();
        return;
    }
    if (GunController* g = gunL.Get()) scene().Destroy(g->gameObject());
    if (GunController* g = gunR.Get()) scene().Destroy(g->gameObject());
    // BuildGun writes nothing when the template fails to load, and never writes the left hand for
    // a two-handed gun. Without the reset those references would still name the destroyed guns.
    gunL.Reset();
    gunR.Reset();
    heldId_ = id;
    heldSkin_ = skin;
    GameManager* manager = GameManager::Instance();
    // Set before BuildGun, which builds one or two copies by it, and read later whenever an
    // animation form is chosen. Without a manager the gun counts as one-handed.
    is2Hand = manager ? manager->GetDataCurrentGunById(id).is2Hand : false;
    BuildGun(id, skin, is2Hand, gunL, gunR);
    Layer();
    UpdateGunPosition();
    MoveSightToMuzzle();
}

// Builds a gun ahead of time and keeps it inactive, so that LoadGun can take it up with a swap. A
// gun already held or already spare is not built twice.
void RefCharacter::PrepareGun(int id, int skin) {
    if (id == heldId_ && skin == heldSkin_) return;
    for (const SpareGun& g : spareGuns_)
        if (g.id == id && g.skin == skin) return;
    SpareGun spare{id, skin, false, {}, {}};
    const GameManager* manager = GameManager::Instance();
    spare.is2Hand = manager ? manager->GetDataCurrentGunById(id).is2Hand : false;
    BuildGun(id, skin, spare.is2Hand, spare.left, spare.right);
    if (!spare.right && !spare.left) return; // a missing gun: LoadGun logs it again and holds none
    for (const engine::Ref<GunController>& g : {spare.left, spare.right})
        if (GunController* gun = g.Get()) gun->gameObject()->SetActive(false);
    spareGuns_.push_back(spare);
}

// A one-handed gun is built twice, one copy for each hand; a two-handed gun is built once and goes
// to the right. The copies are parented to this object, which is what the short path in
// UpdateGunPosition relies on.
void RefCharacter::BuildGun(int id, int skin, bool twoHand, engine::Ref<GunController>& left,
                            engine::Ref<GunController>& right) {
    const std::string path = GunPath(id);
    auto tpl = engine().resources().LoadTemplate(path); // logs a missing or bad gun
    if (!tpl) return;
    auto copy = [&]() -> GunController* {
        engine::GameObject* g = engine().Instantiate(*tpl, transform());
        if (!g) return nullptr;
        if (auto* gun = g->GetComponent<GunController>()) {
            gun->SetSkin(skin);
            return gun;
        }
        // The copy already exists in the scene at this point, so it has to be destroyed before
        // giving up, or a gun that nobody steers would stay under the rig.
        engine::Log::Error("\"" + path + "\" has no GunController on its root; the gun is left out");
        scene().Destroy(g);
        return nullptr;
    };
    if (!twoHand) left = copy();
    right = copy();
}

void RefCharacter::MoveSightToMuzzle() {
    // Guns differ in length: the sight (where bullets appear) moves to the new muzzle. The
    // gun copies its anchor's pose, so the muzzle's offset in the gun is its offset there.
    GunController* right = gunR.Get();
    engine::GameObject* sight = laser.Get();
    engine::GameObject* anchor = parentGunR.Get();
    // The muzzle's local offset has meaning for the sight only while the sight is a direct child
    // of the right anchor. A sight placed elsewhere keeps its position.
    if (right && right->muzzle && sight && anchor && sight->transform()->parent() == anchor->transform())
        sight->transform()->localPosition = right->muzzle->localPosition;
}

// This is the drawing order, not the physics layer that Die changes. It is remembered because
// LoadGun calls Layer for guns taken up later, which then get the same base order.
void RefCharacter::SetLayer(int layer) {
    sortingOrder_ = layer;
    if (engine::SkeletonAnimation* sa = skeletonAnimation.Get()) sa->SetSortingOrder(layer);
    Layer();
}

void RefCharacter::Layer() {
    if (GunController* g = gunL.Get()) g->SetLayer(sortingOrder_ + kOrderGunLeft);
    if (GunController* g = gunR.Get()) g->SetLayer(sortingOrder_ + kOrderGunRight);
}

void RefCharacter::UpdateGunPosition() {
    // The guns are children of this object and the anchors lie below it: the chain above this
    // object (segment, level) is walked once for both guns, not four times for each. The values
    // are those of SetPosition(anchor->position()) and SetRotation(anchor->rotation()), bit for
    // bit (the same products in the same order).
    engine::Transform* self = transform();
    const glm::mat4 toWorld = self->LocalToWorld();
    const glm::quat rotation = self->rotation();
    bool inverted = false;
    glm::mat4 toLocal(1.0f);
    auto place = [&](GunController* gun, engine::GameObject* anchor) {
        if (!gun || !anchor) return;
        engine::Transform* g = gun->transform();
        const engine::Transform* a = anchor->transform();
        // A gun under another parent cannot use this object's matrices, so it takes the general
        // way through world position and rotation.
        if (g->parent() != self) {
            g->SetPosition(a->position());
            g->SetRotation(a->rotation());
            return;
        }
        const engine::Transform* above = a->parent();
        const glm::vec3 at = above ? glm::vec3(above->LocalToWorldBelow(*self, toWorld) * glm::vec4(a->localPosition, 1.0f))
                                   : a->localPosition;
        // The inverse is computed at most once, and not at all when neither gun needs it.
        if (!inverted) { toLocal = glm::inverse(toWorld); inverted = true; }
        g->localPosition = glm::vec3(toLocal * glm::vec4(at, 1.0f));
        // World rotation turned into a local one by taking off the parent's. With this object at
        // 30 degrees and the anchor at 75 about the same axis, the gun gets 45. Normalizing keeps
        // rounding from building up a non-unit quaternion.
        g->localRotation = glm::normalize(glm::inverse(rotation) * a->RotationBelow(*self, rotation));
    };
    place(gunL.Get(), parentGunL.Get());
    place(gunR.Get(), parentGunR.Get());
}

// --- animations ----------------------------------------------------------------------------

void RefCharacter::Play(int track, const char* oneHand, const char* twoHand, bool loop) {
    // is2Hand is read at the moment of the call, so an animation already running keeps its old
    // form after a gun swap until ContinueBodyInHands changes it.
    if (engine::SkeletonAnimation* sa = skeletonAnimation.Get()) sa->SetAnimation(track, is2Hand ? twoHand : oneHand, loop);
}

namespace {
/// A body animation in its one- and two-handed forms (the same name when there is one form).
struct BodyAnimation {
    const char* oneHand;
    const char* twoHand;
    bool loop;
};
constexpr BodyAnimation kIdle{"idle", "idle2Hand", true}, kRun{"run", "run2Hand", true},
    kJump{"JUMP", "JUMP2HAND", false}, kSlide{"sliding", "sliding2Hand", false},
    kHangging1{"hangging", "hangging", true}, kHangging2{"hangging3", "hangging3", true},
    kHanggingLeg{"hangging1Hand", "hangging2Hand", true};
// ContinueBodyInHands looks names up here. A body animation with two forms that is not in this
// list would keep its old form when the gun changes.
constexpr const BodyAnimation* kBodyAnimations[] = {&kIdle, &kRun, &kJump, &kSlide, &kHangging1, &kHangging2, &kHanggingLeg};
} // namespace

// Switches the running body animation to the form that fits the gun now held, without restarting
// it: "run" at 0.4 s becomes "run2Hand" at 0.4 s. Animations outside the table, such as a death
// animation, are left alone.
void RefCharacter::ContinueBodyInHands() {
    engine::SkeletonAnimation* sa = skeletonAnimation.Get();
    engine::TrackEntry* body = sa && sa->state() ? sa->state()->GetCurrent(kTrackBody) : nullptr;
    if (!body || !body->animation()) return;
    const std::string_view playing = body->animation()->name;
    for (const BodyAnimation* b : kBodyAnimations) {
        if (playing != b->oneHand && playing != b->twoHand) continue;
        const std::string_view wanted = is2Hand ? b->twoHand : b->oneHand;
        // Covers the hanging animations whose two names are equal, as well as a swap between guns
        // of the same kind.
        if (playing == wanted) return;
        // Read before SetAnimation, which replaces the current entry on the track. The loop flag
        // is likewise taken from the running entry and not from the table.
        const float at = body->trackTime;
        if (engine::TrackEntry* next = sa->SetAnimation(kTrackBody, wanted, body->loop)) next->trackTime = at;
        return;
    }
}

void RefCharacter::Idle() { Play(kTrackBody, kIdle.oneHand, kIdle.twoHand, kIdle.loop); }
void RefCharacter::Run() { Play(kTrackBody, kRun.oneHand, kRun.twoHand, kRun.loop); }
void RefCharacter::Jump() { Play(kTrackBody, kJump.oneHand, kJump.twoHand, kJump.loop); }
void RefCharacter::Slide() { Play(kTrackBody, kSlide.oneHand, kSlide.twoHand, kSlide.loop); }
void RefCharacter::Hangging1() { Play(kTrackBody, kHangging1.oneHand, kHangging1.twoHand, kHangging1.loop); }
void RefCharacter::Hangging2() { Play(kTrackBody, kHangging2.oneHand, kHangging2.twoHand, kHangging2.loop); }
void RefCharacter::HanggingLeg() { Play(kTrackBody, kHanggingLeg.oneHand, kHanggingLeg.twoHand, kHanggingLeg.loop); }
void RefCharacter::Target() { Play(kTrackAim, "aim_target", "aim_target2Hand", false); }

// The left IK bone stands for both arms, because StepAimWeight copies its weight to the right one.
float RefCharacter::AimWeight() const {
    engine::SkeletonBone* ik = ikLeft.Get();
    return ik ? ik->overrideAlpha : 0.0f;
}

// Returns true while the weight still had to move, false once it has reached its end, when speed
// is 0 or when there is no left IK bone; a caller can therefore step until false. The last step
// may overshoot: at speed 8 and dt 0.05 the weight goes 0, 0.4, 0.8, 1.2. AimArms clamps it for
// that reason.
bool RefCharacter::StepAimWeight(float speed, float dt) {
    engine::SkeletonBone* ikL = ikLeft.Get();
    if (!ikL) return false;
    const float w = ikL->overrideAlpha;
    if (!((speed > 0.0f && w < 1.0f) || (speed < 0.0f && w > 0.0f))) return false;
    ikL->overrideAlpha = w + dt * speed;
    if (engine::SkeletonBone* ikR = ikRight.Get()) ikR->overrideAlpha = ikL->overrideAlpha;
    return true;
}

namespace {
/// Signed angle in degrees, about the view axis, from `from` to `to`.
float SignedAngle(glm::vec2 from, glm::vec2 to) {
    // Cross product over dot product, so the lengths cancel out and the result lies between -180
    // and 180, counterclockwise positive. From (1, 0) to (0, 1) the cross is 1 and the dot 0,
    // which gives 90.
    return glm::degrees(std::atan2(from.x * to.y - from.y * to.x, glm::dot(from, to)));
}
} // namespace

// Turns the character towards `at` and lays the arms on a point shifted sideways from it by
// sideOffset. With the hand at (0, 0), the target at (10, 0) and an offset of 0.5, the point is
// (10, -0.5) and the angle about -2.9 degrees. Returns nothing without a right handle or a
// skeleton.
std::optional<RefCharacter::AimSolution> RefCharacter::AimAt(const glm::vec3& at, float sideOffset) {
    engine::SkeletonBone* hand = handleR.Get();
    engine::SkeletonAnimation* sa = skeletonAnimation.Get();
    if (!hand || !sa) return std::nullopt;
    const glm::vec3 from = hand->transform()->position();
    const glm::vec2 d{at.x - from.x, at.y - from.y};
    const float len = glm::length(d);
    // d turned 90 degrees clockwise: below the target when it is to the right.
    const glm::vec2 s = len > 1e-6f ? glm::vec2(d.y, -d.x) / len : glm::vec2(0.0f);
    AimSolution a;
    a.point = at + glm::vec3(s * sideOffset, 0.0f);
    const glm::vec2 v{a.point.x - from.x, a.point.y - from.y};
    // The side is judged from the skeleton's position and the unshifted target, so sideOffset
    // cannot flip the character. A target exactly above or below counts as left.
    if (at.x > sa->transform()->position().x) {
        sa->Face(false);
        a.angle = SignedAngle({1.0f, 0.0f}, v);
    } else {
        sa->Face(true);
        // Measured from the left axis and negated, so that upwards is positive on both sides: a
        // direction of (-1, 1) gives 45, just as (1, 1) does when facing right.
        a.angle = -SignedAngle({-1.0f, 0.0f}, v);
    }
    AimArms(a.angle);
    return a;
}

void RefCharacter::AimArms(float angle) {
    auto turn = [angle](engine::SkeletonBone* handle, engine::SkeletonBone* ik) {
        if (!handle) return;
        // Half-raised arms turn only part of the way: an angle of 40 at weight 0.4 gives 16
        // degrees. A handle without its IK bone is set to 0.
        const float w = ik ? std::clamp(ik->overrideAlpha, 0.0f, 1.0f) : 0.0f;
        glm::vec3 e = handle->transform()->localEulerAngles();
        e.z = angle * w;
        handle->transform()->SetLocalEulerAngles(e);
    };
    auto follow = [](engine::SkeletonBone* ik, engine::SkeletonBone* aim) {
        if (!ik || !aim) return;
        ik->transform()->SetPosition(aim->transform()->position());
        ik->transform()->SetRotation(aim->transform()->rotation());
    };
    // The handle is turned before the IK bone copies the aim bone's world pose, so a turn that
    // moves the aim bone is already in the copied pose.
    turn(handleL.Get(), ikLeft.Get());
    follow(ikLeft.Get(), aimLeft.Get());
    turn(handleR.Get(), ikRight.Get());
    follow(ikRight.Get(), aimRight.Get());
}

// With a two-handed gun both branches come to the same thing: "shoot" on the arms track and a shot
// from gunR.
void RefCharacter::ShotRandom() {
    if (engine().random().Range(0, 100) > 49) ShotRight();
    else ShotLeft();
}

// The left gun's shot kicks the left arm, which the skeleton calls "shootR".
void RefCharacter::ShotLeft() {
    Play(kTrackArms, "shootR", "shoot", false);
    // A two-handed gun exists only in gunR, so the left shot has to come from there too.
    if (GunController* g = (is2Hand ? gunR : gunL).Get()) g->Shoot();
}

void RefCharacter::ShotRight() {
    Play(kTrackArms, "shootL", "shoot", false);
    if (GunController* g = gunR.Get()) g->Shoot();
}

// Differs from ShotRight only for two-handed guns, which also play "shootL" here instead of
// "shoot".
void RefCharacter::ShotOnlyRight() {
    Play(kTrackArms, "shootL", "shootL", false);
    if (GunController* g = gunR.Get()) g->Shoot();
}

// Only one of a pair of guns gets the reload call, the left one if present. The returned track
// entry belongs to the arms animation and lets the caller follow its end; it is null without a
// skeleton.
engine::TrackEntry* RefCharacter::Reload() {
    if (GunController* g = gunL.Get()) g->Reload();
    else if (GunController* r = gunR.Get()) r->Reload();
    engine::SkeletonAnimation* sa = skeletonAnimation.Get();
    return sa ? sa->SetAnimation(kTrackArms, "reload", false) : nullptr;
}

// --- death ---------------------------------------------------------------------------------

void RefCharacter::Die() {
    if (engine::GameObject* l = laser.Get()) l->SetActive(false);
    // A raised aim would keep bending the arms towards the sight after the ragdoll took them.
    if (engine::SkeletonBone* ik = ikLeft.Get()) ik->overrideAlpha = 0.0f;
    if (engine::SkeletonBone* ik = ikRight.Get()) ik->overrideAlpha = 0.0f;
    if (engine::SkeletonAnimation* sa = skeletonAnimation.Get()) {
        // Clearing all tracks drops any running shot, reload or aim animation, so only the death
        // animation, if one is named, plays on.
        sa->ClearTracks();
        if (!animDieIk.empty()) sa->SetAnimation(kTrackBody, animDieIk, false);
    }
    for (const auto& r : lsitRigid)
        if (engine::Rigidbody2D* body = r.Get()) body->gameObject()->SetLayer(kLayerDeadBody);
    auto limp = [](engine::SkeletonBone* bone) {
        if (!bone) return;
        // Override at full weight makes the bones take their pose from their own objects, which
        // physics moves from now on, instead of from the animation.
        bone->mode = engine::BoneMode::Override;
        bone->overrideAlpha = 1.0f;
    };
    for (const auto& b : listBone) limp(b.Get());
    for (const auto& r : lsitRigid)
        if (engine::Rigidbody2D* body = r.Get()) limp(body->gameObject()->GetComponent<engine::SkeletonBone>());
    for (const auto& r : lsitRigid)
        if (engine::Rigidbody2D* body = r.Get()) {
            body->SetSimulated(true);
            body->SetBodyType(engine::RigidbodyType2D::Dynamic);
        }
    // A separate pass after all parts are simulated, because a hinge ties two bodies together and
    // its partner may come later in the list.
    for (const auto& r : lsitRigid)
        if (engine::Rigidbody2D* body = r.Get())
            if (auto* hinge = body->gameObject()->GetComponent<engine::HingeJoint2D>()) hinge->SetEnabled(true);
    // The hit boxes change from kinematic triggers to solid dynamic bodies and fall with the rest.
    for (const auto& box : listTriggerBullet) {
        TriggerBullet* b = box.Get();
        if (!b) continue;
        if (auto* body = b->gameObject()->GetComponent<engine::Rigidbody2D>()) {
            body->SetSimulated(true);
            body->SetBodyType(engine::RigidbodyType2D::Dynamic);
        }
        if (auto* collider = b->gameObject()->GetComponent<engine::Collider2D>()) collider->SetIsTrigger(false);
    }
    // The height at death is the mark the waiting routine measures the fall from; died_ is what
    // lets its condition start looking at the bodies.
    diedAtY_ = transform()->position().y;
    died_ = true;
    WatchRagdoll(); // waiting already, since the rig was enabled
}

// Called from both OnEnable and Die, so it checks for a running routine to keep a single one, and
// starts none once the ragdoll is out of sight.
void RefCharacter::WatchRagdoll() {
    if (!outOfSight_ && !scene().routines().IsRunning(ragdollWatch_)) ragdollWatch_ = StartRoutine(StopWhenOutOfSight());
}

engine::Routine RefCharacter::StopWhenOutOfSight() {
    // Waits from the moment the rig is enabled (while its level loads), not from its death, so
    // that a death in a level's frame makes no routine.
    auto fallen = [this] {
        if (!died_) return false;
        // One part still above the limit keeps the whole rig simulated. Missing bodies are
        // skipped, and with no bodies at all the condition holds as soon as the character is dead.
        for (const auto& r : lsitRigid)
            if (engine::Rigidbody2D* body = r.Get(); body && body->transform()->position().y > diedAtY_ - kFallOutOfSight)
                return false;
        return true;
    };
    co_await engine::WaitUntil(fallen);
    outOfSight_ = true;
    // Out of every view for good: no more physics, and no more posing of its skeleton.
    if (engine::SkeletonAnimation* sa = skeletonAnimation.Get()) sa->SetEnabled(false);
    for (const auto& r : lsitRigid)
        if (engine::Rigidbody2D* body = r.Get()) body->SetSimulated(false);
    for (const auto& box : listTriggerBullet)
        if (TriggerBullet* b = box.Get())
            if (auto* body = b->gameObject()->GetComponent<engine::Rigidbody2D>()) body->SetSimulated(false);
}

// Sets velocities outright, replacing what the parts had. Entries pair up by index, so the order
// of lsitRigid has to match the data; surplus entries on either side are ignored.
void RefCharacter::AddForceDie(const DiePhysicData& d) {
    engine::Random& rnd = engine().random();
    const size_t n = std::min(lsitRigid.size(), d.velocity.size());
    for (size_t i = 0; i < n; ++i) {
        engine::Rigidbody2D* body = lsitRigid[i].Get();
        if (!body) continue;
        const glm::vec2 v = d.velocity[i];
        // Spreads each component by a third either way: (6, -3) gives x between 4 and 8 and y
        // between -4 and -2. Without the absolute value a negative component would swap the ends
        // of its range.
        const float dx = std::abs(v.x) / 3.0f, dy = std::abs(v.y) / 3.0f;
        body->SetVelocity({rnd.Range(v.x - dx, v.x + dx), rnd.Range(v.y - dy, v.y + dy)});
    }
}

} // namespace slowshot
