#pragma once
// The vector types used everywhere in the engine and the game: glm underneath, with the names the
// game speaks in. Components are x, y (, z, w).
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace tessera::engine {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Vector2Int = glm::ivec2;
using Quaternion = glm::quat;
using Matrix4x4 = glm::mat4;

// A colour with components r, g, b, a in [0, 1].
using Color = glm::vec4;

}  // namespace tessera::engine
