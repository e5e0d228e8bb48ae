#pragma once
// The runner character's part in the finish: it listens to the character reaching the last segment
// and takes no action of its own there (the finish area runs the sale on RoadFinished).

#include "engine/core/Component.h"

namespace Game {

class PlayerFinishController : public Engine::Component {
public:
    void Awake() override;

private:
    void OnSplineFinished() {}
};

}  // namespace Game
