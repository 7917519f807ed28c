/*
 * Binds the HUD's forms and controls and writes the player's, ship's and pet's values into them.
 * Init clears the old pointers and then runs its four steps in order, stopping at the first that
 * fails; End clears them again. In between, the setters take new values from outside, while
 * FrameMove polls two timers that refresh the ship and pet panels from the main character and the
 * bag. The pointers are static and borrowed from the GUI, except the portrait view, which is owned
 * here. The value setters check them for null, so a call before Init or after End changes nothing
 * on screen.
 */
#include "ui/CStartMgr.h"

#include "app/CGameApp.h"
#include "base/LG.h"
#include "base/MessageFormat.h"
#include "base/TextHelpers.h"
#include "base/StringSet.h"
#include "engine/VLMap.h"
#include "engine/VLTile.h"
#include "gui/controls/C3DCompent.h"
#include "gui/controls/CGoodsGrid.h"
#include "gui/controls/CImage.h"
#include "gui/controls/CItemCommand.h"
#include "gui/controls/CLabel.h"
#include "gui/controls/CList.h"
#include "gui/controls/CListItems.h"
#include "gui/controls/CProgressBar.h"
#include "gui/controls/CScroll.h"
#include "gui/controls/CTextButton.h"
#include "gui/controls/CTitle.h"
#include "gui/controls/ItemAttrInfo.h"
#include "gui/core/CForm.h"
#include "gui/core/CFormMgr.h"
#include "gui/core/CMenu.h"
#include "net/stCompactLook.h"
#include "scene/CChaModelView.h"
#include "scene/CGameScene.h"
#include "scene/CWorldScene.h"
#include "tables/CAreaSet.h"
#include "tables/CItemRecordSet.h"
#include "ui/CEquipMgr.h"
#include "world/CCharacter.h"
#include "world/SChaAttr.h"

#include <cstdarg>
#include <cstdio>
#include <memory>
#include <string>

namespace GUI {

namespace {

constexpr int kTextNoControl = 45;
constexpr int kTextNoDetailControl = 473;
constexpr int kTextExpLog = 763;

constexpr const char* kDetail = "frmDetail";
constexpr const char* kMainFun = "frmMainFun";
constexpr const char* kShipSail = "frmShipsail";
constexpr const char* kMainPet = "frmMainPet";
constexpr const char* kHelpSystem = "frmHelpSystem";
constexpr const char* kQQPicture = "texture/ui/main800.tga";
constexpr int kQQFrame = 4;
constexpr int kLevelHelpFlashMs = 1000;
constexpr uint32_t kPetBlinkColor = 0xff00ff00;
constexpr uint32_t kPetPlainColor = 0xffffffff;
// The icon's own border stays outside the pet picture.
constexpr int kPetIconInset = 4;
// Attributes 26 to 30 of the pet's summary add up to its level.
constexpr int kPetLevelFirstAttr = 26;
constexpr int kPetLevelLastAttr = 30;

// Gives null alike for a missing form, a missing control and a control of another type, so one
// null test by the caller covers all three.
template <class T>
T* FindIn(CForm* form, const char* name)
{
    return form ? dynamic_cast<T*>(form->Find(name)) : nullptr;
}

// A control the HUD cannot work without; a missing one is logged.
template <class T>
T* FindNeeded(CForm* form, const char* formName, const char* name, int text = kTextNoControl)
{
    T* control = FindIn<T>(form, name);
    if (!control)
        CUIInterface::Error(Text(text), formName, name);
    return control;
}

// A control of frmDetail; a missing one is logged with text 473.
template <class T>
T* FindDetail(CForm* form, const char* name)
{
    return FindNeeded<T>(form, kDetail, name, kTextNoDetailControl);
}

void SetBar(CProgressBar* bar, float max, float value)
{
    if (!bar)
        return;
    bar->SetRange(0.0f, max);
    bar->SetPosition(value);
}

void SetCaption(CLabel* label, const char* text)
{
    if (label)
        label->SetCaption(text);
}

// The numbers a bar may carry, centred on it.
CLabelEx* FindBarNumbers(CForm* form, const char* name)
{
    // The form must not be null here, unlike in FindIn. A missing label is not logged, because
    // SetCaption later skips a null one.
    auto* label = dynamic_cast<CLabelEx*>(form->Find(name));
    if (label)
        label->SetIsCenter(true);
    return label;
}

std::string Number(int value) { return std::to_string(value); }

// The portrait, made by Init over d3dSelf and deleted by End.
std::unique_ptr<CChaModelView> s_pSelfView;

} // namespace

CChaModelView* CStartMgr::GetSelfView() { return s_pSelfView.get(); }

bool CStartMgr::Init()
{
    _Forget();
    s_bShowVHelp = false;
    s_bCanTeam = true;
    return _InitDetail() && _InitMainFun() && _InitPanels() && _InitHelp();
}

// A missing frmDetail does not fail this step, but with the form present both main bars,
// d3dSelfDown and d3dSelf must exist. The name, level, experience and leader controls are logged
// when missing and stay null, which their setters accept. The menu is needed in either case.
bool CStartMgr::_InitDetail()
{
    s_pDetailForm = _FindForm(kDetail);
    if (CForm* form = s_pDetailForm) {
        s_pProMainHP = FindDetail<CProgressBar>(form, "proMainHP1");
        if (!s_pProMainHP)
            return false;
        s_pProMainSP = FindDetail<CProgressBar>(form, "proMainSP");
        if (!s_pProMainSP)
            return false;
        s_pProMainExp = FindDetail<CProgressBar>(form, "proMainEXP");
        s_pLabMainHP = FindBarNumbers(form, "labMainHP");
        s_pLabMainSP = FindBarNumbers(form, "labMainSP");
        s_pLabMainName = FindDetail<CLabel>(form, "labMainID");
        s_pLabMainLevel = FindDetail<CLabel>(form, "labMainLv");
        s_pImgLeader = FindDetail<CImage>(form, "imgLeader");
        s_pSelfDown = FindDetail<C3DCompent>(form, "d3dSelfDown");
        if (!s_pSelfDown)
            return false;
        s_pSelfDown->SetMouseMode(CCompent::mmView);
        s_pSelfDown->evtMouseDown = [](CGuiData* sender, int x, int y, uint32_t key) {
            (void)_SelfDownMouseEvent(sender, x, y, key);
        };
        s_pSelf = FindDetail<C3DCompent>(form, "d3dSelf");
        if (!s_pSelf)
            return false;
        s_pSelf->SetRenderEvent(_SelfRenderEvent);
        s_pSelfView = std::make_unique<CChaModelView>();
        // The control's place is counted from its form, so the two are added for the view's
        // rectangle: a form at 10 with a control at 5 and width 60 gives 15 to 75. It is worked
        // out once, here.
        const int left = form->GetLeft() + s_pSelf->GetLeft();
        const int top = form->GetTop() + s_pSelf->GetTop();
        s_pSelfView->Init(left, top, left + s_pSelf->GetWidth(), top + s_pSelf->GetHeight());
        s_pProMainHP->SetPosition(0.0f);
        s_pProMainSP->SetPosition(0.0f);
        if (s_pProMainExp)
            s_pProMainExp->SetPosition(0.0f);
    }
    s_pSelfMenu = CMenu::FindMenu("selfMouseRight");
    if (!s_pSelfMenu)
        return Error(Text(kTextNoControl), kDetail, "selfMouseRight");
    s_pSelfMenu->evtMouseDown = _SelfMenuEvent;
    return true;
}

bool CStartMgr::_InitMainFun()
{
    // The bottom bar comes with every world GUI; the HUD only listens to it.
    s_pMain800 = CFormMgr::I().Find("frmMain800");
    if (s_pMain800) {
        s_pMain800->evtEntrustMouseEvent = _Main800Event;
        s_pCityTitle = FindIn<CTitle>(s_pMain800, "tlCity");
        s_pFieldTitle = FindIn<CTitle>(s_pMain800, "tlField");
    }
    s_pMainFun = _FindForm(kMainFun);
    if (!s_pMainFun)
        return false;
    s_pMainFun->evtEntrustMouseEvent = _MainFunEvent;
    s_pBtnQQ = FindNeeded<CTextButton>(s_pMainFun, kMainFun, "btnQQ");
    if (!s_pBtnQQ)
        return false;
    s_pBtnQQ->GetImage()->LoadImage(kQQPicture, 32, 32, kQQFrame, 136, 201, 0.0f, 0.0f);
    s_pBtnLevelUpHelp = FindNeeded<CTextButton>(s_pMainFun, kMainFun, "btnLevelUpHelp");
    if (!s_pBtnLevelUpHelp)
        return false;
    s_pBtnLevelUpHelp->SetFlashCycle(kLevelHelpFlashMs);
    s_pPlayerMenu = CMenu::FindMenu("mainMouseRight");
    if (!s_pPlayerMenu)
        return Error(Text(kTextNoControl), "frmMain800", "mainMouseRight");
    s_pPlayerMenu->evtMouseDown = _PlayerMenuEvent;
    return true;
}

// Returns at the first needed form or control that is missing, so panels later in the order then
// stay unbound. The ship and pet panels are closed at once; they come up through ShowShipSail and
// _RefreshPet.
bool CStartMgr::_InitPanels()
{
    s_pReliveForm = _FindForm("frmRelive");
    if (!s_pReliveForm)
        return false;
    s_pReliveForm->evtEntrustMouseEvent = _ReliveFormEvent;

    s_pShipSail = _FindForm(kShipSail);
    if (!s_pShipSail)
        return false;
    s_pShipSail->Close();
    s_pLabCanon = FindIn<CLabel>(s_pShipSail, "labCanonShow1");
    s_pLabSailor = FindIn<CLabel>(s_pShipSail, "labSailorShow1");
    s_pLabShipLevel = FindIn<CLabel>(s_pShipSail, "labLvship");
    s_pLabShipExp = FindIn<CLabel>(s_pShipSail, "labExpship");
    s_pProSailor = FindIn<CProgressBar>(s_pShipSail, "proSailor");
    s_pProCanon = FindIn<CProgressBar>(s_pShipSail, "proCanon");
    auto* btnShip = FindNeeded<CTextButton>(s_pShipSail, kShipSail, "btnShip");
    if (!btnShip)
        return false;
    btnShip->evtMouseClick = _ShipButtonEvent;

    s_pFollowForm = _FindForm("frmFollow");
    if (!s_pFollowForm)
        return false;
    s_pLabFollow = FindIn<CLabel>(s_pFollowForm, "labFollow");
    if (!s_pLabFollow)
        return Error(Text(kTextNoControl), "frmFollow", "labFollow");

    s_pPetForm = _FindForm(kMainPet);
    if (!s_pPetForm)
        return false;
    s_pPetForm->Close();
    // Each lookup runs only when the one before it succeeded, and name follows along, so on a
    // failure it holds the first control that is missing. Without imgPetHead, for instance, both
    // bars stay null and the error names imgPetHead. This counts on _Forget having cleared the
    // pointers before.
    const char* name = "labPetLv";
    s_pLabPetLevel = FindIn<CLabel>(s_pPetForm, name);
    if (s_pLabPetLevel)
        s_pImgPetHead = FindIn<CImage>(s_pPetForm, name = "imgPetHead");
    if (s_pImgPetHead)
        s_pProPetHP = FindIn<CProgressBar>(s_pPetForm, name = "proPetHP");
    if (s_pProPetHP)
        s_pProPetSP = FindIn<CProgressBar>(s_pPetForm, name = "proPetSP");
    if (!s_pProPetSP)
        return Error(Text(kTextNoControl), kMainPet, name);
    return true;
}

bool CStartMgr::_InitHelp()
{
    s_pHelpForm = CFormMgr::I().Find(kHelpSystem);
    if (!s_pHelpForm)
        return Error(Text(kTextNoControl), kHelpSystem, kHelpSystem);
    s_pHelpList = FindIn<CList>(s_pHelpForm, "lstHelpList");
    if (!s_pHelpList)
        return Error(Text(kTextNoControl), kHelpSystem, "lstHelpList");
    s_pHelpList->evtSelectChange = _HelpListEvent;
    for (int page = 0; page < kHelpPages; ++page)
        for (int k = 0; k < kHelpPictures; ++k) {
            // Control names count from 1 while the arrays count from 0, so page 0, picture 0 is
            // imgHelpShow1_1. A single missing picture fails Init.
            char name[48];
            std::snprintf(name, sizeof(name), "imgHelpShow%d_%d", page + 1, k + 1);
            CImage* picture = FindIn<CImage>(s_pHelpForm, name);
            if (!picture)
                return Error(Text(kTextNoControl), kHelpSystem, name);
            picture->SetIsShow(page == 0);
            s_pHelpPictures[page][k] = picture;
        }
    return true;
}

void CStartMgr::End() { _Forget(); }

// Run both before binding and at the end. Only the portrait is deleted; the GUI's forms and
// controls are just let go. A new pointer member belongs in this list, since the setters take a
// non-null pointer as a living control.
void CStartMgr::_Forget()
{
    s_pSelfView.reset();
    s_pDetailForm = s_pMain800 = s_pMainFun = s_pReliveForm = s_pReliveAsk = nullptr;
    s_bReliveWaits = false;
    s_pShipSail = s_pFollowForm = s_pPetForm = s_pHelpForm = nullptr;
    s_pProMainHP = s_pProMainSP = s_pProMainExp = nullptr;
    s_pLabMainHP = s_pLabMainSP = nullptr;
    s_pProSailor = s_pProCanon = s_pProPetHP = s_pProPetSP = nullptr;
    s_pLabMainName = s_pLabMainLevel = s_pLabReCity = nullptr;
    s_pLabCanon = s_pLabSailor = s_pLabShipLevel = s_pLabShipExp = s_pLabFollow = s_pLabPetLevel = nullptr;
    s_pImgLeader = s_pImgPetHead = nullptr;
    s_pSelfDown = s_pSelf = nullptr;
    s_pSelfMenu = s_pPlayerMenu = nullptr;
    s_pCityTitle = s_pFieldTitle = nullptr;
    s_pBtnQQ = s_pBtnLevelUpHelp = nullptr;
    s_pHelpList = nullptr;
    for (auto& page : s_pHelpPictures)
        for (CImage*& picture : page)
            picture = nullptr;
    s_bPetBlink = false;
}

void CStartMgr::FrameMove(uint32_t tick)
{
    if (m_ShipTimer.IsTimeOut(tick) && s_pShipSail && s_pShipSail->GetIsShow())
        RefreshShipSail();
    if (m_PetTimer.IsTimeOut(tick))
        _RefreshPet();
}

// Shows the panel while the bag's pet cell holds a valid item of the pet kind and there is a main
// character, and closes it otherwise, so an emptied cell is noticed at the next timer beat.
void CStartMgr::_RefreshPet()
{
    // One test of proPetSP covers the other three pet controls too, as _InitPanels finds it last.
    if (!s_pPetForm || !s_pProPetSP)
        return;
    CGoodsGrid* bag = g_stEquipMgr.GetGoodsGrid();
    auto* pet = bag ? dynamic_cast<CItemCommand*>(bag->GetItem(kPetCell)) : nullptr;
    const bool isPet = pet && pet->GetItemInfo() && pet->GetItemInfo()->sType == kPetKind &&
                       pet->GetData().IsValid() && CGameScene::GetMainCha();
    if (!isPet) {
        if (s_pPetForm->GetIsShow())
            s_pPetForm->Close();
        return;
    }
    const stItemInstance& item = pet->GetData();
    const int unit = stItemAttrInfo::kDurabilityUnit;
    // Index 0 is the current value and index 1 the maximum. The division is between integers, so a
    // rest below one unit is dropped before the bar sees it: with a unit of 50, 149 would count as
    // 2.
    SetBar(s_pProPetHP, static_cast<float>(item.sEndure[1] / unit), static_cast<float>(item.sEndure[0] / unit));
    SetBar(s_pProPetSP, item.sEnergy[1], item.sEnergy[0]);
    // The flag flips at each refresh, but the colour follows it only with full energy: 100 of 100
    // alternates between the two colours, 80 of 100 stays plain.
    s_bPetBlink = !s_bPetBlink;
    const bool full = item.sEnergy[0] == item.sEnergy[1];
    s_pProPetSP->GetImage()->SetColor(s_bPetBlink && full ? kPetBlinkColor : kPetPlainColor);
    if (!s_pPetForm->GetIsShow())
        s_pPetForm->Show();
}

// The relive form and open menus are dropped first, so they do not stay up over the new map.
// frmVHelp follows only when its flag is set and the current scene is a world scene.
void CStartMgr::SwitchMap()
{
    s_bReliveWaits = false;
    if (s_pReliveForm)
        s_pReliveForm->Dismiss();
    CMenu::CloseAll();
    if (!s_bShowVHelp || !dynamic_cast<CWorldScene*>(CGameApp::GetCurScene()))
        return;
    if (CForm* help = CFormMgr::I().Find("frmVHelp")) {
        help->evtEntrustMouseEvent = _VHelpEvent;
        help->nTag = 1;
        help->ShowModal();
    }
}

std::string ValueOfMax(int value, int max) { return Number(value) + "/" + Number(max); }

void CStartMgr::SetMainHP(int hp, int maxHp)
{
    SetBar(s_pProMainHP, static_cast<float>(maxHp), static_cast<float>(hp));
    SetCaption(s_pLabMainHP, ValueOfMax(hp, maxHp).c_str());
}

void CStartMgr::SetMainSP(int sp, int maxSp)
{
    SetBar(s_pProMainSP, static_cast<float>(maxSp), static_cast<float>(sp));
    SetCaption(s_pLabMainSP, ValueOfMax(sp, maxSp).c_str());
}

void CStartMgr::SetMainExp(int exp, int levelStartExp, int nextLevelExp)
{
    // A level that needs nothing more has no share to show: the bar stays
    // empty rather than dividing by zero.
    const double span = static_cast<double>(nextLevelExp) - levelStartExp;
    // The share is counted within the level: with 150 points, a start of 100 and the next level at
    // 300 it is 50 / 200 = 0.25, logged as 25. Taking the differences in double keeps large totals
    // from overflowing int.
    const double share = span > 0.0 ? (static_cast<double>(exp) - levelStartExp) / span : 0.0;
    LG("exp", "%s\n", FormatMessageText(Text(kTextExpLog), exp, levelStartExp, nextLevelExp, share * 100.0).c_str());
    SetBar(s_pProMainExp, 1.0f, static_cast<float>(share));
}

void CStartMgr::SetMainLevel(int level) { SetCaption(s_pLabMainLevel, Number(level).c_str()); }

void CStartMgr::SetMainName(const char* name) { SetCaption(s_pLabMainName, name ? name : ""); }

void CStartMgr::RefreshSelfLook(const stNetChangeChaPart& look)
{
    if (!s_pSelfView)
        return;
    static stCompactLook s_Look{};
    s_Look.Assign(look);
    s_pSelfView->UpdateLook(s_Look);
}

void CStartMgr::_SelfRenderEvent(C3DCompent* /*pSender*/, int /*x*/, int /*y*/)
{
    if (s_pSelfView)
        s_pSelfView->Render();
}

// Does nothing without an item record or without the level label and head picture. The level is a
// sum: with attributes 26 to 30 at 10, 5, 3, 0 and 2 the label shows 20.
void CStartMgr::RefreshPetInfo(CItemCommand* pet)
{
    if (!pet || !pet->GetItemInfo() || !s_pLabPetLevel || !s_pImgPetHead)
        return;
    stItemAttrInfo info{};
    info.Fill(pet->GetData(), *pet->GetItemInfo());
    int level = 0;
    for (int id = kPetLevelFirstAttr; id <= kPetLevelLastAttr; ++id)
        level += info.Get(id);
    s_pLabPetLevel->SetCaption(Number(level).c_str());
    // The old icon leaves slot 0 before the new one is loaded at the control's size, so a change
    // of pet replaces the picture.
    s_pImgPetHead->GetImage()->UnLoadImage(0);
    s_pImgPetHead->GetImage()->LoadImage(pet->GetItemInfo()->GetIconFile(), s_pImgPetHead->GetWidth(),
                                         s_pImgPetHead->GetHeight(), 0, kPetIconInset, kPetIconInset, 0.0f, 0.0f);
}

// Works like printf, so the arguments must match the format. Text that does not fit is cut at
// kFollowTextSize - 1 characters, and a null format leaves the form as it is.
void CStartMgr::ShowFollow(const char* format, ...)
{
    if (!s_pFollowForm || !s_pLabFollow || !format)
        return;
    char text[kFollowTextSize];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof(text), format, args);
    va_end(args);
    s_pLabFollow->SetCaption(text);
    s_pFollowForm->Show();
}

void CStartMgr::HideFollow()
{
    if (s_pFollowForm && s_pFollowForm->GetIsShow())
        s_pFollowForm->Close();
}

// The tile under the main character picks the title: a btHudLabel other than 0 in its area means
// the field title. With no character, map, tile or area record the city title is used.
void CStartMgr::SetAreaTitle(const char* text)
{
    bool field = false;
    CCharacter* main = CGameScene::GetMainCha();
    CGameScene* scene = CGameApp::GetCurScene();
    Vexlor::VLMap* map = scene ? scene->GetTerrain() : nullptr;
    if (main && map) {
        // Positions are in hundredths of a tile, so an x of 12345 lies on tile 123.
        const Vexlor::VLTile* tile = map->GetTile(main->GetCurX() / 100, main->GetCurY() / 100);
        const CAreaInfo* area = tile ? GetAreaInfo(tile->getIsland()) : nullptr;
        field = area && area->btHudLabel != 0;
    }
    _SelectAreaTitle(field, text);
}

// The unused title is hidden before the other is shown, so the two are not seen together. Either
// may be null when frmMain800 lacks it.
void CStartMgr::_SelectAreaTitle(bool field, const char* text)
{
    CTitle* shown = field ? s_pFieldTitle : s_pCityTitle;
    CTitle* hidden = field ? s_pCityTitle : s_pFieldTitle;
    if (hidden)
        hidden->SetIsShow(false);
    if (shown) {
        shown->SetIsShow(true);
        shown->SetCaption(text ? text : "");
    }
}

void CStartMgr::ShowLeaderMark(bool show)
{
    if (s_pImgLeader)
        s_pImgLeader->SetIsShow(show);
}

bool CStartMgr::IsLeaderMarkShown() { return s_pImgLeader && s_pImgLeader->GetIsShow(); }

void CStartMgr::ShowLevelUpHelp(bool show)
{
    if (s_pBtnLevelUpHelp)
        s_pBtnLevelUpHelp->SetIsShow(show);
}

void CStartMgr::ShowInfoCenter(bool show)
{
    if (CGuiData* button = s_pMainFun ? s_pMainFun->Find("btnInfoCenter") : nullptr)
        button->SetIsShow(show);
}

// Looked up afresh: the row's form may have gone with a GUI end since the
// HUD last found it.
bool CStartMgr::IsHelpShown()
{
    CForm* row = CFormMgr::I().Find("frmMainFun");
    for (const char* name : {"btnInfoCenter", "btnLevelUpHelp"})
        if (const CGuiData* button = row ? row->Find(name) : nullptr; button && button->GetIsShow())
            return true;
    return false;
}

// The numbers are refreshed before the form appears, so it does not open with old ones. The form
// follows show even when the refresh returns false.
void CStartMgr::ShowShipSail(bool show)
{
    RefreshShipSail();
    if (s_pShipSail)
        s_pShipSail->SetIsShow(show);
}

// Returns false and leaves the panel's texts alone when there is no main character or it is not a
// boat. For a boat, HP fills the sailor fields and SP the canon fields.
bool CStartMgr::RefreshShipSail()
{
    CCharacter* main = CGameScene::GetMainCha();
    if (!main || !main->IsBoat())
        return false;
    const SChaAttr& attr = main->GetChaAttr();
    const int hp = attr.Get(SChaAttr::kHP);
    const int maxHp = attr.Get(SChaAttr::kMaxHP);
    const int sp = attr.Get(SChaAttr::kSP);
    const int maxSp = attr.Get(SChaAttr::kMaxSP);
    SetCaption(s_pLabSailor, ValueOfMax(hp, maxHp).c_str());
    SetBar(s_pProSailor, static_cast<float>(maxHp), static_cast<float>(hp));
    SetCaption(s_pLabCanon, ValueOfMax(sp, maxSp).c_str());
    SetBar(s_pProCanon, static_cast<float>(maxSp), static_cast<float>(sp));
    SetCaption(s_pLabShipLevel, Number(attr.Get(SChaAttr::kLevel)).c_str());
    SetCaption(s_pLabShipExp, GroupedAmount(attr.Get(SChaAttr::kExp)).c_str());
    return true;
}

// A page outside the list leaves the pictures and the marked row as they were, yet the form is
// still shown or hidden as asked, so a call that only hides can pass -1.
void CStartMgr::ShowHelpPage(bool show, int page)
{
    if (!s_pHelpForm || !s_pHelpList)
        return;
    const int rows = s_pHelpList->GetItems()->GetCount();
    if (page >= 0 && page < rows) {
        // A list longer than the pages there are shows no pictures past them.
        for (int i = 0; i < rows && i < kHelpPages; ++i)
            for (CImage* picture : s_pHelpPictures[i])
                if (picture)
                    picture->SetIsShow(i == page);
        _MarkHelpRow(page);
    }
    s_pHelpForm->SetIsShow(show);
}

// A page opened by "Lv" lies far down the list: its row is marked and
// scrolled into sight, so the list names the page the player reads.
void CStartMgr::_MarkHelpRow(int page)
{
    CListItems* rows = s_pHelpList->GetItems();
    CListSelect* select = rows->GetSelect();
    // A row that is already selected is not selected again, which avoids a needless selection
    // change.
    if (!select->GetIsSelect() || select->GetIndex() != page)
        select->Select(rows->GetItem(page), page);
    const int shown = rows->GetShowCount();
    int first = static_cast<int>(rows->GetFirstShowRow());
    if (shown <= 0 || (page >= first && page < first + shown))
        return;
    // Moves by the least that brings the row into sight. With 10 rows shown from row 0, page 14
    // gives 14 - 10 + 1 = 5, so rows 5 to 14 show; with the view at row 5, page 2 becomes the top
    // row.
    first = page < first ? page : page - shown + 1;
    CScroll* bar = s_pHelpList->GetScroll();
    bar->GetRange().SetPosition(static_cast<float>(first));
    bar->PlaceThumb();
    // The list takes its first row back from the bar's range and not from first, so the thumb and
    // the rows agree on whatever position the range holds.
    rows->SetFirstShowRow(static_cast<int>(bar->GetRange().GetPosition()));
}

} // namespace GUI
