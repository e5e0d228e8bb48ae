#pragma once
// Typed access to the shared preference keys, and the table of every persisted key of the game.
//
// Conventions of the store: a bool is the int 1 (true) or 0 (false) and reads as true only when it is
// 1; an enumeration value used as a key is stored under the value's name ("Speed"); dates use the tick
// form or the text form of game/DateTime.h. A getter marked "first read" stores its default when the
// key is missing, so the key exists from then on; every other getter returns its default and writes
// nothing. Every write is committed at once.
//
// All accessors use the preference store of World::Current(). Called with no World alive they log one
// error and work on a private in-memory store, so nothing crashes and no real data is touched.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "game/DateTime.h"
#include "game/GameTypes.h"

namespace Engine {
class PreferenceStore;
}

namespace Game {

class PlayerPrefKeys {
public:
    PlayerPrefKeys() = delete;

    /// Every fixed preference key of the game. Keys built from a name are listed as their prefix or
    /// suffix; enumeration names (runner, mask and arcade upgrades) come from ToString.
    struct Keys {
        static constexpr std::string_view Level = "Level";                            ///< int, 1, first read
        static constexpr std::string_view IsVibrationEnabled = "IsVibrationEnabled";  ///< bool, 1
        static constexpr std::string_view IsAudioEnabled = "IsAudioEnabled";          ///< bool, 1
        static constexpr std::string_view IsLargeTextEnabled = "IsLargeTextEnabled";  ///< bool, 0
        static constexpr std::string_view IsReducedShakeEnabled = "IsReducedShakeEnabled";  ///< bool, 0
        static constexpr std::string_view UserID = "UserID";                    ///< string, random id
        static constexpr std::string_view Quality = "Quality";                  ///< int, 1
        static constexpr std::string_view GoldCurrency = "GoldCurrency";        ///< float, 0
        static constexpr std::string_view DiamondCurrency = "DiamondCurrency";  ///< float, 0
        static constexpr std::string_view EnergyCurrency = "EnergyCurrency";    ///< float, 0
        static constexpr std::string_view ArcadeMoney = "ArcadeMoney";          ///< float, 10
        static constexpr std::string_view Money = "Money";                      ///< number, 0
        static constexpr std::string_view DidClaimRewardMultiplier = "DidClaimRewardMultiplier";  ///< bool, 0
        static constexpr std::string_view MaskCollectionIndex = "MaskCollectionIndex";            ///< int, 0
        static constexpr std::string_view PlayerRank = "PlayerRank";    ///< int, configured start rank
        static constexpr std::string_view PlayerScore = "PlayerScore";  ///< int, 50
        static constexpr std::string_view League = "League";            ///< int, 0
        static constexpr std::string_view LeaderboardTurnLevel =
            "LeaderboardTurnLevel";  ///< int, the level counter at the last rank turn, first read
        static constexpr std::string_view PlayerName = "PlayerName";  ///< string, localised "You"
        static constexpr std::string_view SelectedCountryIndex = "SelectedCountryIndex";  ///< int, 0
        static constexpr std::string_view SelectedIconIndex = "SelectedIconIndex";        ///< int, 0
        static constexpr std::string_view SelectedSkinIndex = "SelectedSkinIndex";        ///< int, 0
        static constexpr std::string_view SkinUnlockPrefix = "skinunlock_";      ///< + skin name: bool, 0
        static constexpr std::string_view SkinRewardedPrefix = "skinrewarded_";  ///< + skin name: int, 0
        static constexpr std::string_view ShopRenovationIndex = "ShopRenovationIndex";  ///< int, 0
        static constexpr std::string_view RenovationItemPrefix =
            "RenovationItem";  ///< + item id: string, "0_0"
        static constexpr std::string_view LastDailyMissionsResetDate =
            "LastDailyMissionsResetDate";                                          ///< ticks
        static constexpr std::string_view MissionCompletionSuffix = "Completion";  ///< mission id +: float, 0
        static constexpr std::string_view MissionCompletedSuffix = "Completed";    ///< mission id +: bool, 0
        static constexpr std::string_view MainMissionRewardClaimed = "MainMissionRewardClaimed";  ///< bool, 0
        static constexpr std::string_view LastLoginRewardClaimDate = "LastLoginRewardClaimDate";  ///< ticks
        static constexpr std::string_view LoginRewardsDay = "LoginRewardsDay";                    ///< int, 0
        static constexpr std::string_view LastWheelRewardDate = "LastWheelRewardDate";            ///< ticks
        static constexpr std::string_view LastFreeGoldClaimDate = "LastFreeGoldClaimDate";  ///< text form
        static constexpr std::string_view LastChestClaimDate = "LastChestClaimDate";        ///< text form
        static constexpr std::string_view IsReviewChecked = "IsReviewChecked";              ///< bool, 0
        static constexpr std::string_view AdsEnabled = "AdsEnabled";                        ///< bool, 1
        static constexpr std::string_view AdSkipTicketsHeld = "AdSkipTicketsHeld";          ///< int, 0
        static constexpr std::string_view ArcadePlayerMoney = "ArcadePlayerMoney";          ///< int, 100
        static constexpr std::string_view UnlockIndex = "UnlockIndex";                      ///< int, 0
        static constexpr std::string_view WorkerSuffix = "Worker";  ///< production line name +: bool, 0
        static constexpr std::string_view ArcadeTutorialIndex = "ArcadeTutorialIndex";  ///< int, 0
    };

    /// Defaults of the keys above that have a fixed one.
    struct Defaults {
        static constexpr int Level = 1;
        static constexpr bool IsVibrationEnabled = true;
        static constexpr bool IsAudioEnabled = true;
        static constexpr bool IsLargeTextEnabled = false;
        static constexpr bool IsReducedShakeEnabled = false;
        static constexpr int Quality = 1;
        static constexpr float Currency = 0.0f;  ///< gold, gems and energy
        static constexpr float ArcadeMoney = 10.0f;
        static constexpr int PlayerScore = 50;
        static constexpr std::string_view RenovationItem = "0_0";
        static constexpr bool AdsEnabled = true;
        static constexpr int ArcadePlayerMoney = 100;
        /// Age of the dates that default to "now minus three days".
        static constexpr int DateDaysAgo = 3;
        /// The term looked up for the default player name, and its text when no translation exists.
        static constexpr std::string_view PlayerNameTerm = "You";
    };

    // ---------------------------------------------------------------- settings and progress

    /// "IsAudioEnabled": sound on (default true).
    static bool GetIsAudioEnabled();
    static void SetIsAudioEnabled(bool enabled);
    /// "IsLargeTextEnabled": the UI's text is drawn larger (default false).
    static bool GetIsLargeTextEnabled();
    static void SetIsLargeTextEnabled(bool enabled);
    /// "IsReducedShakeEnabled": camera shakes are much weaker (default false).
    static bool GetIsReducedShakeEnabled();
    static void SetIsReducedShakeEnabled(bool enabled);
    /// "DidClaimRewardMultiplier": the reward multiplier was claimed at least once (default false).
    static bool GetDidClaimRewardMultiplier();
    static void SetDidClaimRewardMultiplier(bool claimed);

    // ---------------------------------------------------------------- daily features

    /// "LastWheelRewardDate" (tick form): the last spin; now minus 3 days when missing, not written.
    static DateTime GetLastWheelRewardDate();
    static void SetLastWheelRewardDate(DateTime date);
    /// "LastLoginRewardClaimDate" (tick form): first read stores now minus 3 days.
    static DateTime GetLastLoginRewardClaimDate();
    static void SetLastLoginRewardClaimDate(DateTime date);
    /// "LastDailyMissionsResetDate" (tick form): first read stores now minus 3 days.
    static DateTime GetLastDailyMissionsResetDate();
    static void SetLastDailyMissionsResetDate(DateTime date);
    /// id + "Completion": progress of one daily mission (default 0).
    static float GetMissionCompletionPercent(std::string_view id);
    static void SetMissionCompletionPercent(std::string_view id, float percent);
    /// id + "Completed": one daily mission completed (default false).
    static bool GetMissionCompleted(std::string_view id);
    static void SetMissionCompleted(std::string_view id, bool completed);
    /// "MainMissionRewardClaimed" (default false).
    static bool GetMainMissionRewardClaimed();
    static void SetMainMissionRewardClaimed(bool claimed);
    /// "LoginRewardsDay": consecutive login reward day (default 0).
    static int GetLoginRewardsDay();
    static void SetLoginRewardsDay(int day);
    /// "LastFreeGoldClaimDate" (text form): first read stores the minimum date.
    static DateTime GetLastFreeGoldClaimDate();
    static void SetLastFreeGoldClaimDate(DateTime date);
    /// "LastChestClaimDate" (text form): first read stores the minimum date.
    static DateTime GetLastChestClaimDate();
    static void SetLastChestClaimDate(DateTime date);

    // ---------------------------------------------------------------- player profile

    /// "SelectedCountryIndex" (default 0).
    static int GetSelectedCountry();
    static void SetSelectedCountry(int index);
    /// "PlayerName": the stored name, else the localised "You".
    static std::string GetPlayerName();
    static void SetPlayerName(std::string_view name);
    /// "SelectedIconIndex" (default 0).
    static int GetSelectedIcon();
    static void SetSelectedIcon(int index);
    /// The mask upgrade's level under its name ("StartMoney", default 0).
    static int GetUpgradeLevel(MaskUpgradeType type);
    static void SetUpgradeLevel(MaskUpgradeType type, int level);
    /// "SelectedSkinIndex" (default 0).
    static int GetSelectedSkinIndex();
    static void SetSelectedSkinIndex(int index);
    /// "skinunlock_" + name (default false).
    static bool GetSkinUnlocked(std::string_view name);
    static void SetSkinUnlocked(std::string_view name, bool unlocked);
    /// "skinrewarded_" + name: rewarded ads watched towards the skin (default 0).
    static int GetSkinRewardedCount(std::string_view name);
    /// Adds one to "skinrewarded_" + name (saturating at the int range).
    static void IncrementSkinRewardedCount(std::string_view name);
    /// `a` + `b` within the int range: stored counters saturate instead of wrapping.
    static int AddClamped(int a, int b);

    // ---------------------------------------------------------------- ads and identity

    /// "AdsEnabled" (default true).
    static bool GetAdsEnabled();
    static void SetAdsEnabled(bool enabled);
    /// "AdSkipTicketsHeld" (default 0).
    static int GetAdSkipTicketsHeld();
    static void SetAdSkipTicketsHeld(int count);
    /// "UserID", or a fresh random id when missing (not stored: the ad layer stores it once its SDK
    /// has started).
    static std::string GetUserID();
    static void SetUserId(std::string_view id);
    /// The country code of the ad mediation SDK followed by 16 characters drawn uniformly from a-z0-9.
    static std::string GetRandomID();
    /// The country code the ad mediation SDK reported with its configuration (empty until it has);
    /// the ad layer sets it.
    static std::string mediationCountryCode;
    /// Looks a localisation term up; empty (no localisation installed) or nullopt keeps the term's own
    /// text. The localisation layer installs it.
    static std::function<std::optional<std::string>(std::string_view term)> localize;

    /// Deletes every key of the preference store (the save file is untouched).
    static void ResetGameData();

    // ---------------------------------------------------------------- typed helpers for owned keys

    /// The store of World::Current() (a private in-memory one, after one error line, when none exists).
    static Engine::PreferenceStore& Store();
    /// A bool key: true only when the stored int is 1.
    static bool GetBool(std::string_view key, bool defaultValue);
    /// Stores 1 or 0.
    static void SetBool(std::string_view key, bool value);
    /// A tick-form date; when missing, `defaultValue`, also stored when `storeDefault`. A stored
    /// text that does not parse is logged and read as `defaultValue`.
    static DateTime GetTicksDate(std::string_view key, DateTime defaultValue, bool storeDefault);
    static void SetTicksDate(std::string_view key, DateTime date);
    /// A text-form date, with the same rules.
    static DateTime GetTextDate(std::string_view key, DateTime defaultValue, bool storeDefault);
    static void SetTextDate(std::string_view key, DateTime date);
};

}  // namespace Game
