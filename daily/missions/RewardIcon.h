#pragma once
// The reward icons of the daily missions: the painted coin and gem of the currency displays, and a chest
// drawn as shapes.

#include <glm/vec4.hpp>
#include <optional>
#include <string_view>

#include "daily/missions/DailyMission.h"
#include "engine/ui/Image.h"
#include "ui/Icons.h"

namespace Daily {

/// How one reward icon is drawn inside its rectangle.
struct RewardIconLook {
    glm::vec4 color;
    Engine::UI::Image::Shape shape;
    /// Turn about the screen's normal, in degrees.
    float degrees = 0.0f;
    /// Part of the rectangle the shape fills (a turned square must shrink to stay inside).
    float scale = 1.0f;
    /// A band with a lock across the middle (the chest's), drawn by a child "Band"; none when clear.
    glm::vec4 bandColor{0.0f};
    /// The painted icon shown instead of the shape (Count: none).
    UI::Icons::Icon picture = UI::Icons::Icon::Count;
};

/// The look named `sprite` ("Coin", "Gem", "Chest"), or nothing for an unknown name.
std::optional<RewardIconLook> FindRewardIcon(std::string_view sprite);
/// The look of `reward`: its sprite's, else the icon of its currency (a coin for anything but gems).
RewardIconLook RewardIconOf(const DailyMission::MissionReward& reward);
/// Draws `reward`'s icon on `image` (its colour, shape, turn and scale, and the band of a look with one,
/// made on first use and hidden for looks without).
void ApplyRewardIcon(Engine::UI::Image& image, const DailyMission::MissionReward& reward);

}  // namespace Daily
