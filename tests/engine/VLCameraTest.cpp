/*
 * Checks that a move shifts the camera's eye and target by the same offset, and that a turn swings
 * them about a given centre or, without one, the target about the eye.
 */
#include "engine/VLCamera.h"

#include <gtest/gtest.h>

using Vexlor::VLCamera;

namespace {

void ExpectAt(const D3DXVECTOR3& got, float x, float y, float z)
{
    EXPECT_NEAR(got.x, x, 1e-4f);
    EXPECT_NEAR(got.y, y, 1e-4f);
    EXPECT_NEAR(got.z, z, 1e-4f);
}

VLCamera Camera(const D3DXVECTOR3& eye, const D3DXVECTOR3& target)
{
    VLCamera camera;
    camera.m_EyePos = eye;
    camera.m_RefPos = target;
    return camera;
}

} // namespace

TEST(VLCamera, MovesCarryEyeAndTargetAlongTheViewOrLevelWithTheGround)
{
    VLCamera camera = Camera({0, 0, 10}, {10, 0, 0});
    // The view (10, 0, -10) has the unit vector (0.7071, 0, -0.7071), so a step of 1.4142 adds 1
    // to x and takes 1 from z.
    camera.MoveForward(1.4142136f);
    ExpectAt(camera.m_EyePos, 1, 0, 9);
    ExpectAt(camera.m_RefPos, 11, 0, -1);
    // With 1 as second argument the height drops out before the step is measured: the full 2 units
    // go along x, from 1 to -1.
    camera.MoveForward(-2.0f, 1);
    ExpectAt(camera.m_EyePos, -1, 0, 9);
    ExpectAt(camera.m_RefPos, 9, 0, -1);

    // Looking along +y with z up, the screen's right side is -x.
    camera = Camera({0, 0, 5}, {0, 10, 0});
    camera.MoveRight(2.0f, 1);
    ExpectAt(camera.m_EyePos, -2, 0, 5);
    ExpectAt(camera.m_RefPos, -2, 10, 0);
}

TEST(VLCamera, TurnsAboutACentreOrAboutTheEye)
{
    // The centre's height of 100 must not show in the results, as the turn is about the vertical
    // axis.
    const D3DXVECTOR3 centre(0, 0, 100);
    VLCamera camera = Camera({10, 0, 5}, {20, 0, 0});
    camera.Turn(1.5707964f, &centre);
    ExpectAt(camera.m_EyePos, 0, 10, 5);
    ExpectAt(camera.m_RefPos, 0, 20, 0);

    camera = Camera({10, 0, 5}, {20, 0, 0});
    camera.Turn(1.5707964f, nullptr);
    ExpectAt(camera.m_EyePos, 10, 0, 5);
    ExpectAt(camera.m_RefPos, 10, 10, 0);
}
