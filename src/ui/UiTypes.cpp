/*
 * Fills a type registry with the component classes of the interface, each under a text name equal
 * to its class name. The shop and browser groups are added by functions of their own, called from
 * here, so one call to RegisterUiTypes covers them too. The cheat types come last and depend on
 * the kind of build as well as on the caller's flag.
 */
#include "ui/UiTypes.h"

#include "services/AudioManager.h"
#include "services/SettingPanel.h"
#include "ui/browser/BrowserTypes.h"
#include "ui/panels/AttentionAnims.h"
#include "ui/panels/BossHealthBar.h"
#include "ui/panels/ButtonFreeCoin.h"
#include "ui/panels/ButtonMoneyView.h"
#include "ui/panels/DailyMissionsPanel.h"
#include "ui/panels/DebugTools.h"
#include "ui/panels/GamePlayPanel.h"
#include "ui/panels/InvisiblePanel.h"
#include "ui/panels/LevelChildUI.h"
#include "ui/panels/MainMenuPanel.h"
#include "ui/panels/MissionChild.h"
#include "ui/panels/NewOutfitPanel.h"
#include "ui/panels/Notice.h"
#include "ui/panels/PausePanel.h"
#include "ui/panels/RatePanel.h"
#include "ui/panels/ForceUpdatePanel.h"
#include "ui/panels/LegacyUpdatePanel.h"
#include "ui/panels/PlayAudioClick.h"
#include "ui/panels/PlayerUI.h"
#include "ui/panels/PopupReward.h"
#include "ui/panels/RevivePanel.h"
#include "ui/panels/RewardSpinChild.h"
#include "ui/panels/SpinPanel.h"
#include "ui/panels/TransitionPanel.h"
#include "ui/panels/UIBulletChild.h"
#include "ui/panels/UIManager.h"
#include "ui/panels/VideoAdDebugKeys.h"
#include "ui/panels/WheelOfFuture.h"
#include "ui/panels/WinPanel.h"
#include "ui/shop/ShopTypes.h"

namespace slowshot {

void RegisterUiTypes(engine::TypeRegistry& types, bool debugTools) {
    // The name is a plain string, separate from the class: renaming a class in code leaves its
    // registered name unchanged until the string is edited too.
    types.Add<UIManager>("UIManager");
    types.Add<VideoAdDebugKeys>("VideoAdDebugKeys");
    types.Add<MainMenuPanel>("MainMenuPanel");
    types.Add<LevelChildUI>("LevelChildUI");
    types.Add<TransitionPanel>("TransitionPanel");
    types.Add<Notice>("Notice");
    types.Add<InvisiblePanel>("InvisiblePanel");
    types.Add<PausePanel>("PausePanel");
    types.Add<RatePanel>("RatePanel");
    types.Add<ForceUpdatePanel>("ForceUpdatePanel");
    types.Add<LegacyUpdatePanel>("LegacyUpdatePanel");
    types.Add<IconNoticationAnim>("IconNoticationAnim");
    types.Add<AnimationTargetButton>("AnimationTargetButton");
    types.Add<PlayAudioClick>("PlayAudioClick");
    types.Add<GamePlayPanel>("GamePlayPanel");
    types.Add<UIBulletChild>("UIBulletChild");
    types.Add<BossHealthBar>("BossHealthBar");
    types.Add<PlayerUI>("PlayerUI");
    types.Add<ButtonMoneyView>("ButtonMoneyView");
    // AudioManager and SettingPanel are declared under services rather than ui, but they are
    // registered here with the panels.
    types.Add<AudioManager>("AudioManager");
    types.Add<SettingPanel>("SettingPanel");
    types.Add<WinPanel>("WinPanel");
    types.Add<RevivePanel>("RevivePanel");
    types.Add<PopupReward>("PopupReward");
    types.Add<NewOutfitPanel>("NewOutfitPanel");
    types.Add<DailyMissionsPanel>("DailyMissionsPanel");
    types.Add<MissionChild>("MissionChild");
    types.Add<ButtonFreeCoin>("ButtonFreeCoin");
    types.Add<SpinPanel>("SpinPanel");
    types.Add<WheelOfFuture>("WheelOfFuture");
    types.Add<RewardSpinChild>("RewardSpinChild");
    RegisterShopTypes(types);
    RegisterBrowserTypes(types);
#ifndef NDEBUG
    // The parameter is the function's own copy, so the caller's flag is untouched. Without NDEBUG,
    // a call with false still registers both cheat types; with NDEBUG, the caller's value decides.
    debugTools = true;
#endif
    if (debugTools) {
        types.Add<CheatLevel>("CheatLevel");
        types.Add<CheatUIGamePlay>("CheatUIGamePlay");
    }
}

} // namespace slowshot
