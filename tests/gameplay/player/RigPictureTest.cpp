// Pictures of the rigs through the software renderer: each kind of gun in the hands, and a
// ragdoll one second after death with a blast impulse. They are checked for what must be
// on them; with SLOWSHOT_PICTURES=<dir> they are also written there to be looked at.
#include <cmath>
#include <cstdlib>

#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "gameplay/enemies/DiePhysicData.h"
#include "gameplay/enemies/TriggerBullet.h"
#include "gameplay/player/RigFixture.h"

namespace slowshot::testing {
namespace {

// Renders staged scenes in software and counts painted pixels where something has to be visible.
// Stage() sets up camera and ground, Figure() adds armed characters, Aim() poses their arms,
// Shoot() ticks once and captures, and Painted() measures a world-space box of the captured image.
// The boxes are built from world positions, so camera size, image size and background colour have
// to agree between Stage() and Painted(). At 540 pixels for 4.4 units, one unit is about 123
// pixels and the view spans roughly x = -3.9 to 3.9.
constexpr int kWidth = 960, kHeight = 540;
constexpr float kHalfHeight = 2.2f; // world units from the centre to the top
constexpr float kGroundY = -1.9f;

// Replaces the base fixture's engine with one that draws. The base's `engine` and `scene`
// references are bound to the first engine, so code here has to go through E() and S().
class RigPictureTest : public RigTest {
protected:
    RigPictureTest() {
        // Ends the first engine before the second is built, so that two never exist at once. Types
        // are registered per engine, hence the repeated call below.
        owned.reset();
        owned = std::make_unique<engine::Engine>(ConfigIn(data.path(), engine::VideoMode::Software, {kWidth, kHeight}));
        RegisterGameTypes(owned->types());
    }
    engine::Engine& E() { return *owned; }
    engine::Scene& S() { return owned->scene(); }

    void Stage() {
        engine::GameObject* cam = S().CreateObject("Camera");
        auto* camera = cam->AddComponent<engine::Camera>();
        camera->orthographicSize = kHalfHeight;
        // Painted() compares against these three channel values, so a change here has to be made
        // there as well.
        camera->backgroundColor = engine::Color::Hex(0xDCE3EA);
        engine::GameObject* ground = S().CreateObject("Ground");
        ground->SetLayer(8);
        // The box is 0.5 high, so its centre lies 0.25 below kGroundY to put the top exactly
        // there.
        ground->transform()->SetPosition({0, kGroundY - 0.25f, 0});
        ground->AddComponent<engine::BoxCollider2D>()->SetSize({40, 0.5f});
        auto* look = ground->AddComponent<engine::ShapeRenderer>();
        look->shape.size = {40, 0.5f};
        look->shape.color = engine::Color::Hex(0x3B4350);
    }

    RefCharacter* Figure(const std::string& name, float x, int gun, int order) {
        engine::GameObject* g = E().Instantiate("Prefabs/Characters/" + name, nullptr, glm::vec3(x, kGroundY, 0));
        RefCharacter* rig = g->GetComponentInChildren<RefCharacter>();
        rig->SetLayer(order);
        rig->LoadGun(gun);
        return rig;
    }

    /// Arms on the aim line, as the aim code holds them.
    static void Aim(RefCharacter& rig, float degrees) {
        rig.Target();
        // Advances the animation by a full second, so the arms reach the aiming pose even while
        // the game's time stands still.
        rig.skeletonAnimation->Step(1.0f);
        // Moving the IK targets turns the arms, which can move the reference points they were
        // copied from. The second pass copies them again from the solved pose; Step(0) solves
        // without advancing time.
        for (int pass = 0; pass < 2; ++pass) {
            for (auto [handle, ref, ik] : {std::tuple{rig.handleR.Get(), rig.aimRight.Get(), rig.ikRight.Get()},
                                           std::tuple{rig.handleL.Get(), rig.aimLeft.Get(), rig.ikLeft.Get()}}) {
                handle->transform()->SetLocalEulerAngles({0, 0, degrees});
                ik->transform()->SetPosition(ref->transform()->position());
                ik->transform()->SetRotation(ref->transform()->rotation());
                ik->overrideAlpha = 1.0f;
            }
            rig.skeletonAnimation->Step(0.0f);
        }
        rig.UpdateGunPosition();
    }

    engine::Image Shoot(const char* file) {
        engine::Renderer& r = E().platform().renderer();
        // The tick draws the current state before it is captured. It also moves the game on by one
        // frame unless the time scale is 0.
        E().Tick(kFrame);
        engine::Image shot = r.Capture();
        if (const char* dir = std::getenv("SLOWSHOT_PICTURES")) shot.SavePng(std::filesystem::path(dir) / file);
        return shot;
    }

    /// Pixels of a world-space box that differ from the background.
    static int Painted(const engine::Image& img, glm::vec2 lo, glm::vec2 hi) {
        const float ppu = kHeight / (2 * kHalfHeight);
        // World y points up and image rows count down, so y is subtracted: (0, 0) becomes pixel
        // (480, 270). The lower corner therefore has the larger row, and the loop runs from b.y to
        // a.y.
        auto px = [&](glm::vec2 w) { return glm::ivec2(int(kWidth / 2 + w.x * ppu), int(kHeight / 2 - w.y * ppu)); };
        glm::ivec2 a = px(lo), b = px(hi);
        int n = 0;
        for (int y = std::max(0, b.y); y < std::min(kHeight, a.y); ++y)
            for (int x = std::max(0, a.x); x < std::min(kWidth, b.x); ++x) {
                engine::Rgba8 c = img.At(x, y);
                // The three channel differences are added, and a sum of 40 or less still counts as
                // background.
                n += std::abs(int(c.r) - 0xDC) + std::abs(int(c.g) - 0xE3) + std::abs(int(c.b) - 0xEA) > 40;
            }
        return n;
    }
};

TEST_F(RigPictureTest, EachKindOfGunSitsInTheHands) {
    Stage();
    struct Holder { const char* name; float x; int gun; };
    // Pistols in both hands, a two-handed SMG, a rifle, a premium gun on the boss.
    const Holder holders[] = {{"Player", -3.0f, 0}, {"Enemy", -1.1f, 8}, {"Enemy", 0.9f, 12}, {"Boss", 2.7f, 20}};
    std::vector<RefCharacter*> rigs;
    // The argument is worked out before the rig is added, giving 100, 110, 120 and 130. Steps of
    // 10 keep figures apart, as a rig draws up to 9 above its layer.
    for (const Holder& h : holders) rigs.push_back(Figure(h.name, h.x, h.gun, 100 + int(rigs.size()) * 10));
    rigs[0]->SetLayer(9000);
    E().time().timeScale = 0.0f; // hold the poses
    E().Tick(kFrame);
    for (RefCharacter* rig : rigs) Aim(*rig, 8.0f);
    rigs[0]->laser->SetActive(true);
    engine::Image shot = Shoot("rig_guns.png");
    for (RefCharacter* rig : rigs) {
        glm::vec2 at(rig->gunR->transform()->position());
        // The box is about 31 by 21 pixels, some 640 in all, so the gun has to cover roughly a
        // quarter of it.
        EXPECT_GT(Painted(shot, at + glm::vec2(0.05f, -0.05f), at + glm::vec2(0.3f, 0.12f)), 150)
            << "the right gun of " << rig->transform()->parent()->gameObject()->name() << " shows";
    }
}

TEST_F(RigPictureTest, EveryGunIconIsDrawn) {
    Stage();
    const auto& guns = GameManager::Instance()->dataGuns;
    std::vector<glm::vec2> places;
    for (const DataGuns& g : guns) {
        // Five icons to a row: gun index 7 gets column 2, row 1, at (0, 0.75). Five rows fit the
        // view; a sixth would be at y = -2.65, below the bottom edge at -2.2.
        const int col = int(places.size()) % 5, row = int(places.size()) / 5;
        glm::vec2 at(-3.2f + col * 1.6f, 1.6f - row * 0.85f);
        engine::GameObject* icon = S().CreateObject("Icon");
        icon->transform()->SetPosition({at, 0});
        icon->AddComponent<engine::SpriteRenderer>()->SetSprite("Gun", std::to_string(g.idGun));
        places.push_back(at);
    }
    engine::Image img = Shoot("gun_icons.png");
    for (size_t i = 0; i < places.size(); ++i)
        EXPECT_GT(Painted(img, places[i] + glm::vec2(-0.1f, -0.05f), places[i] + glm::vec2(0.2f, 0.1f)), 100) << "gun " << i;
}

TEST_F(RigPictureTest, ARagdollLiesOnTheGroundASecondAfterABlast) {
    Stage();
    RefCharacter* rig = Figure("Enemy", 0.0f, 12, 100);
    E().Tick(kFrame);
    rig->Die();
    rig->AddForceDie(*DiePhysicData::Load(E().resources(), "DiePhysic/Blast"));
    // 50 frames of 0.02 s make the second after death.
    for (int i = 0; i < 50; ++i) {
        E().Tick(kFrame);
        rig->UpdateGunPosition(); // as its owner does every frame
    }
    engine::Image shot = Shoot("rig_ragdoll.png");
    const float headY = rig->skeletonAnimation->FindBone("head")->transform()->position().y;
    EXPECT_LT(headY, kGroundY + 0.8f) << "the body is down";
    // The box starts at the top of the ground, so the ground's own pixels do not count towards the
    // body.
    EXPECT_GT(Painted(shot, {-3.5f, kGroundY}, {3.5f, kGroundY + 0.6f}), 1500) << "and drawn there";
}

TEST_F(RigPictureTest, AHeadshotShowsFlashTrailBloodAndLabel) {
    Stage();
    RefCharacter* shooter = Figure("Player", -3.0f, 12, 9000);
    RefCharacter* target = Figure("Enemy", 1.0f, 1, 100);
    target->skeletonAnimation->Face(true);
    // The target accepts the hit as a soldier does: its head box pops the label.
    for (auto& box : target->listTriggerBullet)
        box->triggerEnter = [](engine::GameObject*, const TriggerBullet::Accept& accept) { accept(nullptr); };
    engine::GameObject* wall = S().CreateObject("Wall");
    wall->SetLayer(8);
    wall->transform()->SetPosition({3.2f, kGroundY + 1.0f, 0});
    wall->AddComponent<engine::BoxCollider2D>()->SetSize({0.3f, 2.0f});
    auto* look = wall->AddComponent<engine::ShapeRenderer>();
    look->shape.size = {0.3f, 2.0f};
    look->shape.color = engine::Color::Hex(0x59606B);
    // Lets the skeletons pose their bones and hit boxes before the head's position is read.
    for (int i = 0; i < 3; ++i) E().Tick(kFrame);
    const glm::vec3 head = target->listTriggerBullet[0]->transform()->position();
    Aim(*shooter, 0.0f);
    // Read after Aim(), which ends by placing the guns, since the laser sits at the muzzle of the
    // right gun.
    const glm::vec3 muzzle = shooter->laser->transform()->position();
    const float degrees = glm::degrees(std::atan2(head.y - muzzle.y, head.x - muzzle.x));
    auto bullet = E().resources().LoadTemplate("Prefabs/Bullets/BulletPlayer");
    // `dy` is an angle in degrees added to the line from muzzle to head, so 0 aims at the head and
    // -6 below it.
    auto shot = [&](float dy) {
        SmartPool::Instance()->Spawn(bullet, muzzle, glm::angleAxis(glm::radians(degrees + dy), glm::vec3(0, 0, 1)));
        shooter->ShotRight();
    };
    shot(0.0f);
    for (int i = 0; i < 9; ++i) {
        E().Tick(kFrame);
        shooter->UpdateGunPosition();
        target->UpdateGunPosition();
    }
    shot(-6.0f); // a second shot on its way to the wall behind
    // Three frames and the one in Shoot() are few enough to catch the second bullet still in
    // flight.
    for (int i = 0; i < 3; ++i) {
        E().Tick(kFrame);
        shooter->UpdateGunPosition();
    }
    engine::Image img = Shoot("rig_headshot.png");
    EXPECT_EQ(Live("Prefabs/Effects/TextHeadShot"), 1);
    EXPECT_GE(Live("Prefabs/Effects/Blood"), 1);
    // The box starts 0.6 above the head, so that the head itself does not count as the label.
    EXPECT_GT(Painted(img, glm::vec2(head) + glm::vec2(-1.0f, 0.6f), glm::vec2(head) + glm::vec2(1.0f, 2.4f)), 400)
        << "the label shows above the head";
}

} // namespace
} // namespace slowshot::testing
