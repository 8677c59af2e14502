#pragma once
// The character skin service: which character skins are owned, tried and selected.
#include "foundation/SingletonDontDestroy.h"

namespace slowshot {

class ShopManager : public SingletonDontDestroy<ShopManager> {
public:
    bool IsOwnSkin(int /*skinId*/) const { return true; } // every character skin is free
    bool IsUnlockAllSkin() const { return true; }
    /// The skin being tried, or -1.
    int GetCurrentSkinTry() const;
    void RemoveTrySkin();
    bool IsTrySkin(int skinId) const;
    /// The skin being tried when there is one, else the selected skin.
    int GetSkinIdCurrent() const;
    bool IsSelectedSkin(int skinId) const { return skinId == GetSkinIdCurrent(); }
    void UnlockSkin(int skinId, bool showPopupNewSkin);
    void SetCurrentSkinSelect(int skinId);
    void PurchaseSkin(int skinId, bool showPopupNewSkin);
    void OnClickTrySkin(int skinId);
    /// Ends a try: forgets the tried skin's offer and the try itself.
    void CheckFinishTrySkin();

protected:
    void Awake() override;
};

} // namespace slowshot
