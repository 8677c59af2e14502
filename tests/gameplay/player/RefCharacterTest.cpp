// The character rig on the shipped templates: guns one- and two-handed, drawing orders,
// shots, reload, death and the death impulse, with the real skeletons and physics.
#include <algorithm>
#include <set>
#include <vector>

#include "engine/core/Log.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/platform/Platform.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteAtlas.h"
#include "gameplay/enemies/DiePhysicData.h"
#include "gameplay/enemies/TriggerBullet.h"
#include "gameplay/player/RigFixture.h"

namespace slowshot::testing {
namespace {

// Arms, poses, fires and kills characters built from the shipped templates, then reads the outcome
// back from the scene. A test gets its rig from Character(), gives it guns with LoadGun(), calls
// the rig's actions and checks the animation on a track, the active objects of a pool, or the
// state of guns, bones and bodies. Animations, flashes and pooled effects are read straight after
// the call, while the removal of old guns, bone poses and physics need Frames() first. Die() has
// to come before AddForceDie(), which sets the ragdoll moving.
constexpr int kPistol = 1;     // Service Pistol: one-handed, a gun in each hand
constexpr int kOneHandSmg = 7; // Stinger
constexpr int kRifle = 12;     // Titan: two-handed

int GunObjects(engine::Scene& scene) { return int(scene.CountObjectsOfType<GunController>()); }

// `guns` must not be empty: its last entry is the gun expected in the hands, and `left` and
// `twoHand` describe that gun alone.
struct LoadCase {
    const char* name;
    std::vector<int> guns; // loaded in this order
    bool left;
    bool twoHand;
};
void PrintTo(const LoadCase& c, std::ostream* os) { *os << c.name; }

class LoadGunTest : public RigTest, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(LoadGunTest, HoldsTheLastGunOnlyInTheHandsItNeeds) {
    const LoadCase& c = GetParam();
    RefCharacter* rig = Character("Enemy");
    ASSERT_TRUE(rig);
    for (int id : c.guns) {
        rig->LoadGun(id);
        Frames(1); // the old guns go at the end of the frame
    }
    EXPECT_EQ(bool(rig->gunL), c.left);
    ASSERT_TRUE(rig->gunR);
    EXPECT_EQ(rig->is2Hand, c.twoHand);
    EXPECT_EQ(rig->gunR->idGun, c.guns.back());
    // The pistol counts as two objects and the rifle as one, so after {kPistol, kRifle} three were
    // made and one may be left.
    EXPECT_EQ(GunObjects(scene), c.left ? 2 : 1) << "earlier guns are gone";
}

// PistolAfterRifle and OneHandedSmg start with an empty left hand and have to fill it again. The
// names become test names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(Rig, LoadGunTest,
                         ::testing::Values(LoadCase{"Pistol", {kPistol}, true, false},
                                           LoadCase{"RifleAfterPistol", {kPistol, kRifle}, false, true},
                                           LoadCase{"PistolAfterRifle", {kRifle, kPistol}, true, false},
                                           LoadCase{"OneHandedSmg", {kRifle, kOneHandSmg}, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Loads the whole table into one rig without a frame in between. Replaced guns may still be in the
// scene, so the test looks at the rig's own pointers and counts no objects.
TEST_F(RigTest, EveryGunOfTheTableLoadsWithItsHands) {
    RefCharacter* rig = Character("Enemy");
    const auto& guns = GameManager::Instance()->dataGuns;
    ASSERT_FALSE(guns.empty());
    for (const DataGuns& g : guns) {
        rig->LoadGun(g.idGun);
        ASSERT_TRUE(rig->gunR) << "gun " << g.idGun;
        EXPECT_EQ(bool(rig->gunL), !g.is2Hand) << "gun " << g.idGun;
        EXPECT_TRUE(rig->gunR->muzzle) << "gun " << g.idGun;
        EXPECT_TRUE(engine.resources().LoadTemplate("GunUI/Gun " + std::to_string(g.idGun))) << "menu gun " << g.idGun;
    }
}

// The pistol goes first so that the left hand has held a gun before the rifle empties it. Zero
// pistol magazines then shows that the reload does not use that earlier gun.
TEST_F(RigTest, ReloadAfterATwoHandedGunDropsTheRightGunsMagazine) {
    RefCharacter* rig = Character("Enemy");
    rig->LoadGun(kPistol);
    rig->LoadGun(kRifle);
    Frames(1);
    engine::TrackEntry* e = rig->Reload();
    ASSERT_TRUE(e);
    EXPECT_EQ(e->track(), RefCharacter::kTrackArms);
    EXPECT_EQ(e->animation()->name, "reload");
    EXPECT_EQ(Live("Prefabs/Effects/MagazineRifle"), 1);
    EXPECT_EQ(Live("Prefabs/Effects/MagazinePistol"), 0);
}

TEST_F(RigTest, APistolReloadDropsTheLeftGunsMagazineOnly) {
    RefCharacter* rig = Character("Enemy");
    rig->LoadGun(kPistol);
    rig->Reload();
    // Both hands hold a pistol, so 1 rather than 2 means that a reload drops a single magazine.
    EXPECT_EQ(Live("Prefabs/Effects/MagazinePistol"), 1);
}

// --- drawing order ---------------------------------------------------------------------------

std::set<int> SkeletonOrders(const engine::SkeletonAnimation& sa) {
    std::set<int> orders;
    for (const auto& p : sa.drawList().primitives) orders.insert(p.order);
    return orders;
}

TEST_F(RigTest, ThePlayersRigDrawsAt9000WithTheGunsBetweenItsLayers) {
    // Both routes must end in the same orders: with the layer set first, LoadGun has to apply the
    // stored layer; with it set last, SetLayer has to reach the guns already held.
    for (bool layerFirst : {true, false}) {
        RefCharacter* rig = Character("Player");
        if (layerFirst) rig->SetLayer(9000);
        rig->LoadGun(kPistol);
        if (!layerFirst) rig->SetLayer(9000);
        Frames(1);
        // The skeleton draws at the layer plus 1, 5 and 9. The left gun, at plus 2, falls between
        // the first two, and the right gun, at plus 7, between the last two.
        EXPECT_EQ(SkeletonOrders(*rig->skeletonAnimation), (std::set<int>{9001, 9005, 9009})) << layerFirst;
        EXPECT_EQ(rig->gunL->spriteRenderer->sortingOrder, 9002) << layerFirst;
        EXPECT_EQ(rig->gunR->spriteRenderer->sortingOrder, 9007) << layerFirst;
        rig->LoadGun(kRifle);
        EXPECT_EQ(rig->gunR->spriteRenderer->sortingOrder, 9007) << "a new gun keeps the order";
        // The rig sits below the character's root, so its parent is what has to go. The tick that
        // follows completes the removal before the next round.
        scene.Destroy(rig->transform()->parent()->gameObject());
        Frames(1);
    }
}

// --- shots -------------------------------------------------------------------------------------

bool Flashing(GunController* g) { return g && g->effectShoot && g->effectShoot->activeSelf(); }

TEST_F(RigTest, ShotRandomWithATwoHandedGunAlwaysShootsTheRightGun) {
    RefCharacter* rig = Character("Enemy");
    rig->LoadGun(kRifle);
    // ShotRandom picks by chance, so one pass would prove little: a pick that went left half the
    // time would slip through 30 rounds about once in a billion.
    for (int i = 0; i < 30; ++i) {
        rig->gunR->effectShoot->SetActive(false);
        rig->ShotRandom();
        EXPECT_EQ(Playing(*rig, RefCharacter::kTrackArms), "shoot");
        EXPECT_TRUE(Flashing(rig->gunR.Get()));
    }
    // No frame runs during the loop, so the casings have no time to expire and 30 shots leave 30
    // active.
    EXPECT_EQ(Live("Prefabs/Effects/CasingRifle"), 30);
}

TEST_F(RigTest, OneHandedShotsKickTheOppositeNamedArm) {
    RefCharacter* rig = Character("Enemy");
    rig->LoadGun(kPistol);
    struct Shot { void (RefCharacter::*fire)(); const char* animation; bool left; };
    for (Shot s : {Shot{&RefCharacter::ShotLeft, "shootR", true}, Shot{&RefCharacter::ShotRight, "shootL", false},
                   Shot{&RefCharacter::ShotOnlyRight, "shootL", false}}) {
        // Both flashes are put out before the shot, so one seen afterwards belongs to this round
        // and not to the one before.
        rig->gunL->effectShoot->SetActive(false);
        rig->gunR->effectShoot->SetActive(false);
        (rig->*s.fire)();
        EXPECT_EQ(Playing(*rig, RefCharacter::kTrackArms), s.animation);
        EXPECT_EQ(Flashing(rig->gunL.Get()), s.left) << s.animation;
        EXPECT_EQ(Flashing(rig->gunR.Get()), !s.left) << s.animation;
    }
    std::set<std::string> seen;
    // With even odds, forty draws miss one of the arms in about 2 of 2^40 runs, so a missing name
    // is a real failure. Comparing whole sets also rejects a third animation.
    for (int i = 0; i < 40; ++i) {
        rig->ShotRandom();
        seen.insert(Playing(*rig, RefCharacter::kTrackArms));
    }
    EXPECT_EQ(seen, (std::set<std::string>{"shootL", "shootR"})) << "either arm";
}

TEST_F(RigTest, BodyAnimationsPickTheTwoHandedVariant) {
    RefCharacter* rig = Character("Enemy");
    // `one` is expected with the pistol and `two` with the rifle. Where both hold the same name,
    // the pose does not depend on the gun.
    struct Pose { void (RefCharacter::*play)(); const char* one; const char* two; int track; };
    const Pose poses[] = {{&RefCharacter::Idle, "idle", "idle2Hand", 0},
                          {&RefCharacter::Run, "run", "run2Hand", 0},
                          {&RefCharacter::Jump, "JUMP", "JUMP2HAND", 0},
                          {&RefCharacter::Slide, "sliding", "sliding2Hand", 0},
                          {&RefCharacter::Hangging1, "hangging", "hangging", 0},
                          {&RefCharacter::Hangging2, "hangging3", "hangging3", 0},
                          {&RefCharacter::HanggingLeg, "hangging1Hand", "hangging2Hand", 0},
                          {&RefCharacter::Target, "aim_target", "aim_target2Hand", 5}};
    // Both guns go through the same rig, so the second round also shows that LoadGun switches the
    // variant.
    for (int gun : {kPistol, kRifle}) {
        rig->LoadGun(gun);
        for (const Pose& p : poses) {
            (rig->*p.play)();
            EXPECT_EQ(Playing(*rig, p.track), gun == kRifle ? p.two : p.one);
        }
    }
}

TEST_F(RigTest, GunsFollowTheirHands) {
    // Placed away from the origin, so that a mix-up of local and world positions would show.
    RefCharacter* rig = Character("Enemy", {3, 1});
    rig->LoadGun(kPistol);
    rig->Run();
    Frames(7);
    rig->UpdateGunPosition();
    for (auto [gun, anchor] : {std::pair{rig->gunL.Get(), rig->parentGunL.Get()},
                               std::pair{rig->gunR.Get(), rig->parentGunR.Get()}}) {
        ASSERT_TRUE(gun && anchor);
        EXPECT_NEAR(glm::distance(gun->transform()->position(), anchor->transform()->position()), 0.0f, 1e-5f);
        EXPECT_NEAR(glm::dot(gun->transform()->right(), anchor->transform()->right()), 1.0f, 1e-5f);
        // Exactly the pose the plain world-space setters give (the placing walks the chain above
        // the rig once for both guns; no bit of the result may differ).
        const glm::vec3 placedAt = gun->transform()->localPosition;
        const glm::quat placedTurn = gun->transform()->localRotation;
        // The placed pose was saved first because these setters overwrite it. The comparison that
        // follows is exact, so UpdateGunPosition has to match the setters to the last bit.
        gun->transform()->SetPosition(anchor->transform()->position());
        gun->transform()->SetRotation(anchor->transform()->rotation());
        EXPECT_EQ(placedAt, gun->transform()->localPosition);
        EXPECT_TRUE(placedTurn == gun->transform()->localRotation);
    }
    // The sight sits at the right gun's muzzle, where bullets appear.
    glm::vec3 muzzle = rig->gunR->muzzle->position();
    EXPECT_NEAR(glm::distance(rig->laser->transform()->position(), muzzle), 0.0f, 1e-4f);
}

// --- death -------------------------------------------------------------------------------------

TEST_F(RigTest, EnablingMakesTheHitBoxesKinematicTriggersAndTheRagdollAsleep) {
    RefCharacter* rig = Character("Enemy");
    ASSERT_EQ(rig->listTriggerBullet.size(), 2u);
    for (const auto& box : rig->listTriggerBullet) {
        auto* body = box->gameObject()->GetComponent<engine::Rigidbody2D>();
        EXPECT_TRUE(body->simulated());
        EXPECT_EQ(body->bodyType(), engine::RigidbodyType2D::Kinematic);
        EXPECT_TRUE(box->gameObject()->GetComponent<engine::Collider2D>()->isTrigger());
    }
    // The ragdoll bodies stay out of the physics until Die() turns them on.
    for (const auto& r : rig->lsitRigid) EXPECT_FALSE(r->simulated()) << r->gameObject()->name();
    EXPECT_EQ(rig->ikRight->overrideAlpha, 0.0f);
}

TEST_F(RigTest, DieHandsTheBonesToTheRagdoll) {
    RefCharacter* rig = Character("Enemy");
    rig->laser->SetActive(true);
    Frames(1);
    rig->Die();
    EXPECT_FALSE(rig->laser->activeSelf());
    EXPECT_EQ(Playing(*rig, 0), "die");
    // Playing() gives an empty string for a track without an animation, so nothing plays on the
    // arms over the death pose.
    EXPECT_EQ(Playing(*rig, RefCharacter::kTrackArms), "");
    ASSERT_EQ(rig->lsitRigid.size(), 11u);
    for (const auto& r : rig->lsitRigid) {
        EXPECT_TRUE(r->simulated());
        EXPECT_EQ(r->bodyType(), engine::RigidbodyType2D::Dynamic);
        EXPECT_EQ(r->gameObject()->layer(), RefCharacter::kLayerDeadBody);
        auto* bone = r->gameObject()->GetComponent<engine::SkeletonBone>();
        // Override at full weight makes the bone follow the transform its body moves, in place of
        // the animation.
        EXPECT_EQ(bone->mode, engine::BoneMode::Override);
        EXPECT_EQ(bone->overrideAlpha, 1.0f);
    }
    for (const auto& box : rig->listTriggerBullet) {
        auto* body = box->gameObject()->GetComponent<engine::Rigidbody2D>();
        EXPECT_EQ(body->bodyType(), engine::RigidbodyType2D::Dynamic);
        EXPECT_FALSE(box->gameObject()->GetComponent<engine::Collider2D>()->isTrigger()) << "solid now";
    }
}

TEST_F(RigTest, AddForceDieWithFewerVelocitiesLeavesTheOtherBodiesAlone) {
    RefCharacter* rig = Character("Enemy");
    Frames(1);
    rig->Die();
    DiePhysicData d;
    // Four velocities for eleven bodies: entry i goes to body i, and bodies 4 to 10 get none.
    d.velocity = {{3, 6}, {-6, 9}, {0, -3}, {12, 0}};
    rig->AddForceDie(d);
    for (size_t i = 0; i < rig->lsitRigid.size(); ++i) {
        glm::vec2 v = rig->lsitRigid[i]->velocity();
        if (i < d.velocity.size()) {
            glm::vec2 want = d.velocity[i];
            // A component may differ from its entry by up to a third: 3 allows 2 to 4, and -6
            // allows -8 to -4. The absolute value keeps the bounds in order for negative entries,
            // and 0 has to stay 0 apart from rounding.
            EXPECT_GE(v.x, want.x - std::abs(want.x) / 3 - 1e-5f) << i;
            EXPECT_LE(v.x, want.x + std::abs(want.x) / 3 + 1e-5f) << i;
            EXPECT_GE(v.y, want.y - std::abs(want.y) / 3 - 1e-5f) << i;
            EXPECT_LE(v.y, want.y + std::abs(want.y) / 3 + 1e-5f) << i;
        } else {
            // No frame has run since Die(), so gravity has not acted yet and exact zero can be
            // expected.
            EXPECT_EQ(v, glm::vec2(0.0f)) << "body " << i << " has no velocity of its own";
        }
    }
}

TEST_F(RigTest, TheShippedDieDataLoads) {
    auto blast = DiePhysicData::Load(engine.resources(), "DiePhysic/Blast");
    ASSERT_TRUE(blast);
    RefCharacter* rig = Character("Enemy");
    // AddForceDie pairs velocities with bodies by index, so a shorter list would leave the last
    // bodies without a push.
    EXPECT_EQ(blast->velocity.size(), rig->lsitRigid.size()) << "one velocity per ragdoll body";
}

TEST_F(RigTest, ARagdollFallsAndHoldsTogether) {
    Floor();
    RefCharacter* rig = Character("Enemy", {0, 0});
    Frames(2);
    engine::SkeletonBone* head = rig->skeletonAnimation->FindBone("head");
    const float standing = head->transform()->position().y;
    rig->Die();
    rig->AddForceDie(*DiePhysicData::Load(engine.resources(), "DiePhysic/Fall"));
    Frames(50);
    EXPECT_LT(head->transform()->position().y, standing - 0.5f) << "the body went down";
    for (const auto& r : rig->lsitRigid) {
        EXPECT_GT(r->transform()->position().y, -0.2f) << r->gameObject()->name() << " sank through the floor";
        // A body without a hinge is passed over. For the others, the two anchors are one joint as
        // seen from each side, so their distance is how far it has been pulled apart.
        if (auto* hinge = r->gameObject()->GetComponent<engine::HingeJoint2D>()) {
            EXPECT_TRUE(hinge->IsConnected());
            EXPECT_LT(glm::distance(hinge->WorldAnchorA(), hinge->WorldAnchorB()), 0.05f) << r->gameObject()->name();
        }
    }
}

// A ragdoll thrown off a roof falls out of every view and is then taken out of the physics
// world where it is; one that lands on the ground lies there, still simulated.
TEST_F(RigTest, ARagdollStopsBeingSimulatedOnlyOnceItHasFallenOutOfSight) {
    // The floor of the first round is still there in the second. It is 40 wide and centred on 0,
    // so it ends at x = 20 and a body dropped at x = 50 misses it.
    for (bool ground : {true, false}) {
        SCOPED_TRACE(ground ? "on the ground" : "off a roof");
        if (ground) Floor();
        RefCharacter* rig = Character("Enemy", {ground ? 0.0f : 50.0f, 0});
        Frames(2);
        rig->Die();
        Frames(60 * 4); // 40 units of free fall take under 3 s
        for (const auto& r : rig->lsitRigid) {
            SCOPED_TRACE(r->gameObject()->name());
            EXPECT_EQ(r->simulated(), ground);
            if (!ground) {
                EXPECT_LT(r->transform()->position().y, -RefCharacter::kFallOutOfSight);
            }
        }
        EXPECT_EQ(rig->skeletonAnimation->enabled(), ground);
        if (ground) continue;
        // Compared exactly: a body still being simulated would have fallen further in these 60
        // frames, which are 1.2 s.
        const float y = rig->lsitRigid.front()->transform()->position().y;
        Frames(60);
        EXPECT_EQ(rig->lsitRigid.front()->transform()->position().y, y) << "it stays where it stopped";
    }
}

} // namespace
} // namespace slowshot::testing

namespace slowshot::testing {
namespace {

TEST_F(RigTest, AShotAcrossTheShippedEnemyReachesItsHeadAndBodyBoxes) {
    RefCharacter* rig = Character("Enemy", {2, 0});
    Frames(2);
    std::vector<std::string> reached;
    for (const auto& box : rig->listTriggerBullet) {
        std::string name = box->gameObject()->name();
        // `name` is captured by copy because it ends with this pass of the loop. The callback
        // records the hit without calling the accept function.
        box->triggerEnter = [&reached, name](engine::GameObject*, const TriggerBullet::Accept&) { reached.push_back(name); };
    }
    auto tpl = engine.resources().LoadTemplate("Prefabs/Bullets/BulletPlayer");
    for (float y : {1.65f, 1.0f}) // head height, belly height
        SmartPool::Instance()->Spawn(tpl, {0, y, 0}, glm::quat(1, 0, 0, 0));
    Frames(10);
    // The two shots may arrive in either order, hence the sort. A box struck twice would add a
    // second name and fail the comparison.
    std::sort(reached.begin(), reached.end());
    EXPECT_EQ(reached, (std::vector<std::string>{"HitBody", "HitHead"}));
}

} // namespace
} // namespace slowshot::testing

namespace slowshot::testing {
namespace {

TEST_F(RigTest, EveryGunHasAnIconAndItsSkins) {
    const auto& guns = GameManager::Instance()->dataGuns;
    for (const DataGuns& g : guns) {
        GameManager::GunSprite icon = GameManager::LoadSpriteGun(g.idGun);
        ASSERT_TRUE(icon) << "gun " << g.idGun;
        EXPECT_EQ(icon.atlas->frame(icon.frame).name, std::to_string(g.idGun));
    }
    // Uses the size of the table as the first id without a gun, which holds while ids count up
    // from 0 without gaps.
    EXPECT_FALSE(GameManager::LoadSpriteGun(int(guns.size()))) << "no icon past the table";
    const engine::SpriteAtlas* skins = engine.platform().renderer().atlases().Get("GunSkin");
    ASSERT_TRUE(skins);
    // Skins count from 1: a gun 12 with numberSkin 3 needs "12_1", "12_2" and "12_3". Find gives a
    // negative index for a missing name.
    for (const DataGuns& g : guns)
        for (int s = 1; s <= g.numberSkin; ++s)
            EXPECT_GE(skins->Find(std::to_string(g.idGun) + "_" + std::to_string(s)), 0) << g.idGun << " skin " << s;
}

} // namespace
} // namespace slowshot::testing

namespace slowshot::testing {
namespace {

// Every shipped character plays, shoots, reloads and dies without a word in the log.
class EveryCharacterTest : public RigTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(EveryCharacterTest, LivesAndDiesQuietly) {
    Floor();
    // Opened before the character is created, so that warnings from loading its template count
    // too.
    engine::LogCapture log;
    RefCharacter* rig = Character(GetParam());
    ASSERT_TRUE(rig);
    rig->SetLayer(100);
    rig->LoadGun(kRifle);
    rig->Run();
    rig->Target();
    Frames(5);
    rig->ShotRandom();
    rig->Reload();
    Frames(5);
    rig->Die();
    rig->AddForceDie(*DiePhysicData::Load(engine.resources(), "DiePhysic/Blast"));
    // Guns are still placed after death, for 30 frames or 0.6 s, while the ragdoll carries the
    // hands.
    for (int i = 0; i < 30; ++i) {
        Frames(1);
        rig->UpdateGunPosition();
    }
    EXPECT_EQ(log.Count(engine::LogLevel::Warning) + log.Count(engine::LogLevel::Error), 0u)
        << (log.Records().empty() ? "" : log.Records().front().message);
    EXPECT_EQ(Playing(*rig, 0), rig->animDieIk);
}

INSTANTIATE_TEST_SUITE_P(Rig, EveryCharacterTest, ::testing::Values("Player", "Enemy", "Boss", "Hostage"));

} // namespace
} // namespace slowshot::testing
