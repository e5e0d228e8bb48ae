#pragma once
// A card icon drawn from a character's look: head and shoulders, hair, eyes, mouth and hat, on a clear
// background.

#include <memory>

namespace Engine {
struct CharacterLook;
class Texture;
}  // namespace Engine

namespace Meta {

/// A `size` × `size` portrait of `look`.
std::shared_ptr<Engine::Texture> MakeSkinPortrait(const Engine::CharacterLook& look, int size = 128);

}  // namespace Meta
