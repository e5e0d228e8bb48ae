#pragma once
// The leaderboard's pictures, painted in code: country flags, portraits, league badges and rank medals.
// Each is an RGBA texture made from an ordered list of filled shapes, anti-aliased by sampling every
// pixel four times. Shape coordinates are fractions of the picture: x from the left edge, y from the
// top edge, 0..1 (a shape may reach past the edges; the picture cuts it).
//
// The records below are what the data files hold (assets/Data/Leaderboard*.json, Leagues.json); a bad
// record is logged with the picture's name and painted as far as it makes sense, never dropped.

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Image.h"

namespace Engine {
class Texture;
}

namespace UI::Leaderboard {

/// One filled shape of a picture.
struct ArtShape {
    /// "rect" (the box), "ellipse" (inscribed in the box), "star" (inscribed in the box, a point up) or
    /// "polygon" (`points`, any simple outline, even-odd filled).
    std::string shape = "rect";
    glm::vec4 color{1.0f};
    /// left, top, right, bottom.
    glm::vec4 box{0.0f, 0.0f, 1.0f, 1.0f};
    std::vector<glm::vec2> points;
    /// Points of a star.
    int count = 5;
    /// Inner radius of a star as a fraction of its outer radius.
    float inner = 0.45f;
};

/// A country: its code, its name and its flag (equal or weighted bands, then any shapes on top).
struct CountryData {
    std::string code;
    std::string name;
    /// Band colours, top to bottom (or left to right when `vertical`).
    std::vector<glm::vec4> bands;
    /// Relative band widths; empty for equal bands.
    std::vector<float> weights;
    bool vertical = false;
    std::vector<ArtShape> shapes;
};

/// A portrait: a head and shoulders on a coloured ground, bare-faced ("face") or behind a carnival
/// mask ("mask").
struct PortraitData {
    std::string style = "face";
    glm::vec4 background{0.55f, 0.82f, 0.84f, 1.0f};
    glm::vec4 skin{0.94f, 0.76f, 0.62f, 1.0f};
    glm::vec4 hair{0.25f, 0.16f, 0.10f, 1.0f};
    glm::vec4 shirt{0.06f, 0.36f, 0.42f, 1.0f};
    /// The mask's colour (style "mask"); also a face's cap or headband colour.
    glm::vec4 accent{0.96f, 0.72f, 0.18f, 1.0f};
    /// 0 short, 1 long, 2 bun, 3 bald, 4 cap, 5 curly.
    int hairStyle = 0;
};

/// A league's badge: a shield in `color` with a `rim`, an emblem in `accent` and up to five stars.
struct BadgeData {
    glm::vec4 color{0.80f, 0.50f, 0.20f, 1.0f};
    glm::vec4 rim{0.45f, 0.25f, 0.08f, 1.0f};
    glm::vec4 accent{1.0f, 1.0f, 1.0f, 1.0f};
    /// "star", "crown", "gem", "laurel" or "flame".
    std::string emblem = "star";
    int stars = 0;
};

/// A medal for one of the top ranks (its number is drawn on it).
struct MedalData {
    glm::vec4 color{0.96f, 0.72f, 0.18f, 1.0f};
    glm::vec4 rim{0.72f, 0.48f, 0.06f, 1.0f};
    glm::vec4 ribbon{0.85f, 0.25f, 0.22f, 1.0f};
};

/// Pixel sizes of the pictures.
inline constexpr int FlagWidth = 96;
inline constexpr int FlagHeight = 64;
inline constexpr int PortraitSize = 96;
inline constexpr int BadgeSize = 128;
inline constexpr int MedalSize = 96;

/// Paints `shapes` in order over a transparent `width` × `height` picture; `name` is for error lines
/// (an unknown shape, a polygon with fewer than three points).
Engine::Image PaintShapes(const std::vector<ArtShape>& shapes, int width, int height, std::string_view name);

/// The shapes of each picture kind.
std::vector<ArtShape> FlagShapes(const CountryData& country);
std::vector<ArtShape> PortraitShapes(const PortraitData& portrait, std::string_view name);
std::vector<ArtShape> BadgeShapes(const BadgeData& badge, std::string_view name);
/// The medal of rank `rank` (1-based; ranks 1 to 9 get their digit).
std::vector<ArtShape> MedalShapes(const MedalData& medal, int rank);

/// A texture named `name` showing `image` (linear filtering, clamped edges).
std::shared_ptr<Engine::Texture> MakeArtTexture(Engine::Image image, std::string name);

}  // namespace UI::Leaderboard
