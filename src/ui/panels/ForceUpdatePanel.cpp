/*
 * Wires the two buttons: update asks the game manager for the store page and leaves the panel
 * open, while quit ends the game through the engine.
 */
#include "ui/panels/ForceUpdatePanel.h"

#include "core/GameManager.h"
#include "engine/core/Engine.h"

namespace slowshot {

void ForceUpdatePanel::Awake() {
    if (auto* b = update.Get()) b->onClick.AddListener([this] { OnclickUpdate(); }, this);
    if (auto* b = quit.Get()) b->onClick.AddListener([this] { OnclickQuit(); }, this);
}

void ForceUpdatePanel::OnclickUpdate() {
    if (GameManager* gm = GameManager::Instance()) gm->GoToStore();
}

void ForceUpdatePanel::OnclickQuit() { engine().Quit(); }

} // namespace slowshot
