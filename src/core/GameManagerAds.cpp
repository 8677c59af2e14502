// GameManager: the door to rewarded videos, and the level as an analytics user property.
#include "core/GameManager.h"
#include "foundation/RxManager.h"
#include "services/ads/MaxAds.h"
#include "services/analytics/ApsflyerTracking.h"

namespace slowshot {

void GameManager::ShowVideoReward(std::function<void()> callbackSuccess, FirebaseManager::RewardFor rewardFor) {
    ApsflyerTracking::SendEventShowReward();
    FirebaseManager* firebase = FirebaseManager::Instance();
    const int level = Map();
    if (firebase) firebase->LogShowReward(level, rewardFor);
    MaxAds* ads = MaxAds::Instance();
    if (!ads || !ads->IsRewardedAdReady()) {
        if (firebase) firebase->LogShowRewardFail(level, rewardFor);
        RxManager::ActionNotice.Publish(kVideoUnavailableNotice);
        return;
    }
    if (firebase) firebase->LogShowRewardSuccess(level, rewardFor);
    // The pay-out: the only place a rewarded video's reward is paid.
    ads->ShowRewardedAd([self = engine::Ref<GameManager>(this), callbackSuccess = std::move(callbackSuccess), rewardFor] {
        if (GameManager* gm = self.Get()) {
            if (FirebaseManager* f = FirebaseManager::Instance()) f->LogEarnReward(gm->Map(), rewardFor);
            // Watched to the end: this callback runs only then.
            gm->AddMissionCounter(TypeOfMission::WatchAds);
        }
        if (callbackSuccess) callbackSuccess();
    });
}

void GameManager::ReportLevelToAnalytics(int level) {
    // Looked up, not created: without an analytics manager there is nothing to tell.
    if (FirebaseManager* firebase = scene().FindObjectOfType<FirebaseManager>()) firebase->SetUserPropertyLevel(level);
}

} // namespace slowshot
