/*
 * Builds the outfit pages from pooled tiles and carries out what the player does on them: paging,
 * wearing, random draws and video unlocks. ViewOtherTab is the centre: it hands back the old
 * tiles, spawns the new page and marks the worn outfit, and both a draw's landing and a video's
 * reward go through it again so the tiles show the new state. Ownership and the worn id are kept
 * by GameManager, while listButtonCurrent mirrors just the open page. A draw settles its result in
 * RandomUnlock, plays it through Highlight and ends in Land.
 */
#include "ui/browser/TabOutfits.h"

#include <algorithm>
#include <string>

#include "core/GameManager.h"
#include "engine/core/Engine.h"
#include "engine/tween/Ease.h"
#include "engine/ui/LayoutGroup.h"
#include "foundation/RxManager.h"
#include "foundation/SmartPool.h"
#include "ui/browser/ButtonAdsUnlockBaseOutfit.h"
#include "ui/browser/ButtonRandomCoinOutfit.h"
#include "ui/browser/GunsAndOutfitsPanel.h"
#include "ui/Visibility.h"

namespace slowshot {

namespace {
// The order must follow the numeric values of TypeOfOutfits, because ViewOtherTab uses int(t) as a
// position in this array. From position 1, a swipe leads to kPages[2] or kPages[0].
constexpr TypeOfOutfits kPages[] = {TypeOfOutfits::CoinSkin, TypeOfOutfits::BaseSkin, TypeOfOutfits::PremiumSkin};
constexpr int kPageCount = 3;

// Null is accepted, so ReturnTiles can pass the special tile's reference even on a page that has
// none. Without a pool the object is destroyed at once instead of being kept for reuse.
void Despawn(engine::GameObject* g) {
    if (!g) return;
    if (SmartPool* pool = SmartPool::Instance()) pool->Despawn(g);
    else g->scene().DestroyImmediate(g);
}

const char* KindLabel(TypeOfOutfits t) {
    switch (t) {
    case TypeOfOutfits::CoinSkin: return "COIN SKIN";
    case TypeOfOutfits::BaseSkin: return "BASE SKIN";
    case TypeOfOutfits::PremiumSkin: return "PREMIUM SKIN";
    }
    return "";
}
} // namespace

GunsAndOutfitsPanel* TabOutfits::Panel() const { return gameObject()->GetComponentInParent<GunsAndOutfitsPanel>(); }

const char* TabOutfits::TitleOf(TypeOfOutfits t) {
    switch (t) {
    case TypeOfOutfits::CoinSkin: return "Coin Skin";
    case TypeOfOutfits::BaseSkin: return "Base Skin";
    case TypeOfOutfits::PremiumSkin: return "Premium Skin";
    }
    return "Coin Skin";
}

// Without a GameManager the base page lists nothing, since the offer can't be looked up; the other
// kinds are decided by the row alone.
bool TabOutfits::Lists(TypeOfOutfits t, const DataOutfit& o) {
    if (o.typeOfOutfits != t) return false;
    if (t != TypeOfOutfits::BaseSkin) return true;
    GameManager* gm = GameManager::Instance();
    return gm && gm->CheckViewOutfit(o.idOutfit);
}

// Registered here and not in OnEnable, so that showing the tab again does not add a second
// listener and start two videos per press.
void TabOutfits::Awake() {
    if (auto* b = buttonWatchAds.Get()) b->onClick.AddListener([this] { WatchAdsUnlockBaseOutfit(); }, this);
}

void TabOutfits::OnEnable() {
    Show(page, true);
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    // The board gets the worn outfit before the page opens, because ViewOtherTab fills the board
    // only when it finds that outfit among its tiles.
    dataOutfitCurrent = gm->GetDataOutfitById(gm->GetIDCurrentOutfit());
    ShowBoard(dataOutfitCurrent);
    ViewOtherTab(gm->GetTypeOfCurrentOutfit());
}

void TabOutfits::OnDisable() {
    if (gameObject()->IsBeingDestroyed()) return;
    // The outfit a roulette runs to is owned already: stopping the show loses nothing.
    roulette_.Kill();
    ReturnTiles();
    // The swipe callbacks capture this tab and would go on turning its pages while it is hidden.
    if (MouseDrag* d = mouseDrag.Get()) d->RemoveCallBackTouch();
    SetPageLook(0);
    Show(page, false);
}

void TabOutfits::ReturnTiles() {
    for (auto& ref : listButtonCurrent)
        if (ButtonOutfitChild* tile = ref.Get()) {
            // The handler captures this tab, so it is cleared before the tile goes back to the
            // pool, from where it may be spawned for another use.
            tile->onPress = nullptr;
            Despawn(tile->gameObject());
        }
    listButtonCurrent.clear();
    // The special tile is not in listButtonCurrent and has to be returned separately. Its
    // reference is reset because ScrollToTile takes a set one to mean that the grid has an extra
    // first cell.
    Despawn(specialTile_.Get());
    specialTile_.Reset();
}

// Returns null when there is no pool, the spawn fails or the object has no ButtonOutfitChild, so
// callers must check before use.
ButtonOutfitChild* TabOutfits::SpawnTile() {
    auto tpl = childUIOutfit.Get(engine().resources());
    SmartPool* pool = SmartPool::Instance();
    engine::Transform* grid = parrentListOutfits.Get();
    engine::GameObject* g = pool ? pool->SpawnInto(tpl, grid) : nullptr;
    if (!g) return nullptr;
    auto* tile = g->GetComponent<ButtonOutfitChild>();
    if (tile) tile->onPress = [this](ButtonOutfitChild& t) { OnTile(t); };
    return tile;
}

void TabOutfits::SpawnSpecialTile(TypeOfOutfits t) {
    const engine::TemplateRef* ref = t == TypeOfOutfits::CoinSkin   ? &buttonRandomCoinOutfit
                                     : t == TypeOfOutfits::BaseSkin ? &buttonWatchAdsUnlockBaseOutfit
                                                                    : nullptr;
    if (!ref) return;
    auto tpl = ref->Get(engine().resources());
    SmartPool* pool = SmartPool::Instance();
    engine::Transform* grid = parrentListOutfits.Get();
    engine::GameObject* g = pool ? pool->SpawnInto(tpl, grid) : nullptr;
    if (!g) return;
    // The tile asks this tab for its draw; it checks whether it can be pressed each time it shows.
    if (auto* coin = g->GetComponent<ButtonRandomCoinOutfit>()) coin->tab = this;
    if (auto* base = g->GetComponent<ButtonAdsUnlockBaseOutfit>()) base->tab = this;
    // ScrollToTile relies on this place: it counts outfit tile 0 as grid cell 1 whenever a special
    // tile exists.
    g->transform()->SetAsFirstSibling();
    specialTile_ = g;
}

void TabOutfits::SetPageLook(int index) {
    // The dots work the other way round from the backgrounds, as these objects are covers: for
    // index 1 of three pages, covers 0 and 2 show, but only background 1 does.
    for (size_t i = 0; i < listDotOn.size(); ++i) Show(listDotOn[i], int(i) != index);
    for (size_t i = 0; i < listbgTabOutfit.size(); ++i) Show(listbgTabOutfit[i], int(i) == index);
    for (size_t i = 0; i < listBGtitle.size(); ++i) Show(listBGtitle[i], int(i) == index);
}

void TabOutfits::ViewOtherTab(TypeOfOutfits t) {
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    currentTabOutfit = t;
    // The old tiles go back first, so the pool can hand them out again for the new page and
    // listButtonCurrent starts empty.
    ReturnTiles();
    if (auto* title = textTypeOfOutfit.Get()) title->SetText(TitleOf(t));
    SetPageLook(int(t));
    SpawnSpecialTile(t);

    const int worn = gm->GetIDCurrentOutfit();
    int wornIndex = -1;
    for (const DataOutfit& row : gm->dataOutfits) {
        if (!Lists(t, row)) continue;
        ButtonOutfitChild* tile = SpawnTile();
        if (!tile) continue;
        tile->SetOutfit(row, gm->CheckUnlockOutfit(row.idOutfit));
        // The size is read before the tile is appended, so it equals the index the tile is about
        // to get.
        if (row.idOutfit == worn) wornIndex = int(listButtonCurrent.size());
        listButtonCurrent.emplace_back(tile);
    }
    // The worn outfit's tile is marked (and put on the board); it is not selected again.
    for (size_t i = 0; i < listButtonCurrent.size(); ++i)
        if (ButtonOutfitChild* tile = listButtonCurrent[i].Get()) {
            tile->SetEquip(int(i) == wornIndex);
            tile->SetSelect(int(i) == wornIndex);
        }
    // When the worn outfit belongs to another page, the board keeps what it showed before.
    if (wornIndex >= 0) {
        dataOutfitCurrent = listButtonCurrent[size_t(wornIndex)]->dataThisOutfit;
        ShowBoard(dataOutfitCurrent);
    }
    // Three listed outfits get four empty tiles, nine get none. A failed spawn has to break out,
    // because the list would not grow and the loop would never end.
    while (int(listButtonCurrent.size()) < kTilesPerPage) {
        ButtonOutfitChild* tile = SpawnTile();
        if (!tile) break;
        tile->SetEmpty(t);
        listButtonCurrent.emplace_back(tile);
    }
    if (auto* s = scroll.Get()) {
        // Stopped before the jump to the top, so that leftover scroll speed does not carry the new
        // page away from its first row.
        s->StopMovement();
        if (auto* c = s->content.Get()) c->anchoredPosition.y = 0.0f;
    }
    if (MouseDrag* d = mouseDrag.Get()) {
        const int index = int(t);
        // A direction left empty has no page to go to: back on the first page, forward on the
        // last.
        std::function<void()> forward, back;
        if (index + 1 < kPageCount) forward = [this, next = kPages[index + 1]] { ViewOtherTab(next); };
        if (index > 0) back = [this, previous = kPages[index - 1]] { ViewOtherTab(previous); };
        d->SetCallBackTouch(std::move(forward), std::move(back));
    }
}

// Empty tiles are ruled out before the ids are compared, so whatever data such a tile carries
// can't match.
int TabOutfits::IndexOfOutfit(int id) const {
    for (size_t i = 0; i < listButtonCurrent.size(); ++i)
        if (ButtonOutfitChild* tile = listButtonCurrent[i].Get(); tile && !tile->empty() && tile->dataThisOutfit.idOutfit == id)
            return int(i);
    return -1;
}

// Presses are ignored while the roulette runs. The lock state is asked for at the moment of the
// press, not taken from when the tile was built.
void TabOutfits::OnTile(ButtonOutfitChild& tile) {
    GameManager* gm = GameManager::Instance();
    const int index = IndexOfOutfit(tile.dataThisOutfit.idOutfit);
    if (!gm || index < 0 || Busy()) return;
    SelectButtonOutfit(index, gm->CheckUnlockOutfit(tile.dataThisOutfit.idOutfit));
}

// The caller vouches for isUnlock; it is not checked again here. Either way the outfit ends up on
// the board and in the panel's preview, but only an unlocked one changes what is worn.
void TabOutfits::SelectButtonOutfit(int index, bool isUnlock) {
    if (index < 0 || size_t(index) >= listButtonCurrent.size()) return;
    ButtonOutfitChild* clicked = listButtonCurrent[size_t(index)].Get();
    if (!clicked || clicked->empty()) return;
    if (isUnlock) {
        EquipCurrentButtonOutfits(index);
    } else {
        for (auto& ref : listButtonCurrent)
            if (ButtonOutfitChild* tile = ref.Get()) tile->SetSelect(tile == clicked); // the worn mark stays
        dataOutfitCurrent = clicked->dataThisOutfit;
        indexCurrentBaseSkin = index;
        ShowBoard(dataOutfitCurrent);
    }
    if (GunsAndOutfitsPanel* p = Panel()) p->ShowDataOutfits(clicked->dataThisOutfit);
}

void TabOutfits::EquipCurrentButtonOutfits(int index) {
    GameManager* gm = GameManager::Instance();
    if (!gm || index < 0 || size_t(index) >= listButtonCurrent.size()) return;
    ButtonOutfitChild* clicked = listButtonCurrent[size_t(index)].Get();
    if (!clicked || clicked->empty()) return;
    for (auto& ref : listButtonCurrent)
        if (ButtonOutfitChild* tile = ref.Get()) {
            tile->SetSelect(tile == clicked);
            tile->SetEquip(tile == clicked);
        }
    dataOutfitCurrent = clicked->dataThisOutfit;
    // The id must be set before ShowBoard, which compares against it: the other way round the
    // board would say OWNED for the outfit just put on.
    gm->SetIDCurrentOutfit(dataOutfitCurrent.idOutfit);
    ShowBoard(dataOutfitCurrent);
}

void TabOutfits::ShowBoard(const DataOutfit& o) {
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    const bool owned = gm->CheckUnlockOutfit(o.idOutfit);
    const bool worn = owned && gm->GetIDCurrentOutfit() == o.idOutfit;
    if (auto* t = textNameOutfit.Get()) t->SetText(o.name);
    if (auto* t = textStateOutfit.Get()) {
        std::string state = worn ? "WORN" : owned ? "OWNED" : "LOCKED";
        t->SetText(std::string(KindLabel(o.typeOfOutfits)) + "\n<color=#FFD23F>" + state + "</color>");
    }
    // Only a locked base outfit can be had for a video.
    if (auto* b = buttonWatchAds.Get())
        b->gameObject()->SetActive(!owned && o.typeOfOutfits == TypeOfOutfits::BaseSkin);
}

// Drawn from the tiles and not from the whole outfit table, so a base draw stays within the
// offered outfits and the chosen one has a tile to land on.
std::vector<int> TabOutfits::Candidates() const {
    GameManager* gm = GameManager::Instance();
    std::vector<int> ids;
    if (!gm) return ids;
    for (const auto& ref : listButtonCurrent)
        if (ButtonOutfitChild* tile = ref.Get(); tile && !tile->empty() && !gm->CheckUnlockOutfit(tile->dataThisOutfit.idOutfit))
            ids.push_back(tile->dataThisOutfit.idOutfit);
    return ids;
}

bool TabOutfits::RandomCoinOutfit(int price, std::function<void()> finish) {
    return RandomUnlock(TypeOfOutfits::CoinSkin, price, std::move(finish));
}

bool TabOutfits::RandomBaseOutfit(std::function<void()> finish) {
    return RandomUnlock(TypeOfOutfits::BaseSkin, 0, std::move(finish));
}

// Each return of false comes before the roulette starts and leaves `finish` uncalled. On true the
// outfit is already the player's, and `finish` waits for Land.
bool TabOutfits::RandomUnlock(TypeOfOutfits kind, int price, std::function<void()> finish) {
    GameManager* gm = GameManager::Instance();
    if (!gm || Busy() || !gameObject()->activeInHierarchy() || !enabled()) return false;
    // Candidates reads the open page's tiles, so the right page has to be built before the draw.
    if (currentTabOutfit != kind || listButtonCurrent.empty()) ViewOtherTab(kind);
    // A candidate first: with none, nothing is taken.
    const std::vector<int> candidates = Candidates();
    if (candidates.empty()) return false;
    const int id = candidates[size_t(engine().random().Range(0, int(candidates.size())))];
    // The choice is kept before anything moves: paid and unlocked in one save.
    if (kind == TypeOfOutfits::CoinSkin) {
        if (!gm->BuyOutfit(id, price)) return false;
    } else {
        gm->UnlockOutfit(id);
    }
    // Only filled tiles count. They come first in the list, so v % tiles never reaches an empty
    // one, and a candidate exists, so the divisor is at least 1.
    int tiles = 0;
    for (const auto& ref : listButtonCurrent)
        if (ButtonOutfitChild* tile = ref.Get(); tile && !tile->empty()) ++tiles;
    const int target = IndexOfOutfit(id);
    rouletteOutfit_ = id;
    // Matches no tile, so the first Highlight scrolls to its tile even when that is tile 0.
    rouletteTile_ = -1;
    // The board keeps the secret until the highlight stops.
    if (auto* t = textNameOutfit.Get()) t->SetText("?");
    if (auto* t = textStateOutfit.Get()) t->SetText(std::string(KindLabel(kind)) + "\n<color=#FFD23F>ROLLING...</color>");
    if (auto* b = buttonWatchAds.Get()) b->gameObject()->SetActive(false);
    RxManager::ActiveInvisiblePanel.Publish(kRouletteBlockSeconds);
    // The highlight runs through the grid once and a bit, and stops on the chosen tile.
    engine::Ref<TabOutfits> self(this);
    // The end value makes the last step fall on the target: with 5 filled tiles and target 2, the
    // value runs from 0 to 7, passing tiles 0 to 4 and then 0, 1, 2, as 7 % 5 is 2. The callbacks
    // hold a Ref, not a bare pointer, so they do nothing once the tab is gone.
    roulette_ = engine()
                    .tweens()
                    .Int(0, target + tiles, kRouletteSeconds,
                         [self, tiles](int v) {
                             if (TabOutfits* t = self.Get()) t->Highlight(v % tiles);
                         })
                    .SetEase(engine::Ease::InOutQuad)
                    .SetTarget(this)
                    .OnComplete([self, kind, id, finish = std::move(finish)] {
                        if (TabOutfits* t = self.Get()) t->Land(kind, id, finish);
                    });
    return true;
}

void TabOutfits::Highlight(int index) {
    // The tween can report the same value several times in a row; the grid is scrolled only when
    // the tile changes.
    if (index != rouletteTile_) ScrollToTile(index);
    rouletteTile_ = index;
    for (size_t i = 0; i < listButtonCurrent.size(); ++i)
        if (ButtonOutfitChild* tile = listButtonCurrent[i].Get()) tile->SetSelect(int(i) == index);
}

void TabOutfits::ScrollToTile(int index) {
    engine::ui::ScrollView* s = scroll.Get();
    engine::ui::RectTransform* content = s ? s->content.Get() : nullptr;
    auto* grid = content ? content->gameObject()->GetComponent<engine::ui::GridLayout>() : nullptr;
    auto* view = s ? s->gameObject()->GetComponent<engine::ui::RectTransform>() : nullptr;
    if (!grid || !view || index < 0) return;
    // The content hangs from its top edge: its y is how far it is scrolled down the grid.
    const int columns = std::max(grid->columns, 1);
    // Example with 3 columns, cells 100 high, spacing 10, paddings adding up to 20 and 250
    // visible: outfit tile 5 behind a special tile is cell 6, in row 2. Its top is 220 and its
    // bottom 340, so from y = 0 the grid scrolls to 90.
    const int cell = index + (specialTile_ ? 1 : 0);
    const int cells = int(listButtonCurrent.size()) + (specialTile_ ? 1 : 0);
    const float pitch = grid->cellSize.y + grid->cellSpacing.y;
    const float top = float(cell / columns) * pitch;
    const float bottom = top + grid->cellSize.y + grid->padding.z + grid->padding.w;
    const float rows = float((cells + columns - 1) / columns);
    // The last row has no spacing below it, so one spacing is taken off again.
    const float height = grid->padding.z + grid->padding.w + rows * pitch - grid->cellSpacing.y;
    const float visible = view->rect().size().y;
    float y = content->anchoredPosition.y;
    if (bottom > y + visible) y = bottom - visible;
    // Checked second, so in a view too low for the whole span the tile's top edge wins over its
    // bottom.
    if (top < y) y = top;
    s->StopMovement();
    // The inner max keeps the upper bound from going negative when the content is shorter than the
    // view; std::clamp needs its bounds in order, and such a grid stays at 0.
    content->anchoredPosition.y = std::clamp(y, 0.0f, std::max(0.0f, height - visible));
}

void TabOutfits::Land(TypeOfOutfits kind, int id, const std::function<void()>& finish) {
    rouletteTile_ = -1;
    // Found again by its id: the page is built anew, the outfit now owned and worn.
    ViewOtherTab(kind);
    const int index = IndexOfOutfit(id);
    if (index >= 0) {
        // RandomUnlock has unlocked the outfit already, so true is passed. The call goes past
        // OnTile and its Busy check, and also updates the board and the preview.
        SelectButtonOutfit(index, true);
        ScrollToTile(index);
    }
    // Runs even if the outfit's tile was not found, so the one who started the draw still learns
    // that it is over.
    if (finish) finish();
}

void TabOutfits::WatchAdsUnlockBaseOutfit() {
    GameManager* gm = GameManager::Instance();
    if (!gm || Busy()) return;
    // Copied before the video starts, as the board may show another outfit by the time the reward
    // arrives.
    const int id = dataOutfitCurrent.idOutfit;
    if (dataOutfitCurrent.typeOfOutfits != TypeOfOutfits::BaseSkin || gm->CheckUnlockOutfit(id)) return;
    engine::Ref<TabOutfits> self(this);
    gm->ShowVideoReward(
        [self, id] {
            GameManager* m = GameManager::Instance();
            if (!m) return;
            m->UnlockOutfit(id); // owned and worn, whatever shows now
            TabOutfits* t = self.Get();
            // The reward is granted above this check, so closing the tab during the video costs
            // the player only the display. Tiles are rebuilt just for a tab that is showing.
            if (!t || !t->gameObject()->activeInHierarchy() || !t->enabled()) return;
            t->ViewOtherTab(TypeOfOutfits::BaseSkin);
            if (int index = t->IndexOfOutfit(id); index >= 0) {
                t->SelectButtonOutfit(index, true);
                t->ScrollToTile(index);
            }
        },
        FirebaseManager::RewardFor::UnlockBaseOutfit);
}

} // namespace slowshot
