#pragma once
// The look of the game's small modal panels (pause, quit, upgrade result): a dimmed backdrop over the
// whole parent that takes every touch, and a rounded card anchored by fractions of the parent, so it
// keeps its place at every window shape. The card holds a title at its top, a free body area, and a
// column of buttons at its bottom laid out by a vertical layout group.

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <string>

#include "engine/core/World.h"
#include "ui/UiFactory.h"

namespace Engine::UI {
class Button;
class Text;
}  // namespace Engine::UI

namespace UI::Panels {

/// Where the card sits in its parent, in fractions of the parent's size.
struct DialogPlacement {
    glm::vec2 anchorMin{0.08f, 0.30f};
    glm::vec2 anchorMax{0.92f, 0.72f};
    /// The part of the card's height the button column takes, from the bottom.
    float buttonsHeight = 0.55f;
};

/// The parts of a card made by MakeDialog.
struct DialogParts {
    Engine::Transform* card = nullptr;
    Engine::UI::Text* title = nullptr;
    /// Between the title and the buttons: free for the panel's own content.
    Engine::Transform* body = nullptr;
    /// The button column (a vertical layout group).
    Engine::Transform* buttons = nullptr;
};

/// Builds the backdrop and the card under `root` (the panel's own object).
DialogParts MakeDialog(Engine::World& world, Engine::Transform* root, std::string title,
                       const DialogPlacement& placement = {});
/// Appends a button to the card's column.
Engine::UI::Button* AddDialogButton(Engine::World& world, const DialogParts& dialog, std::string name,
                                    std::string label, glm::vec4 color = Style::Gold);

}  // namespace UI::Panels
