/*
 * Carries a footprint decal from placement to expiry. Add builds one and parks it in a slot,
 * FrameMove ages the occupied slots and hands expired ones back, and Render draws what is still
 * active. Add places nothing before Init has run, because the free-slot stack starts empty and
 * Clear leaves it empty too.
 */
#include "world/CFootprintList.h"

#include "engine/CVLResManger.h"
#include "engine/VLD3DTypes.h"

#include <cmath>

namespace {

constexpr float kQuarterTurn = 1.570796f;

} // namespace

bool CFootprint::Create(const D3DXVECTOR3* position, float angle, Vexlor::VLMap* map)
{
    if (!position || !CVLShadeCtrl::Create("pug.tga", &Vexlor::ResMgr, 1.0f, false, 1, 1))
        return false;
    m_fAngle = angle;
    m_vPos = *position;
    MoveTo(&m_vPos, map, m_fAngle);
    SetAlphaType(D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA);
    setColor(m_Colour);
    m_fTimer = 0.0f;
    m_bActive = true;
    return true;
}

void CFootprint::FrameMove()
{
    m_fTimer += Vexlor::ResMgr.GetDailTime();
    // Returning here keeps the alpha from going below 0: at exactly kLife it is 0, and at half of
    // it, 3 s, it is 0.5.
    if (m_fTimer > kLife) {
        m_bActive = false;
        return;
    }
    // Fades out evenly over the footprint's life.
    m_Colour.a = 1.0f - m_fTimer / kLife;
    setColor(m_Colour);
}

void CFootprintList::Init(Vexlor::VLMap* map)
{
    Clear();
    m_pMap = map;
    m_FreeSlots.reserve(kSlots);
    // Pushed from high to low, so slot 0 ends on top of the stack and is handed out first.
    for (int slot = kSlots - 1; slot >= 0; --slot)
        m_FreeSlots.push_back(static_cast<uint16_t>(slot));
}

void CFootprintList::Clear()
{
    for (auto& slot : m_Slots)
        slot.reset();
    m_FreeSlots.clear();
}

void CFootprintList::Add(const D3DXVECTOR3* position, float angle)
{
    if (!m_bEnabled || m_FreeSlots.empty() || !position)
        return;
    const uint16_t slot = m_FreeSlots.back();
    // With angle 0 the side vector comes out as about (-1, 0, 0), square to the heading (0, 1, 0).
    const float sideAngle = angle + kQuarterTurn;
    // (0, 1, 0) turned about the vertical axis.
    const D3DXVECTOR3 side(-std::sin(sideAngle), std::cos(sideAngle), 0.0f);
    D3DXVECTOR3 at = *position;
    if (!m_bNextSide)
        at = at - side * kSideOffset;
    else
        at = at + side * kSideOffset;
    m_bNextSide = !m_bNextSide;
    auto footprint = std::make_unique<CFootprint>();
    if (!footprint->Create(&at, angle, m_pMap))
        return;
    m_Slots[slot] = std::move(footprint);
    // Popped only once the decal exists; the return above leaves the slot on the stack.
    m_FreeSlots.pop_back();
}

void CFootprintList::FrameMove(uint32_t)
{
    for (int slot = 0; slot < kSlots; ++slot) {
        std::unique_ptr<CFootprint>& footprint = m_Slots[static_cast<size_t>(slot)];
        if (!footprint || !footprint->IsActive())
            continue;
        footprint->FrameMove();
        if (!footprint->IsActive()) {
            footprint.reset();
            m_FreeSlots.push_back(static_cast<uint16_t>(slot));
        }
    }
}

void CFootprintList::Render()
{
    for (const auto& footprint : m_Slots)
        if (footprint && footprint->IsActive())
            footprint->Render();
}
