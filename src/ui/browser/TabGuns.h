#pragma once
// The guns tab of the browser: one page per gun category (Pistol, Submachine, Automatic,
// Premium) with a grid of pooled gun tiles, the stat board of the gun last pressed and its
// skin browser. Pressing an owned gun equips it; pressing a locked one shows its stats and
// its first skin, locked, and leaves the equipped gun as it was. The skin browser walks the
// skins of the gun on the board; stepping onto a skin the player owns of the equipped gun
// wears it (it is the one the next level's gun shows).
#include <vector>

#include "core/GameData.h"
#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/core/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "ui/browser/ButtonGunChild.h"
#include "ui/browser/MouseDrag.h"

namespace slowshot {

class GunsAndOutfitsPanel;

class TabGuns : public engine::Component {
public:
    /// Tiles of a page: a page with fewer guns is filled up with empty tiles, one with more
    /// shows them all (its grid scrolls).
    static constexpr int kTilesPerPage = 8;

    engine::Ref<engine::Transform> parrentListGuns;
    engine::TemplateRef childUIGun;
    engine::Ref<engine::ui::Text> textTypeOfGuns, textNameGun, textStatDamage, textStatMagazine, textStatMode;
    engine::Ref<engine::GameObject> imageBorderPremium;
    engine::Color colorPremium = engine::Color::Hex(0xFFD23F);
    engine::Color colorBasic = engine::Color::White();
    engine::Ref<engine::GameObject> imageLock;
    /// The fourth page dot: only the guns tab has four pages.
    engine::Ref<engine::GameObject> dot4;
    /// Per page, the dim cover of its dot: shown on every page but the one open.
    std::vector<engine::Ref<engine::GameObject>> listDotOn;
    engine::Ref<engine::ui::Button> buttonSelectSkinLeft, buttonSelectSkinRight;
    engine::Ref<engine::ui::Text> textIDSkinCurrent;
    engine::Ref<MouseDrag> mouseDrag;
    /// The page's title, arrows and grid: shown while this tab is.
    engine::Ref<engine::GameObject> page;
    engine::Ref<engine::ui::ScrollView> scroll;

    /// The page's tiles, in order (empty ones last).
    std::vector<engine::Ref<ButtonGunChild>> listButtonCurrent;
    /// The gun on the stat board.
    DataGuns dataGunCurrent;
    TypeOfGuns currentTabGun = TypeOfGuns::Pistols;
    /// The skin the skin browser shows (1 to the gun's numberSkin).
    int currentViewIDSkin = 1;

    static void Reflect(engine::TypeBuilder<TabGuns>& t) {
        t.Field("parrentListGuns", &TabGuns::parrentListGuns)
            .Field("childUIGun", &TabGuns::childUIGun)
            .Field("textTypeOfGuns", &TabGuns::textTypeOfGuns)
            .Field("textNameGun", &TabGuns::textNameGun)
            .Field("textStatDamage", &TabGuns::textStatDamage)
            .Field("textStatMagazine", &TabGuns::textStatMagazine)
            .Field("textStatMode", &TabGuns::textStatMode)
            .Field("imageBorderPremium", &TabGuns::imageBorderPremium)
            .Field("colorPremium", &TabGuns::colorPremium)
            .Field("colorBasic", &TabGuns::colorBasic)
            .Field("imageLock", &TabGuns::imageLock)
            .Field("dot4", &TabGuns::dot4)
            .Field("listDotOn", &TabGuns::listDotOn)
            .Field("buttonSelectSkinLeft", &TabGuns::buttonSelectSkinLeft)
            .Field("buttonSelectSkinRight", &TabGuns::buttonSelectSkinRight)
            .Field("textIDSkinCurrent", &TabGuns::textIDSkinCurrent)
            .Field("mouseDrag", &TabGuns::mouseDrag)
            .Field("page", &TabGuns::page)
            .Field("scroll", &TabGuns::scroll);
    }

    /// A page's title ("Pistol", "Submachine", "Automatic", "Premium").
    static const char* TitleOf(TypeOfGuns t);
    /// Opens the page of category `t`.
    void ViewOtherTab(TypeOfGuns t);
    /// A press on the tile at `index`: equips an owned gun, shows a locked one.
    void SelectButtonGuns(int index, bool isUnlock);
    /// Equips the gun of the tile at `index` and marks it.
    void EquipCurrentButtonGun(int index);
    /// The tile showing gun `idGun` on the open page, or -1.
    int IndexOfGun(int idGun) const;
    /// Whether the player owns skin `skin` of gun `idGun` (the first skin comes with the gun).
    static bool SkinOwned(int idGun, int skin);
    void OnclickSkinLeft();
    void OnclickSkinRight();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    /// The panel this tab belongs to (its previews).
    GunsAndOutfitsPanel* Panel() const;
    void ReturnTiles();
    ButtonGunChild* SpawnTile();
    void OnTile(ButtonGunChild& tile);
    void FillStats(const DataGuns& g);
    /// The skin text, the lock, the skin arrows and the preview, for currentViewIDSkin.
    void RefreshSkin();
    void OnSkinStep();
    void SetDots(int index);
};

} // namespace slowshot
