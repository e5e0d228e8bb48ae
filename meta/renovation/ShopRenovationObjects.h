#pragma once
// Builds the shop renovation: the shop set with its items and looks (made of primitives) in the main
// scene, and its panel in the UI shell.
//
// Objects:
//   "ShopRenovation"          Meta::ShopRenovationController; moved beside each level's finish by
//                             SetPosition (localPos (7, 0, 2))
//     "Shop"                  the fixed shell: "Floor", "BackWall", "Roof"
//     "MainCameraPoint"       framed by the overview camera
//     "Counter", "Shelf", "Lamp", "Plant"
//                             the items in offer order, each with "CameraPoint" and its looks: level 0
//                             one look, level 1 three (e.g. "Counter/Wood", "Counter/Marble", "Counter/Gold")
//   "ShopRenovationPanel"     Meta::ShopRenovationPanel (beside the UI shell's placeholder):
//     "Content"               the panel content: "Option0".."Option2" (each "Icon", "Price", "Selected",
//                             "GetButton"; Option2 costs a rewarded ad) and "SelectButton"
//     "LookButton", "ContinueButton"

#include "engine/core/World.h"
#include "meta/renovation/RenovationCameras.h"

namespace UI {
class UIManager;
class UIPanel;
}  // namespace UI

namespace Meta {

class ShopRenovationController;
class ShopRenovationPanel;

/// The objects BuildShopRenovationObjects made.
struct ShopRenovationObjects {
    ShopRenovationController* controller = nullptr;
    /// Null when no UI manager and placeholder were given.
    ShopRenovationPanel* panel = nullptr;
};

/// Creates the shop set in the main scene with `cameras` as its camera operations and, with `manager`
/// and `placeholder` (the UI shell's renovation panel), the renovation panel in the placeholder's place.
/// Call it after UI::BuildUiObjects, before the first frame.
ShopRenovationObjects BuildShopRenovationObjects(Engine::World& world, const RenovationCameras& cameras = {},
                                                 UI::UIManager* manager = nullptr,
                                                 UI::UIPanel* placeholder = nullptr);

}  // namespace Meta
