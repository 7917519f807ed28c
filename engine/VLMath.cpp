/*
 * Vector, matrix, quaternion, plane and colour arithmetic in the style of D3DX, with ray tests
 * against triangles and boxes. Vectors are rows multiplied from the left, so in a product a * b
 * the transform a acts first, and a translation sits in the fourth row. Angles are in radians.
 * Functions with an out pointer return it so calls can be nested, and those that can fail return
 * null instead. A result is worked out before out is overwritten, so out may also be an input of
 * the same type. Nothing is kept between calls.
 */
#include "engine/VLMath.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

float Clamp01(float v) { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }

// Clamping first keeps the result in 0..255, so the shifts in the D3DCOLOR conversion cannot run
// into each other. Adding 0.5 rounds: 0.5 becomes 128.
uint32_t ChannelByte(float v) { return uint32_t(Clamp01(v) * 255.0f + 0.5f); }

} // namespace

// A default matrix is the identity; the translation and scaling builders rely on this and set just
// their own cells.
D3DXMATRIX::D3DXMATRIX()
    : D3DXMATRIX(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1)
{
}

D3DXMATRIX::D3DXMATRIX(float m11, float m12, float m13, float m14, float m21, float m22, float m23, float m24,
                       float m31, float m32, float m33, float m34, float m41, float m42, float m43, float m44)
{
    const float values[4][4] = {{m11, m12, m13, m14}, {m21, m22, m23, m24}, {m31, m32, m33, m34}, {m41, m42, m43, m44}};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            m[r][c] = values[r][c];
}

D3DXMATRIX D3DXMATRIX::operator*(const D3DXMATRIX& other) const
{
    // Each cell is a row of this matrix times a column of other, so v * (A * B) equals (v * A) *
    // B.
    D3DXMATRIX out;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            out.m[r][c] = m[r][0] * other.m[0][c] + m[r][1] * other.m[1][c] + m[r][2] * other.m[2][c] +
                          m[r][3] * other.m[3][c];
    return out;
}

// The integer holds alpha in its top byte, but the members are filled in the order red, green,
// blue, alpha. A byte of 0x80 becomes 128 / 255, about 0.502.
D3DXCOLOR::D3DXCOLOR(D3DCOLOR argb)
    : D3DCOLORVALUE{float((argb >> 16) & 0xff) / 255.0f, float((argb >> 8) & 0xff) / 255.0f,
                    float(argb & 0xff) / 255.0f, float(argb >> 24) / 255.0f}
{
}

D3DXCOLOR::operator D3DCOLOR() const
{
    return ChannelByte(a) << 24 | ChannelByte(r) << 16 | ChannelByte(g) << 8 | ChannelByte(b);
}

float D3DXVec3Length(const D3DXVECTOR3* v) { return std::sqrt(D3DXVec3LengthSq(v)); }

float D3DXVec3LengthSq(const D3DXVECTOR3* v) { return v->x * v->x + v->y * v->y + v->z * v->z; }

float D3DXVec3Dot(const D3DXVECTOR3* a, const D3DXVECTOR3* b) { return a->x * b->x + a->y * b->y + a->z * b->z; }

// The order of a and b matters: x cross y gives z, and swapping them flips the sign.
D3DXVECTOR3* D3DXVec3Cross(D3DXVECTOR3* out, const D3DXVECTOR3* a, const D3DXVECTOR3* b)
{
    *out = D3DXVECTOR3(a->y * b->z - a->z * b->y, a->z * b->x - a->x * b->z, a->x * b->y - a->y * b->x);
    return out;
}

D3DXVECTOR3* D3DXVec3Normalize(D3DXVECTOR3* out, const D3DXVECTOR3* v)
{
    // A vector of length 0 gives a default D3DXVECTOR3 instead of a division by zero.
    const float length = D3DXVec3Length(v);
    *out = length > 0.0f ? *v / length : D3DXVECTOR3();
    return out;
}

// s is not limited to 0..1; a value of 2 goes as far beyond b as b is from a.
D3DXVECTOR3* D3DXVec3Lerp(D3DXVECTOR3* out, const D3DXVECTOR3* a, const D3DXVECTOR3* b, float s)
{
    *out = *a + (*b - *a) * s;
    return out;
}

// The point is taken to have w = 1, which is why the fourth row is added whole. There is no
// division by w; D3DXVec3TransformCoord does that.
D3DXVECTOR4* D3DXVec3Transform(D3DXVECTOR4* out, const D3DXVECTOR3* v, const D3DXMATRIX* m)
{
    *out = D3DXVECTOR4(v->x * m->_11 + v->y * m->_21 + v->z * m->_31 + m->_41,
                       v->x * m->_12 + v->y * m->_22 + v->z * m->_32 + m->_42,
                       v->x * m->_13 + v->y * m->_23 + v->z * m->_33 + m->_43,
                       v->x * m->_14 + v->y * m->_24 + v->z * m->_34 + m->_44);
    return out;
}

D3DXVECTOR3* D3DXVec3TransformCoord(D3DXVECTOR3* out, const D3DXVECTOR3* v, const D3DXMATRIX* m)
{
    D3DXVECTOR4 h;
    D3DXVec3Transform(&h, v, m);
    // A w of 0 has no finite point, so the coordinates are then passed on undivided.
    const float w = h.w != 0.0f ? h.w : 1.0f;
    *out = D3DXVECTOR3(h.x / w, h.y / w, h.z / w);
    return out;
}

// Leaves out the fourth row, so a translation does not change a direction. The length is not
// restored, so a scaling matrix changes it.
D3DXVECTOR3* D3DXVec3TransformNormal(D3DXVECTOR3* out, const D3DXVECTOR3* v, const D3DXMATRIX* m)
{
    *out = D3DXVECTOR3(v->x * m->_11 + v->y * m->_21 + v->z * m->_31, v->x * m->_12 + v->y * m->_22 + v->z * m->_32,
                       v->x * m->_13 + v->y * m->_23 + v->z * m->_33);
    return out;
}

D3DXMATRIX* D3DXMatrixIdentity(D3DXMATRIX* out)
{
    *out = D3DXMATRIX();
    return out;
}

D3DXMATRIX* D3DXMatrixMultiply(D3DXMATRIX* out, const D3DXMATRIX* a, const D3DXMATRIX* b)
{
    *out = *a * *b;
    return out;
}

D3DXMATRIX* D3DXMatrixTranspose(D3DXMATRIX* out, const D3DXMATRIX* m)
{
    // Filled apart from out: when out and m are the same matrix, writing in place would overwrite
    // cells not yet read.
    D3DXMATRIX t;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            t.m[r][c] = m->m[c][r];
    *out = t;
    return out;
}

// Gauss-Jordan elimination with partial pivoting, in double precision.
D3DXMATRIX* D3DXMatrixInverse(D3DXMATRIX* out, float* det, const D3DXMATRIX* m)
{
    // The left half starts as m and the right half as the identity. The row steps that turn the
    // left into the identity turn the right into the inverse.
    double a[4][8];
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            a[r][c] = m->m[r][c];
            a[r][c + 4] = r == c ? 1.0 : 0.0;
        }
    double determinant = 1.0;
    for (int col = 0; col < 4; ++col) {
        // The largest entry left in the column becomes the divisor, which limits rounding errors
        // and avoids dividing by a zero on the diagonal.
        int pivot = col;
        for (int r = col + 1; r < 4; ++r)
            if (std::fabs(a[r][col]) > std::fabs(a[pivot][col]))
                pivot = r;
        // Written as a negated comparison so that NaN also counts as not invertible. In this case
        // out is not touched.
        if (!(std::fabs(a[pivot][col]) > 1e-30)) {
            if (det)
                *det = 0.0f;
            return nullptr;
        }
        if (pivot != col) {
            std::swap(a[pivot], a[col]);
            // Swapping two rows flips the sign of the determinant, which is otherwise the product
            // of the pivots: a diagonal of 2, 3, 4, 1 gives 24.
            determinant = -determinant;
        }
        const double p = a[col][col];
        determinant *= p;
        for (double& v : a[col])
            v /= p;
        // Clears the column above the pivot as well as below it, so no back substitution is needed
        // afterwards.
        for (int r = 0; r < 4; ++r) {
            if (r == col || a[r][col] == 0.0)
                continue;
            const double f = a[r][col];
            for (int c = 0; c < 8; ++c)
                a[r][c] -= f * a[col][c];
        }
    }
    if (det)
        *det = float(determinant);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            out->m[r][c] = float(a[r][c + 4]);
    return out;
}

D3DXMATRIX* D3DXMatrixTranslation(D3DXMATRIX* out, float x, float y, float z)
{
    *out = D3DXMATRIX();
    out->_41 = x;
    out->_42 = y;
    out->_43 = z;
    return out;
}

D3DXMATRIX* D3DXMatrixScaling(D3DXMATRIX* out, float x, float y, float z)
{
    *out = D3DXMATRIX();
    out->_11 = x;
    out->_22 = y;
    out->_33 = z;
    return out;
}

// A positive angle turns y towards z: at a quarter turn (0, 1, 0) becomes (0, 0, 1).
D3DXMATRIX* D3DXMatrixRotationX(D3DXMATRIX* out, float angle)
{
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    *out = D3DXMATRIX(1, 0, 0, 0, 0, c, s, 0, 0, -s, c, 0, 0, 0, 0, 1);
    return out;
}

// A positive angle turns z towards x, hence the minus sign in the first row and not the third.
D3DXMATRIX* D3DXMatrixRotationY(D3DXMATRIX* out, float angle)
{
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    *out = D3DXMATRIX(c, 0, -s, 0, 0, 1, 0, 0, s, 0, c, 0, 0, 0, 0, 1);
    return out;
}

// A positive angle turns x towards y.
D3DXMATRIX* D3DXMatrixRotationZ(D3DXMATRIX* out, float angle)
{
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    *out = D3DXMATRIX(c, s, 0, 0, -s, c, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
    return out;
}

D3DXMATRIX* D3DXMatrixRotationAxis(D3DXMATRIX* out, const D3DXVECTOR3* axis, float angle)
{
    // The formula needs a unit axis, so the caller may pass one of any non-zero length. For the z
    // axis it comes down to the matrix of D3DXMatrixRotationZ.
    D3DXVECTOR3 v;
    D3DXVec3Normalize(&v, axis);
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    const float t = 1.0f - c;
    *out = D3DXMATRIX(t * v.x * v.x + c, t * v.x * v.y + s * v.z, t * v.x * v.z - s * v.y, 0,
                      t * v.x * v.y - s * v.z, t * v.y * v.y + c, t * v.y * v.z + s * v.x, 0,
                      t * v.x * v.z + s * v.y, t * v.y * v.z - s * v.x, t * v.z * v.z + c, 0, 0, 0, 0, 1);
    return out;
}

D3DXMATRIX* D3DXMatrixRotationYawPitchRoll(D3DXMATRIX* out, float yaw, float pitch, float roll)
{
    // Multiplied so that roll acts first, then pitch, then yaw; rotations do not commute, so
    // another order gives another orientation.
    D3DXMATRIX z, x, y;
    D3DXMatrixRotationZ(&z, roll);
    D3DXMatrixRotationX(&x, pitch);
    D3DXMatrixRotationY(&y, yaw);
    *out = z * x * y;
    return out;
}

// Expects a unit quaternion and does not normalise it; with another length the result is not a
// pure rotation.
D3DXMATRIX* D3DXMatrixRotationQuaternion(D3DXMATRIX* out, const D3DXQUATERNION* q)
{
    const float x = q->x, y = q->y, z = q->z, w = q->w;
    *out = D3DXMATRIX(1 - 2 * (y * y + z * z), 2 * (x * y + z * w), 2 * (x * z - y * w), 0,
                      2 * (x * y - z * w), 1 - 2 * (x * x + z * z), 2 * (y * z + x * w), 0,
                      2 * (x * z + y * w), 2 * (y * z - x * w), 1 - 2 * (x * x + y * y), 0, 0, 0, 0, 1);
    return out;
}

D3DXMATRIX* D3DXMatrixLookAtLH(D3DXMATRIX* out, const D3DXVECTOR3* eye, const D3DXVECTOR3* at,
                               const D3DXVECTOR3* up)
{
    D3DXVECTOR3 zAxis, xAxis, yAxis;
    // The view's z axis runs from eye to at, so the two must differ, and up must not be parallel
    // to that line or the cross product below has no direction.
    const D3DXVECTOR3 forward = *at - *eye;
    D3DXVec3Normalize(&zAxis, &forward);
    D3DXVec3Cross(&xAxis, up, &zAxis);
    D3DXVec3Normalize(&xAxis, &xAxis);
    // Needs no normalising, since both inputs are unit vectors at right angles. The axes fill the
    // columns, which undoes the camera's rotation, and the fourth row moves eye to the origin.
    D3DXVec3Cross(&yAxis, &zAxis, &xAxis);
    *out = D3DXMATRIX(xAxis.x, yAxis.x, zAxis.x, 0, xAxis.y, yAxis.y, zAxis.y, 0, xAxis.z, yAxis.z, zAxis.z, 0,
                      -D3DXVec3Dot(&xAxis, eye), -D3DXVec3Dot(&yAxis, eye), -D3DXVec3Dot(&zAxis, eye), 1);
    return out;
}

D3DXMATRIX* D3DXMatrixPerspectiveFovLH(D3DXMATRIX* out, float fovY, float aspect, float zNear, float zFar)
{
    const float yScale = 1.0f / std::tan(fovY / 2.0f);
    const float xScale = yScale / aspect;
    // Sets depth to 0 at zNear and 1 at zFar once divided by w, which is the view z. With 1 and
    // 101, q is 1.01: z = 1 gives (1.01 - 1.01) / 1 = 0, and z = 101 gives (102.01 - 1.01) / 101 =
    // 1.
    const float q = zFar / (zFar - zNear);
    *out = D3DXMATRIX(xScale, 0, 0, 0, 0, yScale, 0, 0, 0, 0, q, 1, 0, 0, -zNear * q, 0);
    return out;
}

// Depth runs evenly from 0 at zNear to 1 at zFar, and w stays 1, so distance does not change size.
D3DXMATRIX* D3DXMatrixOrthoLH(D3DXMATRIX* out, float width, float height, float zNear, float zFar)
{
    *out = D3DXMATRIX(2.0f / width, 0, 0, 0, 0, 2.0f / height, 0, 0, 0, 0, 1.0f / (zFar - zNear), 0, 0, 0,
                      zNear / (zNear - zFar), 1);
    return out;
}

D3DXQUATERNION* D3DXQuaternionIdentity(D3DXQUATERNION* out)
{
    *out = D3DXQUATERNION();
    return out;
}

D3DXQUATERNION* D3DXQuaternionNormalize(D3DXQUATERNION* out, const D3DXQUATERNION* q)
{
    // A quaternion of length 0 stays all zero; it is not turned into the identity.
    const float length = std::sqrt(q->x * q->x + q->y * q->y + q->z * q->z + q->w * q->w);
    *out = length > 0.0f ? D3DXQUATERNION(q->x / length, q->y / length, q->z / length, q->w / length)
                         : D3DXQUATERNION(0, 0, 0, 0);
    return out;
}

// The Hamilton product b a: applied to row vectors, a turns first.
D3DXQUATERNION* D3DXQuaternionMultiply(D3DXQUATERNION* out, const D3DXQUATERNION* a, const D3DXQUATERNION* b)
{
    // p and q stand in product order, so the second argument is the left factor.
    const D3DXQUATERNION p = *b;
    const D3DXQUATERNION q = *a;
    *out = D3DXQUATERNION(p.w * q.x + p.x * q.w + p.y * q.z - p.z * q.y, p.w * q.y - p.x * q.z + p.y * q.w + p.z * q.x,
                          p.w * q.z + p.x * q.y - p.y * q.x + p.z * q.w, p.w * q.w - p.x * q.x - p.y * q.y - p.z * q.z);
    return out;
}

D3DXQUATERNION* D3DXQuaternionRotationAxis(D3DXQUATERNION* out, const D3DXVECTOR3* axis, float angle)
{
    D3DXVECTOR3 v;
    D3DXVec3Normalize(&v, axis);
    // A quaternion holds half the angle: a quarter turn about z is about (0, 0, 0.707, 0.707).
    const float s = std::sin(angle / 2.0f);
    *out = D3DXQUATERNION(v.x * s, v.y * s, v.z * s, std::cos(angle / 2.0f));
    return out;
}

D3DXQUATERNION* D3DXQuaternionRotationYawPitchRoll(D3DXQUATERNION* out, float yaw, float pitch, float roll)
{
    const D3DXVECTOR3 xAxis(1, 0, 0), yAxis(0, 1, 0), zAxis(0, 0, 1);
    D3DXQUATERNION qRoll, qPitch, qYaw, rollPitch;
    D3DXQuaternionRotationAxis(&qRoll, &zAxis, roll);
    D3DXQuaternionRotationAxis(&qPitch, &xAxis, pitch);
    D3DXQuaternionRotationAxis(&qYaw, &yAxis, yaw);
    // Roll, then pitch, then yaw, the same order as D3DXMatrixRotationYawPitchRoll, so both
    // describe one orientation.
    D3DXQuaternionMultiply(&rollPitch, &qRoll, &qPitch);
    return D3DXQuaternionMultiply(out, &rollPitch, &qYaw);
}

D3DXQUATERNION* D3DXQuaternionRotationMatrix(D3DXQUATERNION* out, const D3DXMATRIX* m)
{
    // For a rotation matrix the trace plus 1 is 4 * w * w, so s below is 4 * w. The identity has
    // trace 3, giving s = 4 and w = 1.
    const float trace = m->_11 + m->_22 + m->_33;
    D3DXQUATERNION q;
    if (trace > 0.0f) {
        const float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = D3DXQUATERNION((m->_23 - m->_32) / s, (m->_31 - m->_13) / s, (m->_12 - m->_21) / s, s / 4.0f);
    } else if (m->_11 > m->_22 && m->_11 > m->_33) {
        // With a small or negative trace w may be near 0 and a poor divisor. The largest diagonal
        // entry shows which of x, y and z is largest, and s is four times that one.
        const float s = std::sqrt(1.0f + m->_11 - m->_22 - m->_33) * 2.0f;
        q = D3DXQUATERNION(s / 4.0f, (m->_12 + m->_21) / s, (m->_13 + m->_31) / s, (m->_23 - m->_32) / s);
    } else if (m->_22 > m->_33) {
        const float s = std::sqrt(1.0f + m->_22 - m->_11 - m->_33) * 2.0f;
        q = D3DXQUATERNION((m->_12 + m->_21) / s, s / 4.0f, (m->_23 + m->_32) / s, (m->_31 - m->_13) / s);
    } else {
        const float s = std::sqrt(1.0f + m->_33 - m->_11 - m->_22) * 2.0f;
        q = D3DXQUATERNION((m->_13 + m->_31) / s, (m->_23 + m->_32) / s, s / 4.0f, (m->_12 - m->_21) / s);
    }
    return D3DXQuaternionNormalize(out, &q);
}

D3DXQUATERNION* D3DXQuaternionSlerp(D3DXQUATERNION* out, const D3DXQUATERNION* a, const D3DXQUATERNION* b, float t)
{
    float cosAngle = a->x * b->x + a->y * b->y + a->z * b->z + a->w * b->w;
    float sign = 1.0f;
    // q and -q are the same rotation, so a negative dot product means the blend would go the long
    // way round. Negating b's weight takes the short way: -0.8 is handled as 0.8.
    if (cosAngle < 0.0f) {
        cosAngle = -cosAngle;
        sign = -1.0f;
    }
    float wa = 1.0f - t;
    float wb = t;
    // Nearly equal rotations: the straight blend is exact enough and safe.
    if (cosAngle < 0.9999f) {
        // The sine is well away from 0 in this branch, so the divisions hold. At t = 0.5 and an
        // angle of 60 degrees both weights are 0.5 / 0.866, about 0.577.
        const float angle = std::acos(cosAngle);
        const float s = std::sin(angle);
        wa = std::sin((1.0f - t) * angle) / s;
        wb = std::sin(t * angle) / s;
    }
    wb *= sign;
    *out = D3DXQUATERNION(wa * a->x + wb * b->x, wa * a->y + wb * b->y, wa * a->z + wb * b->z, wa * a->w + wb * b->w);
    return out;
}

D3DXPLANE* D3DXPlaneFromPoints(D3DXPLANE* out, const D3DXVECTOR3* a, const D3DXVECTOR3* b, const D3DXVECTOR3* c)
{
    const D3DXVECTOR3 ab = *b - *a;
    const D3DXVECTOR3 ac = *c - *a;
    D3DXVECTOR3 normal;
    // The order of the points decides which way the plane faces: swapping b and c turns it over.
    D3DXVec3Cross(&normal, &ab, &ac);
    D3DXVec3Normalize(&normal, &normal);
    return D3DXPlaneFromPointNormal(out, a, &normal);
}

// d is chosen so that the given point yields 0. Normal (0, 0, 1) through a point at z = 2 gives d
// = -2, and a point at z = 7 then yields 5.
D3DXPLANE* D3DXPlaneFromPointNormal(D3DXPLANE* out, const D3DXVECTOR3* point, const D3DXVECTOR3* normal)
{
    *out = D3DXPLANE(normal->x, normal->y, normal->z, -D3DXVec3Dot(normal, point));
    return out;
}

D3DXPLANE* D3DXPlaneNormalize(D3DXPLANE* out, const D3DXPLANE* p)
{
    // d is divided along with the normal, so the plane itself stays where it is. A plane with a
    // zero normal is copied unchanged.
    const float length = std::sqrt(p->a * p->a + p->b * p->b + p->c * p->c);
    *out = length > 0.0f ? D3DXPLANE(p->a / length, p->b / length, p->c / length, p->d / length) : *p;
    return out;
}

// This is the signed distance when the normal has unit length, positive on the side the normal
// points to.
float D3DXPlaneDotCoord(const D3DXPLANE* p, const D3DXVECTOR3* v) { return p->a * v->x + p->b * v->y + p->c * v->z + p->d; }

D3DXVECTOR3* D3DXPlaneIntersectLine(D3DXVECTOR3* out, const D3DXPLANE* p, const D3DXVECTOR3* a,
                                    const D3DXVECTOR3* b)
{
    const D3DXVECTOR3 normal(p->a, p->b, p->c);
    const D3DXVECTOR3 along = *b - *a;
    // Zero when the line runs parallel to the plane, including when it lies in it; the result is
    // then null and out is left alone.
    const float across = D3DXVec3Dot(&normal, &along);
    if (across == 0.0f)
        return nullptr;
    // Not limited to 0..1, so the crossing may lie outside the stretch from a to b. For the plane
    // z = 2 and a line from z = 0 to z = 8, t is 2 / 8 = 0.25.
    const float t = -D3DXPlaneDotCoord(p, a) / across;
    *out = *a + along * t;
    return out;
}

// Slab test: the ray's parameter range inside each pair of faces must overlap
// at some t >= 0.
bool D3DXBoxBoundProbe(const D3DXVECTOR3* boxMin, const D3DXVECTOR3* boxMax, const D3DXVECTOR3* origin,
                       const D3DXVECTOR3* direction)
{
    // A null pointer counts as a miss. The entry distance is not wanted here, so null is passed
    // for it.
    return boxMin && boxMax && origin && direction && VLRayBoxEntry(*boxMin, *boxMax, *origin, *direction, nullptr);
}

bool VLRayTriangle(const D3DXVECTOR3 corner[3], const D3DXVECTOR3& origin, const D3DXVECTOR3& direction, float* at)
{
    // Compared with a determinant that grows with the edges and the direction, so it is not a
    // fixed angle.
    constexpr float kParallel = 1e-9f;
    const D3DXVECTOR3 edge1 = corner[1] - corner[0];
    const D3DXVECTOR3 edge2 = corner[2] - corner[0];
    D3DXVECTOR3 p, q;
    D3DXVec3Cross(&p, &direction, &edge2);
    const float det = D3DXVec3Dot(&edge1, &p);
    if (std::fabs(det) < kParallel)
        return false;
    const D3DXVECTOR3 toOrigin = origin - corner[0];
    const float u = D3DXVec3Dot(&toOrigin, &p) / det;
    if (u < 0.0f || u > 1.0f)
        return false;
    D3DXVec3Cross(&q, &toOrigin, &edge1);
    const float v = D3DXVec3Dot(&direction, &q) / det;
    if (v < 0.0f || u + v > 1.0f)
        return false;
    const float t = D3DXVec3Dot(&edge2, &q) / det;
    // A triangle behind the origin is a miss. On every miss the caller's value at is left
    // unchanged.
    if (t < 0.0f)
        return false;
    if (at)
        *at = t;
    return true;
}

bool VLRayBoxEntry(const D3DXVECTOR3& boxMin, const D3DXVECTOR3& boxMax, const D3DXVECTOR3& origin,
                   const D3DXVECTOR3& direction, float* entry)
{
    const float lo[3] = {boxMin.x, boxMin.y, boxMin.z};
    const float hi[3] = {boxMax.x, boxMax.y, boxMax.z};
    const float from[3] = {origin.x, origin.y, origin.z};
    const float along[3] = {direction.x, direction.y, direction.z};
    // Starting at 0 leaves out the part behind the origin: a box wholly behind fails, and an
    // origin inside the box gives an entry of 0.
    float tNear = 0.0f;
    float tFar = INFINITY;
    for (int i = 0; i < 3; ++i) {
        // A ray parallel to these faces never crosses them, and dividing by 0 could give NaN. It
        // is enough that the origin lies between them, faces included.
        if (along[i] == 0.0f) {
            if (from[i] < lo[i] || from[i] > hi[i])
                return false;
            continue;
        }
        float t1 = (lo[i] - from[i]) / along[i];
        float t2 = (hi[i] - from[i]) / along[i];
        // With a negative direction the ray meets the upper face first, so the two are put in
        // order.
        if (t1 > t2)
            std::swap(t1, t2);
        // The latest entry and the earliest exit over the axes bound the stretch inside the box.
        // For a box from 0 to 1, an origin of (-1, 0.5, 0.5) and direction (1, 0, 0), that is 1 to
        // 2.
        tNear = std::max(tNear, t1);
        tFar = std::min(tFar, t2);
        if (tNear > tFar)
            return false;
    }
    if (entry)
        *entry = tNear;
    return true;
}

// Alpha is blended like the other channels. Nothing is clamped here; that waits until the colour
// becomes a D3DCOLOR.
D3DXCOLOR* D3DXColorLerp(D3DXCOLOR* out, const D3DXCOLOR* a, const D3DXCOLOR* b, float s)
{
    *out = D3DXCOLOR(a->r + (b->r - a->r) * s, a->g + (b->g - a->g) * s, a->b + (b->b - a->b) * s,
                     a->a + (b->a - a->a) * s);
    return out;
}

// A channel of 1 leaves the other colour's channel as it is, and 0 removes it.
D3DXCOLOR* D3DXColorModulate(D3DXCOLOR* out, const D3DXCOLOR* a, const D3DXCOLOR* b)
{
    *out = D3DXCOLOR(a->r * b->r, a->g * b->g, a->b * b->b, a->a * b->a);
    return out;
}
