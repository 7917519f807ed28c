/*
 * Pins down the conventions of the D3DX-style math: row vectors multiplied from the left,
 * left-handed views and the direction in which positive angles turn. The tests transform points
 * with known answers, or reach one matrix in two ways and compare the results within kEps.
 * Quaternions are compared through the matrices they give, because q and -q are the same rotation.
 * The last test checks lwMatrixCtrl, which combines a position with yaw and pitch.
 */
#include "engine/VLMath.h"
#include "engine/lwMatrixCtrl.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr float kEps = 1e-4f;

void ExpectNear(const D3DXVECTOR3& got, const D3DXVECTOR3& want, float eps = kEps)
{
    EXPECT_NEAR(got.x, want.x, eps);
    EXPECT_NEAR(got.y, want.y, eps);
    EXPECT_NEAR(got.z, want.z, eps);
}

void ExpectNear(const D3DXMATRIX& got, const D3DXMATRIX& want)
{
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_NEAR(got(r, c), want(r, c), kEps) << "row " << r << " column " << c;
}

// Takes references so that callers can pass temporaries. D3DXVec3TransformCoord treats v as a
// point, so translation applies, and divides by w, which the projection test relies on.
D3DXVECTOR3 Transform(const D3DXVECTOR3& v, const D3DXMATRIX& m)
{
    D3DXVECTOR3 out;
    D3DXVec3TransformCoord(&out, &v, &m);
    return out;
}

} // namespace

// The arm of a timed motion, (-r, 0, 0), turned about y by the angle, must
// come out at (-r cos a, 0, r sin a): the arc rises as the angle grows.
TEST(VLMath, RotationAboutYTurnsTheTimedMotionArmUpwards)
{
    const float radius = 0.3f;
    // At 1.5707964, a quarter turn, the arm must end at (0, 0, 0.3); a rotation with the opposite
    // sign would put it at -0.3.
    for (float angle : {0.0f, 0.5f, 1.0f, 1.5707964f, 2.5f, 3.1415927f}) {
        SCOPED_TRACE(angle);
        D3DXMATRIX turn;
        D3DXMatrixRotationY(&turn, angle);
        ExpectNear(Transform(D3DXVECTOR3(-radius, 0, 0), turn),
                   D3DXVECTOR3(-radius * std::cos(angle), 0, radius * std::sin(angle)));
    }
}

TEST(VLMath, AxisRotationsMatricesAndQuaternionsAgree)
{
    // The lambdas capture nothing, so they convert to plain function pointers, and each copies its
    // matrix out before the local m is gone.
    const struct {
        D3DXVECTOR3 axis;
        D3DXMATRIX (*principal)(float);
    } kCases[] = {
        {{1, 0, 0}, [](float a) { D3DXMATRIX m; return *D3DXMatrixRotationX(&m, a); }},
        {{0, 1, 0}, [](float a) { D3DXMATRIX m; return *D3DXMatrixRotationY(&m, a); }},
        {{0, 0, 1}, [](float a) { D3DXMATRIX m; return *D3DXMatrixRotationZ(&m, a); }},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.axis.x + 2 * c.axis.y + 4 * c.axis.z);
        const float angle = 0.7f;
        D3DXMATRIX byAxis, byQuaternion;
        D3DXQUATERNION q;
        D3DXMatrixRotationAxis(&byAxis, &c.axis, angle);
        D3DXQuaternionRotationAxis(&q, &c.axis, angle);
        D3DXMatrixRotationQuaternion(&byQuaternion, &q);
        ExpectNear(byAxis, c.principal(angle));
        ExpectNear(byQuaternion, c.principal(angle));
    }
    // Positive angles about z turn x towards y.
    D3DXMATRIX z;
    ExpectNear(Transform(D3DXVECTOR3(1, 0, 0), *D3DXMatrixRotationZ(&z, 1.5707964f)), D3DXVECTOR3(0, 1, 0));
}

TEST(VLMath, QuaternionProductsTurnInTheMatrixOrder)
{
    // Neither axis has unit length, so the axis functions must normalise them; otherwise the
    // matrices would not be pure turns.
    const D3DXVECTOR3 a(1, 2, 3), b(-2, 0.5f, 1);
    D3DXQUATERNION qa, qb, both, back;
    D3DXQuaternionRotationAxis(&qa, &a, 0.4f);
    D3DXQuaternionRotationAxis(&qb, &b, -1.1f);
    D3DXQuaternionMultiply(&both, &qa, &qb);
    D3DXMATRIX ma, mb, mBoth, fromYpr, fromQuaternion;
    D3DXMatrixRotationQuaternion(&ma, &qa);
    D3DXMatrixRotationQuaternion(&mb, &qb);
    // With row vectors ma * mb turns by qa first and then by qb, and D3DXQuaternionMultiply(&both,
    // &qa, &qb) has to keep that same order.
    ExpectNear(*D3DXMatrixRotationQuaternion(&mBoth, &both), ma * mb);

    D3DXQuaternionRotationMatrix(&back, &mBoth);
    ExpectNear(*D3DXMatrixRotationQuaternion(&fromQuaternion, &back), mBoth);

    D3DXQUATERNION ypr;
    D3DXQuaternionRotationYawPitchRoll(&ypr, 0.3f, -0.2f, 0.9f);
    D3DXMatrixRotationYawPitchRoll(&fromYpr, 0.3f, -0.2f, 0.9f);
    ExpectNear(*D3DXMatrixRotationQuaternion(&fromQuaternion, &ypr), fromYpr);

    D3DXQUATERNION half, identity;
    // Half of the 0.4 turn, applied twice, must give the whole.
    D3DXQuaternionSlerp(&half, D3DXQuaternionIdentity(&identity), &qa, 0.5f);
    D3DXMATRIX mHalf;
    D3DXMatrixRotationQuaternion(&mHalf, &half);
    ExpectNear(mHalf * mHalf, ma);
}

TEST(VLMath, InverseUndoesAMatrixAndRefusesASingularOne)
{
    D3DXMATRIX turn, move, scale, m, inverse;
    D3DXMatrixRotationYawPitchRoll(&turn, 0.4f, 1.2f, -0.3f);
    D3DXMatrixTranslation(&move, 5, -3, 2);
    D3DXMatrixScaling(&scale, 2, 3, 0.5f);
    m = scale * turn * move;
    float det = 0;
    ASSERT_NE(D3DXMatrixInverse(&inverse, &det, &m), nullptr);
    // Only the scaling changes volume, so the determinant is 2 * 3 * 0.5 = 3.
    EXPECT_NEAR(det, 3.0f, kEps);
    // The expected value is a default-built D3DXMATRIX, so this comparison needs the default
    // constructor to give the identity.
    ExpectNear(m * inverse, D3DXMATRIX());

    // Scaling by 0 flattens one axis and cannot be undone. The determinant is written even when
    // the result is null: det held 3 before this call.
    D3DXMatrixScaling(&scale, 1, 0, 1);
    EXPECT_EQ(D3DXMatrixInverse(&inverse, &det, &scale), nullptr);
    EXPECT_EQ(det, 0.0f);
}

TEST(VLMath, LookAtAndPerspectivePutTheTargetAheadBetweenTheClipPlanes)
{
    const D3DXVECTOR3 eye(10, 20, 5), target(10, 30, 5), up(0, 0, 1);
    D3DXMATRIX view, projection;
    D3DXMatrixLookAtLH(&view, &eye, &target, &up);
    ExpectNear(Transform(eye, view), D3DXVECTOR3(0, 0, 0));
    ExpectNear(Transform(target, view), D3DXVECTOR3(0, 0, 10));
    ExpectNear(Transform(D3DXVECTOR3(10, 25, 7), view), D3DXVECTOR3(0, 2, 5));
    // Left-handed with z up: looking along +y, the screen's right is -x.
    EXPECT_GT(Transform(D3DXVECTOR3(9, 25, 5), view).x, 0.0f);

    // With a 90 degree view and aspect 1 the edge of the picture is at x = z, so (100, 100, 100)
    // lands in the far corner (1, 1, 1). Depth runs from 0 at the near plane to 1 at the far
    // plane.
    D3DXMatrixPerspectiveFovLH(&projection, 1.5707964f, 1.0f, 1.0f, 100.0f);
    ExpectNear(Transform(D3DXVECTOR3(0, 0, 1), projection), D3DXVECTOR3(0, 0, 0));
    ExpectNear(Transform(D3DXVECTOR3(100, 100, 100), projection), D3DXVECTOR3(1, 1, 1));
}

TEST(VLMath, PlaneIntersectLineFindsTheCrossingOrNoneWhenParallel)
{
    D3DXPLANE ground;
    const D3DXVECTOR3 a(0, 0, 0), b(1, 0, 0), c(0, 1, 0);
    // The order a, b, c gives the normal +z, so the plane's dot product with a point is its height
    // above the ground.
    D3DXPlaneFromPoints(&ground, &a, &b, &c);
    const D3DXVECTOR3 above(3, 4, 2);
    EXPECT_NEAR(D3DXPlaneDotCoord(&ground, &above), 2.0f, kEps);

    const struct {
        D3DXVECTOR3 from, to;
        bool crosses;
        D3DXVECTOR3 at;
    } kCases[] = {
        {{1, 1, 2}, {1, 1, -2}, true, {1, 1, 0}},
        {{0, 0, 4}, {2, 2, 2}, true, {4, 4, 0}},   // beyond the two points
        {{0, 0, 1}, {5, 3, 1}, false, {}},         // parallel
    };
    for (const auto& k : kCases) {
        // The start value lies on no expected crossing, so a hit that writes nothing is caught.
        D3DXVECTOR3 out(-7, -7, -7);
        D3DXVECTOR3* hit = D3DXPlaneIntersectLine(&out, &ground, &k.from, &k.to);
        EXPECT_EQ(hit != nullptr, k.crosses);
        if (k.crosses)
            ExpectNear(out, k.at);
    }
}

TEST(VLMath, BoxBoundProbeHitsOnlyBoxesAheadOfTheRay)
{
    const D3DXVECTOR3 lo(-1, -1, 0), hi(1, 1, 2);
    // The slanted ray reaches x = y = -1 after 4 steps at z = 5 - 3.2 = 1.8, just under the top at
    // 2.
    const struct {
        const char* name;
        D3DXVECTOR3 origin, direction;
        bool hit;
    } kCases[] = {
        {"straight in", {-5, 0, 1}, {1, 0, 0}, true},
        {"slanted in", {-5, -5, 5}, {1, 1, -0.8f}, true},
        {"passing by", {-5, 3, 1}, {1, 0, 0}, false},
        {"pointing away", {-5, 0, 1}, {-1, 0, 0}, false},
        {"from inside", {0, 0, 1}, {0, 0, -1}, true},
        {"down onto the top", {0.5f, 0.5f, 10}, {0, 0, -1}, true},
        {"down beside it", {1.5f, 0.5f, 10}, {0, 0, -1}, false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(D3DXBoxBoundProbe(&lo, &hi, &c.origin, &c.direction), c.hit);
    }
}

TEST(VLMath, ColoursConvertClampAndBlend)
{
    const D3DXCOLOR c(0xff804020u);
    EXPECT_NEAR(c.r, 128 / 255.0f, kEps);
    EXPECT_NEAR(c.a, 1.0f, kEps);
    EXPECT_EQ(D3DCOLOR(c), 0xff804020u);
    // Channels are clamped to 0..1 and rounded to the nearest step: 0.5 * 255 = 127.5 becomes
    // 0x80, and the blend below gives 63.75, which becomes 0x40.
    EXPECT_EQ(D3DCOLOR(D3DXCOLOR(1.5f, -0.2f, 0.5f, 1.0f)), 0xffff0080u);
    D3DXCOLOR mid;
    const D3DXCOLOR black(0, 0, 0, 1), white(1, 1, 1, 1);
    D3DXColorLerp(&mid, &black, &white, 0.25f);
    EXPECT_EQ(D3DCOLOR(mid), 0xff404040u);
}

TEST(lwMatrixCtrl, YawTurnsAboutTheVerticalAndThePositionMovesTheMatrix)
{
    Vexlor::lwMatrixCtrl ctrl;
    ctrl.SetPos(D3DXVECTOR3(10, 20, 3));
    ctrl.SetYaw(1.5707964f);
    // New angles are folded in by this call, so it follows SetYaw and SetPitch here, while the
    // SetPos near the end shows up in the matrix without it.
    ctrl.UpdateYawPitchRoll();
    ExpectNear(Transform(D3DXVECTOR3(1, 0, 0), *ctrl.GetMatrix()), D3DXVECTOR3(10, 21, 3));
    ctrl.SetPitch(1.5707964f);
    ctrl.UpdateYawPitchRoll();
    // Pitch first lifts the model's y axis onto z, then yaw turns the rest.
    ExpectNear(Transform(D3DXVECTOR3(0, 1, 0), *ctrl.GetMatrix()), D3DXVECTOR3(10, 20, 4));
    ctrl.SetPos(D3DXVECTOR3(0, 0, 0));
    ExpectNear(Transform(D3DXVECTOR3(0, 0, 0), *ctrl.GetMatrix()), D3DXVECTOR3(0, 0, 0));
}
