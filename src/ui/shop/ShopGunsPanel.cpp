/*
 * Chooses three offers each time the panel opens and binds them to the slot visuals, which handle
 * payment themselves. OnEnable takes the offers from the table when it can and otherwise has
 * RandomGunInShopGuns build them from the unowned guns. The exit button is hidden at opening and
 * comes back after a delay, through a routine that OnDisable stops.
 */
#include "ui/shop/ShopGunsPanel.h"

#include "core/GameManager.h"
#include "engine/core/Engine.h"
#include "ui/shop/OfferExit.h"

namespace slowshot {

void ShopGunsPanel::Awake() {
    // Room for every gun in each list: the panel is made ready hidden and draws as it opens.
    if (GameManager* gm = GameManager::Instance()) {
        // Any one category could hold every gun, so each list gets the full size and the draw
        // never has to grow it.
        listGunsPistol.reserve(gm->dataGuns.size());
        listGunsSubmachine.reserve(gm->dataGuns.size());
        listGunsAutomatic.reserve(gm->dataGuns.size());
    }
    if (auto* b = buttonExit.Get()) b->onClick.AddListener([this] { OnclickButtonExit(); }, this);
}

void ShopGunsPanel::OnEnable() {
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    bool fromTable = false;
    if (!gm->IsRandomData()) {
        listRewardInShopGuns = gm->GetCurrentDataShopGun();
        // A negative id in the first slot is read as no table offers for this level, which leads
        // to the random draw.
        fromTable = listRewardInShopGuns[0].idGunOrNumberCoin >= 0;
    }
    if (!fromTable) RandomGunInShopGuns();
    // Stops at the shorter of the two lists, so a missing visual or offer is never indexed.
    for (size_t i = 0; i < listButtonReward.size() && i < listRewardInShopGuns.size(); ++i)
        if (RewardChildShopGun* slot = listButtonReward[i].Get()) slot->SetUI(listRewardInShopGuns[i]);
    if (auto* b = buttonExit.Get()) b->gameObject()->SetActive(false);
    StartRoutine(ShowExitLater());
}

void ShopGunsPanel::OnDisable() { StopAllRoutines(); }

engine::Routine ShopGunsPanel::ShowExitLater() {
    co_await engine::WaitForSeconds(kExitDelaySeconds);
    if (auto* b = buttonExit.Get()) b->gameObject()->SetActive(true);
}

// Needs a GameManager; OnEnable returns before this call when there is none.
void ShopGunsPanel::RandomGunInShopGuns() {
    GameManager* gm = GameManager::Instance();
    // Clearing keeps the room reserved in Awake while dropping the candidates of the last showing.
    listGunsPistol.clear();
    listGunsSubmachine.clear();
    listGunsAutomatic.clear();
    for (const DataGuns& g : gm->dataGuns) {
        // Owned guns are left out here, so a drawn offer is never one the player already has.
        if (g.isPremium || gm->CheckUnlockGun(g.idGun)) continue;
        switch (g.typeOfGuns) {
        case TypeOfGuns::Pistols: listGunsPistol.push_back(g.idGun); break;
        case TypeOfGuns::SubmachineGuns: listGunsSubmachine.push_back(g.idGun); break;
        case TypeOfGuns::AutomaticGuns: listGunsAutomatic.push_back(g.idGun); break;
        case TypeOfGuns::PremiumGuns: break; // never offered
        }
    }
    // Lists and prices share the slot order, so index s picks the matching pair: 1 is the
    // submachine guns and their price.
    const std::vector<int>* lists[3] = {&listGunsPistol, &listGunsSubmachine, &listGunsAutomatic};
    constexpr int prices[3] = {GameManager::MONEY_BUY_PISTOL_IN_SHOP_GUNS, GameManager::MONEY_BUY_SUBMACHINE_IN_SHOP_GUNS,
                               GameManager::MONEY_BUY_AUTOMATIC_IN_SHOP_GUNS};
    engine::Random& random = engine().random();
    for (int s = 0; s < 3; ++s) {
        // Each field is written again for every slot, since the array may still hold the last
        // showing's offers.
        RewardInShopGun& offer = listRewardInShopGuns[size_t(s)];
        offer.levelActive = gm->Map();
        offer.typeOfClaim = TypeOfClaim::Buy;
        const std::vector<int>& list = *lists[s];
        // An empty list has no index to draw, so the slot turns into coins at price 0.
        if (list.empty()) {
            offer.typeOfRewardInShopGuns = TypeOfRewardInShopGuns::Coin;
            offer.idGunOrNumberCoin = GameManager::MONEY_REPLACE_IF_FULL_GUNS_IN_SHOP_GUNS;
            offer.numberMoneyBuyThisReward = 0;
        } else {
            offer.typeOfRewardInShopGuns = TypeOfRewardInShopGuns::Gun;
            // The upper bound is exclusive: a list of 4 guns gives an index from 0 to 3.
            offer.idGunOrNumberCoin = list[size_t(random.Range(0, int(list.size())))];
            offer.numberMoneyBuyThisReward = prices[s];
        }
    }
    // Runs after the loop, which sets every slot to Buy and would overwrite the choice. The chosen
    // slot keeps its price, but a video offer does not use it.
    listRewardInShopGuns[size_t(random.Range(0, 3))].typeOfClaim = TypeOfClaim::Ads;
}

void ShopGunsPanel::OnclickButtonExit() { LeaveOffer(gameObject()); }

} // namespace slowshot
