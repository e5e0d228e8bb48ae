#pragma once
// Physics layers 0..31 as bit masks, and the names of layers. Layers 0 to 5 carry the usual built-in
// names ("Default", "TransparentFX", "Ignore Raycast", "Water", "UI"); a game names its own layers when
// it builds its World. Names reset to the built-in ones when a World ends.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace Engine {

struct LayerMask {
    /// Bit n set: layer n is included.
    uint32_t value = 0;

    /// No layer.
    constexpr LayerMask() = default;
    /// The layers of the set bits.
    constexpr LayerMask(uint32_t bits) : value(bits) {}
    /// The bits, for masks combined with | and ~.
    constexpr operator uint32_t() const { return value; }

    /// Every layer.
    static constexpr LayerMask Everything() { return LayerMask(0xFFFFFFFFu); }
    /// The mask of one layer (an empty mask, after logging, for a layer outside 0..31).
    static LayerMask Of(int layer);
    /// True when `layer` (0..31) is in the mask.
    constexpr bool Contains(int layer) const {
        return layer >= 0 && layer < 32 && (value & (1u << static_cast<uint32_t>(layer))) != 0;
    }

    /// The mask of the named layers; unknown names are logged and left out.
    static LayerMask GetMask(std::initializer_list<std::string_view> layerNames);
    /// The layer with this name, or -1 when no layer has it.
    static int NameToLayer(std::string_view layerName);
    /// The name of a layer, or "" when it has none (or is outside 0..31).
    static std::string LayerToName(int layer);
    /// Names a layer (an empty name clears it). Refuses, with a logged error, a layer outside 0..31.
    static void SetLayerName(int layer, std::string name);
};

/// The layer whose name makes raycasts skip it unless asked for.
inline constexpr int kIgnoreRaycastLayer = 2;
/// Every layer but "Ignore Raycast": what queries use when no mask is given.
inline constexpr uint32_t kDefaultRaycastLayers = ~(1u << kIgnoreRaycastLayer);

}  // namespace Engine
