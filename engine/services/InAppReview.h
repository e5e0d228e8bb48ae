#pragma once
// The platform's in-app review: a game first requests a review flow, and when that request completes
// without error it launches the flow with the request's result; the platform then shows its rating card
// (or decides not to) and completes the launch. Both steps are asynchronous: each completes on the main
// thread on a later frame, `latency` seconds of real time after it was made.
//
// A desktop has no store to rate in, so the local backend records every step (with the World's real
// time) and announces requests through `requested` and shown flows through `reviewShown`, which a
// windowed build may show. Its outcome can be scripted (tests, the console): every step succeeds, or
// requests fail, or launches fail. A launch with a result that no request handed out, or one already
// launched, completes with InvalidReviewInfo.
//
// Console:
//   review                                 {"ok":true,"outcome":"succeed","requests":1,"shown":1,
//                                          "records":[{"step":"request","error":"NoError",
//                                          "time":12.5,"completedAt":12.75},…]}
//   review succeed|failrequest|faillaunch  sets the outcome of later steps; answers like `review`

#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/World.h"

namespace Engine {

/// How a review step ended.
enum class ReviewErrorCode {
    NoError = 0,
    ErrorRequestingFlow = 1,
    ErrorLaunchingFlow = 2,
    InvalidReviewInfo = 3
};

/// The code's name, e.g. "NoError".
const char* ReviewErrorCodeName(ReviewErrorCode code);

/// What a successful request hands out; launching the flow uses it once.
struct ReviewInfo {
    /// 0: none handed out.
    uint64_t id = 0;
};

/// One asynchronous review step. `isDone` turns true on a later frame; `completed` then runs once.
struct ReviewOperation {
    bool isDone = false;
    /// How the step ended (decided when it is made, visible once it is done).
    ReviewErrorCode error = ReviewErrorCode::NoError;
    /// The request's result (set when a request completes without error).
    ReviewInfo result;
    /// Runs once when the step completes.
    std::function<void(ReviewOperation&)> completed;
};

/// What the local backend answers.
enum class ReviewOutcome { Succeed = 0, FailRequest = 1, FailLaunch = 2 };

/// One review step as recorded.
struct ReviewRecord {
    /// "request" or "launch".
    std::string step;
    ReviewErrorCode error = ReviewErrorCode::NoError;
    /// Real seconds since the World started when the step was made, and when it completed (-1: not yet).
    double time = 0.0;
    double completedAt = -1.0;
};

class InAppReview : public Service {
public:
    /// Registers the console command `review` and the per-frame completion of steps.
    explicit InAppReview(World& world);
    ~InAppReview() override;

    /// Starts a request for a review flow; raises `requested`.
    std::shared_ptr<ReviewOperation> RequestReviewFlow();
    /// Starts the flow of a completed request's `info`; raises `reviewShown` when it completes without error.
    std::shared_ptr<ReviewOperation> LaunchReviewFlow(const ReviewInfo& info);

    /// Every step made since start, oldest first.
    const std::vector<ReviewRecord>& Records() const { return _records; }
    /// Requests made since start.
    int RequestCount() const;
    /// Flows that completed without error since start.
    int ShownCount() const;

    /// Raised when a request is made, after it is recorded.
    Event<> requested;
    /// Raised when a launched flow completes without error (the rating card was offered).
    Event<> reviewShown;

    /// Sets how later steps end.
    void SetOutcome(ReviewOutcome outcome) { _outcome = outcome; }
    /// How later steps end.
    ReviewOutcome Outcome() const { return _outcome; }
    /// Real seconds a step takes to complete (at least until the next frame).
    float latency = 0.25f;

    /// The records as the console shows them.
    nlohmann::json Describe() const;

private:
    struct Pending {
        std::shared_ptr<ReviewOperation> operation;
        std::size_t record;
        bool launch;
        double madeAt;  // real time; a step completes on a later frame than this
        double dueAt;
    };
    std::shared_ptr<ReviewOperation> Start(bool launch, ReviewErrorCode error);
    void Complete();

    World& _world;
    ReviewOutcome _outcome = ReviewOutcome::Succeed;
    std::vector<ReviewRecord> _records;
    std::vector<Pending> _pending;
    std::vector<uint64_t> _handedOut;  // request results not launched yet
    uint64_t _nextInfo = 1;
    int _systemId = 0;
};

}  // namespace Engine
