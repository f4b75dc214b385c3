#include "engine/scene/EulerAngles.h"

#include <cmath>

namespace tessera::engine {

namespace {
float Wrap360(float degrees) {
    float wrapped = std::fmod(degrees, 360.0f);
    if (wrapped < 0.0f) {
        wrapped += 360.0f;
    }
    // Values a hair under 360 come from rounding; report them as 0.
    if (wrapped >= 360.0f - 1e-4f) {
        wrapped = 0.0f;
    }
    return wrapped;
}
}  // namespace

Quaternion QuaternionFromEuler(const Vector3& degrees) {
    const Vector3 radians = glm::radians(degrees);
    const Quaternion aboutX = glm::angleAxis(radians.x, Vector3(1, 0, 0));
    const Quaternion aboutY = glm::angleAxis(radians.y, Vector3(0, 1, 0));
    const Quaternion aboutZ = glm::angleAxis(radians.z, Vector3(0, 0, 1));
    // Rightmost applies first: z, then x, then y.
    return glm::normalize(aboutY * aboutX * aboutZ);
}

Vector3 EulerFromQuaternion(const Quaternion& rotation) {
    // R = Ry * Rx * Rz; glm matrices are indexed [column][row].
    const glm::mat3 m = glm::mat3_cast(glm::normalize(rotation));
    const float sinX = glm::clamp(-m[2][1], -1.0f, 1.0f);
    float x = std::asin(sinX);
    float y = 0.0f;
    float z = 0.0f;
    if (std::abs(sinX) < 0.99999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        y = std::atan2(-m[0][2], m[0][0]);
    }
    return {Wrap360(glm::degrees(x)), Wrap360(glm::degrees(y)), Wrap360(glm::degrees(z))};
}

}  // namespace tessera::engine
