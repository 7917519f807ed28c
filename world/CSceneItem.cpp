#include "world/CSceneItem.h"

#include "world/NodePlacement.h"

#include "engine/VLRender.h"
#include "gui/draw/CGuiFont.h"

void CSceneItem::ShowName(bool show)
{
    m_bShowName = show;
    if (show)
        GUI::CGuiFont::I().GetSize(m_strName.c_str(), m_nNameWidth, m_nNameHeight);
}

bool CSceneItem::IsNameHit(int x, int y) const
{
    if (!m_bShowName)
        return false;
    int sx = 0;
    int sy = 0;
    if (!Vexlor::g_Render.WorldToScreen(m_vPos.x, m_vPos.y, m_vPos.z, &sx, &sy))
        return false;
    const int left = sx - m_nNameWidth / 2;
    return x >= left && x <= left + m_nNameWidth && y >= sy && y <= sy + m_nNameHeight;
}

void CSceneItem::_UpdateXY()
{
    GetMatrixCtrl()->SetPos(_PlaceOnGround());
}

bool CSceneItem::Create(int, int) { return false; }

void CSceneItem::_UpdateYaw() { ApplyNodeAngles(*this, *GetMatrixCtrl()); }

void CSceneItem::_UpdatePitch() { ApplyNodeAngles(*this, *GetMatrixCtrl()); }

void CSceneItem::_UpdateRoll() { ApplyNodeAngles(*this, *GetMatrixCtrl()); }

void CSceneItem::_UpdatePos() { _UpdateXY(); }
