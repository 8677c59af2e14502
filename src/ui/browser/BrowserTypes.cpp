/*
 * Registers the component classes of the guns and outfits browser under their class names.
 * RegisterUiTypes calls it, so they are added along with the rest of the interface.
 */
#include "ui/browser/BrowserTypes.h"

#include "ui/browser/ButtonAdsUnlockBaseOutfit.h"
#include "ui/browser/ButtonGunChild.h"
#include "ui/browser/ButtonOutfitChild.h"
#include "ui/browser/ButtonRandomCoinOutfit.h"
#include "ui/browser/GunsAndOutfitsPanel.h"
#include "ui/browser/MouseDrag.h"
#include "ui/browser/TabGuns.h"
#include "ui/browser/TabOutfits.h"

namespace slowshot {

void RegisterBrowserTypes(engine::TypeRegistry& types) {
    // A new component of this browser needs its header included above and a line in this list.
    types.Add<GunsAndOutfitsPanel>("GunsAndOutfitsPanel");
    types.Add<TabGuns>("TabGuns");
    types.Add<TabOutfits>("TabOutfits");
    types.Add<ButtonGunChild>("ButtonGunChild");
    types.Add<ButtonOutfitChild>("ButtonOutfitChild");
    types.Add<MouseDrag>("MouseDrag");
    types.Add<ButtonRandomCoinOutfit>("ButtonRandomCoinOutfit");
    types.Add<ButtonAdsUnlockBaseOutfit>("ButtonAdsUnlockBaseOutfit");
}

} // namespace slowshot
