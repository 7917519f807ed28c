/*
 * Finds a camera's view volume by carrying the corners of the clip-space box back into the world
 * through the inverse matrix, then laying a plane through three corners of each face.
 */
#include "engine/VLViewVolume.h"

namespace Vexlor {

const int kCullFaceCorners[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 4, 6, 2},
                                    {1, 3, 7, 5}, {2, 6, 7, 3}, {0, 4, 5, 1}};

bool MakeCullInfo(const D3DXMATRIX& viewProj, VLCullInfo* out)
{
    D3DXMATRIX inverse;
    if (!D3DXMatrixInverse(&inverse, nullptr, &viewProj)) {
        *out = VLCullInfo{};
        // With these numbers the plane equation gives -1 for every point, so each point counts as
        // outside.
        for (D3DXPLANE& plane : out->planes)
            plane = D3DXPLANE(0, 0, 0, -1);
        return false;
    }
    D3DXVECTOR3 centre;
    for (int i = 0; i < 8; ++i) {
        // Depth runs from 0 to 1, unlike x and y; corner 5 (right, bottom, far) starts as (1, -1,
        // 1).
        const D3DXVECTOR3 screen(i & 1 ? 1.0f : -1.0f, i & 2 ? 1.0f : -1.0f, i & 4 ? 1.0f : 0.0f);
        D3DXVec3TransformCoord(&out->corners[i], &screen, &inverse);
        centre += out->corners[i] * 0.125f;
    }
    for (int face = 0; face < 6; ++face) {
        const int* c = kCullFaceCorners[face];
        D3DXPLANE& plane = out->planes[face];
        D3DXPlaneFromPoints(&plane, &out->corners[c[0]], &out->corners[c[1]], &out->corners[c[2]]);
        // The centre lies inside the volume, so a negative distance means the plane faces outwards
        // and must be turned round.
        if (D3DXPlaneDotCoord(&plane, &centre) < 0.0f)
            plane = D3DXPLANE(-plane.a, -plane.b, -plane.c, -plane.d);
    }
    return true;
}

} // namespace Vexlor
