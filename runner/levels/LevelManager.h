#pragma once
// The root of a built runner level: the road the character follows and the finish area at its end. It
// keeps the templates its pieces came from loaded while it lives, so that releasing unused assets after
// a build drops only what no live level uses.

#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/spline/SplineComputer.h"

namespace Engine {
class Prefab;
}

namespace Game {

class LevelManager : public Engine::Component {
public:
    /// The road's spline paths in driving order: the pieces, then the finish's path (last).
    std::vector<Engine::Ref<Engine::SplineComputer>> splineList;
    /// The finish area's root (its FinishController lives on it); null for a level built without finish.
    Engine::Ref<Engine::GameObject> finishController;

    /// Keeps `stageTemplate` loaded for as long as this level lives.
    void KeepTemplate(std::shared_ptr<const Engine::Prefab> stageTemplate);

private:
    std::vector<std::shared_ptr<const Engine::Prefab>> _templates;
};

}  // namespace Game
