#pragma once
// The items of the roulette upgrade panel, from the data file "Data/UpgradeData". Each item's value at
// level L is startValue + increaseRate × L, shown between its prefix and postfix.

#include <glm/vec4.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace UI {

struct UpgradeDataItem {
    std::string name;
    /// One character drawn on the item's icon.
    std::string icon;
    glm::vec4 color{1.0f};
    float startValue = 0.0f;
    float increaseRate = 1.0f;
    std::string prefix = " ";
    std::string postfix = "%";

    /// The value at `level`.
    float ValueAt(int level) const { return startValue + increaseRate * static_cast<float>(level); }
    /// The value at `level` as shown: prefix, the value (no decimals unless it has them), postfix.
    std::string ValueText(int level) const;
};

struct UpgradeData {
    static constexpr const char* ResourcePath = "Data/UpgradeData";

    std::vector<UpgradeDataItem> items;

    /// Reads `resourcePath`; a broken file or entry is logged once with what and where, and skipped.
    static UpgradeData Load(std::string_view resourcePath = ResourcePath);
};

}  // namespace UI
