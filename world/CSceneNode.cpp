/*
 * Holds the state common to scene nodes and hands changes to the concrete kind. A setter stores
 * its value before it calls the update slot, because the slot takes no arguments and has to read
 * the value back from the node. Linked effect and shade ids fill fixed arrays from the front, with
 * a count beside them and -1 in the unused places.
 */
#include "world/CSceneNode.h"

#include "base/LG.h"
#include "scene/CGameScene.h"
#include "world/CShadeEff.h"

#include <algorithm>

CSceneNode::CSceneNode()
{
    ClearEffectID();
    ClearShadeID();
}

void CSceneNode::SetValid(bool valid)
{
    m_bValid = valid;
    // The kind is told before the world id is cleared, so its _SetValid can still read the id of
    // the node that is going out of use.
    _SetValid(valid);
    if (!valid)
        m_dwWorldID = 0;
}

void CSceneNode::SetPos(int x, int y)
{
    m_nCurX = x;
    m_nCurY = y;
    _UpdateXY();
}

void CSceneNode::SetYaw(int degrees)
{
    m_nYaw = degrees;
    _UpdateYaw();
}

void CSceneNode::SetPitch(int degrees)
{
    m_nPitch = degrees;
    _UpdatePitch();
}

void CSceneNode::SetRoll(int degrees)
{
    m_nRoll = degrees;
    _UpdateRoll();
}

void CSceneNode::SetHeightOff(int cm)
{
    m_nHeightOff = cm;
    _UpdatePos();
}

void CSceneNode::_AddLinkedID(int (&ids)[kMaxLinkedIDs], int& count, int poolId, const char* list)
{
    if (count >= kMaxLinkedIDs) {
        LG("error", "scene node: %s list full (%d ids), id %d not added\n", list, kMaxLinkedIDs, poolId);
        return;
    }
    ids[count++] = poolId;
}

int CSceneNode::_LinkedID(const int (&ids)[kMaxLinkedIDs], int count, int index)
{
    return index >= 0 && index < count ? ids[index] : -1;
}

void CSceneNode::AddEffectID(int poolId) { _AddLinkedID(m_nEffectID, m_nEffectCnt, poolId, "effect"); }

int CSceneNode::GetEffectID(int index) const { return _LinkedID(m_nEffectID, m_nEffectCnt, index); }

void CSceneNode::ClearEffectID()
{
    std::fill(std::begin(m_nEffectID), std::end(m_nEffectID), -1);
    m_nEffectCnt = 0;
}

void CSceneNode::AddShadeID(int poolId) { _AddLinkedID(m_nShadeID, m_nShadeCnt, poolId, "shade"); }

int CSceneNode::GetShadeID(int index) const { return _LinkedID(m_nShadeID, m_nShadeCnt, index); }

void CSceneNode::ClearShadeID()
{
    std::fill(std::begin(m_nShadeID), std::end(m_nShadeID), -1);
    m_nShadeCnt = 0;
}

void CSceneNode::ShowShade(int index, bool show)
{
    if (m_nShadeCnt == 0 || index < 0 || index >= m_nShadeCnt || !m_pScene)
        return;
    CShadeEff* shade = m_pScene->GetShadeEff(m_nShadeID[index]);
    if (shade && shade->IsValid())
        shade->SetHide(!show);
}

bool CSceneNode::InitCreate(int typeId, int parameter, CGameScene* scene)
{
    // The scene is bound first so that Create can reach it. The fields below are written directly
    // rather than through the setters, so no update slot runs on a model that Create has yet to
    // load.
    SetScene(scene);
    m_nTypeID = typeId;
    m_nHeightOff = 0;
    m_nOverrideHeight = 0;
    m_bHide = false;
    m_dwWorldID = 0;
    m_nCurX = 0;
    m_nCurY = 0;
    m_Attr.Clear();
    return Create(typeId, parameter);
}

