#pragma once
// The clocks of the running world, in seconds. Game time is scaled by the time scale and each
// frame's step is capped; real (unscaled) time is not. Inside a fixed step DeltaTime is the fixed
// step and GameTime the fixed clock.
namespace engine {

struct TimeState {
    double gameTime = 0;
    double unscaledTime = 0;
    double fixedTime = 0;
    float deltaTime = 0;
    float unscaledDeltaTime = 0;
    float fixedDeltaTime = 0.02f;
    float maximumDeltaTime = 1.0f / 3.0f;
    float timeScale = 1;
    long long frameCount = 0;
    bool inFixedStep = false;
};

class Time {
public:
    static double GameTime();
    static float DeltaTime();
    static double UnscaledTime();
    static float UnscaledDeltaTime();
    static double FixedTime();
    static float FixedDeltaTime();
    static float MaximumDeltaTime();
    static float TimeScale();
    // 0 stops game time, fixed steps and game-time waits; real-time waits go on.
    // Throws ArgumentError for a negative or non-finite scale.
    static void SetTimeScale(float scale);
    static long long FrameCount();
};

}  // namespace engine
