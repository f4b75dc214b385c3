/*
 * Checks the easing curves as plain functions from progress to eased value: the default curve,
 * sample points of several curves, and the behaviour at and beyond both ends.
 */
#include <gtest/gtest.h>

#include "engine/tween/Ease.h"

using namespace tessera::engine;

TEST(EaseTest, DefaultEasingIsASmoothEaseOut) {
    EXPECT_EQ(DefaultEase, Ease::OutQuad);
    // Fast at first, then slowing into the end: ahead of linear everywhere in between.
    EXPECT_FLOAT_EQ(EaseValue(DefaultEase, 0.25f), 0.4375f);
    // OutQuad is 1 - (1 - t)^2, so half the time gives 1 - 0.25 = 0.75.
    EXPECT_FLOAT_EQ(EaseValue(DefaultEase, 0.5f), 0.75f);
    EXPECT_FLOAT_EQ(EaseValue(DefaultEase, 0.75f), 0.9375f);
}

TEST(EaseTest, CurvesAtKnownPoints) {
    struct Case {
        Ease ease;
        float t;
        float expected;
    };
    // InOut curves are sampled off centre, since 0.5 maps to 0.5 by symmetry: InOutCubic at 0.25
    // is 4 * 0.25^3 = 0.0625. OutBack goes past 1 before it settles.
    const Case cases[] = {
        {Ease::Linear, 0.3f, 0.3f},         {Ease::InQuad, 0.5f, 0.25f},
        {Ease::InOutQuad, 0.25f, 0.125f},   {Ease::InOutQuad, 0.75f, 0.875f},
        {Ease::InCubic, 0.5f, 0.125f},      {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InOutCubic, 0.25f, 0.0625f}, {Ease::OutSine, 0.5f, 0.7071068f},
        {Ease::InSine, 0.5f, 0.2928932f},   {Ease::InOutSine, 0.5f, 0.5f},
        {Ease::OutBack, 0.5f, 1.0876975f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(EaseValue(c.ease, c.t), c.expected, 1e-5)
            << "ease " << static_cast<int>(c.ease) << " at " << c.t;
    }
}

TEST(EaseTest, EveryCurveStartsAtZeroEndsAtOneAndClampsProgress) {
    // Relies on the enumerators running from 0 without gaps and on OutBack being the last; a curve
    // added after it needs a new bound.
    for (int i = 0; i <= static_cast<int>(Ease::OutBack); ++i) {
        const auto ease = static_cast<Ease>(i);
        EXPECT_NEAR(EaseValue(ease, 0.0f), 0.0f, 1e-6) << i;
        EXPECT_NEAR(EaseValue(ease, 1.0f), 1.0f, 1e-6) << i;
        // Progress outside 0 to 1 counts as the nearer end.
        EXPECT_NEAR(EaseValue(ease, -2.0f), 0.0f, 1e-6) << i;
        EXPECT_NEAR(EaseValue(ease, 3.0f), 1.0f, 1e-6) << i;
    }
}
