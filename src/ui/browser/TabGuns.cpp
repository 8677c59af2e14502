/*
 * Fills the guns tab: one page of pooled tiles per gun type, the stat board, the skin stepper and
 * the preview on the parent panel. ViewOtherTab builds a page and arms the pager with its
 * neighbours, so each page turn comes back through it. A press goes from the tile through OnTile
 * to SelectButtonGuns, which equips an owned gun and only previews a locked one. Both ways set
 * dataGunCurrent and currentViewIDSkin first and then call RefreshSkin, which draws from those
 * two.
 */
#include "ui/browser/TabGuns.h"

#include <string>

#include "core/GameManager.h"
#include "engine/core/Engine.h"
#include "foundation/SmartPool.h"
#include "ui/browser/GunsAndOutfitsPanel.h"
#include "ui/Visibility.h"

namespace slowshot {

namespace {
// The page number is the enum value itself, int(t), and is used as an index here, so this order
// must match the values of TypeOfGuns and kPageCount must match the length.
constexpr TypeOfGuns kPages[] = {TypeOfGuns::Pistols, TypeOfGuns::SubmachineGuns, TypeOfGuns::AutomaticGuns,
                                 TypeOfGuns::PremiumGuns};
constexpr int kPageCount = 4;
} // namespace

GunsAndOutfitsPanel* TabGuns::Panel() const { return gameObject()->GetComponentInParent<GunsAndOutfitsPanel>(); }

const char* TabGuns::TitleOf(TypeOfGuns t) {
    switch (t) {
    case TypeOfGuns::Pistols: return "Pistol";
    case TypeOfGuns::SubmachineGuns: return "Submachine";
    case TypeOfGuns::AutomaticGuns: return "Automatic";
    case TypeOfGuns::PremiumGuns: return "Premium";
    }
    return "Pistol";
}

bool TabGuns::SkinOwned(int idGun, int skin) {
    GameManager* gm = GameManager::Instance();
    if (!gm || !gm->CheckUnlockGun(idGun)) return false;
    // A premium gun is owned without a stored skin list; every owned gun has its first skin.
    return skin == 1 || gm->CheckUnlockSkinGun(idGun, skin);
}

void TabGuns::Awake() {
    if (auto* b = buttonSelectSkinLeft.Get()) b->onClick.AddListener([this] { OnclickSkinLeft(); }, this);
    if (auto* b = buttonSelectSkinRight.Get()) b->onClick.AddListener([this] { OnclickSkinRight(); }, this);
}

void TabGuns::OnEnable() {
    Show(page, true);
    Show(dot4, true);
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    ViewOtherTab(gm->GetTypeOfCurrentGun());
    // ViewOtherTab refreshes the skin only when it finds the equipped gun on the page, so this
    // call covers the case where it does not.
    RefreshSkin();
}

void TabGuns::OnDisable() {
    if (gameObject()->IsBeingDestroyed()) return; // the tiles go with the panel
    Show(dot4, false);
    ReturnTiles();
    if (MouseDrag* d = mouseDrag.Get()) d->RemoveCallBackTouch();
    Show(page, false);
}

void TabGuns::ReturnTiles() {
    SmartPool* pool = SmartPool::Instance();
    for (auto& ref : listButtonCurrent)
        if (ButtonGunChild* tile = ref.Get()) {
            // The handler captures this tab, so it is dropped before the tile goes back to the
            // pool, where another owner could pick it up.
            tile->onPress = nullptr;
            if (pool) pool->Despawn(tile->gameObject());
            else scene().DestroyImmediate(tile->gameObject());
        }
    listButtonCurrent.clear();
}

ButtonGunChild* TabGuns::SpawnTile() {
    auto tpl = childUIGun.Get(engine().resources());
    SmartPool* pool = SmartPool::Instance();
    engine::Transform* grid = parrentListGuns.Get();
    engine::GameObject* g = pool ? pool->SpawnInto(tpl, grid) : nullptr;
    if (!g) return nullptr;
    auto* tile = g->GetComponent<ButtonGunChild>();
    // Set on every spawn, because ReturnTiles clears it. The result is null when there is no pool
    // or the spawned object has no tile component.
    if (tile) tile->onPress = [this](ButtonGunChild& t) { OnTile(t); };
    return tile;
}

void TabGuns::SetDots(int index) {
    for (size_t i = 0; i < listDotOn.size(); ++i) Show(listDotOn[i], int(i) != index);
}

void TabGuns::ViewOtherTab(TypeOfGuns t) {
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    currentTabGun = t;
    // The old tiles must go back before new ones are taken, or the list would hold two pages.
    ReturnTiles();
    if (auto* title = textTypeOfGuns.Get()) title->SetText(TitleOf(t));
    SetDots(int(t));

    const int equipped = gm->GetIDCurrentGun();
    int equippedIndex = -1;
    for (const DataGuns& row : gm->dataGuns) {
        if (row.typeOfGuns != t) continue;
        ButtonGunChild* tile = SpawnTile();
        if (!tile) continue;
        tile->SetGun(row, gm->CheckUnlockGun(row.idGun));
        // Taken before the tile is appended, so the current size is the index it is about to get.
        if (row.idGun == equipped) equippedIndex = int(listButtonCurrent.size());
        listButtonCurrent.emplace_back(tile);
    }
    while (int(listButtonCurrent.size()) < kTilesPerPage) {
        ButtonGunChild* tile = SpawnTile();
        // Without this exit a failing spawn would leave the size unchanged and the loop would
        // never end.
        if (!tile) break;
        tile->SetEmpty();
        listButtonCurrent.emplace_back(tile);
    }
    // Every page opens at the top of its grid.
    if (auto* s = scroll.Get()) {
        s->StopMovement();
        if (auto* c = s->content.Get()) c->anchoredPosition.y = 0.0f;
    }
    // On a page without the equipped gun no tile is marked, and the stat board and preview keep
    // the gun they showed before.
    if (equippedIndex >= 0) EquipCurrentButtonGun(equippedIndex);
    else
        for (auto& ref : listButtonCurrent)
            if (ButtonGunChild* tile = ref.Get()) {
                tile->SetEquip(false);
                tile->SetSelect(false);
            }

    if (MouseDrag* d = mouseDrag.Get()) {
        const int page = int(t);
        std::function<void()> forward, back;
        // The first page gets no backward step and the last no forward one: on page 3, 3 + 1 < 4
        // fails, so forward stays empty and its arrow is hidden. The target page is captured by
        // value because these locals are gone when the step runs.
        if (page + 1 < kPageCount) forward = [this, next = kPages[page + 1]] { ViewOtherTab(next); };
        if (page > 0) back = [this, previous = kPages[page - 1]] { ViewOtherTab(previous); };
        d->SetCallBackTouch(std::move(forward), std::move(back));
    }
}

int TabGuns::IndexOfGun(int idGun) const {
    // Empty tiles are skipped because they hold a default DataGuns, whose id must not be matched.
    for (size_t i = 0; i < listButtonCurrent.size(); ++i)
        if (ButtonGunChild* tile = listButtonCurrent[i].Get(); tile && !tile->empty() && tile->dataThisGun.idGun == idGun)
            return int(i);
    return -1;
}

void TabGuns::OnTile(ButtonGunChild& tile) {
    GameManager* gm = GameManager::Instance();
    int index = IndexOfGun(tile.dataThisGun.idGun);
    if (!gm || index < 0) return;
    // Ownership is asked of the manager at the time of the press, not taken from the lock drawn
    // when the page was built.
    SelectButtonGuns(index, gm->CheckUnlockGun(tile.dataThisGun.idGun));
}

void TabGuns::SelectButtonGuns(int index, bool isUnlock) {
    if (index < 0 || size_t(index) >= listButtonCurrent.size()) return;
    ButtonGunChild* clicked = listButtonCurrent[size_t(index)].Get();
    if (!clicked || clicked->empty()) return;
    if (isUnlock) {
        EquipCurrentButtonGun(index);
        return;
    }
    for (auto& ref : listButtonCurrent)
        if (ButtonGunChild* tile = ref.Get()) tile->SetSelect(tile == clicked); // equip marks stay
    dataGunCurrent = clicked->dataThisGun;
    FillStats(dataGunCurrent);
    // A locked gun is always previewed from its first skin, whatever was viewed before.
    currentViewIDSkin = 1;
    RefreshSkin();
}

void TabGuns::EquipCurrentButtonGun(int index) {
    GameManager* gm = GameManager::Instance();
    if (!gm || index < 0 || size_t(index) >= listButtonCurrent.size()) return;
    ButtonGunChild* clicked = listButtonCurrent[size_t(index)].Get();
    if (!clicked || clicked->empty()) return;
    for (auto& ref : listButtonCurrent)
        if (ButtonGunChild* tile = ref.Get()) {
            tile->SetSelect(tile == clicked);
            tile->SetEquip(tile == clicked);
        }
    dataGunCurrent = clicked->dataThisGun;
    // The setter is skipped when the gun is already current, as when a page with the equipped gun
    // is merely redrawn.
    if (gm->GetIDCurrentGun() != dataGunCurrent.idGun) gm->SetIDCurrentGun(dataGunCurrent.idGun);
    FillStats(dataGunCurrent);
    // Must come after SetIDCurrentGun: the skin read here is that of the manager's current gun,
    // which has to be the one just pressed.
    currentViewIDSkin = gm->GetIDSkinCurrentGun();
    RefreshSkin();
}

void TabGuns::FillStats(const DataGuns& g) {
    const bool premium = g.isPremium;
    if (auto* t = textNameGun.Get()) {
        t->SetText(g.nameGun);
        t->SetColor(premium ? colorPremium : colorBasic);
    }
    if (auto* t = textStatDamage.Get()) t->SetText(std::to_string(g.damageGun));
    if (auto* t = textStatMagazine.Get()) t->SetText(std::to_string(g.magazineGun));
    if (auto* t = textStatMode.Get()) t->SetText(EnumName(g.modeOfGuns));
    Show(imageBorderPremium, premium);
}

void TabGuns::RefreshSkin() {
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    // The viewed skin is kept within 1 to skins: with 3 skins, a view of 5 becomes 3. If the
    // manager reports none, the upper limit is not applied and the right button is off for skin 1.
    const int skins = gm->GetMaxSkinByID(dataGunCurrent.idGun);
    if (currentViewIDSkin < 1) currentViewIDSkin = 1;
    if (skins >= 1 && currentViewIDSkin > skins) currentViewIDSkin = skins;
    if (auto* t = textIDSkinCurrent.Get()) t->SetText("Skin " + std::to_string(currentViewIDSkin));
    // Locked: a gun the player does not own, or a skin of it they have not won.
    Show(imageLock, !SkinOwned(dataGunCurrent.idGun, currentViewIDSkin));
    if (auto* b = buttonSelectSkinLeft.Get()) b->interactable = currentViewIDSkin > 1;
    if (auto* b = buttonSelectSkinRight.Get()) b->interactable = currentViewIDSkin < skins;
    if (GunsAndOutfitsPanel* p = Panel()) p->ShowDataGun(dataGunCurrent, currentViewIDSkin);
}

void TabGuns::OnclickSkinLeft() {
    // The limit is checked here too, so the number cannot fall below 1 even if the button's state
    // is out of date.
    if (currentViewIDSkin <= 1) return;
    --currentViewIDSkin;
    OnSkinStep();
}

void TabGuns::OnclickSkinRight() {
    GameManager* gm = GameManager::Instance();
    if (!gm || currentViewIDSkin >= gm->GetMaxSkinByID(dataGunCurrent.idGun)) return;
    ++currentViewIDSkin;
    OnSkinStep();
}

void TabGuns::OnSkinStep() {
    // Stepping onto an owned skin of the equipped gun wears it.
    GameManager* gm = GameManager::Instance();
    // A skin that is not owned, or one of a gun that is not equipped, is only viewed: the stored
    // choice stays and RefreshSkin draws the lock where it applies.
    if (gm && gm->GetIDCurrentGun() == dataGunCurrent.idGun && SkinOwned(dataGunCurrent.idGun, currentViewIDSkin) &&
        gm->GetIDSkinCurrentGun() != currentViewIDSkin)
        gm->SetIDSkinCurrentGun(currentViewIDSkin);
    RefreshSkin();
}

} // namespace slowshot
