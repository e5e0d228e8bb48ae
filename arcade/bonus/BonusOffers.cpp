/*
 * Lays the authored bonus offers over a built-in set, so that callers get four usable offers
 * whatever the content file holds. The result is filled with defaults first; each entry is then
 * matched to its kind, checked field by field on a copy of the default, and stored only if nothing
 * in it is wrong. Problems never stop the loading: they are gathered as text lines and returned
 * with the offers for the caller to log.
 */
#include "arcade/bonus/BonusOffers.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include <nlohmann/json.hpp>

#include "arcade/bonus/BonusIcons.h"
#include "engine/assets/Assets.h"

namespace ArcadeIdle::Scripts::BonusItems {

namespace {

using Game::BonusItemType;

// The kinds' numbers serve as indexes into the four offers and into the loader's `seen` flags, so
// they have to stay within 0 to 3.
constexpr BonusItemType kKinds[] = {BonusItemType::Glove, BonusItemType::Skate, BonusItemType::Money,
                                    BonusItemType::Carrier};

// What an amount may be, per kind: the glove adds whole pile places, skates multiply the speed.
struct AmountRange {
    // Both ends are allowed values.
    float min, max;
};
// The skates' range starts just above 1, so a factor that would leave the speed unchanged or lower
// it is refused. Money and the carrier share the wide range, as their amounts are not applied as
// authored.
AmountRange RangeOf(BonusItemType type) {
    switch (type) {
        case BonusItemType::Glove:
            return {1.0f, 30.0f};
        case BonusItemType::Skate:
            return {1.01f, 3.0f};
        default:
            return {0.0f, 1e6f};
    }
}

// Longest bonus an offer may give, seconds.
constexpr float kMaxDuration = 900.0f;

}  // namespace

// %g keeps six significant digits and drops trailing zeros, which hides float noise: 1.01f prints
// as "1.01" and 60.0f as "60". From a million on it turns to exponents, so 1e6 prints as "1e+06".
std::string ShortNumber(double value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", value);
    return buffer;
}

// The values follow the field order of BonusOffer: kind, title, icon, amount, duration, prefix,
// detail. A number outside the four kinds gives an empty offer.
BonusOffer DefaultOffer(BonusItemType type) {
    switch (type) {
        case BonusItemType::Glove:
            return {"Glove", "GLOVE", "Glove", 4.0f, 60.0f, "+", " STACK"};
        case BonusItemType::Skate:
            return {"Skate", "SKATES", "Skate", 1.5f, 60.0f, "SPEED ", "%"};
        case BonusItemType::Money:
            return {"Money", "MONEY CASE", "MoneyCase", 0.0f, 0.0f, "+", ""};
        case BonusItemType::Carrier:
            return {"Carrier", "CARRIER", "Carrier", 1.0f, 60.0f, "+", " WORKER"};
    }
    return {};
}

BonusOffers LoadBonusOffers(Engine::Assets& assets, std::string_view source) {
    BonusOffers result;
    // Filled before anything can fail, so the early returns below already carry complete offers.
    for (BonusItemType type : kKinds)
        result.offers[static_cast<size_t>(type)] = DefaultOffer(type);
    const std::string file = assets.DisplayName(source);
    auto problem = [&](const std::string& where, const std::string& what) {
        result.problems.push_back(file + ": " + where + ": " + what);
    };
    std::string error;
    const std::shared_ptr<const nlohmann::json> document = assets.LoadJson(source, &error);
    if (!document) {
        result.problems.push_back(error + "; the built-in offers are used");
        return result;
    }
    const auto list = document->is_object() ? document->find("offers") : document->end();
    // The order of the tests matters: `list` is dereferenced only once it is known to point at an
    // entry.
    if (!document->is_object() || list == document->end() || !list->is_array()) {
        problem("offers", "expected a list of offers; the built-in offers are used");
        return result;
    }
    bool seen[4] = {false, false, false, false};
    for (size_t i = 0; i < list->size(); ++i) {
        const nlohmann::json& entry = (*list)[i];
        std::string where = "offers[" + std::to_string(i) + "]";
        if (!entry.is_object() || !entry.contains("kind") || !entry["kind"].is_string()) {
            problem(where, "needs a 'kind' (Glove, Skate, Money or Carrier); left out");
            continue;
        }
        const std::string kind = entry["kind"].get<std::string>();
        where += " (" + kind + ")";
        // Stays null when no kind has this name; otherwise it points into kKinds.
        const BonusItemType* type = nullptr;
        for (const BonusItemType& k : kKinds)
            if (Game::ToString(k) == kind) type = &k;
        if (!type) {
            problem(where, "unknown kind; left out");
            continue;
        }
        const size_t index = static_cast<size_t>(*type);
        if (seen[index]) {
            problem(where, "a second offer of this kind; left out");
            continue;
        }
        // Marked before the fields are checked, so a faulty entry still counts as its kind's
        // offer: a later correct entry of that kind is left out as a second one.
        seen[index] = true;
        // Keys that are absent keep the built-in value: {"kind": "Skate", "duration": 30} gives
        // the title SKATES, the factor 1.5 and 30 seconds.
        BonusOffer offer = DefaultOffer(*type);
        std::vector<std::string> faults;  // each costs the entry its authored values
        auto text = [&](const char* key, std::string& field) {
            if (!entry.contains(key)) return;
            if (entry[key].is_string()) {
                field = entry[key].get<std::string>();
            } else {
                faults.push_back(std::string("'") + key + "' must be a text");
            }
        };
        auto number = [&](const char* key, float& field, float min, float max) {
            if (!entry.contains(key)) return;
            const nlohmann::json& v = entry[key];
            // Anything that is not a number becomes NAN and ends in the same message as a value
            // out of range. The isfinite test is needed for that, since NAN compares false with
            // both limits. An amount of 5 for Skate gives "'amount' must be a number from 1.01 to
            // 3 (got 5)".
            const float value = v.is_number() ? v.get<float>() : NAN;
            if (!std::isfinite(value) || value < min || value > max) {
                faults.push_back(std::string("'") + key + "' must be a number from " + ShortNumber(min) +
                                 " to " + ShortNumber(max) + " (got " + v.dump() + ")");
            } else {
                field = value;
            }
        };
        text("title", offer.title);
        text("icon", offer.icon);
        text("prefix", offer.prefix);
        text("detail", offer.detail);
        const AmountRange range = RangeOf(*type);
        number("amount", offer.amount, range.min, range.max);
        number("duration", offer.duration, 0.0f, kMaxDuration);
        // Tested on the merged offer, after the icon key has been read.
        if (!IsBonusIcon(offer.icon)) faults.push_back("unknown icon '" + offer.icon + "'");
        for (const std::string& fault : faults)
            problem(where, fault + "; the built-in " + kind + " offer is used");
        // All or nothing: one fault drops the entry's correct fields too, so authored and built-in
        // values are not mixed because of a mistake.
        if (faults.empty()) result.offers[index] = offer;
    }
    // A misspelt kind therefore shows up twice: "Skates" is reported as unknown above, and Skate
    // as having no offer here.
    for (BonusItemType type : kKinds)
        if (!seen[static_cast<size_t>(type)])
            problem("offers",
                    "no offer for " + std::string(Game::ToString(type)) + "; the built-in one is used");
    return result;
}

}  // namespace ArcadeIdle::Scripts::BonusItems
