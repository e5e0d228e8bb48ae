#pragma once
// Frame clock of a World, and static accessors to the clock of the current World.

#include <cstdint>

namespace Engine {

/// The clock a World advances once per frame.
struct TimeState {
    float deltaTime = 0.0f;                ///< this frame's game time step: real step x timeScale
    float unscaledDeltaTime = 0.0f;        ///< this frame's real time step
    double time = 0.0;                     ///< game seconds since the World started
    double unscaledTime = 0.0;             ///< real seconds since the World started
    float timeScale = 1.0f;                ///< game time speed (0 pauses game-time tweens and delays)
    float maximumDeltaTime = 1.0f / 3.0f;  ///< a longer real step is clamped to this
    uint64_t frameCount = 0;               ///< frames completed
    int targetFrameRate = -1;              ///< frames per second the window loop aims at (-1: display rate)
};

/// Static view of World::Current()'s clock, so game code reads like the engine it was written for.
class Time {
public:
    static float DeltaTime();
    static float UnscaledDeltaTime();
    static float TimeSinceStart();  ///< game time
    static float UnscaledTime();    ///< real time since start
    static float TimeScale();
    static void SetTimeScale(float scale);
    static uint64_t FrameCount();
    static int TargetFrameRate();
    static void SetTargetFrameRate(int fps);
};

}  // namespace Engine
