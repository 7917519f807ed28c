/*
 * The circle borrows a ground decal from the scene and passes position and visibility on to it.
 * SetSize does the real work: it gives up the old decal and sets up another from a table record.
 * Init must supply the scene first.
 */
#include "scene/CCircle3DCursor.h"

#include "scene/CGameScene.h"
#include "tables/CShadeSet.h"
#include "world/CShadeEff.h"

void CCircle3DCursor::Init(CGameScene* scene)
{
    m_pShade = nullptr;
    // No real size is -1, so the first SetSize always goes on to take a decal.
    m_nSize = -1;
    m_nHide = 0;
    m_pScene = scene;
}

void CCircle3DCursor::_ReleaseShade()
{
    if (m_pShade)
        m_pShade->SetValid(false);
    m_pShade = nullptr;
}

void CCircle3DCursor::Clear()
{
    _ReleaseShade();
    m_pScene = nullptr;
}

void CCircle3DCursor::SetPos(const D3DXVECTOR3& point)
{
    if (m_pShade)
        m_pShade->MoveTo(&point);
}

void CCircle3DCursor::SetIsShow(bool show)
{
    m_nHide = !show;
    if (m_pShade)
        m_pShade->SetHide(m_nHide != 0);
}

void CCircle3DCursor::SetSize(int size)
{
    if (size == m_nSize) {
        if (m_pShade && m_pShade->IsHide() != (m_nHide != 0))
            m_pShade->SetHide(m_nHide != 0);
        return;
    }
    m_nSize = size;
    _ReleaseShade();

    const CShadeInfo* record = GetShadeInfo(size != 0 ? kAreaShade : kPointShade);
    if (!record || !m_pScene)
        return;
    // Sizing a copy leaves the shared table record unchanged; a size of 250 becomes 2.5.
    CShadeInfo copy = *record;
    if (size > 0)
        copy.fSize = float(size) / 100.0f;
    CShadeEff* shade = m_pScene->GetFreeShadeEff();
    if (!shade || !shade->CreateFromInfo(&copy))
        return;
    const D3DXVECTOR3 origin(0.0f, 0.0f, 0.0f);
    shade->PlayAt(0, &origin);
    shade->SetTypeID(0);
    shade->SetUpSea(true);
    shade->SetValid(true);
    m_pShade = shade;
}
