#pragma once
// The windows around the map: the minimap frame frmMinimap with the map's
// name, the player's position and its buttons; the big map frmBigmap, whose
// 3D control the scene's larger map draws into; and the map search
// frmSearch, which points the ground arrow at a typed position. The
// minimap picture and the larger map themselves belong to the scene.
#include "ui/CUIInterface.h"

#include <array>
#include <cstdint>
#include <string>

namespace GUI {

class C3DCompent;
class CCompent;
class CGuiData;
class CLabelEx;

class CMiniMapMgr : public CUIInterface {
public:
    static constexpr int kPosLabels = 10;
    // Only labels 0..8 are ever chosen.
    static constexpr int kPosChoices = 9;
    static constexpr uint32_t kPosHopMs = 1000;

    bool Init() override;
    // The controls are gone with the GUI after the end; a later start finds
    // them afresh.
    void End() override;
    // The big map closes with the old map.
    void SwitchMap() override;

    // The player's position in centimetres, shown in metres; once a second
    // (of the frame tick) the text hops to another of the position labels.
    void RefreshPos(int x, int y);
    // "x,y" in whole metres of a position in centimetres, cut as the tile
    // the position stands on; the say line's Ctrl+L writes the same text.
    static std::string PosText(int x, int y);
    void SetMapName(const char* name);
    const std::string& GetMapName() const { return m_strMapName; }
    const std::string& GetPosText() const { return m_strPosText; }
    // The position label in use, 0..9.
    int GetPosLabel() const { return m_nPosLabel; }

    bool IsBigmapShow() const;
    // Empties the search's edits and selects the first map.
    void ClearSearch();
    // Dismisses the search with its edits emptied, and hides the arrow.
    void CloseSearch();

    // The control whose rectangle the minimap draws in, and the big map's
    // 3D control; null when missing. A window built in code (without the UI
    // scripts) hands its own.
    CCompent* GetMinimapRect() const { return m_pMinimapRect; }
    C3DCompent* GetBigmap3D() const { return m_pBigmap3D; }
    CForm* GetBigmapForm() const { return m_pBigmapForm; }
    void SetControls(CCompent* minimapRect, C3DCompent* bigmap3D)
    {
        m_pMinimapRect = minimapRect;
        m_pBigmap3D = bigmap3D;
    }

    // The search: both edits must hold digits; the arrow then points at the
    // position on the chosen map and the form closes.
    static void Search();

private:
    bool _InitMinimapForm();
    bool _InitBigmapForm();
    bool _InitSearchForm();
    static void _evtMinimapButton(CCompent* pSender, int nMsgType, int x, int y, uint32_t dwKey);
    static void _evtSearchButton(CCompent* pSender, int nMsgType, int x, int y, uint32_t dwKey);
    static void _evtSearchEnter(CGuiData* pSender);
    static void _evtSearchBeforeShow(CForm* pForm, bool& show);
    static void _evtBigmapShow(CForm* pForm);
    static void _evtBigmapHide(CForm* pForm);
    static void _evtRenderBigmap(C3DCompent* pSender, int x, int y);
    void _DressStoreButton();
    static void _OpenStore();

    CForm* m_pForm = nullptr;
    CCompent* m_pMinimapRect = nullptr;
    std::array<CLabelEx*, kPosLabels> m_PosLabels{};
    int m_nPosLabel = 0;
    CLabelEx* m_pMapName = nullptr;
    CForm* m_pBigmapForm = nullptr;
    C3DCompent* m_pBigmap3D = nullptr;
    std::string m_strMapName;
    std::string m_strPosText;
};

} // namespace GUI

extern GUI::CMiniMapMgr g_stMiniMapMgr;
