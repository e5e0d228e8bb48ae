/*
 * Simulates a two-step review flow whose steps finish on later frames. Both public calls settle
 * the step's error up front and pass it to Start, which writes a record and queues a pending entry
 * that shares its operation with the caller. A system in the Routines phase runs Complete, which
 * finishes the entries that are due, issues ids for successful requests and raises the shown
 * event. The ids in `_handedOut` tie the steps together: a launch has to spend one that a
 * completed request issued.
 */
#include "engine/services/InAppReview.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/core/Console.h"
#include "engine/core/Log.h"

namespace Engine {
namespace {

const char* OutcomeName(ReviewOutcome outcome) {
    switch (outcome) {
        case ReviewOutcome::Succeed:
            return "succeed";
        case ReviewOutcome::FailRequest:
            return "failrequest";
        case ReviewOutcome::FailLaunch:
            return "faillaunch";
    }
    return "succeed";
}

}  // namespace

const char* ReviewErrorCodeName(ReviewErrorCode code) {
    switch (code) {
        case ReviewErrorCode::NoError:
            return "NoError";
        case ReviewErrorCode::ErrorRequestingFlow:
            return "ErrorRequestingFlow";
        case ReviewErrorCode::ErrorLaunchingFlow:
            return "ErrorLaunchingFlow";
        case ReviewErrorCode::InvalidReviewInfo:
            return "InvalidReviewInfo";
    }
    return "Unknown";
}

InAppReview::InAppReview(World& world) : _world(world) {
    // Before the routines, so a routine waiting on a step sees it done in the frame it completes.
    _systemId = world.AddSystem(
        Phase::Routines, [this] { Complete(); }, -10);
    world.Get<Console>().Register(
        "review", "review [succeed|failrequest|faillaunch]: the in-app review steps, or how later ones end",
        [this](const Console::Args& args) {
            if (args.size() > 1) return CommandResult::Fail("usage: review [succeed|failrequest|faillaunch]");
            if (args.size() == 1) {
                const ReviewOutcome outcomes[] = {ReviewOutcome::Succeed, ReviewOutcome::FailRequest,
                                                  ReviewOutcome::FailLaunch};
                // The match is exact, case included, against the same words Describe prints as the
                // outcome.
                auto it = std::find_if(std::begin(outcomes), std::end(outcomes),
                                       [&](ReviewOutcome o) { return args[0] == OutcomeName(o); });
                if (it == std::end(outcomes))
                    return CommandResult::Fail("review: '" + args[0] +
                                               "' is not one of succeed, failrequest, faillaunch");
                // Steps already pending keep the error Start gave them; the new outcome applies
                // from the next step on.
                SetOutcome(*it);
            }
            return CommandResult::Ok(Describe());
        });
}

InAppReview::~InAppReview() {
    _world.RemoveSystem(_systemId);
}

std::shared_ptr<ReviewOperation> InAppReview::RequestReviewFlow() {
    // With FailLaunch the request still succeeds; that failure appears only when its result is
    // launched.
    auto operation =
        Start(false, _outcome == ReviewOutcome::FailRequest ? ReviewErrorCode::ErrorRequestingFlow
                                                            : ReviewErrorCode::NoError);
    Log::Info("In-app review: a review flow is requested");
    requested.Raise();
    return operation;
}

std::shared_ptr<ReviewOperation> InAppReview::LaunchReviewFlow(const ReviewInfo& info) {
    ReviewErrorCode error = ReviewErrorCode::NoError;
    auto handed = std::find(_handedOut.begin(), _handedOut.end(), info.id);
    if (info.id == 0 || handed == _handedOut.end()) {
        error = ReviewErrorCode::InvalidReviewInfo;
    } else {
        // The id is spent before the scripted outcome is looked at, so a launch that ends with
        // ErrorLaunchingFlow uses it up too and another try needs a new request.
        _handedOut.erase(handed);
        if (_outcome == ReviewOutcome::FailLaunch) error = ReviewErrorCode::ErrorLaunchingFlow;
    }
    return Start(true, error);
}

std::shared_ptr<ReviewOperation> InAppReview::Start(bool launch, ReviewErrorCode error) {
    auto operation = std::make_shared<ReviewOperation>();
    operation->error = error;
    _records.push_back({launch ? "launch" : "request", error, _world.time.unscaledTime, -1.0});
    // The record is held by index because `_records` may move its elements as it grows; the index
    // stays right while records are only appended. The due time is fixed here: made at 12.5 with
    // latency 0.25 gives 12.75, whatever `latency` becomes later.
    _pending.push_back({operation, _records.size() - 1, launch, _world.time.unscaledTime,
                        _world.time.unscaledTime + latency});
    return operation;
}

void InAppReview::Complete() {
    if (_pending.empty()) return;
    const double now = _world.time.unscaledTime;
    std::vector<Pending> due, waiting;
    // Both tests are needed: with latency 0 a step made at 12.5 is due at once, but `madeAt < now`
    // holds it back until the time has moved on.
    for (Pending& p : _pending)
        (p.dueAt <= now && p.madeAt < now ? due : waiting).push_back(std::move(p));
    _pending = std::move(waiting);
    // Callbacks below may start new steps; those wait for a later frame.
    for (Pending& p : due) {
        ReviewOperation& op = *p.operation;
        if (!p.launch && op.error == ReviewErrorCode::NoError) {
            op.result.id = _nextInfo++;
            _handedOut.push_back(op.result.id);
        }
        op.isDone = true;
        _records[p.record].completedAt = now;
        if (op.error != ReviewErrorCode::NoError)
            Log::Info("In-app review: the ", p.launch ? "launch" : "request", " ended with ",
                      ReviewErrorCodeName(op.error));
        else if (p.launch)
            Log::Info("In-app review: the rating card was offered");
        if (op.completed) {
            // Moved out before the call, so a callback that captures its own operation no longer
            // keeps it alive once it has run.
            auto completed = std::move(op.completed);
            op.completed = nullptr;
            completed(op);
        }
        if (p.launch && op.error == ReviewErrorCode::NoError) reviewShown.Raise();
    }
}

int InAppReview::RequestCount() const {
    return static_cast<int>(std::count_if(_records.begin(), _records.end(),
                                          [](const ReviewRecord& r) { return r.step == "request"; }));
}

int InAppReview::ShownCount() const {
    return static_cast<int>(std::count_if(_records.begin(), _records.end(), [](const ReviewRecord& r) {
        // The error is already NoError while a successful launch is still waiting, so the
        // completion time has to be tested as well.
        return r.step == "launch" && r.error == ReviewErrorCode::NoError && r.completedAt >= 0.0;
    }));
}

nlohmann::json InAppReview::Describe() const {
    nlohmann::json records = nlohmann::json::array();
    // A step still waiting holds -1 as its completion time and is shown as null.
    for (const ReviewRecord& r : _records)
        records.push_back({{"step", r.step},
                           {"error", ReviewErrorCodeName(r.error)},
                           {"time", r.time},
                           {"completedAt", r.completedAt >= 0.0 ? nlohmann::json(r.completedAt) : nullptr}});
    return {{"outcome", OutcomeName(_outcome)},
            {"requests", RequestCount()},
            {"shown", ShownCount()},
            {"records", std::move(records)}};
}

}  // namespace Engine
