#pragma once
// Starts the analytics, remote configuration and push-messaging services; logs the level and
// rewarded-video events; copies the fetched remote values into the settings store, where the
// game reads them at use. Every logging operation does nothing until the analytics service
// reported itself ready (events before that are dropped, not queued).
#include <string>
#include <string_view>
#include <vector>

#include "foundation/RewardFor.h"
#include "foundation/SingletonDontDestroy.h"
#include "services/platform/AnalyticsService.h"

namespace slowshot {

class FirebaseManager : public SingletonDontDestroy<FirebaseManager> {
public:
    /// What a rewarded video is for (foundation/RewardFor.h).
    using RewardFor = slowshot::RewardFor;
    /// "Revive", "SkipLevel", ...; "Unknown" for a value outside the list.
    static const char* RewardForName(RewardFor value);

    /// Whether the analytics service is ready (false for the whole run when it is unavailable).
    bool FirebaseInitialized() const { return firebaseInitialized; }

    /// A level as event parameters write it: 005, 042, 123.
    static std::string GetLevelTracking(int level);

    // Level and video events; `level` is the current level number.
    void LogLevelStart(int level);               ///< "Lv_<level>_Start", then "Lv_Start"
    void LogLevelLose(int level, int checkPoint); ///< "Lv_Fail" with "CheckPoint"
    void LogLevelWin(int level);                  ///< "Lv_Win"
    void LogLevelReplay(int level);               ///< "Lv_Reset"
    void LogLevelSkip(int level);                 ///< "Lv_Skip"
    void LogLevelRevive(int level);               ///< "Lv_Revive"
    void LogLoadVideoFail(int count);             ///< "Load_Video" with the integer "count"
    void LogShowReward(int level, RewardFor rewardFor);        ///< "Ads_Reward"
    void LogShowRewardSuccess(int level, RewardFor rewardFor); ///< "Ads_Reward_Success"
    void LogShowRewardFail(int level, RewardFor rewardFor);    ///< "Ads_Reward_Fail"
    void LogEarnReward(int level, RewardFor rewardFor);        ///< "Ads_Reward_Earn"
    void LogReviveCoin(int level);                ///< "Revive_Coin"
    void LogShowNative(int level);                ///< "Ads_Native"
    void LogUsePowerUp(const std::string& type, int level); ///< "PowerUp_<type>"
    void LogUpdate();                             ///< "Update_Version"
    void LogNotUpdate();                          ///< "Not_Update"
    void LogLoadInterFail(int count);             ///< "Load_Inter"

    // The generic operations behind them.
    void LogEvent(const std::string& eventName);
    void LogEvent(const std::string& name, const std::string& parameterName, int parameterValue);
    void LogEvent(const std::string& name, const std::string& parameterName, const std::string& parameterValue);
    void LogEvent(const std::string& name, const std::string& parameterName, const std::string& parameterValue,
                  const std::string& parameterName2, const std::string& parameterValue2);

    /// The analytics user property "Level" (set by the level counter's setter). A refusal by
    /// the service is ignored.
    void SetUserPropertyLevel(int level);

    /// Copies the activated remote values into the settings store, in the order of the tuned
    /// keys, then saves it. A value that does not parse as its key's type is logged and the
    /// key keeps its stored value; a key the fetch did not bring is left alone.
    void ApplyRemoteValues();

protected:
    void Start() override;

private:
    void OnDependencies(int status);
    void StartRemoteConfig();
    void OnFetchComplete();
    /// The parameter list of the event being logged, `count` long; reused by every event, so
    /// that logging one in a frame of play allocates nothing.
    std::vector<AnalyticsParameter>& Parameters(size_t count);

    bool firebaseInitialized = false;
    std::vector<AnalyticsParameter> parameters_;
};

} // namespace slowshot
