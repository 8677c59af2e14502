// The ground of the shipped levels holds what falls on it: the bot plays a level from a fresh
// profile and every soldier it kills is checked a second after his death, his ragdoll on the
// drawn ground (or ledge) under him, not sunk through it.
#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "LevelTestSupport.h"
#include "autoplay/AutoplayBot.h"
#include "gameplay/hazards/DrumTrigger.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/ShapeRenderer.h"
#include "core/CheckPointMap.h"
#include "engine/core/Scene.h"
#include "gameplay/enemies/EnemyController.h"
#include "gameplay/player/RefCharacter.h"

namespace {

struct Surface {
    float x0, x1, top;
};

/// Every drawn ground piece and ledge of the level and of its loaded segments, as the player
/// sees them: read from the rectangles, not from any collider.
void CollectSurfaces(engine::Transform* t, std::vector<Surface>& out) {
    const std::string& name = t->gameObject()->name();
    if (name.rfind("Ground ", 0) == 0 || name.rfind("Ledge ", 0) == 0) {
        if (auto* s = t->gameObject()->GetComponent<engine::ShapeRenderer>()) {
            const glm::vec2 c = glm::vec2(t->position()) + s->shape.center;
            out.push_back({c.x - s->shape.size.x / 2, c.x + s->shape.size.x / 2, c.y + s->shape.size.y / 2});
        }
    }
    for (size_t i = 0; i < t->childCount(); ++i) CollectSurfaces(t->GetChild(i), out);
}

/// The highest surface under `at` that is not above it; none over a pit.
std::optional<float> SurfaceUnder(const std::vector<Surface>& surfaces, glm::vec2 at) {
    std::optional<float> best;
    for (const Surface& s : surfaces)
        if (at.x >= s.x0 && at.x <= s.x1 && s.top <= at.y + 0.1f && (!best || s.top > *best)) best = s.top;
    return best;
}

template <class T> std::vector<T*> AllOfType(const engine::Scene& scene) {
    std::vector<T*> all, found;
    for (engine::GameObject* root : scene.roots()) {
        found.clear();
        root->GetComponentsInChildren<T>(found, true);
        all.insert(all.end(), found.begin(), found.end());
    }
    return all;
}

struct Death {
    engine::Ref<slowshot::EnemyController> enemy;
    double at = 0.0;
    float surface = 0.0f;
    bool checked = false;
};

class KilledSoldiers : public ShippedGame, public ::testing::WithParamInterface<int> {};

TEST_P(KilledSoldiers, LieOnTheGroundASecondAfterDeath) {
    Begin(GetParam(), true);
    std::vector<Death> deaths;
    int checked = 0;
    const bool won = RunUntil([&] {
        if (gm() && gm()->IsMapFinished()) return true;
        for (slowshot::EnemyController* e : AllOfType<slowshot::EnemyController>(engine->scene())) {
            if (!e->IsDie()) continue;
            if (std::any_of(deaths.begin(), deaths.end(), [&](const Death& d) { return d.enemy.Get() == e; })) continue;
            std::vector<Surface> surfaces;
            CollectSurfaces(map()->transform(), surfaces);
            for (slowshot::CheckPointMap* seg : AllOfType<slowshot::CheckPointMap>(engine->scene()))
                CollectSurfaces(seg->transform(), surfaces);
            const std::optional<float> under = SurfaceUnder(surfaces, glm::vec2(e->transform()->position()));
            if (under) deaths.push_back({engine::Ref<slowshot::EnemyController>(e), now(), *under});
            else deaths.push_back({engine::Ref<slowshot::EnemyController>(e), now(), 0.0f, true}); // over a pit
        }
        for (Death& d : deaths) {
            if (d.checked || now() - d.at < 1.0) continue;
            d.checked = true;
            slowshot::EnemyController* e = d.enemy.Get();
            if (!e || !e->refCharacter.Get()) continue;
            ++checked;
            for (const auto& body : e->refCharacter->lsitRigid) {
                const engine::Rigidbody2D* b = body.Get();
                if (!b) continue;
                EXPECT_GT(b->position().y, d.surface - 0.35f)
                    << "level " << GetParam() << ": " << e->gameObject()->name() << "'s " << b->gameObject()->name()
                    << " has sunk below the ground at x " << b->position().x << " (top " << d.surface << ")";
            }
        }
        return false;
    }, 9000);
    EXPECT_TRUE(won) << "the bot did not finish level " << GetParam();
    EXPECT_GT(checked, 2) << "too few soldiers died over ground to check level " << GetParam();
}

INSTANTIATE_TEST_SUITE_P(Shipped, KilledSoldiers, ::testing::Values(1, 12, 16, 17, 20));

} // namespace

namespace {

// Level 20's first drum, on a low track in front of a gunman who fires heavy rounds: with a
// player who never shoots, a round sets the drum rolling toward the player at full speed, off
// its track and on along the ground, which keeps it from sinking into the void.
TEST_F(ShippedGame, ADrumHitByTheHeavyRoundsRollsAlongTheGround) {
    Begin(20, true);
    for (int i = 0; i < 5; ++i) Frames(1);
    auto* bot = engine->scene().FindObjectOfType<slowshot::AutoplayBot>();
    ASSERT_TRUE(bot);
    bot->options.neverShoot = true;
    engine::Ref<slowshot::DrumTrigger> drum;
    ASSERT_TRUE(RunUntil([&] {
        if (!drum)
            if (auto* d = engine->scene().FindObjectOfType<slowshot::DrumTrigger>()) drum = engine::Ref<slowshot::DrumTrigger>(d);
        return drum && drum->isTrigger;
    }, 3000)) << "no heavy round reached the drum";
    std::vector<Surface> surfaces;
    CollectSurfaces(map()->transform(), surfaces);
    const std::optional<float> ground = SurfaceUnder(surfaces, glm::vec2(drum->transform()->position()));
    ASSERT_TRUE(ground) << "the drum's track runs over the level's ground";
    const float groundTop = *ground;
    const float startX = drum->transform()->position().x;
    const glm::vec2 v = drum->rigid->velocity();
    EXPECT_LT(v.x, -slowshot::DrumTrigger::kRollSpeed + 1.0f) << "hit from the gunman's side, it rolls at the player";
    for (int i = 0; i < 60 && drum; ++i) {
        Frames(1);
        if (drum) EXPECT_GT(drum->transform()->position().y, groundTop + 0.4f) << "the drum left the ground it rolls on";
    }
    ASSERT_TRUE(drum);
    EXPECT_LT(drum->transform()->position().x, startX - 1.0f) << "it rolled";
}

} // namespace
