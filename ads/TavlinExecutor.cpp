/*
 * Holds actions in a mutex-guarded queue that any thread may fill and Update drains from the
 * front.
 */
#include "ads/TavlinExecutor.h"

#include "engine/core/ReflectionBuilder.h"

namespace TavlinSDK {

MM_REFLECT(TavlinExecutor, "TavlinExecutor") {
    type.Base<Engine::Component>();
}

void TavlinExecutor::AddJob(std::function<void()> action) {
    // Calling an empty std::function throws, so empty actions are kept out of the queue and Update
    // can call without a test.
    if (!action) return;
    std::lock_guard lock(_mutex);
    jobs.push_back(std::move(action));
}

size_t TavlinExecutor::PendingJobs() const {
    std::lock_guard lock(_mutex);
    return jobs.size();
}

void TavlinExecutor::Update() {
    std::function<void()> action;
    {
        std::lock_guard lock(_mutex);
        if (jobs.empty()) return;
        action = std::move(jobs.front());
        jobs.pop_front();
    }
    action();  // outside the lock: the action may queue more work
}

}  // namespace TavlinSDK
