#pragma once
// The looks of the accessories offered by accessory gates, by accessory id ("Data/BonusGateData").

#include <map>
#include <string>
#include <string_view>

#include <glm/vec4.hpp>

namespace Game {

/// Resource of the accessory looks table.
inline constexpr std::string_view kBonusGateDataPath = "Data/BonusGateData";

struct BonusGateDataContainer {
    bool is3D = false;
    std::string name;
    /// The picture: a colour shown on the gate's quad.
    glm::vec4 icon{1.0f};
    /// The 3D model: a primitive name ("Sphere", "Cone", "Torus").
    std::string icon3D = "Sphere";
};

class BonusGateData {
public:
    std::map<int, BonusGateDataContainer> bonusGateData;
    /// The entry of `id`, or nullptr.
    const BonusGateDataContainer* Find(int id) const;
    /// Loads the table; bad entries are logged and skipped.
    static BonusGateData Load(std::string_view resourcePath = kBonusGateDataPath);
};

}  // namespace Game
