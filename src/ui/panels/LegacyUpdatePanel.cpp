/*
 * Wires two buttons that both deactivate the panel; update first asks the game manager for the
 * store page, and closes the panel even when there is no manager.
 */
#include "ui/panels/LegacyUpdatePanel.h"

#include "core/GameManager.h"
#include "engine/core/GameObject.h"

namespace slowshot {

void LegacyUpdatePanel::Awake() {
    if (auto* b = noThank.Get()) b->onClick.AddListener([this] { OnclickNoThanks(); }, this);
    if (auto* b = update.Get()) b->onClick.AddListener([this] { OnclickUpdate(); }, this);
}

void LegacyUpdatePanel::OnclickNoThanks() { gameObject()->SetActive(false); }

void LegacyUpdatePanel::OnclickUpdate() {
    if (GameManager* gm = GameManager::Instance()) gm->GoToStore();
    gameObject()->SetActive(false);
}

} // namespace slowshot
