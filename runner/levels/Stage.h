#pragma once
// Marks the root of a stage template with its stage id. The root also carries the SplineComputer of the
// piece's road and sits at that spline's start.

#include <string>

#include "engine/core/Component.h"

namespace Game {

class Stage : public Engine::Component {
public:
    /// The id the stage table lists this template under.
    std::string ID;
};

}  // namespace Game
