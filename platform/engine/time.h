#pragma once
// The frame clock as the game sees it. deltaTime is the real frame time times timeScale; inside
// FixedUpdate it is the fixed step.
namespace engine {

class Time {
public:
    static float deltaTime();
    static float unscaledDeltaTime();
    static float smoothDeltaTime();
    static float time();               // game time since start, scaled
    static float unscaledTime();
    static float realtimeSinceStartup();
    static float fixedDeltaTime();
    static void SetFixedDeltaTime(float seconds);
    static float timeScale();
    static void SetTimeScale(float scale);
    static long long frameCount();
};

}  // namespace engine
