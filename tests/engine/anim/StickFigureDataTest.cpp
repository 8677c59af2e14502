// The shipped stick-figure skeletons: every name the game plays exists, the aim rig
// works on the real bones, and the skins really differ.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

using namespace engine;

namespace {

const char* const kPlayer = "CharacterAnimation/Anim 0/bike_00_SkeletonData";
const char* const kAll[] = {kPlayer, "CharacterAnimation/Enemy/enemy_SkeletonData",
                            "CharacterAnimation/Boss/boss_SkeletonData",
                            "CharacterAnimation/Hostage/hostage_SkeletonData"};

// Lookups go by exact name, so the odd spellings and mixed capitals here have to match the data
// files letter for letter.
const char* const kAnimations[] = {
    "idle", "idle2Hand", "run", "run2Hand", "JUMP", "JUMP2HAND", "sliding", "sliding2Hand", "hangging",
    "hangging3", "hangging1Hand", "hangging2Hand", "aim_target", "aim_target2Hand", "shootR", "shootL",
    "shoot", "reload", "jump_to_idle2", "get_hurt", "get_hurt2Hand", "die", "die_front"};

// Flattens what a skin shows into one string, so that two skins can be compared by comparing text.
// A white attachment "dot" in slot 2 without points becomes "2dot0255255255;". Colours are cut to
// whole bytes, so differences smaller than one step of 255 do not count as a different look.
std::string Signature(const Skin& s) {
    std::string out;
    for (const auto& e : s.attachments) {
        out += std::to_string(e.slot) + e.name + std::to_string(e.attachment.points.size());
        out += std::to_string(int(e.attachment.color.r * 255)) + std::to_string(int(e.attachment.color.g * 255)) +
               std::to_string(int(e.attachment.color.b * 255)) + ";";
    }
    for (const auto& c : s.colors) out += "c" + std::to_string(c.slot) + std::to_string(int(c.color.r * 255));
    return out;
}

TEST(StickFigureData, EverySkeletonHasEveryAnimationAndTheAimRig) {
    Engine engine;
    for (const char* path : kAll) {
        // A new capture for each skeleton keeps the error count below from including messages
        // about the previous one.
        LogCapture log;
        auto data = SkeletonData::Load(engine.resources(), path);
        ASSERT_NE(data, nullptr) << path;
        // Loading can succeed and still log, so a non-null result alone is not enough.
        EXPECT_EQ(log.Count(LogLevel::Error), 0u) << path;
        for (const char* name : kAnimations) EXPECT_NE(data->FindAnimation(name), nullptr) << path << " " << name;
        // FindBone gives an index, with a negative value for a missing bone; 0 is a valid result,
        // so the test is for at least 0.
        for (const char* bone : {"handleR", "handleL", "ikRight", "ikLeft", "aimRight", "aimLeft", "gunR", "gunL"})
            EXPECT_GE(data->FindBone(bone), 0) << path << " " << bone;
        // Must stop the test on failure, because the next lines index both entries. Their order is
        // fixed too: constraint 0 is the right arm and constraint 1 the left.
        ASSERT_EQ(data->ik().size(), 2u);
        EXPECT_EQ(data->ik()[0].target, data->FindBone("ikRight"));
        EXPECT_EQ(data->ik()[1].target, data->FindBone("ikLeft"));
        EXPECT_EQ(data->bones()[size_t(data->FindBone("ikRight"))].overrideAlpha, 0.0f); // arms start animated
        EXPECT_EQ(data->bones()[size_t(data->FindBone("handleR"))].overrideAlpha, 1.0f); // handles are the game's
        // Landings are marked where a foot comes down.
        for (const char* name : {"run", "run2Hand", "JUMP", "JUMP2HAND"}) {
            const Animation* a = data->FindAnimation(name);
            bool grounded = false;
            // An animation's event key holds an index into the skeleton's table of declared
            // events, so the name is looked up there. One matching key is enough.
            for (const auto& k : a->events) grounded |= data->events()[size_t(k.event)].name == "grounded";
            EXPECT_TRUE(grounded) << path << " " << name;
        }
    }
}

TEST(StickFigureData, UpperTrackAnimationsLeaveTheBodyToTrackZero) {
    // Shots, reloads and the aim raise play on tracks 1, 2 and 5 and hold their last frame;
    // if they keyed a body bone, that bone would stop following the run or idle below.
    Engine engine;
    // The only bones these animations may key: the aim references, the recoil bones and the gun
    // anchors. A new bone in an upper-track animation has to be added here, and only if no body
    // animation depends on it.
    const std::set<std::string> rig = {"aimRight", "aimLeft", "recoilR", "recoilL", "gunR", "gunL"};
    for (const char* path : kAll) {
        auto data = SkeletonData::Load(engine.resources(), path);
        ASSERT_NE(data, nullptr);
        for (const char* name : {"aim_target", "aim_target2Hand", "shootR", "shootL", "shoot", "reload"}) {
            const Animation* a = data->FindAnimation(name);
            ASSERT_NE(a, nullptr);
            // All three kinds of bone timeline are checked alike; each one's target is an index
            // into the skeleton's bones.
            for (const auto* list : {&a->rotate, &a->translate, &a->scale})
                for (const FloatTimeline& t : *list)
                    EXPECT_TRUE(rig.count(data->bones()[size_t(t.target)].name))
                        << path << " " << name << " keys " << data->bones()[size_t(t.target)].name;
            // Colour and attachment timelines act on slots instead of bones, so the set above
            // cannot cover them. They have to be absent altogether.
            EXPECT_TRUE(a->color.empty() && a->attachment.empty()) << name;
        }
    }
}

TEST(StickFigureData, OutfitAndEnemySkinsAreDistinct) {
    Engine engine;
    struct Case { const char* path; const char* prefix; int count; };
    // Skins are numbered from 0 without gaps: pk_0 to pk_15 for the player and e_0 to e_7 for the
    // enemy.
    for (Case c : {Case{kPlayer, "pk_", 16}, Case{"CharacterAnimation/Enemy/enemy_SkeletonData", "e_", 8}}) {
        auto data = SkeletonData::Load(engine.resources(), c.path);
        ASSERT_NE(data, nullptr);
        // A set keeps equal signatures once, so two identical skins among 16 would leave only 15
        // entries and fail the count at the end.
        std::set<std::string> looks;
        for (int i = 0; i < c.count; ++i) {
            const Skin* s = data->FindSkin(c.prefix + std::to_string(i));
            ASSERT_NE(s, nullptr) << c.prefix << i;
            EXPECT_FALSE(s->attachments.empty()) << c.prefix << i;
            looks.insert(Signature(*s));
        }
        EXPECT_EQ(looks.size(), size_t(c.count)) << c.path; // no two skins look the same
    }
}

TEST(StickFigureData, AimPoseOnThePlayerRig) {
    // The player's aim code: turn the handles, move the IK targets onto the aim
    // references, raise the weights. The hands then sit on the aim line.
    Engine engine;
    GameObject* g = engine.scene().CreateObject("Player");
    auto* sa = g->AddComponent<SkeletonAnimation>();
    ASSERT_TRUE(sa->Initialize(kPlayer));
    // The run plays underneath during the whole test, so the aim has to hold on a moving body and
    // not just in the setup pose.
    sa->SetAnimation(0, "run", true);
    engine.Tick(1.0f / 60.0f);
    // Level, raised and lowered. The same rig is reused for each angle, so each pose also has to
    // replace the one before it.
    for (float angle : {0.0f, 35.0f, -40.0f}) {
        for (const char* side : {"R", "L"}) {
            std::string s(side);
            SkeletonBone* ik = sa->FindBone(s == "R" ? "ikRight" : "ikLeft");
            sa->FindBone("handle" + s)->transform()->SetLocalEulerAngles({0, 0, angle});
            // The IK bones start with an override of 0 and follow the animation; at 1 the
            // transform set by this code is used instead.
            ik->overrideAlpha = 1.0f;
        }
        for (int i = 0; i < 2; ++i) { // one frame for the handles to move the references, one to follow
            for (const char* side : {"Right", "Left"}) {
                SkeletonBone* aim = sa->FindBone(std::string("aim") + side);
                SkeletonBone* ik = sa->FindBone(std::string("ik") + side);
                // Position and rotation are copied in world space, since the aim reference and the
                // IK bone need not share a parent.
                ik->transform()->SetPosition(aim->transform()->position());
                ik->transform()->SetRotation(aim->transform()->rotation());
            }
            // A step of zero seconds applies the new transforms without moving the run forward, so
            // the shoulder does not drift between the two passes.
            sa->Step(0.0f);
        }
        glm::vec3 aim = sa->FindBone("aimRight")->transform()->position();
        glm::vec3 hand = sa->FindBone("handR")->transform()->position();
        EXPECT_NEAR(glm::distance(aim, hand), 0.0f, 2e-3f) << angle;
        // The gun anchor points along the aim.
        glm::vec3 dir = sa->FindBone("gunR")->transform()->right();
        // The handle's angle is relative to the body, which leans during the run, so the
        // shoulder's own world angle is added. With the shoulder at 10 degrees and the handle at
        // 35, the gun should point along 45.
        EXPECT_NEAR(glm::degrees(std::atan2(dir.y, dir.x)),
                    glm::degrees(std::atan2(sa->FindBone("shoulder")->transform()->right().y,
                                            sa->FindBone("shoulder")->transform()->right().x)) + angle, 0.5f);
    }
}

TEST(StickFigureData, RunCycleLandsTwicePerCycle) {
    Engine engine;
    GameObject* g = engine.scene().CreateObject("Runner");
    auto* sa = g->AddComponent<SkeletonAnimation>();
    ASSERT_TRUE(sa->Initialize(kPlayer));
    int landings = 0, cycles = 0;
    TrackEntry* e = sa->SetAnimation(0, "run", true);
    // The comparison yields true or false, which adds 1 or 0, so events with other names leave the
    // count alone.
    auto a = sa->state()->events.Subscribe([&](const SkeletonEvent& ev) { landings += ev.event->name == "grounded"; });
    auto b = sa->state()->completions.Subscribe([&](TrackEntry* const&) { ++cycles; });
    const float duration = e->animation()->duration;
    for (int i = 0; i < 300; ++i) engine.Tick(1.0f / 60.0f); // 5 s
    // The small addition protects the cut to a whole number: a quotient that should be 10 but
    // comes out as 9.99999 would otherwise count as 9.
    int expectedCycles = int(5.0f / duration + 1e-3f);
    // Sixty steps a second rarely end exactly on a cycle's end, so the last completion may fall on
    // either side of the 5 seconds.
    EXPECT_NEAR(cycles, expectedCycles, 1);
    // The unfinished cycle at the end may already have landed once or twice. With 7 completed
    // cycles, 12 to 16 landings pass.
    EXPECT_NEAR(landings, 2 * cycles, 2);
}

} // namespace
