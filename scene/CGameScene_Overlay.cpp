// What a scene draws over the GUI pass (head displays, item names), its
// reduced drawing for the minimap capture, and the texture detail and name
// colour refreshes.
#include "scene/CGameScene.h"

#include "engine/VLRender.h"
#include "engine/VLTableSets.h"
#include "gui/draw/CGuiRender.h"
#include "platform/Tick.h"
#include "ui/CBoatMgr.h"
#include "world/CCharacter.h"
#include "world/CEventEntitySet.h"
#include "world/CSceneItem.h"
#include "world/CSceneObj.h"

// Draws head displays and names over the scene, renders a cut-down scene for a capture, and pushes
// texture detail and name colours out to the objects. The loops over characters and items skip
// slots that are not valid. The capture reuses passes of the main drawing, so it shares their
// transparent records and keeps their order of terrain, objects, sea and transparent objects. The
// item under the mouse is a pointer kept between frames, and the name drawing drops it once its
// slot is no longer valid.
void CGameScene::RenderOverlay()
{
    GUI::CGuiRender::I().SetScreenScale(false);
    for (int i = 0; i < m_nChaCnt; ++i) {
        CCharacter& cha = m_pChaArray[i];
        if (cha.IsValid() && !cha.IsHide() && !cha.IsSelfDraw())
            cha.GetHeadSay()->Render(cha.GetPos());
    }
    if (m_bShiftDown) {
        for (int i = 0; i < m_nSceneItemCnt; ++i)
            if (m_pSceneItemArray[i].IsValid() && !m_pSceneItemArray[i].IsHide())
                m_pSceneItemArray[i].RenderName();
    } else if (m_pMouseItem) {
        if (m_pMouseItem->IsValid())
            m_pMouseItem->RenderName();
        else
            m_pMouseItem = nullptr;
    }
    m_pEventSet->RenderNames();
    GUI::CGuiRender::I().SetScreenScale(true);
}

void CGameScene::RenderMapShot()
{
    if (m_pTerrain) {
        m_pTerrain->DynamicLoading(platform::GetTickCount());
        m_pTerrain->Render();
    }
    // _RenderSceneObjects fills the transparent records from this index on. Without the reset the
    // capture would go on after the last frame's records and could run out of room.
    m_nTransCount = 0;
    UpdateLitObjects();
    _RenderSceneObjects();
    if (m_pTerrain)
        m_pTerrain->RenderSea();
    _RenderTransparent();
}

int CGameScene::SetTextureLOD(int level)
{
    for (int i = 0; i < m_nChaCnt; ++i)
        if (m_pChaArray[i].IsValid() && !m_pChaArray[i].IsHide())
            m_pChaArray[i].SetTextureLOD(level);
    for (int index : m_SceneObjLists[0]) {
        CSceneObj* obj = GetSceneObj(index);
        // The qualified name calls the engine base class's version directly, bypassing any
        // override further down.
        if (obj && obj->IsValid() && !obj->IsHide())
            obj->Vexlor::VLSceneObject::SetTextureLOD(level);
    }
    for (int i = 0; i < m_nSceneItemCnt; ++i)
        if (m_pSceneItemArray[i].IsValid() && !m_pSceneItemArray[i].IsHide())
            m_pSceneItemArray[i].SetTextureLOD(level);
    if (Vexlor::VLTerrainSet* terrains = Vexlor::VLTerrainSet::I()) {
        const int start = terrains->GetIDStart();
        for (int id = start; id < start + terrains->GetIDCnt(); ++id)
            terrains->SetTextureLOD(id, level);
    }
    return 1;
}

void CGameScene::RefreshNameColor()
{
    CCharacter* human = g_stBoatMgr.GetHuman();
    if (!human)
        return;
    const int level = human->GetChaAttr().Get(SChaAttr::kLevel);
    for (int i = 0; i < m_nChaCnt; ++i)
        if (m_pChaArray[i].IsValid())
            m_pChaArray[i].RefreshNameColor(level);
}
