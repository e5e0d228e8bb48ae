#pragma once
// Starts the platform's in-app review whenever the rate-us panel asks (RateUsPanel::OnStartReview):
// it requests a review flow, waits for the request through the frame loop and, when it ended without
// error, launches the flow and waits for it. Errors end the review quietly.

#include "engine/core/Component.h"
#include "engine/tween/Routine.h"

namespace Daily {

class RateUsHandler : public Engine::Component {
public:
    /// Listens to RateUsPanel::OnStartReview.
    void Start() override;
    /// Stops listening.
    void OnDestroy() override;
    /// Runs one review (the routine above).
    void StartReview();

private:
    Engine::Routine Review();
};

}  // namespace Daily
