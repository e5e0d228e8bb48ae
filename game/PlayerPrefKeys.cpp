/*
 * Gives typed access to the game's saved preferences, with a default for each value that has not
 * been stored yet. Every getter and setter goes through Store(), which picks the current World's
 * preferences or a temporary in-memory store. Flags are kept as the integers 0 and 1, and dates as
 * text in one of two forms, a tick number or a readable date, so a key must be read and written
 * with the same pair of helpers. Per-mission and per-skin values get their keys by joining an id
 * or name with a fixed part.
 */
#include "game/PlayerPrefKeys.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <memory>

#include "engine/core/Log.h"
#include "engine/core/StaticState.h"
#include "engine/core/World.h"
#include "engine/store/StoreService.h"

namespace Game {

std::string PlayerPrefKeys::mediationCountryCode;
std::function<std::optional<std::string>(std::string_view)> PlayerPrefKeys::localize;
// Both values are process-wide and would otherwise carry over from one World to the next; a
// leftover localize callback could then refer to objects that are gone.
MM_STATIC_RESET(PlayerPrefKeys::mediationCountryCode);
MM_STATIC_RESET(PlayerPrefKeys::localize);

namespace {

// Missions pass the id first and the fixed part as a suffix, skins pass the fixed part first as a
// prefix. Swapping the arguments gives a different key, and values already saved would no longer
// be found.
std::string Join(std::string_view a, std::string_view b) {
    std::string key;
    key.reserve(a.size() + b.size());
    key.append(a).append(b);
    return key;
}

// Counts in blocks of 24 hours back from now, not in calendar days: 2 gives the moment 48 hours
// ago.
DateTime DaysAgo(int days) {
    return Dates::Now() - std::chrono::duration_cast<Ticks>(std::chrono::hours(24 * days));
}

}  // namespace

namespace {
// Where preferences go while no World is alive; it is dropped with the next World's end like every
// other piece of process-wide state.
std::unique_ptr<Engine::Store> g_noWorldStore;
MM_STATIC_RESET(g_noWorldStore);
}  // namespace

// Looked up on each call because the answer changes when a World starts or ends; a reference kept
// beyond that point may dangle. Nothing here copies values from the fallback into a World's store.
Engine::PreferenceStore& PlayerPrefKeys::Store() {
    if (Engine::World* world = Engine::World::Current()) return world->Get<Engine::StoreService>().Prefs();
    std::unique_ptr<Engine::Store>& fallback = g_noWorldStore;
    // The error is logged only when the fallback is created, so a run of accesses without a World
    // gives one line.
    if (!fallback) {
        Engine::Log::Error(
            "PlayerPrefKeys: no World is alive; preferences go to a temporary in-memory store");
        fallback = Engine::Store::InMemory();
    }
    return fallback->Preferences();
}

bool PlayerPrefKeys::GetBool(std::string_view key, bool defaultValue) {
    // Only a stored 1 counts as true; another integer, such as 2, reads as false whatever the
    // default is.
    return Store().GetInt(key, defaultValue ? 1 : 0) == 1;
}

void PlayerPrefKeys::SetBool(std::string_view key, bool value) {
    Store().SetInt(key, value ? 1 : 0);
}

// A missing key and a damaged value are treated differently. A missing key may have the default
// stored, as storeDefault says; damaged text gives the default but stays in the store, so each
// later read logs the error again until a setter replaces it.
DateTime PlayerPrefKeys::GetTicksDate(std::string_view key, DateTime defaultValue, bool storeDefault) {
    Engine::PreferenceStore& store = Store();
    if (!store.HasKey(key)) {
        // Storing pins the date. A default computed from the current time would otherwise move
        // forward with every read.
        if (storeDefault) SetTicksDate(key, defaultValue);
        return defaultValue;
    }
    const std::string text = store.GetString(key);
    int64_t binary = 0;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), binary);
    // Text that is empty, too large for 64 bits or followed by other characters is refused;
    // without the pointer test "123abc" would pass as 123.
    if (ec != std::errc{} || ptr != text.data() + text.size()) {
        Engine::Log::Error("PlayerPrefKeys: date '", key, "' holds '", text,
                           "', not a tick number; using the default");
        return defaultValue;
    }
    return Dates::FromBinary(binary);
}

void PlayerPrefKeys::SetTicksDate(std::string_view key, DateTime date) {
    // Decimal text keeps all 64 bits of the value, which an int preference could not hold.
    Store().SetString(key, std::to_string(Dates::ToBinary(date)));
}

// Follows the same rules as GetTicksDate for missing and damaged values, but for dates in readable
// form. That form goes down to seconds, so a stored date can lose its fraction of a second.
DateTime PlayerPrefKeys::GetTextDate(std::string_view key, DateTime defaultValue, bool storeDefault) {
    Engine::PreferenceStore& store = Store();
    if (!store.HasKey(key)) {
        if (storeDefault) SetTextDate(key, defaultValue);
        return defaultValue;
    }
    const std::string text = store.GetString(key);
    if (std::optional<DateTime> date = Dates::ParseText(text)) return *date;
    Engine::Log::Error("PlayerPrefKeys: date '", key, "' holds '", text,
                       "', not MM/dd/yyyy HH:mm:ss; using the default");
    return defaultValue;
}

void PlayerPrefKeys::SetTextDate(std::string_view key, DateTime date) {
    Store().SetString(key, Dates::ToText(date));
}

// ---------------------------------------------------------------- settings and progress

bool PlayerPrefKeys::GetIsAudioEnabled() {
    return GetBool(Keys::IsAudioEnabled, Defaults::IsAudioEnabled);
}
void PlayerPrefKeys::SetIsAudioEnabled(bool enabled) {
    SetBool(Keys::IsAudioEnabled, enabled);
}

bool PlayerPrefKeys::GetIsLargeTextEnabled() {
    return GetBool(Keys::IsLargeTextEnabled, Defaults::IsLargeTextEnabled);
}
void PlayerPrefKeys::SetIsLargeTextEnabled(bool enabled) {
    SetBool(Keys::IsLargeTextEnabled, enabled);
}

bool PlayerPrefKeys::GetIsReducedShakeEnabled() {
    return GetBool(Keys::IsReducedShakeEnabled, Defaults::IsReducedShakeEnabled);
}
void PlayerPrefKeys::SetIsReducedShakeEnabled(bool enabled) {
    SetBool(Keys::IsReducedShakeEnabled, enabled);
}

bool PlayerPrefKeys::GetDidClaimRewardMultiplier() {
    return GetBool(Keys::DidClaimRewardMultiplier, false);
}
void PlayerPrefKeys::SetDidClaimRewardMultiplier(bool claimed) {
    SetBool(Keys::DidClaimRewardMultiplier, claimed);
}

// ---------------------------------------------------------------- daily features

DateTime PlayerPrefKeys::GetLastWheelRewardDate() {
    // The default is not stored, so until a first wheel reward is saved this date keeps the same
    // distance from now, however much time passes.
    return GetTicksDate(Keys::LastWheelRewardDate, DaysAgo(Defaults::DateDaysAgo), false);
}
void PlayerPrefKeys::SetLastWheelRewardDate(DateTime date) {
    SetTicksDate(Keys::LastWheelRewardDate, date);
}

DateTime PlayerPrefKeys::GetLastLoginRewardClaimDate() {
    // Stored on the first read, unlike the wheel date, so the time since it grows from then on
    // even if nothing is claimed.
    return GetTicksDate(Keys::LastLoginRewardClaimDate, DaysAgo(Defaults::DateDaysAgo), true);
}
void PlayerPrefKeys::SetLastLoginRewardClaimDate(DateTime date) {
    SetTicksDate(Keys::LastLoginRewardClaimDate, date);
}

DateTime PlayerPrefKeys::GetLastDailyMissionsResetDate() {
    return GetTicksDate(Keys::LastDailyMissionsResetDate, DaysAgo(Defaults::DateDaysAgo), true);
}
void PlayerPrefKeys::SetLastDailyMissionsResetDate(DateTime date) {
    SetTicksDate(Keys::LastDailyMissionsResetDate, date);
}

float PlayerPrefKeys::GetMissionCompletionPercent(std::string_view id) {
    return Store().GetFloat(Join(id, Keys::MissionCompletionSuffix), 0.0f);
}
void PlayerPrefKeys::SetMissionCompletionPercent(std::string_view id, float percent) {
    Store().SetFloat(Join(id, Keys::MissionCompletionSuffix), percent);
}

bool PlayerPrefKeys::GetMissionCompleted(std::string_view id) {
    return GetBool(Join(id, Keys::MissionCompletedSuffix), false);
}
void PlayerPrefKeys::SetMissionCompleted(std::string_view id, bool completed) {
    SetBool(Join(id, Keys::MissionCompletedSuffix), completed);
}

bool PlayerPrefKeys::GetMainMissionRewardClaimed() {
    return GetBool(Keys::MainMissionRewardClaimed, false);
}
void PlayerPrefKeys::SetMainMissionRewardClaimed(bool claimed) {
    SetBool(Keys::MainMissionRewardClaimed, claimed);
}

int PlayerPrefKeys::GetLoginRewardsDay() {
    return Store().GetInt(Keys::LoginRewardsDay, 0);
}
void PlayerPrefKeys::SetLoginRewardsDay(int day) {
    Store().SetInt(Keys::LoginRewardsDay, day);
}

DateTime PlayerPrefKeys::GetLastFreeGoldClaimDate() {
    // With no claim saved, the earliest possible date is stored and returned, which puts the last
    // claim as far back as it can be.
    return GetTextDate(Keys::LastFreeGoldClaimDate, Dates::MinValue(), true);
}
void PlayerPrefKeys::SetLastFreeGoldClaimDate(DateTime date) {
    SetTextDate(Keys::LastFreeGoldClaimDate, date);
}

DateTime PlayerPrefKeys::GetLastChestClaimDate() {
    return GetTextDate(Keys::LastChestClaimDate, Dates::MinValue(), true);
}
void PlayerPrefKeys::SetLastChestClaimDate(DateTime date) {
    SetTextDate(Keys::LastChestClaimDate, date);
}

// ---------------------------------------------------------------- player profile

int PlayerPrefKeys::GetSelectedCountry() {
    return Store().GetInt(Keys::SelectedCountryIndex, 0);
}
void PlayerPrefKeys::SetSelectedCountry(int index) {
    Store().SetInt(Keys::SelectedCountryIndex, index);
}

std::string PlayerPrefKeys::GetPlayerName() {
    Engine::PreferenceStore& store = Store();
    // Tests for the key and not for empty text, so a name saved as empty is returned as it is. The
    // fallback below is not stored, so it follows the current translation, and the untranslated
    // term is used when there is no callback or it finds no text.
    if (store.HasKey(Keys::PlayerName)) return store.GetString(Keys::PlayerName);
    if (localize)
        if (std::optional<std::string> text = localize(Defaults::PlayerNameTerm)) return *text;
    return std::string(Defaults::PlayerNameTerm);
}
void PlayerPrefKeys::SetPlayerName(std::string_view name) {
    Store().SetString(Keys::PlayerName, name);
}

int PlayerPrefKeys::GetSelectedIcon() {
    return Store().GetInt(Keys::SelectedIconIndex, 0);
}
void PlayerPrefKeys::SetSelectedIcon(int index) {
    Store().SetInt(Keys::SelectedIconIndex, index);
}

int PlayerPrefKeys::GetUpgradeLevel(MaskUpgradeType type) {
    // The enum's text is itself the preference key, so changing what ToString returns would lose
    // the saved levels, and two types with the same text would share one.
    return Store().GetInt(ToString(type), 0);
}
void PlayerPrefKeys::SetUpgradeLevel(MaskUpgradeType type, int level) {
    Store().SetInt(ToString(type), level);
}

int PlayerPrefKeys::GetSelectedSkinIndex() {
    return Store().GetInt(Keys::SelectedSkinIndex, 0);
}
void PlayerPrefKeys::SetSelectedSkinIndex(int index) {
    Store().SetInt(Keys::SelectedSkinIndex, index);
}

bool PlayerPrefKeys::GetSkinUnlocked(std::string_view name) {
    return GetBool(Join(Keys::SkinUnlockPrefix, name), false);
}
void PlayerPrefKeys::SetSkinUnlocked(std::string_view name, bool unlocked) {
    SetBool(Join(Keys::SkinUnlockPrefix, name), unlocked);
}

int PlayerPrefKeys::GetSkinRewardedCount(std::string_view name) {
    return Store().GetInt(Join(Keys::SkinRewardedPrefix, name), 0);
}
// The sum is formed in 64 bits, where two ints cannot overflow, and then limited to the int range:
// 2147483647 + 1 gives 2147483648 and comes back as 2147483647.
int PlayerPrefKeys::AddClamped(int a, int b) {
    const int64_t sum = static_cast<int64_t>(a) + b;
    return static_cast<int>(
        std::clamp<int64_t>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

void PlayerPrefKeys::IncrementSkinRewardedCount(std::string_view name) {
    const std::string key = Join(Keys::SkinRewardedPrefix, name);
    // A missing count reads as 0, so the first call stores 1; at the int maximum the count stays
    // there and does not turn negative.
    Store().SetInt(key, AddClamped(Store().GetInt(key, 0), 1));
}

// ---------------------------------------------------------------- ads and identity

bool PlayerPrefKeys::GetAdsEnabled() {
    return GetBool(Keys::AdsEnabled, Defaults::AdsEnabled);
}
void PlayerPrefKeys::SetAdsEnabled(bool enabled) {
    SetBool(Keys::AdsEnabled, enabled);
}

int PlayerPrefKeys::GetAdSkipTicketsHeld() {
    return Store().GetInt(Keys::AdSkipTicketsHeld, 0);
}
void PlayerPrefKeys::SetAdSkipTicketsHeld(int count) {
    Store().SetInt(Keys::AdSkipTicketsHeld, count);
}

std::string PlayerPrefKeys::GetUserID() {
    Engine::PreferenceStore& store = Store();
    if (store.HasKey(Keys::UserID)) return store.GetString(Keys::UserID);
    // The generated id is not stored here. Until SetUserId has saved one, each call draws a new
    // id, so a caller that needs a stable id must save it.
    return GetRandomID();
}
void PlayerPrefKeys::SetUserId(std::string_view id) {
    Store().SetString(Keys::UserID, id);
}

std::string PlayerPrefKeys::GetRandomID() {
    static constexpr std::string_view kAlphabet = "abcdefghijklmnopqrstuvwxyz0123456789";
    // The World's source keeps seeded runs repeatable; with no World alive the id is still random.
    Engine::World* world = Engine::World::Current();
    // Declared at function level because the reference below may bind to it and is used until the
    // id is complete.
    Engine::RandomSource unseeded(std::random_device{}());
    Engine::RandomSource& random = world ? world->random : unseeded;
    std::string id = mediationCountryCode;
    // Appends 16 characters after the country code, so a two-letter code gives an id of 18. The
    // range's upper end must be exclusive: the alphabet has 36 characters, and index 36 would lie
    // past the last one.
    for (int i = 0; i < 16; ++i)
        id += kAlphabet[static_cast<size_t>(random.Range(0, static_cast<int>(kAlphabet.size())))];
    return id;
}

void PlayerPrefKeys::ResetGameData() {
    // Empties the whole store and not just the keys used in this class, so the level counter goes
    // too. The static country code and localize callback are not preferences and keep their
    // values.
    Store().DeleteAll();
}

}  // namespace Game
