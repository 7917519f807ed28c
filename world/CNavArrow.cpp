/*
 * Keeps a target and draws a decal near the main character, turned toward it. SetTarget moves the
 * target into coordinates that run across the joined maps, and Render moves the character's
 * position the same way before taking the difference, so both must use the same map indices. The
 * decal itself is placed in the current map's own coordinates.
 */
#include "world/CNavArrow.h"

#include "app/CGameApp.h"
#include "base/StringSet.h"
#include "engine/CVLResManger.h"
#include "engine/VLD3DTypes.h"
#include "engine/CVLShadeCtrl.h"
#include "scene/CGameScene.h"
#include "world/CCharacter.h"

#include <cmath>
#include <cstring>

CNavArrow g_NavArrow;

namespace {

constexpr int kTextGarner = 56;
constexpr int kTextMagicSea = 57;
constexpr int kTextDarkBlue = 58;

// The joined maps in order along x: terrain name and display-name text.
constexpr struct {
    const char* terrain;
    int text;
} kJoinedMaps[] = {{"garner", kTextGarner}, {"magicsea", kTextMagicSea}, {"darkblue", kTextDarkBlue}};

// The x offset of the joined map with that display name; -1 for none.
int JoinedIndexByText(const std::string& name)
{
    for (int i = 0; i < 3; ++i)
        if (name == Text(kJoinedMaps[i].text))
            return i;
    return -1;
}

// The row number doubles as the map's offset in units of kMapWidth, so reordering kJoinedMaps
// would move the maps. The empty name used without a scene gives -1.
int JoinedIndexByTerrain(const std::string& terrain)
{
    for (int i = 0; i < 3; ++i)
        if (terrain == kJoinedMaps[i].terrain)
            return i;
    return -1;
}

} // namespace

CNavArrow::CNavArrow() = default;

CNavArrow::~CNavArrow() = default;

void CNavArrow::SetTarget(const char* mapName, const D3DXVECTOR3* point)
{
    const CGameScene* scene = CGameApp::GetCurScene();
    const std::string terrain = scene ? scene->GetTerrainName() : std::string();
    const int current = JoinedIndexByTerrain(terrain);
    m_strMapName = current >= 0 ? Text(kJoinedMaps[current].text) : terrain;
    if (point)
        m_vTarget = *point;
    if (current < 0)
        return;
    // A name that is none of the joined maps counts as the current map.
    const int named = JoinedIndexByText(mapName ? mapName : "");
    // A target at x = 100 on "magicsea" is kept as 4196.
    m_vTarget.x += kMapWidth * static_cast<float>(named >= 0 ? named : current);
}

bool CNavArrow::_CreateShade()
{
    // Stored in the member only when complete, so a failed load leaves m_pShade null.
    auto shade = std::make_unique<Vexlor::CVLShadeCtrl>();
    if (!shade->Create("inarraw.tga", &Vexlor::ResMgr, 1.0f, false, 1, 1))
        return false;
    shade->SetAlphaType(D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA);
    shade->setColor(D3DXCOLOR(1.0f, 1.0f, 1.0f, 1.0f));
    shade->GetShadeMap()->SetUpSea(true);
    m_pShade = std::move(shade);
    return true;
}

void CNavArrow::Render()
{
    CGameScene* scene = CGameApp::GetCurScene();
    const CCharacter* main = scene ? CGameScene::GetMainCha() : nullptr;
    if (!m_bShow || !main)
        return;
    // Tried again at every draw until the texture loads.
    if (!m_pShade && !_CreateShade())
        return;
    D3DXVECTOR3 at = main->GetPos();
    const int current = JoinedIndexByTerrain(scene->GetTerrainName());
    // Index 0 needs no shift, and -1 is a map outside the joined row, whose targets were not
    // shifted either.
    if (current > 0)
        at.x += kMapWidth * static_cast<float>(current);
    // The heading is taken from whole metres, so moving within one metre does not turn the arrow.
    at.x = std::trunc(at.x);
    at.y = std::trunc(at.y);
    D3DXVECTOR3 d = m_vTarget - at;
    D3DXVec3Normalize(&d, &d);
    d.z = 0.0f;
    float angle = 0.0f;
    // Standing on the target leaves no direction; the check avoids dividing by zero and keeps
    // angle 0.
    if (d.x != 0.0f || d.y != 0.0f) {
        // acos yields only 0 to pi, so the sign comes from x: a target straight along +x gives
        // -pi/2, one along -x gives +pi/2.
        angle = std::acos(d.y / std::sqrt(d.x * d.x + d.y * d.y));
        if (d.x >= 0.0f)
            angle = -angle;
    }
    // Starts from the unshifted position, because the decal lies on the terrain of the current
    // map.
    const D3DXVECTOR3 place = main->GetPos() + d * kDistance;
    m_pShade->MoveTo(&place, scene->GetTerrain(), angle);
    m_pShade->FrameMove(CGameApp::GetCurTick());
    m_pShade->Render();
}

void CNavArrow::Release() { m_pShade.reset(); }
