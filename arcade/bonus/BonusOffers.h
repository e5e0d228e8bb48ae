#pragma once
// The authored data of the four bonus offers, read from the content file OffersSource:
//
//   {"offers": [{"kind": "Skate", "title": "SKATES", "icon": "Skate", "amount": 1.5, "duration": 60,
//                "prefix": "SPEED ", "detail": "%"}, ...]}
//
// `kind` is Glove, Skate, Money or Carrier; `icon` one of BonusIconNames; `amount` what the bonus gives
// (extra pile places for the glove, a speed factor for skates; the money amount is computed when its
// offer opens and the carrier's is only shown); `duration` real seconds (0: no end). A bad or missing
// entry keeps the built-in default of its kind; each problem is one line naming the file and the entry.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "game/GameTypes.h"

namespace Engine {
class Assets;
}

namespace ArcadeIdle::Scripts::BonusItems {

/// The content file of the offers.
inline constexpr const char* OffersSource = "Arcade/BonusOffers";

/// One kind's offer as authored.
struct BonusOffer {
    std::string kind;
    /// The panel's heading.
    std::string title;
    /// The painted icon's name.
    std::string icon;
    float amount = 0.0f;
    float duration = 0.0f;
    /// Put before the amount.
    std::string prefix;
    /// Put after the amount.
    std::string detail;
};

/// The four offers by kind number, and the problems met reading them.
struct BonusOffers {
    std::array<BonusOffer, 4> offers;
    std::vector<std::string> problems;
    const BonusOffer& Of(Game::BonusItemType type) const { return offers[static_cast<size_t>(type)]; }
};

/// A number as the problem lines write it: "1.5", "20", "0.01".
std::string ShortNumber(double value);

/// The built-in offer of `type`.
BonusOffer DefaultOffer(Game::BonusItemType type);
/// Reads `source`; entries with a problem keep their defaults.
BonusOffers LoadBonusOffers(Engine::Assets& assets, std::string_view source = OffersSource);

}  // namespace ArcadeIdle::Scripts::BonusItems
