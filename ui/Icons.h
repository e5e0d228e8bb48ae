#pragma once
// The game's icons, painted in code from vector shapes (signed distances, anti-aliased) into textures:
// no image files, crisp at any button size up to the painted size. Symbols are white with a soft dark
// shadow so that they read on any button colour; the money icons are painted in their own colours.
// Each picture is painted once per process and shared.

#include <memory>
#include <string_view>

#include "engine/render/Image.h"

namespace Engine {
class Texture;
class World;
}  // namespace Engine

namespace UI::Icons {

enum class Icon {
    Coin,            ///< a gold coin with rim and shine (gold counters, flying coins)
    Gem,             ///< a cut blue gem
    Note,            ///< a green bank note
    Shop,            ///< a shop front with an awning
    Inventory,       ///< a carnival mask (the mask collection)
    Play,            ///< a play triangle
    Upgrade,         ///< an arrow up
    Event,           ///< a star
    Settings,        ///< a gear
    Close,           ///< a cross: the one close icon of every panel
    Check,           ///< a tick: a finished step
    Boss,            ///< a crowned skull: the boss level
    GateValue,       ///< a gate with a plus
    StartValue,      ///< a coin stack with an arrow
    BetterCustomer,  ///< a person with a star
    Speed,           ///< a lightning bolt
    Power,           ///< a flame
    Range,           ///< a target
    Lock,            ///< a padlock
    Home,            ///< a house: the way back to the main menu
    Pointer,         ///< a dial's pointer: tip at the top, hub at the bottom centre
    Count
};

/// The icon's name ("Coin", "Close", …), for object names and messages.
std::string_view Name(Icon icon);
/// The icon painted into a square picture of `size` pixels (transparent background).
Engine::Image Paint(Icon icon, int size = 128);
/// The shared texture of the icon (painted at 128 pixels on first use), registered in `world`'s material
/// library under "icon:" + its name so that copies of images showing it find it again.
std::shared_ptr<Engine::Texture> Get(Engine::World& world, Icon icon);

}  // namespace UI::Icons
