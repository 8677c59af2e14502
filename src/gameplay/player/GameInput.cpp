/*
 * Each frame it finds the player through the GameManager and turns the pointer's state into at
 * most one call on it.
 */
#include "gameplay/player/GameInput.h"

#include "core/GameManager.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "gameplay/player/PlayerController.h"

namespace slowshot {

void GameInput::Update() {
    GameManager* gm = GameManager::Instance();
    PlayerController* player = PlayerController::Of(gm);
    if (!player) return;
    const engine::Input& input = engine().platform().input();
    // The press is tested first, so its frame calls DownShoot alone.
    if (input.GetPointerDown()) player->DownShoot();
    else if (input.GetPointer()) player->EnterShotting();
}

} // namespace slowshot
