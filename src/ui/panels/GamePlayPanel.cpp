/*
 * Runs the level HUD from enable to disable. OnEnable spawns one pooled icon per bullet, resets
 * the remaining count and marks the icons filled; OnDisable gives them back, so the next enable
 * starts from an empty row. In between, a shot published on RxManager::ShotInGame reaches OnShot,
 * which uses up one icon and one bullet together.
 */
#include "ui/panels/GamePlayPanel.h"

#include "core/GameManager.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/platform/Platform.h"
#include "foundation/RxManager.h"
#include "foundation/SmartPool.h"
#include "ui/panels/UIBulletChild.h"
#include "ui/panels/UIManager.h"

namespace slowshot {

void GamePlayPanel::Awake() {
    if (auto* b = buttonPause.Get())
        b->onClick.AddListener([] { if (UIManager* ui = UIManager::Instance()) ui->SetActiveDailyPausePanel(true); }, this);
    if (engine::GameObject* p = tapToPlay.Get())
        if (auto* b = p->GetComponent<engine::ui::Button>()) b->onClick.AddListener([this] { OnClickTapToPlay(); }, this);
    RxManager::ShotInGame.Subscribe([this](bool) { OnShot(); }).AddTo(this);
}

void GamePlayPanel::OnEnable() {
    engine().platform().audio().mixer().TransitionTo(snapshotGameplay, 1.0f);
    GameManager* gm = GameManager::Instance();
    SmartPool* pool = SmartPool::Instance();
    engine::Transform* row = parrentListUIBullet.Get();
    auto tpl = bulletUIChild.Get(engine().resources());
    // The count is reset only along with a rebuilt row, so that icons and counter start from the
    // same magazine.
    if (gm && pool && row && tpl) {
        int magazine = gm->GetNumberBulletCurrentGun();
        for (int i = 0; i < magazine; ++i) {
            engine::GameObject* g = pool->Spawn(tpl, row->position(), glm::quat(1, 0, 0, 0));
            if (!g) continue;
            g->transform()->SetParent(row, false);
            // Keeps the row in spawn order, the order in which OnShot uses the icons up.
            g->transform()->SetAsLastSibling();
            g->transform()->localScale = glm::vec3(1.0f);
        }
        gm->ResetNumberBulletRemain();
    }
    // Pooled icons may come back in the spent state of an earlier level, so they are filled again
    // here.
    ReSetUI();
    // Hidden until BossHealthBar::SetProgress shows it.
    if (BossHealthBar* bar = bossHealthBar.Get()) bar->gameObject()->SetActive(false);
}

void GamePlayPanel::OnDisable() {
    // Being destroyed with its entries: they go with it (a despawn would move them out of the dying tree).
    if (gameObject()->IsBeingDestroyed()) return;
    engine::Transform* row = parrentListUIBullet.Get();
    if (!row) return;
    SmartPool* pool = SmartPool::Instance();
    // Takes the first child until none is left, as each removal shortens the row; stepping an
    // index forward would skip icons.
    while (row->childCount() > 0) {
        engine::GameObject* icon = row->GetChild(0)->gameObject();
        if (pool) pool->Despawn(icon);
        else scene().DestroyImmediate(icon);
    }
}

void GamePlayPanel::ReSetUI() {
    if (engine::Transform* row = parrentListUIBullet.Get())
        for (engine::Transform* c : row->children())
            if (auto* icon = c->gameObject()->GetComponent<UIBulletChild>()) icon->ResetBulletUI();
}

void GamePlayPanel::OnShot() {
    engine::Transform* row = parrentListUIBullet.Get();
    GameManager* gm = GameManager::Instance();
    if (!row || !gm) return;
    for (engine::Transform* c : row->children()) {
        auto* icon = c->gameObject()->GetComponent<UIBulletChild>();
        // Finds the first icon not yet spent: with three icons and the first one out, this shot
        // takes the second. When all are out the loop ends and the counter stays as it is.
        if (icon && !icon->CheckOutBullet()) {
            gm->SetNumberBulletRemain(-1);
            icon->BulletOff();
            return;
        }
    }
}

void GamePlayPanel::ShowTapToPlay() {
    if (engine::GameObject* p = tapToPlay.Get()) p->SetActive(true);
}

void GamePlayPanel::OnClickTapToPlay() {
    if (engine::GameObject* p = tapToPlay.Get()) p->SetActive(false);
    // The callback may be unset, and calling an empty one would throw; the prompt is hidden either
    // way.
    if (UIManager* ui = UIManager::Instance(); ui && ui->tabToPlay) ui->tabToPlay();
}

void GamePlayPanel::ActiveTutorial(bool isActive) {
    if (engine::GameObject* t = tutorial.Get()) t->SetActive(isActive);
}

} // namespace slowshot
