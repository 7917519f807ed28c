/*
 * Two cursor objects live in an array, and a raw pointer marks the current one, through which
 * position and show state pass. Create has to run before Init, because Init and Clear pass over
 * empty slots; Destroy clears each cursor before freeing it.
 */
#include "scene/C3DCursorMgr.h"

#include "scene/CCircle3DCursor.h"
#include "scene/CRCursor.h"

C3DCursorMgr::C3DCursorMgr() = default;

C3DCursorMgr::~C3DCursorMgr() { Destroy(); }

void C3DCursorMgr::Create()
{
    m_pCursors[0] = std::make_unique<CRCursor>();
    m_pCursors[1] = std::make_unique<CCircle3DCursor>();
    m_pCurCursor = m_pCursors[0].get();
}

void C3DCursorMgr::Init(CGameScene* scene)
{
    for (auto& cursor : m_pCursors)
        if (cursor)
            cursor->Init(scene);
}

void C3DCursorMgr::Clear()
{
    m_bPlaced = false;
    for (auto& cursor : m_pCursors)
        if (cursor)
            cursor->Clear();
}

void C3DCursorMgr::Destroy()
{
    for (auto& cursor : m_pCursors) {
        if (cursor)
            cursor->Clear();
        cursor.reset();
    }
    // The pointer only borrows from the array, so it must not outlive the cursors freed above.
    m_pCurCursor = nullptr;
}

void C3DCursorMgr::Select(int index)
{
    // Bounds are tested before the array is read.
    if (index < 0 || index >= kCursors || m_pCursors[index].get() == m_pCurCursor || !m_pCursors[index])
        return;
    if (m_pCurCursor)
        m_pCurCursor->SetIsShow(false);
    m_pCurCursor = m_pCursors[index].get();
    m_pCurCursor->SetIsShow(true);
}

void C3DCursorMgr::SetPos(const D3DXVECTOR3& point)
{
    if (!m_nIsShow || !m_pCurCursor || point.x == -1.0f)
        return;
    m_pCurCursor->SetPos(point);
    m_bPlaced = true;
}
