#pragma once
// The way out of every end-of-level offer (gun shop, lucky draws, gun-skin spin): the exit
// button shows a fixed time after the panel opens, and pressing it hides the panel and lets
// the level end as usual (GameManager::ActionEndMap: the win panel follows, the level moves on).
#include "engine/core/GameObject.h"

namespace slowshot {

/// Seconds after each opening before an offer panel shows its exit button.
inline constexpr float kExitDelaySeconds = 2.0f;

/// Hides `panel`, then ends the level.
void LeaveOffer(engine::GameObject* panel);

} // namespace slowshot
