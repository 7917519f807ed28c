// Mouse picking of the scene's nodes, and the seat and lean points.
#include "scene/CGameScene.h"

#include "app/CGameApp.h"
#include "devtools/CTerrainEditor.h"
#include "engine/VLRender.h"
#include "world/CCharacter.h"
#include "world/CEffectObj.h"
#include "world/CSceneItem.h"
#include "world/CSceneObj.h"

#include <cmath>

namespace {

// The ray through a screen pixel, its direction of length 1.
void PickRay(int x, int y, D3DXVECTOR3* origin, D3DXVECTOR3* direction)
{
    Vexlor::g_Render.GetPickRayVector(x, y, origin, direction);
    D3DXVec3Normalize(direction, direction);
}

// The nearest valid, shown node the ray through the pixel hits; a later hit
// wins only when it is strictly nearer, so equal distances keep the lower
// index.
template <class Node, class Pickable>
Node* PickNearest(const std::unique_ptr<Node[]>& array, int count, int x, int y, Pickable pickable)
{
    D3DXVECTOR3 origin, direction;
    PickRay(x, y, &origin, &direction);
    Node* nearest = nullptr;
    float nearestDistance = 0.0f;
    // A null array ends the loop before its first pass, so a pool that was not created picks
    // nothing.
    for (int i = 0; array && i < count; ++i) {
        Node& node = array[i];
        if (!node.IsValid() || node.IsHide() || !pickable(node))
            continue;
        float distance = 0.0f;
        // Zero from HitTestPrimitive counts as a hit here; any other value passes the node over.
        if (node.HitTestPrimitive(origin, direction, &distance) != 0)
            continue;
        // The first hit is taken whatever its distance, so the starting 0 is never compared. Hits
        // at 7, 4 and 4 leave the second node chosen.
        if (!nearest || distance < nearestDistance) {
            nearest = &node;
            nearestDistance = distance;
        }
    }
    return nearest;
}

constexpr auto kAnyNode = [](const auto&) { return true; };

} // namespace

CCharacter* CGameScene::PickCha(int x, int y) { return PickNearest(m_pChaArray, m_nChaCnt, x, y, kAnyNode); }

// An item attached to a character cannot be picked; only items whose attach id is kOnGround are
// tested against the ray.
CSceneItem* CGameScene::PickSceneItem(int x, int y)
{
    return PickNearest(m_pSceneItemArray, m_nSceneItemCnt, x, y,
                       [](const CSceneItem& item) { return item.GetAttachChaID() == CSceneItem::kOnGround; });
}

CSceneObj* CGameScene::PickSceneObj(int x, int y)
{
    return PickNearest(m_pSceneObjArray, m_nSceneObjCnt, x, y, kAnyNode);
}

CEffectObj* CGameScene::PickEffect(int x, int y)
{
    D3DXVECTOR3 origin, direction;
    PickRay(x, y, &origin, &direction);
    // Unlike PickNearest, this takes the first hit in index order and compares no distances. Only
    // effects of type 0 can be hit. When nothing is hit, the loop has switched off the box of
    // every valid effect.
    for (int i = 0; m_pEffArray && i < m_nEffCnt; ++i) {
        CEffectObj& effect = m_pEffArray[i];
        if (!effect.IsValid())
            continue;
        effect.SetShowBox(0);
        if (effect.GetTypeID() == 0 && effect.HitTest(&origin, &direction)) {
            effect.SetShowBox(1);
            return &effect;
        }
    }
    return nullptr;
}

void CGameScene::SetPickPos(const D3DXVECTOR3& point)
{
    m_vPickPos = point;
    // The integer copy is in hundredths, cut toward zero: 3.456 becomes 345.
    m_nPickX = static_cast<int>(point.x * 100.0f);
    m_nPickY = static_cast<int>(point.y * 100.0f);
}

void CGameScene::UpdateMouseCha()
{
    // The helper of the last character goes off before the new pick, so it does not stay on when
    // the mouse moves away.
    if (m_pMouseCha)
        m_pMouseCha->ShowHelperObject(false);
    m_pMouseCha = g_pGameApp ? PickCha(g_pGameApp->GetMouseX(), g_pGameApp->GetMouseY()) : nullptr;
    if (m_pMouseCha && g_TerrainEditor.IsEnable())
        m_pMouseCha->ShowHelperObject(true);
}

CSceneItem* CGameScene::UpdateMouseItem(int x, int y)
{
    CSceneItem* hit = PickSceneItem(x, y);
    // A miss leaves the remembered item alone, so RenderOverlay goes on drawing its name. With
    // Shift held the return value comes from the name test alone, even when the ray has hit an
    // item's model.
    if (hit)
        m_pMouseItem = hit;
    if (!m_bShiftDown)
        return hit;
    for (int i = 0; m_pSceneItemArray && i < m_nSceneItemCnt; ++i) {
        CSceneItem& item = m_pSceneItemArray[i];
        if (item.IsValid() && !item.IsHide() && item.IsNameHit(x, y))
            return &item;
    }
    return nullptr;
}

int CGameScene::_GetHelperPos(const char* dummy, D3DXVECTOR3* pos, int* yaw, CSceneObj** hit,
                              const D3DXVECTOR3* rayOrigin, const D3DXVECTOR3* rayDir)
{
    if (!rayOrigin || !rayDir)
        return 0;
    // The first object in list order that passes every test wins, not the nearest one. Results are
    // written only then, so on a return of 0 the caller's values are unchanged. Each output
    // pointer may be null.
    for (int poolId : m_SceneObjLists[kSeatObjKind]) {
        CSceneObj* obj = GetSceneObj(poolId);
        if (!obj || !obj->IsValid())
            continue;
        Vexlor::lwPrimitive* primitive = obj->GetPrimitive(0);
        D3DXMATRIX helper, world;
        float distance = 0.0f;
        if (!primitive || !obj->GetHelperDummy(dummy, &helper) || !obj->GetPrimitiveMatrix(0, &world) ||
            !primitive->HitTest(world, *rayOrigin, *rayDir, &distance))
            continue;
        // Row vectors: the dummy's own matrix applies first and the object's placement second,
        // which leaves the world position in the fourth row.
        const D3DXMATRIX at = helper * world;
        if (pos)
            *pos = D3DXVECTOR3(at._41, at._42, at._43);
        // The first row is the dummy's x axis in the world, and its angle in the ground plane is
        // the yaw in degrees, from -180 to 180. The cast cuts toward zero, so 45.7 gives 45 and
        // -45.7 gives -45.
        if (yaw)
            *yaw = static_cast<int>(std::atan2(at._12, at._11) * 180.0f / 3.1415927f);
        if (hit)
            *hit = obj;
        return 1;
    }
    return 0;
}

int CGameScene::GetChairPos(D3DXVECTOR3* pos, int* yaw, int* height, const D3DXVECTOR3* rayOrigin,
                            const D3DXVECTOR3* rayDir)
{
    CSceneObj* chair = nullptr;
    // A return of 1 means chair has been set, so the height can be read from it below.
    if (!_GetHelperPos("chair", pos, yaw, &chair, rayOrigin, rayDir))
        return 0;
    if (height)
        *height = chair->GetHeightOff();
    return 1;
}

int CGameScene::GetWallPos(D3DXVECTOR3* pos, int* yaw, const D3DXVECTOR3* rayOrigin, const D3DXVECTOR3* rayDir)
{
    return _GetHelperPos("wall", pos, yaw, nullptr, rayOrigin, rayDir);
}
