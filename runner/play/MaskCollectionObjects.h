#pragma once
// Builds the mask collection's objects of the main scene: the MaskCollectionController (registered with the
// gameplay controller), the mask unlock bar given to every runner character the level controller creates,
// and the on-screen hand pointer.

#include <glm/vec3.hpp>

namespace Engine {
class World;
class GameObject;
}  // namespace Engine
namespace Engine::UI {
class Canvas;
}

namespace Game {

class GameplayController;
class MaskCollectionController;
class HandController;
class UnlockBarController;

/// What BuildMaskCollectionObjects takes.
struct MaskCollectionOptions {
    /// Build the hand pointer (it still hides itself when GameManager's `handActive` is off).
    bool handPointer = true;
    /// Draw order of the unlock bars' canvas: under the panels (the UI canvas is 0).
    int unlockBarSortingOrder = -1;
    /// Draw order of the hand's canvas: over every panel and the fade.
    int handSortingOrder = 1000;
    /// Where the bar sits on the character, above its head.
    glm::vec3 unlockBarOffset{0.0f, 2.5f, 0.0f};
};

/// What BuildMaskCollectionObjects created.
struct MaskCollectionObjects {
    MaskCollectionController* maskCollectionController = nullptr;
    /// Null when the options leave the hand out.
    HandController* handController = nullptr;
    Engine::UI::Canvas* unlockBarCanvas = nullptr;
};

/// Creates the objects in the main scene of `world` and sets `gameplay->maskCollectionController`. When
/// `gameplay`'s level controller is the runner's LevelController, sets its `characterCreated` hook (every
/// new character gets its unlock bar) and its `deactivateUnlockBar` hook (bonus levels switch it off).
MaskCollectionObjects BuildMaskCollectionObjects(Engine::World& world, GameplayController* gameplay,
                                                 const MaskCollectionOptions& options = {});

/// Gives `character` an unlock bar at `offset` fed by the PlayerPointController among its children, drawn
/// on `canvas`. Returns the bar the character already has instead of making a second; null (logged) when
/// the character has no PlayerPointController.
UnlockBarController* AttachUnlockBar(Engine::World& world, Engine::GameObject& character,
                                     Engine::UI::Canvas& canvas, glm::vec3 offset = {0.0f, 2.5f, 0.0f});

/// Switches off the unlock bar among `character`'s children (nothing when it has none).
void DeactivateUnlockBar(Engine::GameObject& character);

}  // namespace Game
