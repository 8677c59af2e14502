// The shipped levels as data: every level "Map/Map N" and its checkpoint segments load through
// the engine, and every encounter holds together: each slow-motion entry lists enemies of its
// own segment, every enemy is listed by some entry, and the aim window of an entry sweeps the
// sight across the real hit boxes of each enemy it lists while the slow motion lasts.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/TempDirectory.h"

#include "core/GameTypes.h"
#include "core/Map.h"
#include "engine/core/Engine.h"
#include "engine/physics/Collider2D.h"
#include "gameplay/actions/ActionBase.h"
#include "gameplay/actions/ActionTypes.h"
#include "gameplay/enemies/EnemyController.h"
#include "gameplay/player/CameraUtilityTypes.h"
#include "gameplay/player/RefCharacter.h"

namespace {

using slowshot::ActionBase;
using slowshot::EnemyController;

constexpr int kLevelsShipped = 10; // levels 1-10 at least; later bands add more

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
    void SetUp() override {
        engine::EngineConfig config;
        config.deterministic = true;
        config.dataDirectory = profile.path();
        engine = std::make_unique<engine::Engine>(config);
        RegisterGameTypes(engine->types());
        slowshot::RegisterActionTypes(engine->types());
        game::RegisterCameraUtilityTypes(engine->types());
    }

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
    static std::vector<Box> HitBoxes(EnemyController& e, bool facingLeft) {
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

// Every slow-motion entry's enemies are soldiers of its own segment, every soldier is waited for
// by some entry, and the entry's aim window sweeps the sight across him during its slow motion.
TEST_F(ShippedLevelData, EncountersListTheirSegmentsEnemiesAndSweepThem) {
    int enemiesSeen = 0;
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
            std::vector<EnemyController*> enemies = seg->GetComponentsInChildren<EnemyController>(true);
            std::set<const EnemyController*> listed;
            std::vector<ActionBase*> actions = seg->transform()->children().front()->gameObject()->GetComponentsInChildren<ActionBase>(true);
            for (ActionBase* a : actions) {
                const std::string action = file + ": action \"" + a->gameObject()->name() + "\"";
                for (size_t s = 0; s < a->slowMotionPoints.size(); ++s) {
                    const slowshot::SlowMotionData& entry = a->slowMotionPoints[s];
                    const std::string where = action + " slow motion " + std::to_string(s);
                    EXPECT_FALSE(entry.enemyTarget.empty()) << where << " waits for no enemy";
                    EXPECT_GT(entry.time, 0.0f) << where << " is not a point window";
                    glm::vec2 player = a->GetPositionByTimeLine(entry.time);
                    for (size_t i = 0; i < entry.enemyTarget.size(); ++i) {
                        auto* e = dynamic_cast<EnemyController*>(entry.enemyTarget[i].Get());
                        if (!e) {
                            ADD_FAILURE() << where << " enemy " << i << " is not an enemy soldier";
                            continue;
                        }
                        if (!e->transform()->IsChildOf(seg->transform())) {
                            ADD_FAILURE() << where << " lists " << e->gameObject()->name() << " of another segment";
                            continue;
                        }
                        listed.insert(e);
                        glm::vec2 at(e->transform()->position());
                        EXPECT_TRUE(SightCrosses(*a, entry.time, HitBoxes(*e, player.x < at.x)))
                            << where << ": the sight never crosses " << e->gameObject()->name() << " at (" << at.x
                            << ", " << at.y << ") while the slow motion lasts";
                    }
                }
            }
            for (const EnemyController* e : enemies)
                EXPECT_TRUE(listed.count(e)) << file << ": " << e->gameObject()->name()
                                             << " is listed by no slow-motion entry";
            enemiesSeen += int(enemies.size());
            engine->scene().DestroyImmediate(seg);
        }
    }
    EXPECT_GT(enemiesSeen, 0) << "the shipped levels hold no enemies";
}

} // namespace
