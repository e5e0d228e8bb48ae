#pragma once
// The mask levels: each level's price threshold and the look of its model, built from primitives so that
// higher levels visibly carry more (horns, gems, a crown). Content: "Data/MaskLevels".

#include <string>
#include <string_view>
#include <vector>

#include <glm/vec4.hpp>

namespace Engine {
class GameObject;
class Transform;
class World;
}  // namespace Engine

namespace Game {

/// Resource of the mask level table.
inline constexpr std::string_view kMaskLevelsPath = "Data/MaskLevels";

/// How a mask model is built.
struct MaskModelLook {
    /// Identity of the model; two levels with the same id count as the same model.
    int maskID = 0;
    glm::vec4 color{0.9f, 0.9f, 0.9f, 1.0f};
    glm::vec4 trimColor{0.2f, 0.2f, 0.2f, 1.0f};
    /// Width of the face plate (height is 1.2 x width).
    float size = 0.6f;
    /// Ornaments, each visible on the model: 0..2 horns, 0..5 gems along the brow, a crown on top.
    int horns = 0;
    int gems = 0;
    bool crown = false;
    /// Places where diamonds are set (count along the rim).
    int diamondPoints = 6;
    /// Bonus masks: accessories by id, each a small primitive hidden until gained.
    std::vector<int> accessories;
};

/// One mask level (or bonus mask): its threshold in points and its model.
struct MaskData {
    float maskPrice = 0.0f;
    MaskModelLook mask;
};

/// The two tables of the mask level content.
struct MaskLevelTable {
    std::vector<MaskData> masks;
    std::vector<MaskData> bonusMasks;
};

/// Loads `resourcePath`; bad entries are logged ("Data/MaskLevels: masks[2]: ...") and skipped. When fewer
/// than two levels remain, the built-in two-level table is used (logged).
MaskLevelTable LoadMaskLevels(std::string_view resourcePath = kMaskLevelsPath);

/// Creates the model of `look` under `parent`: a PlayerMask with its PriceTag, RainbowUV, diamond points,
/// wobble bones and (for accessories) a BonusMaskController. Never null.
Engine::GameObject* BuildMaskModel(Engine::World& world, Engine::Transform* parent,
                                   const MaskModelLook& look);

}  // namespace Game
