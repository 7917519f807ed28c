/*
 * Forwards the cursor calls to one decal that exists only from Init to Clear; before and after,
 * PlayEffect, FrameMove and Render do nothing, while a stored point survives.
 */
#include "scene/CRCursor.h"

#include "engine/VLD3DTypes.h"
#include "world/CShadeEff.h"

namespace {

constexpr char kTexture[] = "sel1.tga";
constexpr uint32_t kBlue = 0xFF0000FF;
constexpr float kFrameTime = 0.03f;

} // namespace

CRCursor::CRCursor() = default;

CRCursor::~CRCursor() = default;

void CRCursor::Init(CGameScene* scene)
{
    m_pShade = std::make_unique<CShadeEff>();
    m_pShade->SetScene(scene);
    m_pShade->Create(kTexture, 1.0f, true, 4, 1);
    m_pShade->SetValid(true);
    m_pShade->SetAlphaType(D3DBLEND_SRCALPHA, D3DBLEND_INVSRCCOLOR);
    m_pShade->setColor(D3DXCOLOR(kBlue));
    m_pShade->setFrameTime(kFrameTime);
    m_pShade->setTexFrameTime(kFrameTime);
}

void CRCursor::Clear() { m_pShade.reset(); }

void CRCursor::PlayEffect(int flag)
{
    if (flag == 0 && m_pShade)
        m_pShade->PlayAt(1, &m_vPos);
}

void CRCursor::FrameMove(uint32_t tick)
{
    if (m_pShade)
        m_pShade->FrameMove(tick);
}

void CRCursor::Render()
{
    if (!m_pShade)
        return;
    // The stored point is applied at each draw, so a SetPos after PlayEffect moves the decal at
    // the next Render.
    m_pShade->MoveTo(&m_vPos);
    m_pShade->Render();
}
