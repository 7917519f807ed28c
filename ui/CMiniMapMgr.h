#pragma once
// The small map in the corner and the large map over the screen.
//
// FIXME: the map windows are not built yet. Until they are, the large map
// is never shown, and the controls the scene's map windows draw into are
// the ones handed to SetControls (none until then).
#include "ui/CUIInterface.h"

#include <string>

namespace GUI {
class C3DCompent;
class CCompent;
class CForm;
} // namespace GUI

class CMiniMapMgr : public GUI::CUIInterface {
public:
    bool IsBigmapShow() const { return false; }

    // The control whose rectangle the minimap draws in, and the big map
    // form's 3D control the larger map draws in; null when missing.
    GUI::CCompent* GetMinimapRect() const { return m_pMinimapRect; }
    GUI::C3DCompent* GetBigmap3D() const { return m_pBigmap3D; }
    void SetControls(GUI::CCompent* minimapRect, GUI::C3DCompent* bigmap3D)
    {
        m_pMinimapRect = minimapRect;
        m_pBigmap3D = bigmap3D;
    }

    // The caption over the minimap and the position line under it.
    // FIXME: shown with the minimap form; until then only kept here.
    void SetMapName(const char* name) { m_strMapName = name ? name : ""; }
    const std::string& GetMapName() const { return m_strMapName; }
    void SetPosText(int x, int y)
    {
        m_nPosX = x;
        m_nPosY = y;
    }
    int GetPosX() const { return m_nPosX; }
    int GetPosY() const { return m_nPosY; }

    // Empties the map search's two fields and its map list.
    // FIXME: the search form comes with the map windows; until then the
    // calls are only counted.
    void ClearSearch() { ++m_nSearchClears; }
    int GetSearchClears() const { return m_nSearchClears; }

    // The big map's form, which the explored-area answer closes when the
    // map has no mask. FIXME: until the map windows are built it is the
    // form a window built in code hands, else null.
    GUI::CForm* GetBigmapForm() const { return m_pBigmapForm; }
    void SetBigmapForm(GUI::CForm* form) { m_pBigmapForm = form; }

private:
    GUI::CForm* m_pBigmapForm = nullptr;
    int m_nSearchClears = 0;
    std::string m_strMapName;
    int m_nPosX = 0;
    int m_nPosY = 0;
    GUI::CCompent* m_pMinimapRect = nullptr;
    GUI::C3DCompent* m_pBigmap3D = nullptr;
};

extern CMiniMapMgr g_stMiniMapMgr;
