/*
 * Converts a UI item's rectangle into a 0..1 screen position, using the centre when there is
 * nothing to measure.
 */
#include "daily/freegold/ShopItemOrigin.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace Daily {

glm::vec2 ViewportPositionOf(const Engine::GameObject& item) {
    const glm::vec2 centre{0.5f, 0.5f};
    Engine::UI::RectTransform* rect = item.GetComponent<Engine::UI::RectTransform>();
    if (!rect) return centre;
    Engine::World& world = item.GetWorld();
    const glm::vec2 screen = world.Get<Engine::UI::UiSystem>().ScreenSize();
    // Keeps the division below from yielding infinite or NaN coordinates.
    if (screen.x <= 0.0f || screen.y <= 0.0f) return centre;
    Engine::UI::Canvas::ForceUpdateCanvases(world);
    const Engine::UI::Rect box = Engine::UI::RectTransformUtility::ScreenRectOf(*rect);
    // A box centred at (540, 480) on a 1080 x 1920 screen gives (0.5, 0.25).
    return box.Center() / screen;
}

}  // namespace Daily
