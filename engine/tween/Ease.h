#pragma once
// Easing curves for tweens: each maps the tween's progress in [0, 1] to the share of the way from
// start to end. DefaultEase is the one the game means by "default easing": a smooth ease-out.
namespace tessera::engine {

enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InSine,
    OutSine,
    InOutSine,
    OutBack,  // overshoots the end a little, then settles
};

inline constexpr Ease DefaultEase = Ease::OutQuad;

// The eased share for progress t; t is clamped to [0, 1], and every curve gives 0 at 0 and 1 at 1.
float EaseValue(Ease ease, float t);

}  // namespace tessera::engine
