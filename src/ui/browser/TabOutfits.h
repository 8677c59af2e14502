#pragma once
// The outfits tab of the browser: one page per outfit kind (Coin Skin, Base Skin, Premium
// Skin) with a grid of pooled outfit tiles, the first of the coin and base pages being their
// random-unlock button. Pressing an owned outfit wears it; pressing a locked one selects it
// (a locked base outfit can then be unlocked for a rewarded video). The base page lists only
// the base outfits the player has been offered.
//
// The random unlocks choose first and show after: the outfit is chosen among the page's
// locked ones, paid for (coin page) and unlocked in one save, and only then does the 3 s
// roulette run over the tiles to land on it. A quit during the roulette loses nothing. The
// roulette, the video and their endings name the outfit by its id, never by a tile's place,
// so a page rebuilt meanwhile still lands on the right tile.
#include <functional>
#include <vector>

#include "core/GameData.h"
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/core/Template.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "ui/browser/ButtonOutfitChild.h"
#include "ui/browser/MouseDrag.h"

namespace slowshot {

class GunsAndOutfitsPanel;

class TabOutfits : public engine::Component {
public:
    /// Outfit tiles of a page (its special first tile aside): a page with fewer outfits is
    /// filled up with empty tiles, one with more shows them all (its grid scrolls).
    static constexpr int kTilesPerPage = 7;
    static constexpr float kRouletteSeconds = 3.0f;
    /// Input is blocked a little longer than the roulette runs.
    static constexpr float kRouletteBlockSeconds = 3.1f;

    engine::Ref<engine::Transform> parrentListOutfits;
    engine::TemplateRef childUIOutfit;
    /// The special first tiles of the coin and the base page.
    engine::TemplateRef buttonRandomCoinOutfit, buttonWatchAdsUnlockBaseOutfit;
    engine::Ref<engine::ui::Text> textTypeOfOutfit;
    /// Per page, the dim cover of its dot: shown on every page but the one open.
    std::vector<engine::Ref<engine::GameObject>> listDotOn;
    /// Per page, its background and its title's background: shown on that page only.
    std::vector<engine::Ref<engine::GameObject>> listbgTabOutfit, listBGtitle;
    engine::Ref<MouseDrag> mouseDrag;
    engine::Ref<engine::GameObject> page;
    engine::Ref<engine::ui::ScrollView> scroll;
    /// The outfit stat board: the selected outfit's name, its kind and state, and the video
    /// button that unlocks a selected locked base outfit.
    engine::Ref<engine::ui::Text> textNameOutfit, textStateOutfit;
    engine::Ref<engine::ui::Button> buttonWatchAds;

    /// The page's outfit tiles, in order (empty ones last; the special tile is not one).
    std::vector<engine::Ref<ButtonOutfitChild>> listButtonCurrent;
    /// The outfit last pressed.
    DataOutfit dataOutfitCurrent;
    TypeOfOutfits currentTabOutfit = TypeOfOutfits::CoinSkin;
    /// The tile of the last locked outfit pressed.
    int indexCurrentBaseSkin = -1;

    static void Reflect(engine::TypeBuilder<TabOutfits>& t) {
        t.Field("parrentListOutfits", &TabOutfits::parrentListOutfits)
            .Field("childUIOutfit", &TabOutfits::childUIOutfit)
            .Field("buttonRandomCoinOutfit", &TabOutfits::buttonRandomCoinOutfit)
            .Field("buttonWatchAdsUnlockBaseOutfit", &TabOutfits::buttonWatchAdsUnlockBaseOutfit)
            .Field("textTypeOfOutfit", &TabOutfits::textTypeOfOutfit)
            .Field("listDotOn", &TabOutfits::listDotOn)
            .Field("listbgTabOutfit", &TabOutfits::listbgTabOutfit)
            .Field("listBGtitle", &TabOutfits::listBGtitle)
            .Field("mouseDrag", &TabOutfits::mouseDrag)
            .Field("page", &TabOutfits::page)
            .Field("scroll", &TabOutfits::scroll)
            .Field("textNameOutfit", &TabOutfits::textNameOutfit)
            .Field("textStateOutfit", &TabOutfits::textStateOutfit)
            .Field("buttonWatchAds", &TabOutfits::buttonWatchAds);
    }

    /// A page's title ("Coin Skin", "Base Skin", "Premium Skin").
    static const char* TitleOf(TypeOfOutfits t);
    /// Whether the page of kind `t` lists outfit `o` (the base page: offered ones only).
    static bool Lists(TypeOfOutfits t, const DataOutfit& o);
    /// Opens the page of kind `t`.
    void ViewOtherTab(TypeOfOutfits t);
    /// A press on the outfit tile at `index`: wears an owned outfit, selects a locked one.
    void SelectButtonOutfit(int index, bool isUnlock);
    void EquipCurrentButtonOutfits(int index);
    /// The tile showing outfit `id` on the open page, or -1.
    int IndexOfOutfit(int id) const;
    /// The coin page's random unlock for `price` coins: false (nothing taken, `finish` not
    /// called) when no coin outfit is locked, or when the coins are short (the coin shop opens).
    bool RandomCoinOutfit(int price, std::function<void()> finish);
    /// The base page's random unlock among the offered, locked base outfits; free.
    bool RandomBaseOutfit(std::function<void()> finish);
    /// A rewarded video that unlocks the selected locked base outfit.
    void WatchAdsUnlockBaseOutfit();
    /// The roulette is running.
    bool Busy() const { return roulette_.IsActive(); }
    /// The outfit the roulette runs to (-1 when none runs).
    int rouletteOutfit() const { return Busy() ? rouletteOutfit_ : -1; }
    /// The tile the roulette highlights now (-1 when none runs).
    int rouletteTile() const { return Busy() ? rouletteTile_ : -1; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    /// The panel this tab belongs to (its previews).
    GunsAndOutfitsPanel* Panel() const;
    void ReturnTiles();
    ButtonOutfitChild* SpawnTile();
    void SpawnSpecialTile(TypeOfOutfits t);
    void OnTile(ButtonOutfitChild& tile);
    void ShowBoard(const DataOutfit& o);
    void SetPageLook(int index);
    /// Locked outfits of the open page's tiles.
    std::vector<int> Candidates() const;
    bool RandomUnlock(TypeOfOutfits kind, int price, std::function<void()> finish);
    void Highlight(int tile);
    /// Scrolls the grid the least that shows outfit tile `index` whole.
    void ScrollToTile(int index);
    /// The roulette's end: the page of `kind` again, its tile of outfit `id` worn.
    void Land(TypeOfOutfits kind, int id, const std::function<void()>& finish);

    engine::Ref<engine::GameObject> specialTile_;
    engine::Tween roulette_;
    int rouletteOutfit_ = -1, rouletteTile_ = -1;
};

} // namespace slowshot
