/*
 * Forwards each static call to the clock of the current World, looked up anew every time.
 */
#include "engine/core/Time.h"

#include "engine/core/World.h"

namespace Engine {
namespace {
// Without a current World the calls share one fallback clock, which reads as TimeState's defaults
// until a setter changes it; such settings do not carry over to a World.
TimeState& Clock() {
    static TimeState fallback;
    World* w = World::Current();
    return w ? w->time : fallback;
}
}  // namespace

float Time::DeltaTime() {
    return Clock().deltaTime;
}
float Time::UnscaledDeltaTime() {
    return Clock().unscaledDeltaTime;
}
float Time::TimeSinceStart() {
    return static_cast<float>(Clock().time);
}
float Time::UnscaledTime() {
    return static_cast<float>(Clock().unscaledTime);
}
float Time::TimeScale() {
    return Clock().timeScale;
}
void Time::SetTimeScale(float scale) {
    Clock().timeScale = scale < 0.0f ? 0.0f : scale;
}
uint64_t Time::FrameCount() {
    return Clock().frameCount;
}
int Time::TargetFrameRate() {
    return Clock().targetFrameRate;
}
void Time::SetTargetFrameRate(int fps) {
    Clock().targetFrameRate = fps;
}

}  // namespace Engine
