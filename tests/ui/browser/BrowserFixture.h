#pragma once
// The shell on a fresh profile with the main menu open and the real ad stack on the local ad
// network (videos load and complete at once), and what the browser's tests look at.
#include <string>
#include <string_view>
#include <vector>

#include "ui/ShellFixture.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "foundation/RxManager.h"
#include "services/ads/MaxAds.h"
#include "services/platform/PlatformServices.h"
#include "ui/browser/ButtonAdsUnlockBaseOutfit.h"
#include "ui/browser/ButtonRandomCoinOutfit.h"
#include "ui/browser/GunsAndOutfitsPanel.h"
#include "ui/browser/TabGuns.h"
#include "ui/browser/TabOutfits.h"
#include "ui/panels/MainMenuPanel.h"

using namespace slowshot;

namespace browsertest {

class BrowserWorld {
public:
    explicit BrowserWorld(glm::ivec2 screen = {540, 960}, std::string_view adFill = "--ads-fill=1")
        : shell(dir.path(), screen) {
        const std::vector<std::string_view> args{"--ads-latency=0", "--headless", adFill};
        slowshot::PlatformServices::Instance()->ApplyArguments(args);
        FirebaseManager::Instance();
        MaxAds::Instance();
        blocker = RxManager::ActiveInvisiblePanel.Subscribe([this](float s) { blocks.push_back(s); });
        ui().SetActiveMainMenuPanel(true);
        Frames(4);
    }
    ~BrowserWorld() { blocker.Dispose(); }

    UIManager& ui() { return *shell.manager; }
    GameManager& gm() { return *GameManager::Instance(); }
    MainMenuPanel& menu() { return *ui().GetMainMenu(); }
    GunsAndOutfitsPanel& panel() { return *ui().gunsAndOutfitsPanel->GetComponent<GunsAndOutfitsPanel>(); }
    TabGuns& guns() { return *panel().tabGuns; }
    TabOutfits& outfits() { return *panel().tabOutfits; }
    void Frames(int n) { shell.Frame(n); }
    void Seconds(float s) { shell.Frame(int(s * 60.0f + 0.5f)); }
    /// Spends every coin, then pays `coins` (stored at once).
    void SetCoins(int coins) {
        gm().UseMoneyFor([] {}, gm().GetMoneyCurrent());
        if (coins > 0) gm().AddMoneyTween(coins);
    }

    /// Taps the menu's GUNS tile and waits out the opening.
    void Open() {
        shell.Tap(ui().mainMenuPanel.Get(), "Guns");
        Seconds(0.7f);
    }
    /// Taps the OUTFITS tab and waits out the switch.
    void OpenOutfits() {
        TapButton(panel().buttonTabOutfits.Get());
        Seconds(1.1f);
    }
    /// A tap at the centre of a button, as a finger would.
    void TapButton(engine::ui::Button* b) {
        ASSERT_NE(b, nullptr);
        auto* rect = b->gameObject()->GetComponent<engine::ui::RectTransform>();
        shell.input().Tap(rect->screenRect().center());
        Frames(2);
    }
    /// The gun tile showing gun `id` on the open page.
    ButtonGunChild* GunTile(int id) {
        int i = guns().IndexOfGun(id);
        return i < 0 ? nullptr : guns().listButtonCurrent[size_t(i)].Get();
    }
    ButtonOutfitChild* OutfitTile(int id) {
        int i = outfits().IndexOfOutfit(id);
        return i < 0 ? nullptr : outfits().listButtonCurrent[size_t(i)].Get();
    }
    /// The special first tile of the open outfit page, if it has one.
    template <class T> T* SpecialTile() {
        engine::Transform* grid = outfits().parrentListOutfits.Get();
        for (size_t i = 0; grid && i < grid->childCount(); ++i)
            if (auto* t = grid->GetChild(i)->gameObject()->GetComponent<T>(); t && t->gameObject()->activeSelf()) return t;
        return nullptr;
    }
    static bool Shown(const engine::Ref<engine::GameObject>& g) { return g.Get() && g->activeInHierarchy(); }
    template <class T> static bool Shown(const engine::Ref<T>& c) { return c.Get() && c->gameObject()->activeInHierarchy(); }

    TempDirectory dir;
    shelltest::Shell shell;
    std::vector<float> blocks;

private:
    engine::Subscription blocker;
};

/// Coin outfits of the table, in table order.
inline std::vector<int> OutfitsOfKind(const GameManager& gm, TypeOfOutfits kind) {
    std::vector<int> ids;
    for (const DataOutfit& o : gm.dataOutfits)
        if (o.typeOfOutfits == kind) ids.push_back(o.idOutfit);
    return ids;
}

} // namespace browsertest
