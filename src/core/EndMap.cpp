/*
 * Ends a level when the player enters its trigger. Start asks GameManager which offer the level
 * has and keeps the answer in indexShop, which picks the sign and later decides whether the
 * trigger also switches music and mixer. The win itself comes from a coroutine started by the
 * trigger.
 */
#include "core/EndMap.h"

#include "core/GameManager.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Platform.h"
#include "services/AudioManager.h"

namespace slowshot {

void EndMap::SetSpriteShopEndMap(int index) {
    if (engine::GameObject* g = shopGuns.Get()) g->SetActive(index == 1);
    if (engine::GameObject* g = luckyGuns.Get()) g->SetActive(index == 2);
    if (engine::GameObject* g = spinSkinGuns.Get()) g->SetActive(index == 3);
}

void EndMap::Start() {
    if (GameManager* gm = GameManager::Instance()) indexShop = gm->CheckActiveShopEndMapSprite();
    SetSpriteShopEndMap(indexShop);
}

void EndMap::OnTriggerEnter2D(engine::Collider2D* other) {
    if (!other || !other->gameObject()->CompareTag("Player")) return;
    auto* box = gameObject()->GetComponent<engine::BoxCollider2D>();
    // Disabled at the first entry so that touching it again cannot finish the level twice.
    if (box) {
        if (!box->enabled()) return;
        box->SetEnabled(false);
    }
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    gm->FinishMap(indexShop != 0);
    if (indexShop != 0) {
        // The second isPlaying check keeps the level's music when the offer's source did not
        // start.
        if (engine::AudioSource* a = audioShop.Get(); a && !a->isPlaying()) {
            a->Play();
            // The offer's tune stands in for the level's until the offer is left (ActionEndMap).
            if (AudioManager* audio = scene().FindObjectOfType<AudioManager>(); audio && a->isPlaying())
                audio->StopAudioGamePlay();
        }
        if (!audioMixShop.empty()) engine().platform().audio().mixer().TransitionTo(audioMixShop, 2.0f);
    }
    StartRoutine(WinAfterDelay());
}

engine::Routine EndMap::WinAfterDelay() {
    co_await engine::WaitForSeconds(2.0);
    // Looked up again, since the pointer checked at the trigger is not carried across the wait.
    if (GameManager* gm = GameManager::Instance()) gm->PlayerWinningMap();
}

} // namespace slowshot
