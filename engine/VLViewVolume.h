#pragma once
// The view volume of a camera, as the scene's culling tests read it: the 8
// corners of the visible frustum and its 6 bounding planes.
//
// Corner i has bit 0 set on the right side, bit 1 at the top and bit 2 on
// the far plane. The planes are unit length and face inwards: a point p is
// inside all six where a * p.x + b * p.y + c * p.z + d >= 0. Each plane
// bounds one face, named by its corners:
//   0 near (0, 2, 3, 1)   1 far (4, 5, 7, 6)   2 left (0, 4, 6, 2)
//   3 right (1, 3, 7, 5)  4 top (2, 6, 7, 3)   5 bottom (0, 4, 5, 1)
#include "engine/VLMath.h"

namespace Vexlor {

struct VLCullInfo {
    D3DXVECTOR3 corners[8];
    D3DXPLANE planes[6];
};

// The corners of each face, in the order listed above.
extern const int kCullFaceCorners[6][4];

// The volume that the view and projection product shows. False for a
// matrix without an inverse; out then holds a volume nothing lies inside.
bool MakeCullInfo(const D3DXMATRIX& viewProj, VLCullInfo* out);

} // namespace Vexlor
