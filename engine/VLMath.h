#pragma once
// The engine's math types. Conventions of the game: row vectors,
// left-handed coordinates, metres, angles in radians.

namespace Vexlor {

struct VLVector3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};

} // namespace Vexlor
