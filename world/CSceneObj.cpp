/*
 * Loads, places, draws and fades a scene object and lets it light the ground. Position changes run
 * through _UpdateXY, which samples the ground height, into _UpdatePos, which writes objPos, m_vPos
 * and the model matrix. For a point light, UpdateLightPos chooses a centre and ColourTiles tints
 * the tiles around it, leaving its rectangle in the tile fields. ClearTileColor works from that
 * rectangle, so it has to run before the next colouring moves it. Drawing goes either to the base
 * class as a whole or part by part after a visibility test.
 */
#include "world/CSceneObj.h"

#include "base/LG.h"
#include "base/MessageFormat.h"
#include "base/StringSet.h"
#include "engine/VLMap.h"
#include "engine/VLRender.h"
#include "scene/CGameScene.h"
#include "tables/CSceneObjSet.h"
#include "world/CCharacter.h"
#include "world/CEffectObj.h"
#include "world/CSceneItem.h"
#include "world/LitTable.h"
#include "world/NodePlacement.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kTextNoSceneObjRecord = 354;
constexpr int kLitKindSceneObj = 1;
constexpr int kPointLightType = CSceneObjInfo::TYPE_POINT_LIGHT;
constexpr int kAmbientLightType = CSceneObjInfo::TYPE_AMBIENT_LIGHT;
constexpr float kUntrackedTileShare = 0.7f;
constexpr int kCorners = 8;
constexpr int kPlanes = 6;
// Pairs of BoxCorner indices that differ in exactly one bit, so each pair is one edge of the box:
// 0 and 1 differ in x, 0 and 2 in y, 0 and 4 in z.
constexpr int kBoxEdges[12][2] = {{0, 1}, {2, 3}, {0, 2}, {1, 3}, {4, 5}, {6, 7},
                                  {4, 6}, {5, 7}, {0, 4}, {2, 6}, {1, 5}, {3, 7}};

D3DCOLORVALUE ColourOfBytes(const uint8_t (&rgb)[3])
{
    return {rgb[0] / 255.0f, rgb[1] / 255.0f, rgb[2] / 255.0f, 1.0f};
}

// Corner bits: 0 chooses max x, 1 max y, 2 max z.
D3DXVECTOR3 BoxCorner(const D3DXVECTOR3& boxMin, const D3DXVECTOR3& boxMax, int corner)
{
    return D3DXVECTOR3(corner & 1 ? boxMax.x : boxMin.x, corner & 2 ? boxMax.y : boxMin.y,
                       corner & 4 ? boxMax.z : boxMin.z);
}

// The cull planes face inwards: a negative distance to one of them puts the point outside, while a
// point exactly on a plane still counts as inside.
bool IsInsideAll(const Vexlor::VLCullInfo& cull, const D3DXVECTOR3& point)
{
    for (const D3DXPLANE& plane : cull.planes)
        if (D3DXPlaneDotCoord(&plane, &point) < 0.0f)
            return false;
    return true;
}

// The point in the two coordinates the plane shows most of.
void Project(const D3DXPLANE& plane, const D3DXVECTOR3& p, float* u, float* v)
{
    // The axis with the largest normal component is dropped, which keeps the face wide in the
    // remaining two. A normal of (0.9, 0.1, 0.4) keeps y and z.
    const float a = std::fabs(plane.a), b = std::fabs(plane.b), c = std::fabs(plane.c);
    if (a > b && a > c) {
        *u = p.y;
        *v = p.z;
    } else if (b > a && b > c) {
        *u = p.x;
        *v = p.z;
    } else {
        *u = p.x;
        *v = p.y;
    }
}

// Twice the signed area of the triangle a, b, c, positive when it runs counterclockwise: (0,0),
// (1,0), (0,1) gives 1. The sign tells on which side of the line a-b the point c lies.
float Cross2(float ax, float ay, float bx, float by, float cx, float cy)
{
    return (bx - ax) * (cy - ay) - (by - ay) * (cx - ax);
}

// Whether the segment crosses the face with these four corners on the plane.
bool SegmentHitsFace(const D3DXVECTOR3& p0, const D3DXVECTOR3& p1, const D3DXVECTOR3 (&corners)[4],
                     const D3DXPLANE& plane)
{
    const float d0 = D3DXPlaneDotCoord(&plane, &p0), d1 = D3DXPlaneDotCoord(&plane, &p1);
    // D3DXPlaneIntersectLine treats the two points as an endless line, so this test is what limits
    // the hit to the segment. An end lying on the plane goes on to the next step.
    if ((d0 > 0.0f && d1 > 0.0f) || (d0 < 0.0f && d1 < 0.0f))
        return false;
    D3DXVECTOR3 crossing;
    if (!D3DXPlaneIntersectLine(&crossing, &plane, &p0, &p1))
        return false;
    float u[4], v[4], xu = 0.0f, xv = 0.0f;
    for (int k = 0; k < 4; ++k)
        Project(plane, corners[k], &u[k], &v[k]);
    Project(plane, crossing, &xu, &xv);
    // The projection can turn the face either way round, so the sign of its own winding decides
    // which side of an edge is inside. A crossing exactly on an edge has side 0 and counts as a
    // hit. The corners must come in order around the face.
    const float winding = Cross2(u[0], v[0], u[1], v[1], u[2], v[2]);
    for (int k = 0; k < 4; ++k) {
        const int next = (k + 1) % 4;
        const float side = Cross2(u[k], v[k], u[next], v[next], xu, xv);
        if ((winding >= 0.0f && side < 0.0f) || (winding < 0.0f && side > 0.0f))
            return false;
    }
    return true;
}

} // namespace

bool CSceneObj::Create(int typeId, int)
{
    const CSceneObjInfo* info = GetSceneObjInfo(typeId);
    if (!info) {
        LG("scene", "%s", FormatMessageText(Text(kTextNoSceneObjRecord), typeId).c_str());
        return false;
    }
    if (Load(info->szDataName, typeId) < 0) {
        LG("scene", "msg create object type ID invalid : TypeID = %d\n", typeId);
        return false;
    }
    SetFlag(info->nFlag);
    PlayDefaultAnimation();
    // The light state is reset here, so InitLight, which fills it, has to run after Create.
    SceneLight::Reset();
    // InitCreate leaves the angles alone, so without this a reused node would keep the yaw of its
    // last use.
    SetYaw(0);
    // The lit table names no part for scene objects, so a found entry
    // applies to every part.
    if (const LitEntry* lit = GetLitTable().Find(kLitKindSceneObj, 0, info->szDataName); lit && lit->nLitNum > 0)
        for (int i = 0; i < GetPrimitiveNum(); ++i)
            Vexlor::lwPrimitiveTexLit(GetPrimitive(i), lit->szLit[0], ".\\texture\\lit\\", lit->nValueB, lit->nMode);
    return true;
}

void CSceneObj::InitLight(int typeId)
{
    const CSceneObjInfo* info = GetSceneObjInfo(typeId);
    if (!info)
        return;
    if (info->nType == kPointLightType) {
        type = SL_LIGHT;
        dif = amb = ColourOfBytes(info->btPointColor);
        range = static_cast<float>(info->nRange);
        // With only the linear term set, the usual Direct3D falloff 1 / (a0 + a1 * d + a2 * d * d)
        // becomes 1 / (a1 * d): a light value of 0.5 gives 0.5 at distance 4.
        attenuation0 = 0.0f;
        attenuation1 = info->fLightValue;
        attenuation2 = 0.0f;
        CGameScene* scene = GetScene();
        if (info->nAnimCtrlID != -1 && scene)
            pAnim = scene->GetLightEntry(info->nAnimCtrlID);
        // ColourTiles and ClearTileColor do nothing while pMap is null, so a point light set up
        // without a scene leaves the ground untouched.
        pMap = scene ? scene->GetTerrain() : nullptr;
    } else if (info->nType == kAmbientLightType) {
        amb = ColourOfBytes(info->btEnvColor);
        type = kAmbientOnly;
    }
}

void CSceneObj::FrameMove(uint32_t tick)
{
    CSceneNode::FrameMove(tick);
    // Setting the position to itself runs _UpdateXY again, so the ground height is sampled anew on
    // each call and the model follows it even when x and y stay the same.
    SetPos(GetCurX(), GetCurY());
    VLSceneObject::FrameMove();
}

void CSceneObj::UpdateLightPos()
{
    if (type != SL_LIGHT)
        return;
    CGameScene* scene = GetScene();
    const CSceneNode* followed = nullptr;
    switch (followKind) {
    case kFollowCha:
        followed = scene ? scene->GetCha(followId) : nullptr;
        break;
    case kFollowItem:
        followed = scene ? scene->GetSceneItem(followId) : nullptr;
        break;
    case kFollowEffect:
        followed = scene ? scene->GetEffect(followId) : nullptr;
        break;
    default:
        // A light that follows nothing tints with 0.7 of its diffuse colour, so a red of 1.0 adds
        // at most 0.7 to a tile. The multiplication scales alpha too, hence the next line puts it
        // back to 1.
        tileColour = D3DXCOLOR(dif) * kUntrackedTileShare;
        tileColour.a = 1.0f;
        tileRange = range;
        ColourTiles(&objPos);
        return;
    }
    // When the followed node cannot be found nothing is tinted, and objPos and the tile rectangle
    // keep their last values.
    if (!followed)
        return;
    // Only a followed effect takes colour and range from the light itself. For a character or an
    // item, tileColour and tileRange are used as they already stand.
    if (followKind == kFollowEffect) {
        tileColour = D3DXCOLOR(dif.r, dif.g, dif.b, 1.0f);
        tileRange = range;
    }
    ColourTiles(&followed->GetPos());
}

void CSceneObj::ColourTiles(const D3DXVECTOR3* position)
{
    if (!pMap || !position)
        return;
    // The light moves to the followed node here. GetTileColor reads at this place until the next
    // _UpdateXY writes the object's own position back.
    objPos = *position;
    // The added 1 makes up for the truncation to whole tiles below. With x 10.5 and range 3 the
    // bounds are 8.5 and 14.5, so columns 8 to 13 are visited, which are exactly those within 3 of
    // the centre.
    tileX0 = objPos.x - tileRange + 1.0f;
    tileY0 = objPos.y - tileRange + 1.0f;
    tileX1 = objPos.x + tileRange + 1.0f;
    tileY1 = objPos.y + tileRange + 1.0f;
    const float rangeSq = tileRange * tileRange;
    // Rows and columns outside the map hold no tile; the loops skip them.
    const int rowEnd = std::min(static_cast<int>(tileY1), pMap->GetHeight());
    const int columnEnd = std::min(static_cast<int>(tileX1), pMap->GetWidth());
    for (int i = std::max(static_cast<int>(tileY0), 0); i < rowEnd; ++i) {
        for (int j = std::max(static_cast<int>(tileX0), 0); j < columnEnd; ++j) {
            Vexlor::VLTile* tile = pMap->GetTile(j, i);
            if (!tile)
                continue;
            const float dx = static_cast<float>(j) - objPos.x, dy = static_cast<float>(i) - objPos.y;
            // The squared distance as a share of the squared range: at distance 2 with range 4, f
            // is 0.25 and the tile gets 75% of the colour. Corners of the rectangle beyond the
            // range are held at 1 and get nothing, and so does every tile when the range is 0,
            // which also avoids the division.
            const float f = rangeSq > 0.0f ? std::min((dx * dx + dy * dy) / rangeSq, 1.0f) : 1.0f;
            D3DXCOLOR colour(tile->getColor());
            colour.r += (1.0f - f) * tileColour.r;
            colour.g += (1.0f - f) * tileColour.g;
            colour.b += (1.0f - f) * tileColour.b;
            // The conversion to D3DCOLOR clamps each channel, so a sum such as 0.8 + 0.5 ends at
            // 255 instead of spilling into the next channel.
            tile->setTempColor(D3DCOLOR(colour));
        }
    }
}

void CSceneObj::ClearTileColor()
{
    if (type != SL_LIGHT || !pMap)
        return;
    // Covers the last tinted rectangle plus one tile on each side: columns 8 to 13 are cleared as
    // 7 to 14. The whole temporary colour goes, including what another light put on the same tile,
    // so clear all lights before tinting again.
    const int rowEnd = std::min(static_cast<int>(tileY1) + 1, pMap->GetHeight());
    const int columnEnd = std::min(static_cast<int>(tileX1) + 1, pMap->GetWidth());
    for (int i = std::max(static_cast<int>(tileY0) - 1, 0); i < rowEnd; ++i)
        for (int j = std::max(static_cast<int>(tileX0) - 1, 0); j < columnEnd; ++j)
            if (Vexlor::VLTile* tile = pMap->GetTile(j, i))
                tile->setTempColor(0);
}

uint32_t CSceneObj::GetTileColor() const
{
    const CGameScene* scene = GetScene();
    // Asks the scene for the terrain rather than using pMap, which InitLight sets only for point
    // lights, so this works for other objects too.
    const Vexlor::VLMap* map = scene ? scene->GetTerrain() : nullptr;
    const Vexlor::VLTile* tile =
        map ? map->GetTile(static_cast<int>(objPos.x), static_cast<int>(objPos.y)) : nullptr;
    return tile ? tile->getColor() : 0;
}

void CSceneObj::Render()
{
    if (m_nCulling)
        _RenderCulled();
    else
        VLSceneObject::Render();
    CSceneNode::Render();
}

void CSceneObj::_RenderCulled()
{
    bool drawn = false;
    for (int i = 0; i < GetPrimitiveNum(); ++i) {
        if (_IsPartSeen(i)) {
            RenderPrimitive(i);
            drawn = true;
        }
    }
    // RenderEnd closes the drawing of the parts and is left out when no part was drawn.
    if (drawn)
        RenderEnd();
}

bool CSceneObj::_IsPartSeen(int index)
{
    Vexlor::lwBoundingBox* box = GetPrimitiveBox(index);
    D3DXMATRIX part;
    // A part that cannot be tested, for want of a usable box or a matrix, is drawn rather than
    // dropped.
    if (!box || box->off || !GetPrimitiveMatrix(index, &part))
        return true;
    D3DXMATRIX world;
    D3DXMatrixMultiply(&world, &box->matrix, &part);
    const D3DXVECTOR3 low = box->centre - box->half, high = box->centre + box->half;
    D3DXVECTOR3 a, b;
    D3DXVec3TransformCoord(&a, &low, &world);
    D3DXVec3TransformCoord(&b, &high, &world);
    // The transform can swap the two corners: half a turn about z takes a low corner of (-1, -2)
    // to (1, 2). Sorting each axis again restores the min and max that BoxCorner relies on.
    const D3DXVECTOR3 boxMin(std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z));
    const D3DXVECTOR3 boxMax(std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z));
    CGameScene* scene = GetScene();
    const Vexlor::VLMap* map = scene ? scene->GetTerrain() : nullptr;
    if (map && !map->IsPointVisible(boxMin.x, boxMin.y) && !map->IsPointVisible(boxMin.x, boxMax.y) &&
        !map->IsPointVisible(boxMax.x, boxMax.y) && !map->IsPointVisible(boxMax.x, boxMin.y))
        return false;
    if (scene && scene->GetCullMode())
        return IsBoxSeen(boxMin, boxMax, box->cachedCorner);
    return IsBoxSeenFast(boxMin, boxMax, box->cachedCorner);
}

bool CSceneObj::IsBoxSeenFast(const D3DXVECTOR3& boxMin, const D3DXVECTOR3& boxMax, int& cachedCorner)
{
    const Vexlor::VLCullInfo& cull = Vexlor::g_Render.GetCullInfo();
    // cachedCorner stays with the part's box between calls and holds the corner last found inside.
    // Testing it first usually settles a part that stays in view with one corner instead of eight.
    if (cachedCorner < 0 || cachedCorner >= kCorners)
        cachedCorner = 0;
    if (IsInsideAll(cull, BoxCorner(boxMin, boxMax, cachedCorner)))
        return true;
    for (int corner = 0; corner < kCorners; ++corner) {
        if (corner == cachedCorner)
            continue;
        if (IsInsideAll(cull, BoxCorner(boxMin, boxMax, corner))) {
            cachedCorner = corner;
            return true;
        }
    }
    return false;
}

bool CSceneObj::IsBoxSeen(const D3DXVECTOR3& boxMin, const D3DXVECTOR3& boxMax, int& cachedCorner)
{
    // The corner test misses a box that reaches through the view with all its corners outside. The
    // loops below look for a box edge piercing a face of the view volume, at most 12 x 6 = 72
    // tests.
    if (IsBoxSeenFast(boxMin, boxMax, cachedCorner))
        return true;
    const Vexlor::VLCullInfo& cull = Vexlor::g_Render.GetCullInfo();
    for (const auto& edge : kBoxEdges) {
        const D3DXVECTOR3 p0 = BoxCorner(boxMin, boxMax, edge[0]), p1 = BoxCorner(boxMin, boxMax, edge[1]);
        for (int face = 0; face < kPlanes; ++face) {
            // The same index picks the corners and the plane, so kCullFaceCorners and cull.planes
            // must list the faces in the same order.
            const D3DXVECTOR3 corners[4] = {
                cull.corners[Vexlor::kCullFaceCorners[face][0]], cull.corners[Vexlor::kCullFaceCorners[face][1]],
                cull.corners[Vexlor::kCullFaceCorners[face][2]], cull.corners[Vexlor::kCullFaceCorners[face][3]]};
            if (SegmentHitsFace(p0, p1, corners, cull.planes[face]))
                return true;
        }
    }
    return false;
}

bool CSceneObj::UpdateTransparent(const D3DXVECTOR3* rayOrigin, const D3DXVECTOR3* rayDir)
{
    const CSceneObjInfo* info = GetSceneObjInfo(GetTypeID());
    if (!info || info->nFadeObjNum <= 0 || !rayOrigin || !rayDir)
        return false;
    bool changed = false;
    if (HitTestPrimitive(*rayOrigin, *rayDir, nullptr) >= 0) {
        // Remembers that the object was faded, so that it fades back once the ray misses it. Each
        // call moves the opacity by one step at most, and the last step down can end below
        // fFadeMin by less than a step, though not below 0.
        m_nFading = 1;
        if (m_fOpacity > info->fFadeMin) {
            m_fOpacity = std::max(m_fOpacity - kFadeStep, 0.0f);
            changed = true;
        }
    } else if (m_nFading) {
        if (m_fOpacity < 1.0f) {
            m_fOpacity = std::min(m_fOpacity + kFadeStep, 1.0f);
            changed = true;
        } else {
            // Reached one call after the opacity is back at 1; from then on a miss costs nothing
            // until the next hit.
            m_nFading = 0;
        }
    }
    if (changed)
        _ApplyFade(*info);
    return changed;
}

void CSceneObj::_ApplyFade(const CSceneObjInfo& info)
{
    // The cap keeps a record with too large a count from making the search run past nFadeObjSeq.
    // The list names primitive ids, not indices, hence the lookup for each part.
    const int count = std::min<int>(info.nFadeObjNum, CSceneObjInfo::kMaxFadeParts);
    for (int i = 0; i < GetPrimitiveNum(); ++i) {
        const int id = GetPrimitiveID(i);
        if (std::find(info.nFadeObjSeq, info.nFadeObjSeq + count, id) == info.nFadeObjSeq + count)
            continue;
        SetPrimitiveOpacity(i, m_fOpacity);
        SetPrimitiveShown(i, m_fOpacity > 0.0f);
    }
}

void CSceneObj::_SetValid(bool valid)
{
    CGameScene* scene = GetScene();
    if (valid)
        SetHide(false);
    if (!scene)
        return;
    // The scene hears that the object ended before the kind list message for it goes out.
    // CSceneNode::SetValid has already stored the flag, so IsValid gives the new state to handlers
    // of both.
    if (!valid)
        scene->HandleSceneMsg(CGameScene::kMsgSceneObjEnded, GetID(), 0, 0);
    scene->HandleSceneMsg(CGameScene::kMsgKindList, valid ? 1 : 0, m_nKind, GetID());
}

void CSceneObj::_UpdateXY()
{
    objPos.x = static_cast<float>(GetCurX()) / 100.0f;
    objPos.y = static_cast<float>(GetCurY()) / 100.0f;
    const CGameScene* scene = GetScene();
    // The height is kept in a field so that SetHeightOff can place the model through _UpdatePos
    // alone, without sampling the ground again. Without a scene the ground lies at 0.
    m_fGroundHeight = scene ? scene->GetHeightAt(objPos.x, objPos.y) : 0.0f;
    _UpdatePos();
}

void CSceneObj::_UpdatePos()
{
    // Centimetres become metres: an offset of 50 over ground at 2.0 gives z 2.5. The override
    // height is not looked at here.
    objPos.z = static_cast<float>(GetHeightOff()) / 100.0f + m_fGroundHeight;
    m_vPos = objPos;
    GetMatrixCtrl()->SetPos(objPos);
}

// The three angle slots do the same work: ApplyNodeAngles is given the whole node, not the angle
// that changed, so the setter must have stored it first.
void CSceneObj::_UpdateYaw() { ApplyNodeAngles(*this, *GetMatrixCtrl()); }

void CSceneObj::_UpdatePitch() { ApplyNodeAngles(*this, *GetMatrixCtrl()); }

void CSceneObj::_UpdateRoll() { ApplyNodeAngles(*this, *GetMatrixCtrl()); }
