#pragma once
// The reward icons of the login reward tiles, drawn from procedural shapes: "Coin" (a gold coin),
// "Gem" (a blue gem), "Ticket" (an ad-skip ticket) and "Chest" (a treasure chest). An icon is one image
// (its colour, shape and turn) and a glyph text on its child "Glyph".

#include <glm/vec4.hpp>
#include <string_view>

#include "daily/loginrewards/LoginRewardsData.h"

namespace Engine::UI {
class Image;
}

namespace Daily {

/// Draws the icon `name` into `icon` multiplied by `tint`; an empty or unknown name draws the reward
/// type's own icon (an unknown one is logged once per name).
void ApplyRewardIcon(Engine::UI::Image& icon, std::string_view name, LoginReward::RewardType type,
                     glm::vec4 tint = glm::vec4(1.0f));

/// True when `name` is one of the icons above.
bool IsRewardIconName(std::string_view name);

}  // namespace Daily
