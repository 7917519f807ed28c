/*
 * Binds the minimap frame, the big map and the map search to their controls and answers their
 * events. Init looks the three forms up in that order and stops at the first failure; End drops
 * the pointers again. Position and map name are pushed in through RefreshPos and SetMapName, which
 * keep their text even when no label is bound. The static handlers reach the windows through
 * g_stMiniMapMgr or, for the search, through the pointers beside it. Opening the big map turns the
 * world's mouse off and hiding it turns the mouse on, while a search ends by handing its target to
 * g_NavArrow.
 */
#include "ui/CMiniMapMgr.h"

#include "app/CGameApp.h"
#include "base/GameConfig.h"
#include "base/LG.h"
#include "base/StringSet.h"
#include "base/TextHelpers.h"
#include "base/Utils.h"
#include "gui/controls/C3DCompent.h"
#include "gui/controls/CCombo.h"
#include "gui/controls/CEdit.h"
#include "gui/controls/CItemRow.h"
#include "gui/controls/CItemObj.h"
#include "gui/controls/CLabel.h"
#include "gui/controls/CList.h"
#include "gui/controls/CListItems.h"
#include "gui/core/CForm.h"
#include "net/GameRequests.h"
#include "platform/Process.h"
#include "platform/Random.h"
#include "scene/CLargerMap.h"
#include "scene/CWorldScene.h"
#include "tables/CMapSet.h"
#include "ui/CFrameTimer.h"
#include "ui/CNpcTalkMgr.h"
#include "world/CActor.h"
#include "world/CCharacter.h"
#include "world/CNavArrow.h"

#include <cstdio>
#include <string>

namespace GUI {

namespace {

constexpr int kTextNoControl = 45;
constexpr int kTextNoSearchControl = 719;
constexpr int kTextNotDigits = 720;
// Positions are divided by this as integers, so the fraction of a metre is dropped and not
// rounded.
constexpr int kCmPerMetre = 100;
constexpr int kTextNoWebShop = 827;
constexpr int kTextBrowserFailed = 828;

// The search form and its controls, beside the manager.
CForm* s_pSearchForm = nullptr;
CEdit* s_pEdtLeft = nullptr;
CEdit* s_pEdtRight = nullptr;
CCombo* s_pCboMap = nullptr;
CFrameTimer s_PosTimer(CMiniMapMgr::kPosHopMs);

// Null when there is no current scene or it is of another type; the big map's show and hide
// handlers then do nothing.
CWorldScene* WorldScene() { return dynamic_cast<CWorldScene*>(CGameApp::GetCurScene()); }

// A row outside the list is ignored, so an empty map list keeps its selection as it was.
void SelectMapRow(int row)
{
    CListItems* rows = s_pCboMap->GetList()->GetItems();
    if (row >= 0 && row < rows->GetCount())
        rows->Select(row);
}

// The row of the current map's display name, else 0.
int CurrentMapRow()
{
    CGameScene* scene = CGameApp::GetCurScene();
    const CMapInfo* map = scene ? GetMapInfoByName(scene->GetTerrainName().c_str()) : nullptr;
    CListItems* rows = s_pCboMap->GetList()->GetItems();
    // An unknown map or no scene leaves map null, which ends the loop before its first pass and
    // gives row 0. Otherwise the first cell of each row must equal the display name exactly.
    for (int row = 0; map && row < rows->GetCount(); ++row) {
        CItemObj* first = rows->GetItem(row)->GetBegin();
        if (first && std::string(first->GetString()) == map->szDisplayName)
            return row;
    }
    return 0;
}

} // namespace

bool CMiniMapMgr::Init()
{
    return _InitMinimapForm() && _InitBigmapForm() && _InitSearchForm();
}

bool CMiniMapMgr::_InitMinimapForm()
{
    m_pForm = _FindForm("frmMinimap");
    if (!m_pForm)
        return false;
    m_pForm->evtEntrustMouseEvent = _evtMinimapButton;
    const char* noControl = Text(kTextNoControl);
    if (!_FindControl(*m_pForm, "imgMinimapRect", noControl, m_pMinimapRect))
        return false;
    // The names run from labMapPos0 to labMapPos9. All ten must exist for Init to succeed,
    // although RefreshPos never picks the last one.
    for (int i = 0; i < kPosLabels; ++i) {
        const std::string name = "labMapPos" + std::to_string(i);
        if (!_FindControl(*m_pForm, name.c_str(), noControl, m_PosLabels[static_cast<size_t>(i)]))
            return false;
    }
    m_nPosLabel = 0;
    _DressStoreButton();
    return _FindControl(*m_pForm, "labMapName", noControl, m_pMapName);
}

// Only a web page opens, and only through a configured browser: without
// either the shop button is greyed and its hint says so.
void CMiniMapMgr::_DressStoreButton()
{
    // The shop button is optional: a form without it still initialises.
    CCompent* store = dynamic_cast<CCompent*>(m_pForm->Find("btnOpenStore"));
    if (!store)
        return;
    const bool address = IsWebAddress(g_Config.m_szWebShop);
    const bool browser = !platform::GetProgramCommand(GameConfig::kBrowserProgram).empty();
    store->SetIsEnabled(address && browser);
    store->SetHint(address && browser ? "" : Text(kTextNoWebShop));
}

bool CMiniMapMgr::_InitBigmapForm()
{
    m_pBigmapForm = _FindForm("frmBigmap");
    if (!m_pBigmapForm)
        return false;
    m_pBigmapForm->Refresh();
    m_pBigmapForm->evtShow = _evtBigmapShow;
    m_pBigmapForm->evtHide = _evtBigmapHide;
    if (!_FindControl(*m_pBigmapForm, "d3dCompent", Text(kTextNoControl), m_pBigmap3D))
        return false;
    m_pBigmap3D->SetRenderEvent(_evtRenderBigmap);
    return true;
}

bool CMiniMapMgr::_InitSearchForm()
{
    s_pSearchForm = _FindForm("frmSearch");
    if (!s_pSearchForm)
        return false;
    s_pSearchForm->evtEntrustMouseEvent = _evtSearchButton;
    s_pSearchForm->evtBeforeShow = _evtSearchBeforeShow;
    const char* noControl = Text(kTextNoSearchControl);
    // The combo is looked up last, and Search and ClearSearch test it alone: once it is set, both
    // edits have been found too. Clearing it first keeps a failed lookup of an edit from leaving
    // the combo of an earlier start in place.
    s_pEdtRight = nullptr;
    s_pCboMap = nullptr;
    if (!_FindControl(*s_pSearchForm, "edtLeft", noControl, s_pEdtLeft) ||
        !_FindControl(*s_pSearchForm, "edtRight", noControl, s_pEdtRight) ||
        !_FindControl(*s_pSearchForm, "cboMap", noControl, s_pCboMap))
        return false;
    for (CEdit* edit : {s_pEdtLeft, s_pEdtRight}) {
        edit->SetIsDigit(true);
        // Enter in either edit runs the same Search as the btnYes button.
        edit->evtEnter = _evtSearchEnter;
    }
    return true;
}

// Only the pointers and the label index are reset; the map name and the position text stay
// readable through their getters.
void CMiniMapMgr::End()
{
    m_pForm = nullptr;
    m_pMinimapRect = nullptr;
    m_PosLabels.fill(nullptr);
    m_nPosLabel = 0;
    m_pMapName = nullptr;
    m_pBigmapForm = nullptr;
    m_pBigmap3D = nullptr;
    s_pSearchForm = nullptr;
    s_pEdtLeft = s_pEdtRight = nullptr;
    s_pCboMap = nullptr;
}

void CMiniMapMgr::SwitchMap()
{
    if (m_pBigmapForm)
        m_pBigmapForm->Close();
}

void CMiniMapMgr::RefreshPos(int x, int y)
{
    // The timer decides only about the hop to another label; the text below is renewed on each
    // call.
    if (s_PosTimer.IsTimeOut(CGameApp::GetCurTick()) && m_PosLabels[0]) {
        const int next = platform::Rand() % kPosChoices;
        // The draw may return the label already in use. Hiding the old one before showing the new
        // one leaves it visible in that case too.
        m_PosLabels[static_cast<size_t>(m_nPosLabel)]->SetIsShow(false);
        m_nPosLabel = next;
        m_PosLabels[static_cast<size_t>(m_nPosLabel)]->SetIsShow(true);
    }
    m_strPosText = PosText(x, y);
    if (CLabelEx* label = m_PosLabels[static_cast<size_t>(m_nPosLabel)])
        label->SetCaption(m_strPosText.c_str());
}

// Integer division cuts toward zero: 22375 and 4199 give "223,41", and -50 gives 0. Two 32-bit
// values divided by 100 take at most 9 characters each, so the 32 bytes always suffice.
std::string CMiniMapMgr::PosText(int x, int y)
{
    char text[32];
    std::snprintf(text, sizeof(text), "%d,%d", x / kCmPerMetre, y / kCmPerMetre);
    return text;
}

void CMiniMapMgr::SetMapName(const char* name)
{
    // A null name counts as empty. The string is stored before the label is tested, so GetMapName
    // answers without a bound label.
    m_strMapName = name ? name : "";
    if (m_pMapName)
        m_pMapName->SetCaption(m_strMapName.c_str());
}

bool CMiniMapMgr::IsBigmapShow() const { return m_pBigmapForm && m_pBigmapForm->GetIsShow(); }

void CMiniMapMgr::ClearSearch()
{
    if (!s_pCboMap)
        return;
    s_pEdtLeft->SetCaption("");
    s_pEdtRight->SetCaption("");
    SelectMapRow(0);
}

void CMiniMapMgr::CloseSearch()
{
    if (s_pSearchForm && s_pSearchForm->GetIsShow()) {
        ClearSearch();
        s_pSearchForm->Close();
    }
    // The arrow outlives the search form, which Search closes itself, so it is hidden here whether
    // or not the form was open.
    if (g_NavArrow.IsShow())
        g_NavArrow.SetShow(false);
}

// btnOpen and btnSearch act as toggles on their forms. A button whose form was not found matches
// no branch and does nothing.
void CMiniMapMgr::_evtMinimapButton(CCompent* pSender, int, int, int, uint32_t)
{
    if (!pSender)
        return;
    CMiniMapMgr& mgr = g_stMiniMapMgr;
    const std::string& name = pSender->GetName();
    if (name == "btnOpen" && mgr.m_pBigmapForm) {
        if (mgr.m_pBigmapForm->GetIsShow())
            mgr.m_pBigmapForm->Close();
        else
            mgr.m_pBigmapForm->Show();
    } else if (name == "btnSearch" && s_pSearchForm) {
        if (s_pSearchForm->GetIsShow())
            s_pSearchForm->SetIsShow(false);
        else
            s_pSearchForm->Show();
    } else if (name == "btnOpenStore") {
        _OpenStore();
    }
}

void CMiniMapMgr::_OpenStore()
{
    const std::string address = g_Config.m_szWebShop;
    // The address is tested here again, so opening the shop does not depend on the button having
    // been greyed.
    if (!IsWebAddress(address)) {
        LG("gui", "web shop: the address \"%s\" is no http or https page; nothing opens\n", address.c_str());
        return;
    }
    if (!platform::StartProgram(GameConfig::kBrowserProgram, {address})) {
        LG("gui", "web shop: the browser did not start for %s\n", address.c_str());
        if (g_pGameApp)
            g_pGameApp->SysInfo("%s", Text(kTextBrowserFailed));
    }
}

// The world's mouse stays off while the big map is open; its explored area
// comes with the server's answer to the mask request.
void CMiniMapMgr::_evtBigmapShow(CForm*)
{
    CWorldScene* world = WorldScene();
    if (!world)
        return;
    if (g_pGameApp)
        g_pGameApp->ShowConnecting(true);
    CS_MapMask("");
    if (CCharacter* main = CGameScene::GetMainCha(); main && main->GetActor())
        main->GetActor()->CancelState();
    // The pair to this is in _evtBigmapHide, which enables the mouse again; a change to one needs
    // the same change to the other.
    world->GetMouseDownCtrl().SetEnabled(false);
}

void CMiniMapMgr::_evtBigmapHide(CForm*)
{
    CWorldScene* world = WorldScene();
    if (!world)
        return;
    // Enabled before the larger map is looked up, so a missing map cannot leave the world without
    // its mouse.
    world->GetMouseDownCtrl().SetEnabled(true);
    if (CLargerMap* map = CGameScene::GetLargerMap())
        map->Show(false);
}

void CMiniMapMgr::_evtRenderBigmap(C3DCompent*, int, int)
{
    if (CLargerMap* map = CGameScene::GetLargerMap())
        map->Render();
}

void CMiniMapMgr::_evtSearchBeforeShow(CForm* pForm, bool& show)
{
    // Without a scene the handler leaves show as the caller set it and does not touch the
    // controls.
    if (!CGameApp::GetCurScene())
        return;
    show = true;
    // Each opening starts on the player's current map with empty edits and the focus on the left
    // one, and the arrow of the previous search goes out below.
    SelectMapRow(CurrentMapRow());
    s_pEdtLeft->SetCaption("");
    s_pEdtRight->SetCaption("");
    CCompent::SetActive(s_pEdtLeft);
    if (pForm->GetIsShow())
        pForm->Close();
    if (g_NavArrow.IsShow())
        g_NavArrow.SetShow(false);
}

void CMiniMapMgr::_evtSearchButton(CCompent* pSender, int, int, int, uint32_t)
{
    if (pSender && pSender->GetName() == "btnYes")
        Search();
}

void CMiniMapMgr::_evtSearchEnter(CGuiData*) { Search(); }

void CMiniMapMgr::Search()
{
    if (!s_pCboMap)
        return;
    // The left edit is checked first. The first one that is empty or holds anything but digits is
    // emptied and given the focus, and the arrow and the form stay as they are.
    for (CEdit* edit : {s_pEdtLeft, s_pEdtRight}) {
        const char* text = edit->GetCaption();
        if (text[0] == '\0' || !IsDigitText(text)) {
            CGameApp::MsgBox("%s", Text(kTextNotDigits));
            edit->SetCaption("");
            CCompent::SetActive(edit);
            return;
        }
    }
    // The numbers are passed on as typed, without a conversion to centimetres: 12 and 345 become
    // the target (12, 345, 0).
    const D3DXVECTOR3 target(static_cast<float>(Str2Int(s_pEdtLeft->GetCaption())),
                             static_cast<float>(Str2Int(s_pEdtRight->GetCaption())), 0.0f);
    g_NavArrow.SetTarget(s_pCboMap->GetText(), &target);
    g_NavArrow.SetShow(true);
    s_pSearchForm->Close();
}

} // namespace GUI
