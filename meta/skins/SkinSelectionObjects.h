#pragma once
// The skin selection's objects: the builder of the "SkinSelection" scene (the turntable with its own
// camera, far below the runner's world, and the strip of cards with the title and bonus badges on the
// scene's canvas), the two panels of the main UI (replacing their placeholders) and the menu's SKINS
// button, which opens the selection. The selection returns to where it was opened from.

#include "engine/core/World.h"

namespace Engine::UI {
class RectTransform;
}
namespace ArcadeIdle::Data {
struct PlayerSkinData;
}
namespace UI {
struct MenuObjects;
struct UiObjects;
}  // namespace UI

namespace Meta {

class SkinSelectionItem;
class SkinSelectionLoadingPanel;
class SkinSelectionPanel;

struct SkinSelectionObjects {
    SkinSelectionPanel* panel = nullptr;
    SkinSelectionLoadingPanel* loadingPanel = nullptr;
};

/// Registers the scene builder, builds the panels and wires the menu's skins button.
SkinSelectionObjects BuildSkinSelectionObjects(Engine::World& world, UI::UiObjects& ui,
                                               UI::MenuObjects& menus);
/// Builds the selection scene's content into `scene`.
bool BuildSkinSelectionScene(Engine::World& world, Engine::Scene& scene);
/// One card for `skin` at the end of `strip` (its fields wired; drawn by the controller).
SkinSelectionItem* MakeSkinCard(Engine::World& world, Engine::UI::RectTransform& strip,
                                const ArcadeIdle::Data::PlayerSkinData& skin);

}  // namespace Meta
