#pragma once
// A money note: an item whose value picks the note's look (the catalogue's note material for 10, 100,
// 1000 and 1000000, the default note for any other value).

#include "arcade/Collectable.h"

namespace Engine {
class MeshRenderer;
}

namespace ArcadeIdle::Scripts::Stack {

class MoneyCollectable : public Collectable {
public:
    /// The note's face, whose shared material shows the denomination.
    Engine::Ref<Engine::MeshRenderer> renderer;

    /// Sets the value and the matching note material.
    void SetAmount(float value) override;
};

}  // namespace ArcadeIdle::Scripts::Stack
