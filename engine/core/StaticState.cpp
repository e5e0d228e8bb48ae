/*
 * Keeps reset actions in a function-local list, built on first use so registrations during static
 * initialisation find it ready; they run in registration order.
 */
#include "engine/core/StaticState.h"

#include <vector>

namespace Engine {
namespace {
std::vector<std::function<void()>>& Resets() {
    static std::vector<std::function<void()>> resets;
    return resets;
}
}  // namespace

bool StaticState::Register(std::function<void()> reset) {
    Resets().push_back(std::move(reset));
    return true;
}

void StaticState::ResetAll() {
    for (auto& reset : Resets())
        reset();
}

}  // namespace Engine
