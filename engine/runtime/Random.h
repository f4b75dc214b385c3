#pragma once
// The shared random generator of the game. Seeded unpredictably at start; tests seed it to get
// repeatable draws.
#include <cstdint>

namespace tessera::engine {

class Random {
public:
    static void Seed(std::uint64_t seed);
    static void SeedUnpredictably();
    // An integer in [min, max); min when max <= min.
    static int Range(int min, int max);
    // A float in [min, max], both ends included.
    static float Range(float min, float max);
    // A float in [0, 1].
    static float Value();
};

}  // namespace tessera::engine
