#pragma once
// The painted pictures of the bonus kinds (a glove, a skate, a money case, a porter's badge), shared by
// the offer panels and the remaining-time indicator.

#include <memory>
#include <string_view>

namespace Engine {
class Texture;
class World;
}  // namespace Engine

namespace ArcadeIdle::Scripts::BonusItems {

/// The icon names content may use.
inline constexpr std::string_view BonusIconNames[] = {"Glove", "Skate", "MoneyCase", "Carrier"};

/// True for a name of BonusIconNames.
bool IsBonusIcon(std::string_view name);
/// The shared texture of the named icon (painted on first use), or null for an unknown name.
std::shared_ptr<Engine::Texture> BonusIcon(Engine::World& world, std::string_view name);

}  // namespace ArcadeIdle::Scripts::BonusItems
