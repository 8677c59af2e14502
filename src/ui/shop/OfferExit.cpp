/*
 * Closes an offer panel, then has the GameManager end the level.
 */
#include "ui/shop/OfferExit.h"

#include "core/GameManager.h"

namespace slowshot {

void LeaveOffer(engine::GameObject* panel) {
    if (panel) panel->SetActive(false);
    if (GameManager* gm = GameManager::Instance()) gm->ActionEndMap();
}

} // namespace slowshot
