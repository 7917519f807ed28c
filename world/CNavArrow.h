#pragma once
// The arrow on the ground in front of the main character that points toward
// a position searched on the minimap. The three joined sea maps lie side by
// side along x, 4096 m each ("garner" at 0, "magicsea" at 4096, "darkblue"
// at 8192), so a target on a neighbouring map is pointed at across the
// border. One object serves the whole program (g_NavArrow); its decal is made
// at the first draw and freed by Release at the program's end.
#include "engine/VLMath.h"

#include <memory>
#include <string>

namespace Vexlor {
class CVLShadeCtrl;
}

class CNavArrow {
public:
    static constexpr float kMapWidth = 4096.0f;
    static constexpr float kDistance = 3.0f;

    CNavArrow();
    ~CNavArrow();
    CNavArrow(const CNavArrow&) = delete;
    CNavArrow& operator=(const CNavArrow&) = delete;

    // The map's display name and the position (metres) there; the target is
    // kept in the joined coordinates of the current map.
    void SetTarget(const char* mapName, const D3DXVECTOR3* point);
    void SetShow(bool show) { m_bShow = show; }
    bool IsShow() const { return m_bShow; }
    // Draws the arrow beside the main character of the current scene, when
    // shown.
    void Render();
    void Release();

    const D3DXVECTOR3& GetTarget() const { return m_vTarget; }
    const std::string& GetMapName() const { return m_strMapName; }
    // The decal; null until the first draw made it.
    Vexlor::CVLShadeCtrl* GetShade() const { return m_pShade.get(); }

private:
    bool _CreateShade();

    std::unique_ptr<Vexlor::CVLShadeCtrl> m_pShade;
    bool m_bShow = false;
    D3DXVECTOR3 m_vTarget{0.0f, 0.0f, 0.0f};
    std::string m_strMapName;
};

extern CNavArrow g_NavArrow;
