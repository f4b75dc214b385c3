#pragma once
// The frame's clock, as the game reads it. Written only by the main loop.
#include <cstdint>

namespace tessera::engine {

class Time {
public:
    // Game time: the frame's elapsed real time, cut to MaximumDeltaTime, times TimeScale.
    static float DeltaTime() { return _deltaTime; }
    // The real elapsed time of the frame, uncut and unscaled.
    static float UnscaledDeltaTime() { return _unscaledDeltaTime; }
    static double GameTime() { return _gameTime; }
    static double RealTime() { return _realTime; }
    static std::int64_t FrameCount() { return _frameCount; }
    static float FixedDeltaTime() { return _fixedDeltaTime; }
    static double FixedTime() { return _fixedTime; }
    static float TimeScale() { return _timeScale; }
    static void SetTimeScale(float scale) { _timeScale = scale < 0.0f ? 0.0f : scale; }
    static float MaximumDeltaTime() { return _maximumDeltaTime; }

private:
    friend class MainLoop;
    static void Reset();

    static inline float _deltaTime = 0.0f;
    static inline float _unscaledDeltaTime = 0.0f;
    static inline double _gameTime = 0.0;
    static inline double _realTime = 0.0;
    static inline std::int64_t _frameCount = 0;
    static inline float _fixedDeltaTime = 1.0f / 60.0f;
    static inline double _fixedTime = 0.0;
    static inline float _timeScale = 1.0f;
    static inline float _maximumDeltaTime = 1.0f / 3.0f;
};

}  // namespace tessera::engine
