#pragma once
// One garment piece on the points finish model. Each picking stage (`dressOrder`) has one piece per
// choice; the piece with `dressID` DefaultDressID is the outfit worn before that stage is picked. A pick
// in the piece's stage shows it exactly when the chosen id is its own, so one piece per stage is shown.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace Game {

class Dress : public Engine::Component {
public:
    /// The id of the default outfit's pieces, shown until their stage is picked.
    static constexpr int DefaultDressID = 6;

    // Serialised fields.
    /// The picking stage the piece belongs to.
    int dressOrder = 0;
    /// The choice that shows it.
    int dressID = 0;
    /// The object shown and hidden (this piece's own object when empty).
    Engine::Ref<Engine::GameObject> dress;

    /// Subscribes to DressSelected and hides the piece unless it is part of the default outfit.
    void Awake() override;
    /// Bus handler of DressSelected: in the piece's own stage, shown exactly when `id` is its dressID.
    void CheckDress(int order, int id);

private:
    Engine::GameObject* Target() const;
};

}  // namespace Game
