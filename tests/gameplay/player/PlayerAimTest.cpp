// Aiming and firing on the shipped player: aim windows raise the arms and show the sight,
// presses and holds fire through GameInput, bullets leave the muzzle along the aim.
#include <algorithm>
#include <cmath>
#include <vector>

#include "PlayerFixture.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "foundation/RxManager.h"
#include "foundation/SmartPool.h"
#include "gameplay/actions/SwingAction.h"
#include "gameplay/enemies/BulletPlayer.h"
#include "gameplay/enemies/EnemyController.h"
#include "gameplay/player/GameInput.h"

using namespace slowshot;

namespace {

using slowshot::ModeOfGuns;

class PlayerAimTest : public PlayerTest {
protected:
    void SetUp() override {
        PlayerTest::SetUp();
        e->scene().CreateObject("SmartPool")->AddComponent<SmartPool>();
        RxManager::ShotInGame.Subscribe([this](bool) { ++shots; }).AddTo(player->gameObject());
        gm->ResetNumberBulletRemain();
    }

    /// A 30-unit run (5 s) with one aim window over [0.1, 0.9] sweeping from `from` to `to`
    /// (relative to the action), started at once.
    slowshot::RunAction* RunWithWindow(glm::vec2 from, glm::vec2 to, bool flip = false) {
        engine::GameObject* root = Root();
        slowshot::RunAction* a = Run(root, {0.0f, 0.0f}, {flip ? -30.0f : 30.0f, 0.0f});
        a->isFlip = flip;
        a->targetGun = {slowshot::TargetGun{0.1f, 0.9f, from, to}};
        Start(root);
        return a;
    }
    void Start(engine::GameObject* root) {
        root->SetActive(true);
        player->SetParrentAction(root);
        player->PlayGame();
    }
    /// Frames until an aim window opens; false when none does within 10 s.
    bool UntilWindowOpens() {
        for (int i = 0; i < 600 && !player->currentTargetGun(); ++i) Frames(1);
        return player->currentTargetGun() != nullptr;
    }
    /// Frames until the sight shows; the game seconds it took.
    double UntilSight() {
        double from = e->time().time;
        for (int i = 0; i < 120 && !player->IsSightShown(); ++i) Frames(1);
        return e->time().time - from;
    }
    std::vector<slowshot::BulletPlayer*> Bullets() const {
        std::vector<slowshot::BulletPlayer*> out;
        for (engine::GameObject* root : e->scene().roots()) root->GetComponentsInChildren(out, false);
        return out;
    }
    std::string ArmsAnimation() const {
        engine::TrackEntry* t = player->skeleton->state()->GetCurrent(slowshot::RefCharacter::kTrackArms);
        return t && t->animation() ? t->animation()->name : std::string();
    }
    /// Degrees between the right handle's axis (where bullets fly) and the way to `p`.
    float AimError(glm::vec2 p) const {
        engine::Transform* hand = player->refCharacter->handleR->transform();
        glm::vec2 axis{hand->right().x, hand->right().y};
        glm::vec2 to = p - glm::vec2(hand->position());
        float c = glm::dot(glm::normalize(axis), glm::normalize(to));
        return glm::degrees(std::acos(std::clamp(c, -1.0f, 1.0f)));
    }

    /// Units by which the muzzle's line (where the sight and the bullets go) passes beside `p`.
    float MissBy(glm::vec2 p) const {
        engine::Transform* hand = player->refCharacter->handleR->transform();
        glm::vec2 u = glm::normalize(glm::vec2(hand->right()));
        glm::vec2 m = p - glm::vec2(player->refCharacter->laser->transform()->position());
        return std::abs(u.x * m.y - u.y * m.x);
    }

    int shots = 0;
};

TEST_F(PlayerAimTest, TheArmsComeUpWithinAnEighthOfASecondAndOnlyThenDoesAPressFire) {
    RunWithWindow({6.0f, 3.0f}, {8.0f, 1.0f});
    ASSERT_TRUE(UntilWindowOpens());
    EXPECT_FALSE(player->IsSightShown());
    player->DownShoot();
    Frames(2);
    player->DownShoot();
    EXPECT_EQ(shots, 0) << "a press while the arms come up fires nothing";
    EXPECT_TRUE(Bullets().empty());

    double raise = UntilSight() + 2.0 / 60.0;
    EXPECT_LE(raise, 0.125 + 1e-6);
    EXPECT_GE(player->AimWeightRight(), 1.0f);
    EXPECT_GE(player->AimWeightLeft(), 1.0f) << "a run leaves both hands free";
    player->DownShoot();
    EXPECT_EQ(shots, 1);
    ASSERT_EQ(Bullets().size(), 1u);
    EXPECT_EQ(Bullets()[0]->transform()->position(), player->refCharacter->laser->transform()->position())
        << "bullets leave from the sight's muzzle";

    // The window closes: the sight goes at once and the arms go down.
    while (player->currentTargetGun()) Frames(1);
    EXPECT_FALSE(player->IsSightShown());
    Frames(10);
    EXPECT_LE(player->AimWeightRight(), 0.0f);
    player->DownShoot();
    EXPECT_EQ(shots, 1);
}

TEST_F(PlayerAimTest, EachFiringModeFiresItsPatternForOneShotEvent) {
    struct Case { ModeOfGuns mode; size_t bullets; };
    for (Case c : {Case{ModeOfGuns::Single, 1}, Case{ModeOfGuns::Auto, 1}, Case{ModeOfGuns::Burst, 2}}) {
        SCOPED_TRACE(int(c.mode));
        FreshPlayer();
        RxManager::ShotInGame.Subscribe([this](bool) { ++shots; }).AddTo(player->gameObject());
        shots = 0;
        player->dataGuns.modeOfGuns = c.mode;
        RunWithWindow({6.0f, 3.0f}, {8.0f, 1.0f});
        ASSERT_TRUE(UntilWindowOpens());
        UntilSight();
        std::vector<slowshot::BulletPlayer*> earlier = Bullets();
        player->DownShoot();
        EXPECT_EQ(shots, 1) << "one shot event, whatever the number of bullets";
        std::vector<slowshot::BulletPlayer*> b;
        for (slowshot::BulletPlayer* x : Bullets())
            if (std::find(earlier.begin(), earlier.end(), x) == earlier.end()) b.push_back(x);
        ASSERT_EQ(b.size(), c.bullets);
        if (c.bullets == 2) {
            glm::vec3 r0 = b[0]->transform()->right(), r1 = b[1]->transform()->right();
            float apart = glm::degrees(std::acos(std::clamp(glm::dot(r0, r1), -1.0f, 1.0f)));
            EXPECT_NEAR(apart, 4.0f, 0.01f);
            glm::vec3 mid = glm::normalize(r0 + r1), aim = player->refCharacter->handleR->transform()->right();
            EXPECT_NEAR(glm::dot(mid, aim), 1.0f, 1e-5f) << "the pair straddles the aim";
        }
    }
}

TEST_F(PlayerAimTest, HoldingAnAutomaticGunFiresWheneverMoreThanATenthHasPassed) {
    auto* input = e->scene().CreateObject("Input")->AddComponent<slowshot::GameInput>();
    (void)input;
    gm->player = player;
    player->dataGuns.modeOfGuns = ModeOfGuns::Auto;
    RunWithWindow({6.0f, 3.0f}, {8.0f, 1.0f});
    ASSERT_TRUE(UntilWindowOpens());
    // Held from before the sight shows: the first shot comes on the first frame it shows.
    e->platform().input().Press({270.0f, 700.0f});
    Frames(1);
    EXPECT_EQ(shots, 0);
    std::vector<double> at;
    RxManager::ShotInGame.Subscribe([&](bool) { at.push_back(e->time().time); }).AddTo(player->gameObject());
    double shownAt = 0.0;
    for (int i = 0; i < 60; ++i) {
        Frames(1);
        if (shownAt == 0.0 && player->IsSightShown()) shownAt = e->time().time;
    }
    ASSERT_GE(at.size(), 5u);
    EXPECT_NEAR(at[0], shownAt + 1.0 / 60.0, 1e-6) << "the first held frame with the sight up fires";
    for (size_t i = 1; i < at.size(); ++i) {
        EXPECT_GT(at[i] - at[i - 1], 0.1) << i;
        EXPECT_LE(at[i] - at[i - 1], 0.1 + 1.0 / 60.0 + 1e-6) << i;
    }
    // A new press fires at once.
    e->platform().input().Release();
    Frames(1);
    size_t before = at.size();
    e->platform().input().Press({270.0f, 700.0f});
    Frames(1);
    EXPECT_EQ(at.size(), before + 1);
}

TEST_F(PlayerAimTest, AFlippedWindowAimsAtTheSameWorldPoint) {
    struct Case { bool flip; glm::vec2 aim; };
    // Points far enough that the run moves the aim by well under a degree a frame (the aim
    // is taken at the start of the frame, before the player moves).
    for (Case c : {Case{false, {16.0f, 6.0f}}, Case{true, {-16.0f, 6.0f}}, Case{false, {14.0f, -3.0f}}, Case{true, {-14.0f, -3.0f}}}) {
        SCOPED_TRACE(c.flip);
        FreshPlayer();
        slowshot::RunAction* a = RunWithWindow(c.aim, c.aim, c.flip);
        ASSERT_TRUE(UntilWindowOpens());
        UntilSight();
        Frames(1);
        EXPECT_LT(AimError(a->GetTargetPos(*player->currentTargetGun())), 1.0f);
    }
}

TEST_F(PlayerAimTest, TheMuzzlesLineRunsThroughTheAimPoint) {
    // The muzzle sits off the hand's axis (the gun's height above its grip, the arm's bend): aimed
    // by the grip, the sight passed 0.13-0.14 units on average beside an aim point 7 units ahead and
    // below, where a mine 0.25 high lies. What is left is the bob of the arms with the stride.
    struct Case { bool flip; glm::vec2 aim; int gun; };
    for (Case c : {Case{false, {7.0f, -1.2f}, 1}, Case{true, {-7.0f, -1.2f}, 1}, Case{false, {7.0f, -1.2f}, 15},
                   Case{true, {-7.0f, -1.2f}, 15}}) {
        SCOPED_TRACE(testing::Message() << "flip " << c.flip << " gun " << c.gun << " at " << c.aim.x);
        FreshPlayer();
        player->ChangeGun(c.gun);
        for (int i = 0; i < 180 && player->refCharacter->gunR->idGun != c.gun; ++i) Frames(1);
        ASSERT_EQ(player->refCharacter->gunR->idGun, c.gun);
        slowshot::RunAction* a = RunWithWindow(c.aim, c.aim, c.flip);
        ASSERT_TRUE(UntilWindowOpens());
        UntilSight();
        // Over a second of the run (its arms bob with the stride), on average.
        float sum = 0.0f;
        for (int k = 0; k < 60; ++k) {
            Frames(1);
            sum += MissBy(a->GetTargetPos(*player->currentTargetGun()));
        }
        EXPECT_LT(sum / 60.0f, 0.07f);
    }
}

TEST_F(PlayerAimTest, AShotFiredOnAPointPassesThroughItInEveryPhaseOfTheStride) {
    // The arms bob with the stride after the angle is taken (0.12-0.29 units at worst beside a
    // point 7 units ahead and below, 0.07-0.15 for the shots): the line, and the shot along it,
    // flew over a mine 0.25 high lying there. The aim is laid after the frame's pose, so whatever
    // the stride's phase the sight and the shot run through the point, also on the frames after a
    // shot's kick. The point keeps its place ahead of the runner (the window sweeps with the run).
    struct Case { bool flip; glm::vec2 ahead; int gun; };
    for (Case c : {Case{false, {7.0f, -1.2f}, 1}, Case{true, {7.0f, -1.2f}, 1}, Case{false, {7.0f, -1.2f}, 15},
                   Case{true, {5.0f, -1.3f}, 15}, Case{false, {5.0f, -1.3f}, 1}, Case{false, {12.0f, 2.5f}, 15}}) {
        SCOPED_TRACE(testing::Message() << "flip " << c.flip << " gun " << c.gun << " at " << c.ahead.x << ", "
                                        << c.ahead.y << " ahead");
        FreshPlayer();
        player->ChangeGun(c.gun);
        for (int i = 0; i < 180 && player->refCharacter->gunR->idGun != c.gun; ++i) Frames(1);
        ASSERT_EQ(player->refCharacter->gunR->idGun, c.gun);
        // The run covers 6 units a second; the window [0.1, 0.9] of its 5 s, from 3 to 27 units.
        const float way = c.flip ? -1.0f : 1.0f;
        slowshot::RunAction* a = RunWithWindow({way * (c.ahead.x + 3.0f), c.ahead.y},
                                               {way * (c.ahead.x + 27.0f), c.ahead.y}, c.flip);
        ASSERT_TRUE(UntilWindowOpens());
        UntilSight();
        // Over a second and a half of the run (more than a stride), a shot every fifth frame.
        float worstLine = 0.0f, worstShot = 0.0f;
        int fired = 0;
        for (int k = 0; k < 90; ++k) {
            Frames(1);
            const glm::vec2 p = a->GetTargetPos(*player->currentTargetGun());
            worstLine = std::max(worstLine, MissBy(p));
            if (k % 5 != 0) continue;
            std::vector<slowshot::BulletPlayer*> earlier = Bullets();
            gm->ResetNumberBulletRemain();
            player->DownShoot();
            for (slowshot::BulletPlayer* b : Bullets()) {
                if (std::find(earlier.begin(), earlier.end(), b) != earlier.end()) continue;
                const glm::vec2 u = glm::normalize(glm::vec2(b->transform()->right()));
                const glm::vec2 m = p - glm::vec2(b->transform()->position());
                worstShot = std::max(worstShot, std::abs(u.x * m.y - u.y * m.x));
                ++fired;
            }
        }
        EXPECT_GE(fired, 18);
        EXPECT_LT(worstLine, 0.005f) << "the sight's line, frame by frame";
        EXPECT_LT(worstShot, 0.005f) << "the shots' lines";
    }
}

TEST_F(PlayerAimTest, HangingByBothHandsAimsAndFiresOnlyTheRightGun) {
    struct Case { const char* what; bool swing; bool leftSeen; };
    for (Case c : {Case{"run", false, true}, Case{"swing", true, false}}) {
        SCOPED_TRACE(c.what);
        FreshPlayer();
        engine::GameObject* root = Root();
        slowshot::ActionBase* a = nullptr;
        if (c.swing) {
            auto* s = Add<slowshot::SwingAction>(root, {0.0f, 0.0f});
            s->endPoint = {20.0f, 0.0f};
            s->timeTotal = 5.0f;
            s->stateCharacter = StateCharacter::Hangging1;
            a = s;
        } else {
            a = Run(root, {0.0f, 0.0f}, {30.0f, 0.0f});
        }
        a->targetGun = {slowshot::TargetGun{0.1f, 0.9f, {6.0f, 1.0f}, {8.0f, -1.0f}}};
        Start(root);
        ASSERT_TRUE(UntilWindowOpens());
        UntilSight();
        bool left = false, right = false;
        for (int i = 0; i < 24; ++i) {
            player->DownShoot();
            (ArmsAnimation() == "shootL" ? right : left) = true;
            Frames(1);
        }
        EXPECT_TRUE(right);
        EXPECT_EQ(left, c.leftSeen);
        if (c.swing) {
            EXPECT_EQ(player->AimWeightLeft(), 0.0f) << "the left arm follows the animation";
            EXPECT_EQ(player->refCharacter->handleL->transform()->localRotation, glm::quat(1, 0, 0, 0));
            EXPECT_GE(player->AimWeightRight(), 1.0f);
        }
    }
}

TEST_F(PlayerAimTest, AnEmptyMagazineStillAimsButFiresOnlyAfterTheReload) {
    RunWithWindow({6.0f, 3.0f}, {8.0f, 1.0f});
    gm->SetNumberBulletRemain(-gm->GetNumberBulletRemain());
    ASSERT_TRUE(UntilWindowOpens());
    UntilSight();
    EXPECT_TRUE(player->IsSightShown());
    float before = player->angle;
    Frames(20);
    EXPECT_NE(player->angle, before) << "the sight follows the sweep";
    player->DownShoot();
    EXPECT_EQ(shots, 0);

    player->ReloadBullet();
    EXPECT_EQ(ArmsAnimation(), "reload");
    EXPECT_EQ(gm->GetNumberBulletRemain(), 0) << "the magazine is full only when the reload ends";
    for (int i = 0; i < 180 && gm->GetNumberBulletRemain() == 0; ++i) Frames(1);
    EXPECT_EQ(gm->GetNumberBulletRemain(), gm->GetNumberBulletCurrentGun());
    player->DownShoot();
    EXPECT_EQ(shots, 1);
}

// Killed while the arms are still coming up: the raise stops with the death, and neither the
// sight nor the arms come back on the body during the death slow motion.
TEST_F(PlayerAimTest, ADeathDuringTheArmRaiseLeavesNoSightOnTheBody) {
    RunWithWindow({6.0f, 3.0f}, {8.0f, 1.0f});
    ASSERT_TRUE(UntilWindowOpens());
    Frames(2);
    ASSERT_FALSE(player->IsSightShown()) << "the raise takes an eighth of a second";
    const float raised = player->AimWeightRight();
    ASSERT_GT(raised, 0.0f);
    ASSERT_LT(raised, 1.0f);
    engine::GameObject* shot = e->scene().CreateObject("EnemyShot");
    shot->SetTag("BulletEnemy");
    player->OnHit(shot);
    ASSERT_TRUE(player->isDie);
    for (int i = 0; i < 60; ++i) {
        Frames(1);
        ASSERT_FALSE(player->IsSightShown()) << "frame " << i << " after the death";
        ASSERT_LE(player->AimWeightRight(), raised) << "frame " << i << ": the arms kept rising";
    }
}

// A tap during a reload plays the shot on the reload's track and cuts the reload short: the
// magazine is full all the same, and only once (the shots after it count down from full).
TEST_F(PlayerAimTest, AReloadCutShortByAShotStillFillsTheMagazine) {
    RunWithWindow({6.0f, 3.0f}, {8.0f, 1.0f});
    ASSERT_TRUE(UntilWindowOpens());
    UntilSight();
    ASSERT_TRUE(player->IsSightShown());
    const int full = gm->GetNumberBulletCurrentGun();
    gm->SetNumberBulletRemain(-3);
    player->ReloadBullet();
    ASSERT_EQ(ArmsAnimation(), "reload");
    Frames(2);
    player->DownShoot();
    EXPECT_EQ(shots, 1) << "a tap during the reload still fires";
    EXPECT_NE(ArmsAnimation(), "reload");
    for (int i = 0; i < 120 && gm->GetNumberBulletRemain() != full; ++i) Frames(1);
    EXPECT_EQ(gm->GetNumberBulletRemain(), full);
    gm->SetNumberBulletRemain(-1); // what the HUD does for the next shot
    Frames(120);
    EXPECT_EQ(gm->GetNumberBulletRemain(), full - 1) << "the cut reload fills the magazine once";
}

TEST_F(PlayerAimTest, WhenTheLastTargetsAreDeadTheArmsGoDownInsideTheWindow) {
    engine::GameObject* enemy = e->Instantiate("Prefabs/Enemies/EnemyStand", nullptr, glm::vec3(40.0f, 0.0f, 0.0f));
    ASSERT_NE(enemy, nullptr);
    engine::GameObject* root = Root();
    slowshot::RunAction* a = Run(root, {0.0f, 0.0f}, {30.0f, 0.0f});
    a->targetGun = {slowshot::TargetGun{0.1f, 0.9f, {6.0f, 3.0f}, {8.0f, 1.0f}}};
    slowshot::SlowMotionData slow;
    slow.curveByDeltaTimeLine = {0.05f, 0.95f, engine::KeyframeCurve::Constant(0.0f, 1.0f, 0.5f)};
    slow.lastTarget = true;
    slow.enemyTarget = {enemy->GetComponent<slowshot::EnemyController>()};
    a->slowMotionPoints = {slow};
    Start(root);
    ASSERT_TRUE(UntilWindowOpens());
    UntilSight();
    EXPECT_TRUE(player->IsSightShown());
    e->scene().Destroy(enemy);
    Frames(2);
    EXPECT_FALSE(player->IsSightShown());
    Frames(20);
    EXPECT_LE(player->AimWeightRight(), 0.0f);
    EXPECT_NE(player->currentTargetGun(), nullptr) << "the window itself still lasts";
    player->DownShoot();
    EXPECT_EQ(shots, 0);
}

TEST_F(PlayerAimTest, APickedUpGunIsSwappedInWhenTheRunCycleEnds) {
    RunWithWindow({6.0f, 3.0f}, {8.0f, 1.0f});
    Frames(3);
    const int equipped = player->refCharacter->gunR->idGun;
    const ModeOfGuns mode = player->dataGuns.modeOfGuns;
    const int picked = equipped == 5 ? 6 : 5;
    player->ChangeGun(picked);
    Frames(1);
    EXPECT_EQ(player->refCharacter->gunR->idGun, equipped) << "not before the animation completes";
    for (int i = 0; i < 180 && player->refCharacter->gunR->idGun != picked; ++i) Frames(1);
    EXPECT_EQ(player->refCharacter->gunR->idGun, picked);
    EXPECT_EQ(player->dataGuns.modeOfGuns, mode) << "the firing pattern stays the equipped gun's";
    EXPECT_EQ(BodyAnimation(), player->refCharacter->is2Hand ? "run2Hand" : "run");
}

// A gun picked up in the middle of a jump is swapped in when some animation completes (here
// the reload's): the jump goes on in the new gun's grip from where it was, not from its start.
TEST_F(PlayerAimTest, AGunSwappedInMidJumpKeepsTheJumpInStep) {
    engine::GameObject* root = Root();
    auto* jump = Add<slowshot::JumpAction>(root, {0.0f, 0.0f});
    jump->angle = 90.0f;
    jump->speed = 9.8f;
    jump->timeTotal = 2.0f;
    Start(root);
    Frames(30);
    ASSERT_EQ(player->currentStateCharacter, StateCharacter::Jump);
    engine::TrackEntry* before = player->skeleton->state()->GetCurrent(slowshot::RefCharacter::kTrackBody);
    ASSERT_NE(before, nullptr);
    const int equipped = player->refCharacter->gunR->idGun;
    const int picked = equipped == 5 ? 6 : 5;
    player->ChangeGun(picked);
    player->ReloadBullet();
    float lastTime = before->trackTime;
    for (int i = 0; i < 90 && player->refCharacter->gunR->idGun != picked; ++i) {
        Frames(1);
        lastTime = player->skeleton->state()->GetCurrent(slowshot::RefCharacter::kTrackBody)->trackTime;
    }
    ASSERT_EQ(player->refCharacter->gunR->idGun, picked) << "the reload completed and the gun was swapped";
    engine::TrackEntry* after = player->skeleton->state()->GetCurrent(slowshot::RefCharacter::kTrackBody);
    EXPECT_EQ(BodyAnimation(), player->refCharacter->is2Hand ? "JUMP2HAND" : "JUMP");
    EXPECT_GE(after->trackTime, lastTime - 1e-4f) << "the jump animation went back to its start";
    EXPECT_GT(after->trackTime, 0.2f);
}

TEST_F(PlayerAimTest, APressOnAUiButtonNeverFires) {
    engine::GameObject* canvasObject = e->scene().CreateObject("Canvas");
    canvasObject->SetLayer(5);
    canvasObject->AddComponent<engine::ui::Canvas>();
    engine::GameObject* b = e->scene().CreateObject("Pause", canvasObject->transform());
    b->AddComponent<engine::ui::RectTransform>()->Place({0.5f, 0.5f}, {0.0f, 0.0f}, {300.0f, 160.0f});
    b->AddComponent<engine::ui::Image>();
    int clicks = 0;
    b->AddComponent<engine::ui::Button>()->onClick.AddListener([&] { ++clicks; });
    e->scene().CreateObject("Input")->AddComponent<slowshot::GameInput>();
    gm->player = player;
    RunWithWindow({6.0f, 3.0f}, {8.0f, 1.0f});
    ASSERT_TRUE(UntilWindowOpens());
    UntilSight();
    glm::vec2 onButton{270.0f, 480.0f}, offButton{270.0f, 850.0f};
    e->platform().input().Tap(onButton);
    Frames(2);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(shots, 0) << "the button took the press";
    e->platform().input().Tap(offButton);
    Frames(1);
    EXPECT_EQ(shots, 1);
}

} // namespace
