#pragma once
// Where a shop item sits on screen, for the icons its reward sends flying.

#include <glm/vec2.hpp>

namespace Engine {
class GameObject;
}

namespace Daily {

/// The centre of `item`'s rectangle in viewport units (0..1, origin bottom-left); the screen centre
/// when it has no rectangle or the screen has no size yet.
glm::vec2 ViewportPositionOf(const Engine::GameObject& item);

}  // namespace Daily
