// The shipped levels as data: every level "Map/Map N" and its checkpoint segments load through
// the engine, and every encounter holds together: each slow-motion entry lists soldiers, the boss
// or shootable hazards of its own segment, every one of them is listed by some entry, and the
// aim window of an entry sweeps the sight across the real hit boxes of each one it lists while
// the slow motion lasts. The level objects come in one level at a time, as the level list says,
// the references between them (balloon and soldier, tutorial stop and soldier) stay inside their
// segment, no hostage stands where a blast reaches it, the boss levels of the main menu's
// strip are the levels with a boss, and the sounds the level objects play are there to play.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "LevelTestSupport.h"
#include "support/PlayableSound.h"
#include "support/TempDirectory.h"

#include "autoplay/GameTypes.h"
#include "core/Checkpoint.h"
#include "core/EndMap.h"
#include "core/GameManager.h"
#include "core/Map.h"
#include "engine/core/Engine.h"
#include "engine/physics/Collider2D.h"
#include "engine/platform/Platform.h"
#include "gameplay/actions/ActionBase.h"
#include "gameplay/actions/ActionTypes.h"
#include "gameplay/enemies/BossController.h"
#include "gameplay/enemies/EnemyController.h"
#include "gameplay/hazards/ArrawTrigger.h"
#include "gameplay/hazards/BalloonEnemy.h"
#include "gameplay/hazards/DrumTrigger.h"
#include "gameplay/hazards/GunItem.h"
#include "gameplay/hazards/HeavyBreak.h"
#include "gameplay/hazards/Hostage.h"
#include "gameplay/hazards/LaserController.h"
#include "gameplay/hazards/LaserExplosion.h"
#include "gameplay/hazards/Mine.h"
#include "gameplay/hazards/NTN.h"
#include "gameplay/hazards/TutorialTrigger.h"
#include "gameplay/player/CameraUtilityTypes.h"
#include "gameplay/player/RefCharacter.h"
#include "ui/panels/MainMenuPanel.h"

using namespace slowshot;

namespace {

using slowshot::ActionBase;
using slowshot::EnemyBase;
using slowshot::EnemyController;
using slowshot::EnemyShooter;

constexpr int kLevelsShipped = 100; // the whole game: levels 1-100

std::string SegmentPath(int level, size_t k) {
    return "Checkpoint/Map " + std::to_string(level) + "/Check Point " + std::to_string(k);
}

/// A world-space box.
struct Box {
    glm::vec2 lo{0.0f}, hi{0.0f};
    bool Contains(glm::vec2 p) const { return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y; }
};

class ShippedLevelData : public ::testing::Test {
protected:
    void SetUp() override { engine = MakeShippedGameEngine(profile.path()); }

    /// The level numbers with a level template, from 1 up to the first missing one.
    std::vector<int> Levels() const {
        std::vector<int> out;
        for (int n = 1; engine->resources().Exists("Map/Map " + std::to_string(n), engine::ResourceKind::Template); ++n)
            out.push_back(n);
        return out;
    }

    /// Checkpoint markers of level n (its segments are 0 .. markers); -1 when it does not load.
    int Markers(int n) {
        engine::GameObject* map = engine->Instantiate("Map/Map " + std::to_string(n));
        if (!map) return -1;
        Map* m = map->GetComponent<Map>();
        int count = m && m->parentCheckPoint ? int(m->parentCheckPoint->children().size()) : -1;
        engine->scene().DestroyImmediate(map);
        return count;
    }

    /// The rig's hit boxes of `e` in world space as the player sees them: the soldier faces the
    /// player, so with the player to his left the boxes mirror about his x.
    static std::vector<Box> HitBoxes(EnemyShooter& e, bool facingLeft) {
        std::vector<Box> out;
        const float ex = e.transform()->position().x;
        for (const auto& hit : e.refCharacter->listTriggerBullet) {
            auto* box = hit ? hit->gameObject()->GetComponent<engine::BoxCollider2D>() : nullptr;
            if (!box) continue;
            Box b{glm::vec2(1e9f), glm::vec2(-1e9f)};
            for (int k = 0; k < 4; ++k) {
                glm::vec2 corner = box->offset() + glm::vec2(k & 1 ? 0.5f : -0.5f, k & 2 ? 0.5f : -0.5f) * box->size();
                glm::vec2 w(hit->transform()->TransformPoint(glm::vec3(corner, 0.0f)));
                b.lo = glm::min(b.lo, w);
                b.hi = glm::max(b.hi, w);
            }
            if (facingLeft) b = Box{{2 * ex - b.hi.x, b.lo.y}, {2 * ex - b.lo.x, b.hi.y}};
            out.push_back(b);
        }
        return out;
    }

    /// The world box of the collider on `g` itself that a bullet hits (box or circle).
    static std::vector<Box> ColliderBox(engine::GameObject& g) {
        std::vector<Box> out;
        glm::vec2 at(g.transform()->position());
        if (auto* box = g.GetComponent<engine::BoxCollider2D>()) {
            glm::vec2 lo(1e9f), hi(-1e9f);
            for (int k = 0; k < 4; ++k) {
                glm::vec2 corner = box->offset() + glm::vec2(k & 1 ? 0.5f : -0.5f, k & 2 ? 0.5f : -0.5f) * box->size();
                glm::vec2 w(g.transform()->TransformPoint(glm::vec3(corner, 0.0f)));
                lo = glm::min(lo, w);
                hi = glm::max(hi, w);
            }
            out.push_back({lo, hi});
        } else if (auto* circle = g.GetComponent<engine::CircleCollider2D>()) {
            glm::vec2 c = at + circle->offset();
            float r = circle->radius() * 0.7f; // the square inside the circle
            out.push_back({c - glm::vec2(r), c + glm::vec2(r)});
        }
        return out;
    }

    /// Whether the aim point of `a` rests on one of `boxes` somewhere inside the point window
    /// centred on `time` (sampled finely: 400 steps across the window).
    static bool SightCrosses(const ActionBase& a, float time, const std::vector<Box>& boxes) {
        const float w = a.deltaTimeLifeSlow();
        for (int i = 1; i < 400; ++i) {
            float t = time - w / 2 + w * float(i) / 400.0f;
            const slowshot::TargetGun* g = a.GetTargetGunByTime(t);
            if (!g) continue;
            glm::vec2 p = a.GetTargetPosByTime(*g, t);
            for (const Box& b : boxes)
                if (b.Contains(p)) return true;
        }
        return false;
    }

    TempDirectory profile;
    std::unique_ptr<engine::Engine> engine;
};

TEST_F(ShippedLevelData, EveryLevelAndSegmentLoads) {
    std::vector<int> levels = Levels();
    ASSERT_GE(int(levels.size()), kLevelsShipped);
    for (int n : levels) {
        int markers = Markers(n);
        ASSERT_GE(markers, 0) << "Map/Map " << n << " does not load or has no checkpoint parent";
        for (size_t k = 0; k <= size_t(markers); ++k)
            EXPECT_TRUE(engine->resources().LoadTemplate(SegmentPath(n, k))) << SegmentPath(n, k) << " does not load";
        EXPECT_FALSE(engine->resources().Exists(SegmentPath(n, size_t(markers) + 1), engine::ResourceKind::Template))
            << SegmentPath(n, size_t(markers) + 1) << ": a segment past the level's last checkpoint";
    }
}

// The sounds of a level are there to play: every checkpoint marker chimes when it is reached,
// and the end of every level with an offer (by the offer tables) plays a looping tune for the
// offer and moves the mixer to a snapshot the mixer holds.
TEST_F(ShippedLevelData, CheckpointsChimeAndOfferLevelsHaveTheirMusicAndMixerSnapshot) {
    GameManager* gm = GameManager::Instance(); // made here, it reads the offer tables
    ASSERT_NE(gm, nullptr);
    const engine::AudioMixer& mixer = engine->platform().audio().mixer();
    struct Sound {
        std::string what;
        const engine::AudioSource* source;
        engine::AudioGroup group;
        bool loop;
    };
    int chimes = 0, offers = 0;
    for (int n : Levels()) {
        const std::string file = "Map/Map " + std::to_string(n);
        engine::GameObject* level = engine->Instantiate(file);
        ASSERT_TRUE(level) << file << " does not load";
        Map* m = level->GetComponent<Map>();
        ASSERT_TRUE(m && m->parentCheckPoint && m->endMap) << file << " has no checkpoint parent or end";
        std::vector<Sound> sounds;
        for (size_t i = 0; i < m->parentCheckPoint->childCount(); ++i) {
            auto* c = m->parentCheckPoint->GetChild(i)->gameObject()->GetComponent<Checkpoint>();
            sounds.push_back({"checkpoint " + std::to_string(i + 1) + "'s chime", c ? c->audioSource.Get() : nullptr,
                              engine::AudioGroup::Sound, false});
            ++chimes;
        }
        const EndMap& end = *m->endMap;
        if (gm->OfferOfLevel(n)) {
            ++offers;
            sounds.push_back({"the offer's music", end.audioShop.Get(), engine::AudioGroup::Music, true});
            EXPECT_TRUE(mixer.HasSnapshot(end.audioMixShop))
                << file << ": the end moves the mixer to \"" << end.audioMixShop << "\", which is no snapshot of Audio/Mixer";
        }
        for (const Sound& s : sounds)
            EXPECT_EQ(WhyUnplayable(*engine, s.source, s.group, s.loop), "") << file << ": " << s.what;
        engine->scene().DestroyImmediate(level);
    }
    EXPECT_GT(chimes, 0) << "the shipped levels hold no checkpoint";
    EXPECT_GT(offers, 0) << "no shipped level opens an offer";
}

/// The shootable hazards a slow-motion entry may list, found on a segment.
std::vector<EnemyBase*> ListableHazards(engine::GameObject& seg) {
    std::vector<EnemyBase*> out;
    for (auto* h : seg.GetComponentsInChildren<slowshot::NTN>(true)) out.push_back(h);
    for (auto* h : seg.GetComponentsInChildren<slowshot::Mine>(true)) out.push_back(h);
    for (auto* h : seg.GetComponentsInChildren<slowshot::LaserExplosion>(true)) out.push_back(h);
    for (auto* h : seg.GetComponentsInChildren<slowshot::ArrawTrigger>(true)) out.push_back(h);
    for (auto* h : seg.GetComponentsInChildren<slowshot::GunItem>(true)) out.push_back(h);
    return out;
}

// Every slow-motion entry's targets are soldiers, the boss or shootable hazards of its own
// segment, every one of them is waited for by some entry, and the entry's aim window sweeps the
// sight across it during its slow motion.
TEST_F(ShippedLevelData, EncountersListTheirSegmentsTargetsAndSweepThem) {
    int enemiesSeen = 0, hazardsSeen = 0;
    for (int n : Levels()) {
        int markers = Markers(n);
        for (size_t k = 0; k <= size_t(std::max(markers, 0)); ++k) {
            const std::string file = SegmentPath(n, k);
            engine::GameObject* seg = engine->Instantiate(file);
            if (!seg) {
                ADD_FAILURE() << file << " does not load";
                continue;
            }
            // The first frame puts every soldier into his pose, which places his hit boxes.
            engine->Tick(0.02f);
            std::vector<EnemyShooter*> enemies = seg->GetComponentsInChildren<EnemyShooter>(true);
            std::vector<EnemyBase*> hazards = ListableHazards(*seg);
            std::set<const EnemyBase*> listed;
            std::vector<ActionBase*> actions = seg->transform()->children().front()->gameObject()->GetComponentsInChildren<ActionBase>(true);
            for (ActionBase* a : actions) {
                const std::string action = file + ": action \"" + a->gameObject()->name() + "\"";
                for (size_t s = 0; s < a->slowMotionPoints.size(); ++s) {
                    const slowshot::SlowMotionData& entry = a->slowMotionPoints[s];
                    const std::string where = action + " slow motion " + std::to_string(s);
                    EXPECT_FALSE(entry.enemyTarget.empty()) << where << " waits for nothing";
                    EXPECT_GT(entry.time, 0.0f) << where << " is not a point window";
                    glm::vec2 player = a->GetPositionByTimeLine(entry.time);
                    for (size_t i = 0; i < entry.enemyTarget.size(); ++i) {
                        EnemyBase* target = entry.enemyTarget[i].Get();
                        if (!target) {
                            ADD_FAILURE() << where << " target " << i << " is empty";
                            continue;
                        }
                        if (!target->transform()->IsChildOf(seg->transform())) {
                            ADD_FAILURE() << where << " lists " << target->gameObject()->name() << " of another segment";
                            continue;
                        }
                        listed.insert(target);
                        glm::vec2 at(target->transform()->position());
                        std::vector<Box> boxes;
                        if (auto* e = dynamic_cast<EnemyShooter*>(target)) {
                            boxes = HitBoxes(*e, player.x < at.x);
                        } else if (std::find(hazards.begin(), hazards.end(), target) != hazards.end()) {
                            boxes = ColliderBox(*target->gameObject());
                        } else {
                            ADD_FAILURE() << where << " target " << i << " (" << target->gameObject()->name()
                                          << ") is neither a soldier, the boss nor a hazard to shoot";
                            continue;
                        }
                        EXPECT_TRUE(SightCrosses(*a, entry.time, boxes))
                            << where << ": the sight never crosses " << target->gameObject()->name() << " at (" << at.x
                            << ", " << at.y << ") while the slow motion lasts";
                    }
                }
            }
            for (const EnemyShooter* e : enemies)
                EXPECT_TRUE(listed.count(e)) << file << ": " << e->gameObject()->name()
                                             << " is listed by no slow-motion entry";
            for (const EnemyBase* h : hazards)
                EXPECT_TRUE(listed.count(h)) << file << ": " << h->gameObject()->name()
                                             << " is listed by no slow-motion entry";
            enemiesSeen += int(enemies.size());
            hazardsSeen += int(hazards.size());
            engine->scene().DestroyImmediate(seg);
        }
    }
    EXPECT_GT(enemiesSeen, 0) << "the shipped levels hold no enemies";
    EXPECT_GT(hazardsSeen, 0) << "the shipped levels hold no hazards to shoot";
}

/// The kinds of level object a segment holds.
std::set<std::string> KindsIn(engine::GameObject& seg) {
    std::set<std::string> kinds;
    auto note = [&](const char* kind, size_t count) {
        if (count) kinds.insert(kind);
    };
    note("Balloon", seg.GetComponentsInChildren<slowshot::BalloonEnemy>(true).size());
    note("Barrel", seg.GetComponentsInChildren<slowshot::NTN>(true).size());
    note("GunPickup", seg.GetComponentsInChildren<slowshot::GunItem>(true).size());
    note("Hostage", seg.GetComponentsInChildren<slowshot::Hostage>(true).size());
    note("Mine", seg.GetComponentsInChildren<slowshot::Mine>(true).size());
    note("Chandelier", seg.GetComponentsInChildren<slowshot::HeavyBreak>(true).size());
    note("ArrowTrap", seg.GetComponentsInChildren<slowshot::ArrawTrigger>(true).size());
    note("LaserMine", seg.GetComponentsInChildren<slowshot::LaserExplosion>(true).size());
    note("Laser", seg.GetComponentsInChildren<slowshot::LaserController>(true).size());
    note("Drum", seg.GetComponentsInChildren<slowshot::DrumTrigger>(true).size());
    note("Boss", seg.GetComponentsInChildren<slowshot::BossController>(true).size());
    note("Tutorial", seg.GetComponentsInChildren<slowshot::TutorialTrigger>(true).size());
    return kinds;
}

// The level objects come in one at a time: the first level holding each kind is the one the
// level list introduces it in, and the boss stays in the boss level.
TEST_F(ShippedLevelData, EachLevelObjectFirstAppearsInItsOwnLevel) {
    struct Case {
        const char* kind;
        int first;
    };
    const Case cases[] = {{"Tutorial", 1}, {"Balloon", 11}, {"Barrel", 12}, {"GunPickup", 13}, {"Hostage", 14},
                          {"Mine", 15}, {"Chandelier", 16}, {"ArrowTrap", 17}, {"LaserMine", 18},
                          {"Laser", 19}, {"Drum", 20}, {"Boss", 25}};
    std::map<std::string, int> first;
    std::map<std::string, std::set<int>> levelsWith;
    for (int n : Levels()) {
        int markers = Markers(n);
        for (size_t k = 0; k <= size_t(std::max(markers, 0)); ++k) {
            engine::GameObject* seg = engine->Instantiate(SegmentPath(n, k));
            ASSERT_TRUE(seg) << SegmentPath(n, k) << " does not load";
            for (const std::string& kind : KindsIn(*seg)) {
                first.emplace(kind, n);
                levelsWith[kind].insert(n);
            }
            engine->scene().DestroyImmediate(seg);
        }
    }
    for (const Case& c : cases) {
        ASSERT_TRUE(first.count(c.kind)) << "no level holds a " << c.kind;
        EXPECT_EQ(first[c.kind], c.first) << "the " << c.kind << " first appears in level " << first[c.kind];
    }
    EXPECT_EQ(levelsWith["Tutorial"], std::set<int>{1}) << "the tutorial stop belongs to level 1 alone";
    // After its debut and the mixes of levels 22-24 every hazard comes back, in several levels past
    // the first boss.
    for (const Case& c : cases) {
        const std::string kind = c.kind;
        if (kind == "Tutorial" || kind == "Boss") continue;
        const auto& with = levelsWith[c.kind];
        EXPECT_GE(std::count_if(with.begin(), with.end(), [](int n) { return n > 25; }), 3)
            << "the " << c.kind << " does not come back after level 25";
    }
    // The main menu's strip marks the boss levels: they are exactly the shipped levels with a boss.
    std::set<int> bossLevels;
    for (int n : Levels())
        if (MainMenuPanel::IsBossLevel(n)) bossLevels.insert(n);
    EXPECT_EQ(levelsWith["Boss"], bossLevels);
}

// References between level objects stay inside their segment and point at what they must: a
// balloon holds a soldier of its segment up by an anchor, a tutorial stop waits on a living
// soldier of its segment; and no hostage stands inside the blast of a barrel or a mine.
TEST_F(ShippedLevelData, LevelObjectsReferToTheirOwnSegmentAndKeepHostagesClearOfBlasts) {
    constexpr float kHostageHeight = 1.8f, kHostageHalfWidth = 0.3f;
    int balloons = 0, stops = 0, hostages = 0;
    for (int n : Levels()) {
        int markers = Markers(n);
        for (size_t k = 0; k <= size_t(std::max(markers, 0)); ++k) {
            const std::string file = SegmentPath(n, k);
            engine::GameObject* seg = engine->Instantiate(file);
            ASSERT_TRUE(seg) << file << " does not load";
            for (auto* b : seg->GetComponentsInChildren<slowshot::BalloonEnemy>(true)) {
                ++balloons;
                EnemyController* e = b->enemy.Get();
                ASSERT_TRUE(e) << file << ": " << b->gameObject()->name() << " carries no soldier";
                EXPECT_TRUE(e->transform()->IsChildOf(seg->transform())) << file << ": a balloon carries a soldier of another segment";
                ASSERT_TRUE(b->target) << file << ": " << b->gameObject()->name() << " follows no anchor";
                glm::vec2 hands(b->target->position()), feet(e->transform()->position());
                EXPECT_NEAR(hands.x, feet.x, 0.01f) << file << ": the balloon's anchor is not over its soldier";
                EXPECT_GT(hands.y, feet.y + 1.5f) << file << ": the balloon's anchor is not at its soldier's hands";
            }
            for (auto* t : seg->GetComponentsInChildren<slowshot::TutorialTrigger>(true)) {
                ++stops;
                EnemyBase* e = t->enemy.Get();
                ASSERT_TRUE(e) << file << ": the tutorial stop waits on no enemy";
                EXPECT_TRUE(e->transform()->IsChildOf(seg->transform())) << file << ": the tutorial stop waits on an enemy of another segment";
                EXPECT_TRUE(t->triggerPlayer) << file << ": the tutorial stop has no zone";
                EXPECT_LT(t->transform()->position().x, e->transform()->position().x)
                    << file << ": the tutorial stop stands past its enemy";
            }
            for (auto* h : seg->GetComponentsInChildren<slowshot::Hostage>(true)) {
                ++hostages;
                // A blast reaches what overlaps its circle: the hostage's body, a box over its feet.
                glm::vec2 at(h->transform()->position());
                Box body{at - glm::vec2(kHostageHalfWidth, 0.0f), at + glm::vec2(kHostageHalfWidth, kHostageHeight)};
                auto clear = [&](glm::vec2 centre, float radius) {
                    return glm::distance(glm::clamp(centre, body.lo, body.hi), centre) > radius;
                };
                for (auto* b : seg->GetComponentsInChildren<slowshot::NTN>(true))
                    EXPECT_TRUE(clear(glm::vec2(b->transform()->position()), b->radius))
                        << file << ": a hostage at (" << at.x << ", " << at.y << ") stands inside a barrel's blast";
                for (auto* m : seg->GetComponentsInChildren<slowshot::Mine>(true))
                    EXPECT_TRUE(clear(glm::vec2(m->transform()->position()), m->radius))
                        << file << ": a hostage at (" << at.x << ", " << at.y << ") stands inside a mine's blast";
            }
            engine->scene().DestroyImmediate(seg);
        }
    }
    EXPECT_GT(balloons, 0);
    EXPECT_EQ(stops, 1);
    EXPECT_GT(hostages, 0);
}

} // namespace
