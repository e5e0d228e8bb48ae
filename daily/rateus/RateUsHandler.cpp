/*
 * Runs the platform's review as a routine started by an event. The request must finish without
 * error before its result is passed to the launch; both waits poll isDone once a frame, so the
 * game keeps running meanwhile.
 */
#include "daily/rateus/RateUsHandler.h"

#include <memory>

#include "daily/rateus/RateUsPanel.h"
#include "engine/core/ReflectionBuilder.h"
#include "engine/core/World.h"
#include "engine/services/InAppReview.h"

MM_REFLECT(Daily::RateUsHandler, "RateUsHandler") {
    type.Base<Engine::Component>();
}

namespace Daily {

void RateUsHandler::Start() {
    RateUsPanel::OnStartReview.Subscribe(this, &RateUsHandler::StartReview);
}

void RateUsHandler::OnDestroy() {
    RateUsPanel::OnStartReview.Unsubscribe(this, &RateUsHandler::StartReview);
}

void RateUsHandler::StartReview() {
    Engine::StartRoutine(this, Review());
}

Engine::Routine RateUsHandler::Review() {
    Engine::InAppReview& review = GetWorld().Get<Engine::InAppReview>();
    // The routine's own shared_ptr keeps the operation alive across the frames in which it is
    // suspended.
    std::shared_ptr<Engine::ReviewOperation> request = review.RequestReviewFlow();
    while (!request->isDone)
        co_await Engine::NextFrame{};
    if (request->error != Engine::ReviewErrorCode::NoError) co_return;
    std::shared_ptr<Engine::ReviewOperation> launch = review.LaunchReviewFlow(request->result);
    while (!launch->isDone)
        co_await Engine::NextFrame{};
}

}  // namespace Daily
