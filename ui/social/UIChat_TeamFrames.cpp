// The HUD's team frames: up to four small forms with the other members of
// the player's team, their HP, level, live head and the leader mark. A click
// acts on or follows the teammate, a right click opens the team menu.
#include "ui/social/UIChat.h"

#include "app/CGameApp.h"
#include "base/MessageFormat.h"
#include "base/StringSet.h"
#include "engine/VLInput.h"
#include "gui/controls/C3DCompent.h"
#include "gui/controls/CImage.h"
#include "gui/controls/CLabel.h"
#include "gui/controls/CProgressBar.h"
#include "gui/core/CForm.h"
#include "gui/core/CFormMgr.h"
#include "gui/core/CMenu.h"
#include "net/stCompactLook.h"
#include "scene/CChaModelView.h"
#include "scene/CWorldScene.h"
#include "ui/CStartMgr.h"
#include "ui/social/UIChatForms.h"
#include "world/CCharacter.h"

#include <strings.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <memory>

namespace GUI {

namespace {

// Frames are indexed 0 to 3, while the names in the UI script count from 1 to 4.
constexpr int kTeamFrames = 4;
constexpr int kTextMissingControl = 45;
constexpr int kTextNotInView = 474;
constexpr int kTextKick = 475;
constexpr int kTextNoTeammate = 476;

// The controls belong to the form and are merely pointed at; the preview is owned. BindTeamFrame
// sets pForm after all required controls are found, so a non-null pForm means they can be used
// without further tests, except for pHPNumbers.
struct stTeamFrame {
    CForm* pForm = nullptr;
    CProgressBar* pHP = nullptr;
    CProgressBar* pSP = nullptr;
    CLabelEx* pName = nullptr;
    CLabelEx* pLevel = nullptr;
    // The member's HP over its bar, when the frame has room for it.
    CLabelEx* pHPNumbers = nullptr;
    CImage* pLeader = nullptr;
    C3DCompent* pDown = nullptr;
    C3DCompent* pHead = nullptr;
    std::unique_ptr<CChaModelView> pView;
};

std::array<stTeamFrame, kTeamFrames> g_TeamFrames;

// The pattern must hold exactly one conversion for an int. Numbered("proTeamMenber%dHP", 2) gives
// "proTeamMenber2HP"; a result over 63 characters is cut.
std::string Numbered(const char* pattern, int n)
{
    char text[64] = {};
    std::snprintf(text, sizeof(text), pattern, n);
    return text;
}

// Null without a scene as well as in a scene of another type, since a dynamic_cast of null gives
// null.
CWorldScene* WorldScene() { return dynamic_cast<CWorldScene*>(CGameApp::GetCurScene()); }

// Goes by the tag that BindTeamFrame put on the mouse area and the head. A null control yields -1
// and so no frame.
stTeamFrame* FrameOfControl(const CGuiData* control)
{
    const int index = control ? control->nTag : -1;
    return index >= 0 && index < kTeamFrames ? &g_TeamFrames[index] : nullptr;
}

template <typename Control>
bool BindFrameControl(CForm* form, const std::string& name, Control*& control)
{
    control = dynamic_cast<Control*>(form->Find(name.c_str()));
    if (!control)
        LogMissingControl(kTextMissingControl, form->GetName().c_str(), name.c_str());
    return control != nullptr;
}

void SysInfoWithName(int text, const char* name)
{
    if (g_pGameApp)
        g_pGameApp->SysInfo("%s", FormatMessageText(Text(text), name).c_str());
}

// The own character acts on the teammate shown in the frame, or follows it
// with Alt held.
void ActOnFrameMember(const stTeamFrame& frame)
{
    CWorldScene* world = WorldScene();
    if (!world)
        return;
    const char* name = frame.pName->GetCaption();
    // The teammate is looked up by the name shown in the frame. One who is not found in the scene
    // brings a message, and no action follows.
    CCharacter* mate = world->SearchByName(name);
    if (!mate) {
        SysInfoWithName(kTextNotInView, name);
        return;
    }
    CCharacter* self = CGameScene::GetMainCha();
    CMouseDownCtrl& mouse = world->GetMouseDownCtrl();
    if (g_pGameApp && g_pGameApp->IsAltPress())
        mouse.GetFollowCtrl()->FollowCha(self, mate);
    else
        mouse.ActCha(self, mate);
}

// The kick entry is usable only by the leader.
void EnableKickEntry(CMenu* menu)
{
    // The menu is shared and keeps its state, so the entry is set anew at each pop-up. Whether the
    // player leads is read from the leader mark, which RefreshTeamFrames keeps up to date.
    for (int i = 0; i < menu->GetItemCount(); ++i)
        if (CMenuItem* item = menu->GetMenuItem(i); strcasecmp(item->GetString(), Text(kTextKick)) == 0)
            item->SetIsEnabled(CStartMgr::IsLeaderMarkShown());
}

// Opens the same menu the tree uses for team members, so the choice ends in OnMemberMenu. That
// handler reads g_pMenuMember, which therefore has to be set before the menu pops up.
void PopTeamMenu(const stTeamFrame& frame, CGuiData* control, int x, int y)
{
    CMenu* menu = CMenu::FindMenu("groupMouseRight");
    CTeamMgr* teams = CChat::GetTeamMgr();
    // The form's tag is the CommID that RefreshTeamFrames stored. Find returns null if that person
    // has left the list since, and the message is shown instead.
    CMember* member = teams ? teams->GetTeam(CTeamMgr::kTeam)->Find(static_cast<uint32_t>(frame.pForm->nTag))
                            : nullptr;
    if (!menu || !member) {
        SysInfoWithName(kTextNoTeammate, frame.pName->GetCaption());
        return;
    }
    g_pMenuMember = member;
    EnableKickEntry(menu);
    if (CForm* form = control->GetForm())
        form->PopMenu(menu, x, y);
}

void OnFrameMouse(CGuiData* sender, int x, int y, uint32_t key)
{
    const stTeamFrame* frame = FrameOfControl(sender);
    if (!frame || !frame->pForm)
        return;
    // The key is a set of bits, so each button is tested with a mask; the left button wins when
    // both are down.
    if (key & Vexlor::VL_MOUSE_LDOWN)
        ActOnFrameMember(*frame);
    else if (key & Vexlor::VL_MOUSE_RDOWN)
        PopTeamMenu(*frame, sender, x, y);
}

void OnHeadRender(C3DCompent* sender, int /*x*/, int /*y*/)
{
    if (const stTeamFrame* frame = FrameOfControl(sender); frame && frame->pView)
        frame->pView->Render();
}

bool BindTeamFrame(int index)
{
    const int n = index + 1;
    CForm* form = CFormMgr::I().Find(Numbered("frmTeamMenber%d", n).c_str());
    if (!form)
        return false;
    form->SetIsShow(false);
    form->SetIsScreenBar(true);
    form->Refresh();
    stTeamFrame& frame = g_TeamFrames[index];
    // imgobj has to exist for the frame to count as complete, but its pointer is not kept.
    CImage* obj = nullptr;
    if (!BindFrameControl(form, Numbered("proTeamMenber%dHP", n), frame.pHP) ||
        !BindFrameControl(form, Numbered("proTeamMenber%dSP", n), frame.pSP) ||
        !BindFrameControl(form, Numbered("labMenber%dName", n), frame.pName) ||
        !BindFrameControl(form, "labFLv", frame.pLevel) || !BindFrameControl(form, "imgobj", obj) ||
        !BindFrameControl(form, "imgLeader", frame.pLeader) || !BindFrameControl(form, "d3dDown", frame.pDown) ||
        !BindFrameControl(form, "d3dHead", frame.pHead))
        return false;
    // Set after the last required control, because the other functions take a non-null pForm as
    // proof of a complete frame.
    frame.pForm = form;
    // Optional: without this label the frame works and shows the bar alone.
    frame.pHPNumbers = dynamic_cast<CLabelEx*>(form->Find(Numbered("labMenber%dHP", n).c_str()));
    if (frame.pHPNumbers)
        frame.pHPNumbers->SetIsCenter(true);
    // A starting range; RefreshTeamFrame replaces that of the HP bar with the member's real
    // maximum.
    frame.pHP->SetRange(0.0f, 1.0f);
    frame.pSP->SetRange(0.0f, 1.0f);
    frame.pDown->nTag = index;
    frame.pDown->evtMouseDown = OnFrameMouse;
    frame.pDown->SetMouseMode(CCompent::mmView);
    frame.pHead->SetRenderEvent(OnHeadRender);
    frame.pHead->nTag = index;
    frame.pView = std::make_unique<CChaModelView>();
    // The preview's corners are the form's position plus the head's. With the form at 10, the head
    // at 5 and 40 wide, the view reaches from 15 to 55. They are computed once, here.
    const int left = form->GetLeft() + frame.pHead->GetLeft();
    const int top = form->GetTop() + frame.pHead->GetTop();
    frame.pView->Init(left, top, left + frame.pHead->GetWidth(), top + frame.pHead->GetHeight());
    return true;
}

void HideFrame(stTeamFrame& frame)
{
    if (frame.pForm)
        frame.pForm->SetIsShow(false);
}

} // namespace

bool CChat::_BindTeamFrames()
{
    for (int i = 0; i < kTeamFrames; ++i)
        if (!BindTeamFrame(i))
            return false;
    return true;
}

// Assigning an empty array deletes the previews through their unique_ptr and drops the control
// pointers without deleting the controls.
void CChat::_ForgetTeamFrames() { g_TeamFrames = {}; }

void CChat::HideTeamFrames()
{
    for (stTeamFrame& frame : g_TeamFrames)
        HideFrame(frame);
}

// Frame i shows member i of the team list. With two members, frames 3 and 2 are hidden and frames
// 1 and 0 are filled. Outside the world scene it hides all frames and leaves the leader mark as it
// was.
void CChat::RefreshTeamFrames()
{
    if (!WorldScene()) {
        HideTeamFrames();
        return;
    }
    const uint32_t leader = GetTeamLeaderID();
    CCharacter* self = CGameScene::GetMainCha();
    CStartMgr::ShowLeaderMark(self && self->GetCommID() == leader);
    CTeamMgr* teams = GetTeamMgr();
    CTeam* team = teams ? teams->GetTeam(CTeamMgr::kTeam) : nullptr;
    for (int i = kTeamFrames - 1; i >= 0; --i) {
        stTeamFrame& frame = g_TeamFrames[i];
        if (!frame.pForm)
            continue;
        CMember* member = team && i < team->GetCount() ? team->GetMember(i) : nullptr;
        if (!member) {
            HideFrame(frame);
            continue;
        }
        // The slot must be set before RefreshTeamFrame, which finds its frame through it. Members
        // without a tree item are not painted, as RefreshTeamFrame would refuse them too.
        if (member->GetTextGraph()) {
            member->GetState()->SetFrameSlot(i);
            frame.pName->SetCaption(member->GetName().c_str());
            RefreshTeamFrame(member);
        }
        // PopTeamMenu reads this CommID back to find the member.
        frame.pForm->nTag = static_cast<int>(member->GetID());
        frame.pLeader->SetIsShow(member->GetID() == leader);
        frame.pForm->Show();
    }
}

// Also called on its own when a member's state changes, so it checks everything itself: the tree
// item, the state, the slot range and that the frame is bound.
void CChat::RefreshTeamFrame(CMember* member)
{
    if (!member || !member->GetTextGraph() || !member->GetState())
        return;
    const stTeamState& state = *member->GetState();
    const int slot = state.GetFrameSlot();
    if (slot < 0 || slot >= kTeamFrames || !g_TeamFrames[slot].pForm)
        return;
    stTeamFrame& frame = g_TeamFrames[slot];
    // The range comes before the position, so that the HP is measured against the new maximum.
    frame.pHP->SetRange(0.0f, static_cast<float>(state.GetMaxHP()));
    frame.pHP->SetPosition(static_cast<float>(state.GetHP()));
    if (frame.pHPNumbers)
        frame.pHPNumbers->SetCaption(ValueOfMax(state.GetHP(), state.GetMaxHP()).c_str());
    frame.pLevel->SetCaption(Numbered("%d", state.GetLevel()).c_str());
    // There are no look bytes until SetLook has stored some, and the preview then stays as it is.
    // The bytes are copied into a real stCompactLook because a plain byte array promises no
    // alignment for one; the struct must not be larger than the kLookBytes stored.
    if (const uint8_t* bytes = state.GetLook()) {
        stCompactLook look{};
        std::memcpy(&look, bytes, sizeof(look));
        frame.pView->UpdateLook(look);
    }
}

CForm* CChat::GetTeamFrame(int index)
{
    return index >= 0 && index < kTeamFrames ? g_TeamFrames[index].pForm : nullptr;
}

// The frame keeps ownership of the preview, so the pointer is good until _ForgetTeamFrames.
CChaModelView* CChat::GetTeamFrameView(int index)
{
    return index >= 0 && index < kTeamFrames ? g_TeamFrames[index].pView.get() : nullptr;
}

} // namespace GUI
