#pragma once
// A first-in first-out queue of actions run on the main thread, one per frame: work queued from any
// thread (an SDK callback, a start-up step) runs in the order queued, at most one action each frame.

#include <deque>
#include <functional>
#include <mutex>

#include "engine/core/Component.h"

namespace TavlinSDK {

class TavlinExecutor : public Engine::Component {
public:
    /// Queues `action` to run on the main thread; may be called from any thread. An empty action is
    /// ignored.
    void AddJob(std::function<void()> action);
    /// Actions waiting to run.
    size_t PendingJobs() const;

    /// Runs the first queued action, if any.
    void Update() override;

private:
    mutable std::mutex _mutex;
    std::deque<std::function<void()>> jobs;
};

}  // namespace TavlinSDK
