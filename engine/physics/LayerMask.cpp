/*
 * Translates between layer numbers, names and bit masks through one process-wide table of 32
 * names, where the index is the layer number. Masks hold bits and not names, so a rename changes
 * later lookups but leaves masks already built as they were.
 */
#include "engine/physics/LayerMask.h"

#include <array>

#include "engine/core/Log.h"
#include "engine/core/StaticState.h"

namespace Engine {

namespace {

std::array<std::string, 32> BuiltInNames() {
    std::array<std::string, 32> names;
    names[0] = "Default";
    names[1] = "TransparentFX";
    names[2] = "Ignore Raycast";
    names[4] = "Water";
    names[5] = "UI";
    return names;
}

// A function-local static is built on first use, so the table is ready even for code that runs
// during static initialisation.
std::array<std::string, 32>& Names() {
    static std::array<std::string, 32> names = BuiltInNames();
    return names;
}

// The table outlives a World, so names given by one game would carry over without this callback.
const bool g_resetNames = StaticState::Register([] { Names() = BuiltInNames(); });

}  // namespace

LayerMask LayerMask::Of(int layer) {
    if (layer < 0 || layer > 31) {
        Log::Error("LayerMask.Of: layer ", layer, " is outside 0..31");
        return {};
    }
    return LayerMask(1u << static_cast<uint32_t>(layer));
}

LayerMask LayerMask::GetMask(std::initializer_list<std::string_view> layerNames) {
    uint32_t bits = 0;
    for (std::string_view name : layerNames) {
        const int layer = NameToLayer(name);
        if (layer < 0) {
            Log::Error("LayerMask.GetMask: no layer is named '", name, "'");
            continue;
        }
        bits |= 1u << static_cast<uint32_t>(layer);
    }
    return LayerMask(bits);
}

int LayerMask::NameToLayer(std::string_view layerName) {
    // Unnamed layers hold empty strings; with the built-in names an empty search would otherwise
    // find layer 3.
    if (layerName.empty()) return -1;
    const auto& names = Names();
    // Names may repeat; the lowest layer number wins.
    for (int i = 0; i < 32; ++i)
        if (names[static_cast<size_t>(i)] == layerName) return i;
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    if (layer < 0 || layer > 31) return "";
    return Names()[static_cast<size_t>(layer)];
}

void LayerMask::SetLayerName(int layer, std::string name) {
    if (layer < 0 || layer > 31) {
        Log::Error("LayerMask.SetLayerName: layer ", layer, " ('", name, "') is outside 0..31");
        return;
    }
    Names()[static_cast<size_t>(layer)] = std::move(name);
}

}  // namespace Engine
