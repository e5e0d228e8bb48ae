// In-app review: the request and launch steps complete on later frames, each result launches once, and
// the scripted outcomes fail the step they name.

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Console.h"
#include "engine/services/InAppReview.h"

namespace {

using Engine::InAppReview;
using Engine::ReviewErrorCode;
using Engine::ReviewOperation;
using Engine::ReviewOutcome;

class InAppReviewTest : public ::testing::Test {
protected:
    void Step() { world.Step(1.0f / 60.0f); }
    /// Steps until `op` completes (at most two seconds).
    void Await(const ReviewOperation& op) {
        // 120 steps of 1/60 s make the two seconds. The loop ends at the first completed step, so
        // a short latency costs few frames.
        for (int i = 0; i < 120 && !op.isDone; ++i)
            Step();
        // A fatal assertion returns from this helper only; the calling test carries on with its
        // next line.
        ASSERT_TRUE(op.isDone);
    }

    Engine::World world;
    // Initialised from the world, so it has to stay declared after it.
    InAppReview& review = world.Get<InAppReview>();
};

TEST_F(InAppReviewTest, RequestThenLaunchOffersTheRatingCardOnce) {
    int requested = 0, shown = 0;
    review.requested.Subscribe([&] { ++requested; });
    review.reviewShown.Subscribe([&] { ++shown; });
    // Even with no latency the operation needs one frame, which the checks before and after the
    // first Step pin down.
    review.latency = 0.0f;

    auto request = review.RequestReviewFlow();
    EXPECT_EQ(requested, 1);
    EXPECT_FALSE(request->isDone) << "a step never completes within the call";
    int completions = 0;
    // Attaching the callback after the call is early enough because completion waits for a later
    // frame.
    request->completed = [&](ReviewOperation& op) {
        ++completions;
        EXPECT_EQ(&op, request.get());
    };
    Step();
    ASSERT_TRUE(request->isDone);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(request->error, ReviewErrorCode::NoError);
    EXPECT_NE(request->result.id, 0u);

    review.latency = 0.25f;
    auto launch = review.LaunchReviewFlow(request->result);
    // 0.2 s is short of the 0.25 s latency, so the launch must still be open; Await then steps
    // over the rest.
    world.Advance(0.2);
    EXPECT_FALSE(launch->isDone) << "the launch takes `latency` seconds";
    Await(*launch);
    EXPECT_EQ(launch->error, ReviewErrorCode::NoError);
    EXPECT_EQ(shown, 1);

    // A result launches once; one that no request handed out is refused the same way.
    for (Engine::ReviewInfo info : {request->result, Engine::ReviewInfo{}, Engine::ReviewInfo{999}}) {
        SCOPED_TRACE(info.id);
        auto again = review.LaunchReviewFlow(info);
        Await(*again);
        EXPECT_EQ(again->error, ReviewErrorCode::InvalidReviewInfo);
    }
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(review.RequestCount(), 1);
    EXPECT_EQ(review.ShownCount(), 1);
    // One request, one launch that worked and three refused launches give five records. Refused
    // launches are recorded too, but they do not count as shown.
    ASSERT_EQ(review.Records().size(), 5u);
    EXPECT_EQ(review.Records()[0].step, "request");
    // Index 1 is the launch that worked. It was started with a latency of 0.25, so its completion
    // lies at least that far after its start.
    EXPECT_GE(review.Records()[1].completedAt, review.Records()[1].time + 0.25);
}

// Each outcome is run through a full request and launch. A failed request leaves a result that
// cannot be launched, so with FailRequest the second step reports InvalidReviewInfo rather than a
// launch error.
TEST_F(InAppReviewTest, ScriptedOutcomesFailTheStepTheyName) {
    struct Case {
        ReviewOutcome outcome;
        ReviewErrorCode requestError, launchError;
    };
    const Case cases[] = {
        {ReviewOutcome::Succeed, ReviewErrorCode::NoError, ReviewErrorCode::NoError},
        {ReviewOutcome::FailRequest, ReviewErrorCode::ErrorRequestingFlow,
         ReviewErrorCode::InvalidReviewInfo},
        {ReviewOutcome::FailLaunch, ReviewErrorCode::NoError, ReviewErrorCode::ErrorLaunchingFlow},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.outcome));
        // Set before the request, since one outcome has to govern both steps of the pass.
        review.SetOutcome(c.outcome);
        int shown = 0;
        // The handler holds a reference to this pass's counter, so it is unsubscribed before the
        // counter goes out of scope; otherwise the next pass would call it on a dead variable.
        const auto token = review.reviewShown.Subscribe([&] { ++shown; });
        auto request = review.RequestReviewFlow();
        Await(*request);
        EXPECT_EQ(request->error, c.requestError);
        auto launch = review.LaunchReviewFlow(request->result);
        Await(*launch);
        EXPECT_EQ(launch->error, c.launchError);
        // The card counts as shown only when the launch itself succeeds, so just the first case
        // raises the event.
        EXPECT_EQ(shown, c.launchError == ReviewErrorCode::NoError ? 1 : 0);
        review.reviewShown.Unsubscribe(token);
    }
}

TEST_F(InAppReviewTest, ConsoleShowsTheStepsAndSetsTheOutcome) {
    Engine::Console& console = world.Get<Engine::Console>();
    auto request = review.RequestReviewFlow();
    Await(*request);

    nlohmann::json answer = console.ExecuteJson("review");
    ASSERT_TRUE(answer["ok"]);
    EXPECT_EQ(answer["requests"], 1);
    // Only a request was made; handing out a result shows nothing by itself.
    EXPECT_EQ(answer["shown"], 0);
    ASSERT_EQ(answer["records"].size(), 1u);
    EXPECT_EQ(answer["records"][0]["step"], "request");
    EXPECT_EQ(answer["records"][0]["error"], "NoError");

    // An unknown outcome word is refused as a whole, and the outcome keeps its initial Succeed.
    EXPECT_FALSE(console.ExecuteJson("review sometimes")["ok"]);
    EXPECT_EQ(review.Outcome(), ReviewOutcome::Succeed) << "a failed command changes nothing";
    answer = console.ExecuteJson("review failrequest");
    ASSERT_TRUE(answer["ok"]);
    EXPECT_EQ(answer["outcome"], "failrequest");
    EXPECT_EQ(review.Outcome(), ReviewOutcome::FailRequest);
}

}  // namespace
