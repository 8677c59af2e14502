#include "ui/shop/OfferExit.h"

#include "engine/core/Log.h"
#include "ui/panels/UIManager.h"

namespace shop {

void LeaveOffer(engine::GameObject* panel) {
    if (panel) panel->SetActive(false);
    UIManager* ui = UIManager::Instance();
    if (ui && ui->actionEndMap) ui->actionEndMap();
    else engine::Log::Warning("Offer panel closed with no level to end (UIManager::actionEndMap is not set)");
}

} // namespace shop
