#pragma once
// The game's icons, painted in code from vector shapes (signed distances, anti-aliased) into textures:
// no image files, crisp at any button size up to the painted size. Symbols are white with a soft dark
// shadow so that they read on any button colour; the money icons are painted in their own colours.
// Each picture is painted once per process and shared.

#include <functional>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/render/Image.h"

namespace Engine {
class Texture;
class World;
namespace UI {
class Text;
}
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
    Happy,           ///< a beaming face with star eyes (a won level)
    Top,             ///< a blouse, white to be tinted (the dress selection)
    Skirt,           ///< a flared skirt, white to be tinted
    Shoe,            ///< a high-heeled shoe, white to be tinted
    Sparkle,         ///< glitter: a four-pointed sparkle with a small one beside it
    Feather,         ///< a feather
    Heart,           ///< velvet: a heart
    Bow,             ///< a ribbon bow
    Sequins,         ///< three overlapping sequins
    Pearls,          ///< a string of pearls
    Lace,            ///< a lace doily
    Count
};

/// A picture painted from shapes given as signed distances in picture units (the picture spans -1..1 on
/// both axes, y up; negative inside), each laid over the ones before with an anti-aliased edge.
class Painter {
public:
    using Sdf = std::function<float(glm::vec2)>;
    /// A transparent square picture of `size` pixels.
    explicit Painter(int size);
    /// Paints the inside of `sdf` in `color`, moved by `offset`.
    void Fill(const Sdf& sdf, glm::vec4 color, glm::vec2 offset = glm::vec2(0.0f));
    /// A white (or `color`) symbol over its soft drop shadow.
    void Symbol(const Sdf& sdf, glm::vec4 color = glm::vec4(1.0f));
    /// The picture (the painter is empty afterwards).
    Engine::Image Take();

private:
    void Blend(int x, int y, glm::vec4 src);
    int _size;
    Engine::Image _image;
};

/// Signed distances of the basic shapes, in picture units.
namespace Shapes {
float Circle(glm::vec2 p, glm::vec2 centre, float radius);
/// A box of half-extents `half`, its corners rounded by `radius`.
float Box(glm::vec2 p, glm::vec2 centre, glm::vec2 half, float radius = 0.0f);
/// An ellipse (approximate distance, exact on the axes).
float Ellipse(glm::vec2 p, glm::vec2 centre, glm::vec2 radii);
/// Any simple polygon (convex or not).
float Polygon(glm::vec2 p, const std::vector<glm::vec2>& vertices);
inline float Union(float a, float b) {
    return a < b ? a : b;
}
/// `a` with `b` cut away.
inline float Cut(float a, float b) {
    return a > -b ? a : -b;
}
}  // namespace Shapes

/// The icon's name ("Coin", "Close", …), for object names and messages.
std::string_view Name(Icon icon);
/// The icon named `name` (as Name gives it), or Count when there is none.
Icon FromName(std::string_view name);
/// The icon painted into a square picture of `size` pixels (transparent background).
Engine::Image Paint(Icon icon, int size = 128);
/// Shows `icon` on a round badge that holds `glyph` (a text child of the badge): the painted icon of that
/// name in a "Picture" image over the badge (made on first use), the glyph emptied; or, for a name that
/// is no icon, the name itself as the glyph's text.
void ShowOnGlyph(Engine::World& world, Engine::UI::Text* glyph, std::string_view icon);
/// The shared texture of the icon (painted at 128 pixels on first use), registered in `world`'s material
/// library under "icon:" + its name so that copies of images showing it find it again.
std::shared_ptr<Engine::Texture> Get(Engine::World& world, Icon icon);

}  // namespace UI::Icons
