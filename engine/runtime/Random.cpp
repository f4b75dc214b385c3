/*
 * Serves all draws from one Mersenne Twister, created on first use, so seeding or drawing in one
 * place shifts the sequence for every other caller.
 */
#include "engine/runtime/Random.h"

#include <random>

namespace tessera::engine {

namespace {
std::mt19937_64& Generator() {
    static std::mt19937_64 generator{std::random_device{}()};
    return generator;
}
}  // namespace

void Random::Seed(std::uint64_t seed) {
    Generator().seed(seed);
}

void Random::SeedUnpredictably() {
    std::random_device device;
    // Two 32-bit device draws fill both halves of the 64-bit seed.
    Generator().seed((static_cast<std::uint64_t>(device()) << 32) ^ device());
}

int Random::Range(int min, int max) {
    if (max <= min) {
        return min;
    }
    // The distribution includes both bounds: Range(0, 3) gives 0, 1 or 2.
    std::uniform_int_distribution<int> distribution(min, max - 1);
    return distribution(Generator());
}

float Random::Range(float min, float max) {
    if (max <= min) {
        return min;
    }
    // 24 random bits over [0, 2^24] make both ends reachable, as the game's draws expect.
    std::uniform_int_distribution<std::uint32_t> distribution(0, 1u << 24);
    // A float holds integers up to 2^24 exactly, so no draw is rounded here.
    const float t = static_cast<float>(distribution(Generator())) / static_cast<float>(1u << 24);
    return min + (max - min) * t;
}

float Random::Value() {
    return Range(0.0f, 1.0f);
}

}  // namespace tessera::engine
