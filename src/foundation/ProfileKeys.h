#pragma once

namespace slowshot {

// Every settings-store key the game core reads or writes, spelled once. Keys are
// case-sensitive. Flags are stored as the presence of a key; id lists are strings that
// begin with a comma and hold each id followed by a comma (",0,3,12,").
namespace ProfileKeys {

inline constexpr const char* MapInGame = "MapInGame";           // int, default 1
inline constexpr const char* MoneyInGame = "MoneyInGame";       // int, default 0
inline constexpr const char* MoneySpentInGame = "MoneySpentInGame"; // int, default 0: every coin spent so far
inline constexpr const char* SpinInGame = "SpinInGame";         // int, default 0
// The fifteen mission counters use the mission kind's name as their key (int, default 0).
inline constexpr const char* KEY_DAILY_MISSIONS = "KEY_DAILY_MISSIONS"; // int, default yesterday's day of month
inline constexpr const char* KEY_DATA_MISSIONS = "KEY_DATA_MISSIONS";   // string (JSON)
// The local date the missions were drawn, "yyyy-MM-dd"; it decides over the day of the month.
inline constexpr const char* KEY_DAILY_MISSIONS_DATE = "KEY_DAILY_MISSIONS_DATE"; // string

// Guns: the key of gun 7 is "7" (a string of its unlocked skins, ",1,3,").
inline constexpr const char* KEY_UNLOCK_ID_GUN = "";
inline constexpr const char* KEY_ID_CURRENT_GUN_SELECTED = "KEY_ID_CURRENT_GUN_SELECTED"; // int, default 1
inline constexpr const char* KEY_ID_SKIN_GUN_SELECTED = "KEY_ID_SKIN_GUN_SELECTED";       // int, default 0

// Outfits.
inline constexpr const char* KEY_LIST_ID_OUTFITS_UNLOCK = "KEY_LIST_ID_OUTFITS_UNLOCK"; // string, ",0," at start
inline constexpr const char* KEY_LIST_ID_OUTFITS_VIEW = "KEY_LIST_ID_OUTFITS_VIEW";     // string, ",0," at start
inline constexpr const char* KEY_ID_CURRENT_OUTFITS_SELECTED = "KEY_ID_CURRENT_OUTFITS_SELECTED"; // int, default 0
inline constexpr const char* KEY_ID_OUTFIT_TRYING = "KEY_ID_OUTFIT_TRYING"; // int, present only while trying

// The character skin service of ShopManager.
inline constexpr const char* KEYSKIN = "KEYSKIN";         // + id: int, written as 1
inline constexpr const char* KEYTRYSKIN = "KEYTRYSKIN";   // + id: presence
inline constexpr const char* TRYSKIN = "TRYSKIN";         // int, default -1
inline constexpr const char* CURENTSKIN = "CURENTSKIN";   // int, default 0

// Remotely tuned settings (written by the remote configuration, read at use).
inline constexpr const char* PROCESS_IF_WIN_MAP = "PROCESS_IF_WIN_MAP";             // int, 5
inline constexpr const char* MONEY_RANDOM_COIN_OUTFIT = "MONEY_RANDOM_COIN_OUTFIT"; // int, 2000
inline constexpr const char* NUMBER_COIN_FREE_DAILY = "NUMBER_COIN_FREE_DAILY";     // int, 100
inline constexpr const char* LEVEL_X2COIN = "LEVEL_X2COIN";                         // int, 5
inline constexpr const char* TIME_FREE_SPIN = "TIME_FREE_SPIN";                     // int, 12 (hours)
inline constexpr const char* COIN_SPIN = "COIN_SPIN";                               // int, 500
inline constexpr const char* LEVEL_RATE = "LEVEL_RATE";                             // string, ",5,15,30,45,60,75,"
inline constexpr const char* LEGACY_VERSION = "LEGACY_VERSION";                     // string, ""
inline constexpr const char* FORCE_VERSION = "FORCE_VERSION";                       // string, ""
inline constexpr const char* NUMBER_DIE_SKIP_VIDEO = "NUMBER_DIE_SKIP_VIDEO";       // int, 3

// Keys whose meaning belongs to the panels and services (read and written there).
inline constexpr const char* KEY_PROCESS_WINNING_MAP = "KEY_PROCESS_WINNING_MAP"; // float, 0: new-outfit bar 0-1
inline constexpr const char* SpinRaward = "SpinRaward";                 // string, presence: today's wheel prizes
inline constexpr const char* LASTTIMESPINFREE = "LASTTIMESPINFREE";     // string, presence: date-time code
// Coins the wheel has won and not paid yet (the reward popup pays them when it closes).
inline constexpr const char* SpinPendingCoins = "SpinPendingCoins";     // int, presence
inline constexpr const char* LAST_TIME_CLAIM_COIN_FREE = "LAST_TIME_CLAIM_COIN_FREE"; // string, presence
inline constexpr const char* adsPackCoin1 = "adsPackCoin1";             // int, 0
inline constexpr const char* adsPackCoin2 = "adsPackCoin2";             // int, 0
inline constexpr const char* adsPackCoin3 = "adsPackCoin3";             // int, 0
inline constexpr const char* adsPackAmazing = "adsPackAmazing";         // int, 0
inline constexpr const char* CHECK_INTERNET = "CHECK_INTERNET";         // string, "SPIN,FREE_COIN,"
inline constexpr const char* NUMBER_MAP_CHECK_INTERNET = "NUMBER_MAP_CHECK_INTERNET"; // int, 10
inline constexpr const char* NumberInterFail = "NumberInterFail";       // int, 0
inline constexpr const char* MIN_VALUE_REVENUE = "MIN_VALUE_REVENUE";   // float, 1
inline constexpr const char* MAX_DAY_SEND_REVENUE = "MAX_DAY_SEND_REVENUE"; // int, 1
inline constexpr const char* revenueAd = "revenueAd";                   // + ad format: float, 0
inline constexpr const char* time_login_check_rev = "time_login_check_rev"; // + ad format: string, now
inline constexpr const char* MUSIC = "MUSIC";                           // int, presence (written as 1): off
inline constexpr const char* SOUND = "SOUND";                           // int, presence: off
inline constexpr const char* VIBRATION = "VIBRATION";                   // int, presence: off
inline constexpr const char* keyrate = "keyrate";                       // string, presence: rated

} // namespace ProfileKeys

} // namespace slowshot
