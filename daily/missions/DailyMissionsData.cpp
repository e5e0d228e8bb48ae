/*
 * Builds the daily missions table, from JSON or from built-in values, and repairs what it can
 * before the table is shared as const. The reflection blocks tell the reader which keys fill which
 * members, with enumerations accepted by name or number. Load reads the plain fields in one pass
 * and the missions one by one, so that a bad entry costs only itself, and then runs Validate. If
 * the document cannot be used at all, it returns BuiltIn instead.
 */
#include "daily/missions/DailyMissionsData.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <string>

#include "daily/missions/RewardIcon.h"
#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/ReflectionBuilder.h"
#include "engine/core/World.h"

namespace Daily {
namespace {

using Mission = DailyMission;
using Reward = DailyMission::MissionReward;

// An enumeration field that reads its value's name ("CompleteLevels") or its number, and reads back
// as the name (the number for a value outside the enumeration).
template <class T, class E, int Count>
Engine::FieldInfo NamedEnumField(std::string name, E T::*member) {
    // Names are looked up by trying the values 0 to Count - 1, so the enumeration has to be
    // contiguous from 0 and Count has to grow with it. With a Count that is too small, a new name
    // would be rejected although its number would still be read.
    Engine::FieldInfo f;
    f.name = std::move(name);
    f.typeName = "enum";
    f.get = [member](const void* o) -> nlohmann::json {
        const E value = static_cast<const T*>(o)->*member;
        const std::string_view text = ToString(value);
        if (text.empty()) return static_cast<int>(value);
        return std::string(text);
    };
    f.set = [member](void* o, const nlohmann::json& v, std::string& error) {
        if (v.is_number_integer()) {
            // The number is not checked against the enumeration here. A 7 is stored as it is,
            // Validate logs it later, and the getter writes it back as 7 because it has no name.
            static_cast<T*>(o)->*member = static_cast<E>(v.get<int>());
            return true;
        }
        if (v.is_string()) {
            const std::string text = v.get<std::string>();
            for (int i = 0; i < Count; ++i)
                if (ToString(static_cast<E>(i)) == text) {
                    static_cast<T*>(o)->*member = static_cast<E>(i);
                    return true;
                }
            // On failure the member keeps the value it had and the caller gets the reason in
            // error.
            error = "unknown name '" + text + "'";
            return false;
        }
        error = "expected a name or a whole number, got " + std::string(v.type_name());
        return false;
    };
    return f;
}

}  // namespace
}  // namespace Daily

MM_REFLECT(Daily::DailyMission::MissionReward, "DailyMissionReward") {
    using T = Daily::DailyMission::MissionReward;
    type.Field("amount", &T::amount);
    // Added to the field list directly, because this field brings its own getter and setter that
    // understand names.
    type.Info().fields.push_back(Daily::NamedEnumField<T, T::RewardType, 2>("type", &T::type));
    type.Field("sprite", &T::sprite);
}

namespace Daily {
// Placed inside Daily, where nlohmann's argument-dependent lookup searches for this type's
// conversions, and ahead of the two blocks below that have fields of type MissionReward.
MM_JSON_VIA_REFLECTION(DailyMission::MissionReward)
}  // namespace Daily

MM_REFLECT(Daily::DailyMission, "DailyMission") {
    using T = Daily::DailyMission;
    type.Info().fields.push_back(Daily::NamedEnumField<T, T::MissionType, 2>("missionType", &T::missionType));
    type.Field("title", &T::title)
        .Field("preDescription", &T::preDescription)
        .Field("amount", &T::amount)
        .Field("postDescription", &T::postDescription)
        .Field("reward", &T::reward);
}

// The missions are read one by one (see Load), so they are not a reflected field here.
MM_REFLECT(Daily::DailyMissionsData, "DailyMissionsData") {
    using T = Daily::DailyMissionsData;
    type.Field("hoursBetweenDailyMissionsResets", &T::hoursBetweenDailyMissionsResets)
        .Field("mainReward", &T::mainReward)
        .Field("activeColor", &T::activeColor)
        .Field("deactiveColor", &T::deactiveColor)
        .Field("mainRewardActiveColor", &T::mainRewardActiveColor)
        .Field("mainRewardDeactiveColor", &T::mainRewardDeactiveColor);
}

namespace Daily {
namespace {

// The goal goes into the mission's own amount, which is separate from the amount inside its
// reward.
Mission MakeMission(Mission::MissionType type, int goal, const char* title, const char* pre, const char* post,
                    Reward reward) {
    Mission m;
    m.missionType = type;
    m.amount = goal;
    m.title = title;
    m.preDescription = pre;
    m.postDescription = post;
    m.reward = std::move(reward);
    return m;
}

// Repairs only what has a sensible substitute: a negative amount becomes 0 and an unknown icon
// name is cleared. An unknown currency is logged and left, and an empty icon name is accepted
// without a message.
void RepairReward(Reward& reward, std::string_view source, std::string_view where) {
    if (reward.amount < 0) {
        Engine::Log::Error(source, ": ", where, ": reward amount ", reward.amount,
                           " is negative; taken as 0");
        reward.amount = 0;
    }
    if (!reward.Currency())
        Engine::Log::Error(source, ": ", where, ": reward type ", static_cast<int>(reward.type),
                           " is neither Gem (0) nor Gold (1); claiming it pays nothing");
    if (!reward.sprite.empty() && !FindRewardIcon(reward.sprite)) {
        Engine::Log::Error(source, ": ", where, ": unknown reward icon '", reward.sprite,
                           "'; the currency's own icon is shown");
        reward.sprite.clear();
    }
}

}  // namespace

// Load's fallback and the controller's Awake use this table without calling Validate, so the
// values here must already meet its rules. The period is not set and stays at the default of 20 h.
DailyMissionsData DailyMissionsData::BuiltIn() {
    using Type = Mission::MissionType;
    using Pay = Reward::RewardType;
    DailyMissionsData data;
    data.mainReward = {50, Pay::Gem, "Chest"};
    // Missions of one type advance together: one won level moves the goals of 3, 8 and 15 at the
    // same time. Gold paid as a reward also raises the stored gold, so the 300 from the first
    // mission counts toward the EarnGold goals once it lands.
    data.missions = {
        MakeMission(Type::CompleteLevels, 3, "DailyMissions.WarmUp", "DailyMissions.CompleteLevelsPre",
                    "DailyMissions.CompleteLevelsPost", {300, Pay::Gold, "Coin"}),
        MakeMission(Type::EarnGold, 2000, "DailyMissions.PocketMoney", "DailyMissions.EarnGoldPre",
                    "DailyMissions.EarnGoldPost", {5, Pay::Gem, "Gem"}),
        MakeMission(Type::CompleteLevels, 8, "DailyMissions.MarketDay", "DailyMissions.CompleteLevelsPre",
                    "DailyMissions.CompleteLevelsPost", {10, Pay::Gem, "Gem"}),
        MakeMission(Type::EarnGold, 10000, "DailyMissions.CashFlow", "DailyMissions.EarnGoldPre",
                    "DailyMissions.EarnGoldPost", {1500, Pay::Gold, "Coin"}),
        MakeMission(Type::CompleteLevels, 15, "DailyMissions.MaskMaster", "DailyMissions.CompleteLevelsPre",
                    "DailyMissions.CompleteLevelsPost", {20, Pay::Gem, "Gem"}),
    };
    return data;
}

std::shared_ptr<const DailyMissionsData> DailyMissionsData::Load(Engine::World& world,
                                                                 std::string_view resourcePath) {
    Engine::Assets& assets = world.Get<Engine::Assets>();
    const std::string source = assets.DisplayName(resourcePath);
    std::string error;
    std::shared_ptr<const nlohmann::json> doc = assets.LoadJson(resourcePath, &error);
    if (!doc || !doc->is_object()) {
        // A null document means loading failed and error holds the reason; otherwise the file was
        // read but its top level is not an object.
        Engine::Log::Error(doc ? source + ": the daily missions table is not a JSON object" : error,
                           "; the built-in daily missions are used");
        return std::make_shared<const DailyMissionsData>(BuiltIn());
    }
    auto data = std::make_shared<DailyMissionsData>();
    // A copy, because the loaded document is const and shared. The "missions" key is removed since
    // it has no reflected field and is read separately below.
    nlohmann::json rest = *doc;
    rest.erase("missions");
    Engine::ReadDataFields(*Engine::TypeRegistry::Instance().Of<DailyMissionsData>(), data.get(), rest,
                           source);

    const auto it = doc->find("missions");
    if (it == doc->end() || !it->is_array()) {
        Engine::Log::Error(source, ": \"missions\" is missing or not a list; the built-in missions are used");
        // Only the list falls back; the period, main reward and colours read from the file are
        // kept. An empty list is still a list, so it does not come here and stays empty.
        data->missions = BuiltIn().missions;
    } else {
        const Engine::TypeInfo& missionType = *Engine::TypeRegistry::Instance().Of<Mission>();
        for (size_t i = 0; i < it->size(); ++i) {
            const std::string where = source + ": missions[" + std::to_string(i) + "]";
            const nlohmann::json& entry = (*it)[i];
            if (!entry.is_object()) {
                Engine::Log::Error(where, ": not an object; left out");
                // The remaining entries are still read, so one malformed mission does not cost the
                // player the others.
                continue;
            }
            Mission mission;
            Engine::ReadDataFields(missionType, &mission, entry, where);
            data->missions.push_back(std::move(mission));
        }
    }
    // Must happen before the return, where the table becomes const and can no longer be repaired.
    data->Validate(source);
    return data;
}

void DailyMissionsData::Validate(std::string_view source) {
    // Written as a negated comparison so that NaN is caught too, as every comparison with NaN is
    // false. Infinity passes that test and needs isfinite; with it the elapsed time could never
    // exceed the period.
    if (!(hoursBetweenDailyMissionsResets > 0.0f) || !std::isfinite(hoursBetweenDailyMissionsResets)) {
        Engine::Log::Error(source, ": hoursBetweenDailyMissionsResets ", hoursBetweenDailyMissionsResets,
                           " is not a positive number of hours; ", DefaultHoursBetweenResets, " is used");
        hoursBetweenDailyMissionsResets = DefaultHoursBetweenResets;
    }
    RepairReward(mainReward, source, "mainReward");
    // Logged but not replaced. MainRewardFraction returns 0 for an empty list, so the main reward
    // cannot be claimed either.
    if (missions.empty()) Engine::Log::Error(source, ": no missions; the panel lists none");
    for (size_t i = 0; i < missions.size(); ++i) {
        Mission& m = missions[i];
        const std::string where = "missions[" + std::to_string(i) + "]";
        // The mission stays in the list with its odd type, so it still gets a row and still counts
        // in the divisor of the main reward's fraction.
        if (ToString(m.missionType).empty())
            Engine::Log::Error(source, ": ", where, ": missionType ", static_cast<int>(m.missionType),
                               " is neither CompleteLevels (0) nor EarnGold (1); it never progresses");
        if (m.amount < 0) {
            Engine::Log::Error(source, ": ", where, ": goal ", m.amount, " is negative; taken as 0");
            m.amount = 0;
        }
        RepairReward(m.reward, source, where);
    }
}

}  // namespace Daily
