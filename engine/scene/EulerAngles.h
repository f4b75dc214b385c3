#pragma once
// Rotations from Euler angles in degrees, applied z first, then x, then y, each about the fixed
// axes of the frame (x right, y up, z away from the viewer). A positive angle turns y towards z
// about x, z towards x about y and x towards y about z.
#include "engine/runtime/Vector.h"

namespace tessera::engine {

Quaternion QuaternionFromEuler(const Vector3& degrees);
// Angles in [0, 360) that give the same rotation; at x = +-90 degrees (where z and y turn about
// the same axis) z is reported as 0.
Vector3 EulerFromQuaternion(const Quaternion& rotation);

}  // namespace tessera::engine
