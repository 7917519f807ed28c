// The HUD's death form with the server's relive questions, and the pop-up
// menus on another player and on the own portrait.
#include "ui/CStartMgr.h"

#include "app/CGameApp.h"
#include "base/StringSet.h"
#include "engine/VLRender.h"
#include "gui/controls/C3DCompent.h"
#include "gui/controls/CLabel.h"
#include "gui/core/CForm.h"
#include "gui/core/CFormMgr.h"
#include "gui/core/CMenu.h"
#include "gui/draw/CGuiRender.h"
#include "net/GameRequests.h"
#include "net/GroupRequests.h"
#include "scene/CGameScene.h"
#include "scene/CIsSkillUse.h"
#include "scene/CWorldScene.h"
#include "tables/CMapSet.h"
#include "ui/CBoxMgr.h"
#include "ui/CTradeMgr.h"
#include "ui/social/CCozeForm.h"
#include "world/CCharacter.h"

#include <cstring>
#include <strings.h>

namespace GUI {

namespace {

constexpr int kTextReliveBoat = 761;
constexpr int kTextReliveFoot = 762;
constexpr int kTextNoTrade = 765;
constexpr int kTextNoBoatTrade = 767;
// The form stands this much above the window's centre.
constexpr int kReliveRaise = 80;
constexpr const char* kTeamPkMap = "teampk";

// The key values are bits of the dwKey mask, so they are tested with & and may come together.
constexpr uint32_t kLeftKey = 0x01;
constexpr uint32_t kRightKey = 0x04;
constexpr int kYes = 2;
// The relive question that the server asks with kind 2.
constexpr uint32_t kAskHere = 2;

// The player menu's entries, as the UI script captions them.
enum PlayerMenuText {
    // Each value is a text id. An entry is known only by its caption matching Text(id), so the
    // menu's captions and the string set must agree.
    kTrade = 764,
    kFriend = 482,
    kTeamInvite = 484,
    kTeamLeave = 483,
    kWhisper = 481,
    kBoatTrade = 766,
    kBooth = 768,
    kTeamFight = 769,
    kDuel = 770,
};

// The answer depends on the kind of question: kind 2 is answered with 2 or 3, any other kind with
// 4 or 5.
constexpr uint8_t kDieReturnAskedYes = 2;
constexpr uint8_t kDieReturnAskedNo = 3;
constexpr uint8_t kDieReturnOtherYes = 4;
constexpr uint8_t kDieReturnOtherNo = 5;
constexpr uint8_t kTradeOnFoot = 0;
constexpr uint8_t kTradeBoats = 1;
constexpr uint8_t kMenuActionTeamFight = 1;
constexpr uint8_t kMenuActionDuel = 2;

// A leader id of 0 means the character is in no team.
bool InTeam(const CCharacter& cha) { return cha.GetTeamLeaderID() != 0; }

bool BothLive(const CCharacter& a, const CCharacter& b) { return a.IsActorLive() && b.IsActorLive(); }

// Whether the entry applies to the target; self is never the target here
// unless the rule itself says so.
bool IsEntryEnabled(int text, CCharacter& self, CCharacter& target, bool canTeam)
{
    const bool other = &self != &target;
    switch (text) {
    // Both must be on foot or both in boats; a mixed pair cannot trade.
    case kTrade: return other && BothLive(self, target) && self.IsBoat() == target.IsBoat();
    case kFriend:
    case kWhisper: return other;
    case kTeamInvite:
        // A player without a team may invite anyone else. One in a team must lead it, and the
        // target must not belong to it already: with leader id 7 on both sides the entry stays
        // off, with 0 or 9 on the target it is on.
        return canTeam && other &&
               (!InTeam(self) || (self.IsTeamLeader() && target.GetTeamLeaderID() != self.GetTeamLeaderID()));
    // Equal leader ids mean the same team; InTeam(self) rules out two players without a team,
    // whose ids are both 0.
    case kTeamLeave: return canTeam && InTeam(self) && target.GetTeamLeaderID() == self.GetTeamLeaderID();
    case kBoatTrade: return other && self.IsBoat() && target.IsBoat() && BothLive(self, target);
    case kBooth: return other && self.IsActorLive() && !self.IsShop() && target.IsActorLive() && target.IsShop();
    case kTeamFight:
        return canTeam && other && BothLive(self, target) && self.IsTeamLeader() && target.IsTeamLeader() &&
               !self.IsShop() && !target.IsShop();
    case kDuel: return canTeam && other && target.IsPlayer();
    default: return false;
    }
}

constexpr int kMenuTexts[] = {kTrade, kFriend, kTeamInvite, kTeamLeave, kWhisper, kBoatTrade, kBooth, kTeamFight, kDuel};

} // namespace

// Prepares the death form, closes the other windows and then either shows the form, keeps it back
// behind a pending question, or leaves it hidden on the team fight map.
void CStartMgr::ShowRelive()
{
    CForm* form = s_pReliveForm;
    if (!form)
        return;
    const CGuiRender& render = CGuiRender::I();
    // A form of 200x100 in a window of 800x600 lands at x = (800 - 200) / 2 = 300 and y = (600 -
    // 100) / 2 - 80 = 170.
    form->SetPos((render.GetScreenWidth() - form->GetWidth()) / 2,
                 (render.GetScreenHeight() - form->GetHeight()) / 2 - kReliveRaise);
    form->Refresh();
    if (!s_pLabReCity)
        s_pLabReCity = dynamic_cast<CLabel*>(form->Find("labReCity"));
    // The form is shown unless the map test below says otherwise, so a missing label, main
    // character or map record does not keep it from the player.
    bool show = true;
    CCharacter* main = CGameScene::GetMainCha();
    if (s_pLabReCity && main) {
        if (main->IsBoat()) {
            s_pLabReCity->SetCaption(Text(kTextReliveBoat));
        } else {
            s_pLabReCity->SetCaption(Text(kTextReliveFoot));
            CGameScene* scene = CGameApp::GetCurScene();
            const CMapInfo* map = scene ? scene->GetCurMapInfo() : nullptr;
            show = !(map && strcasecmp(map->szDataName, kTeamPkMap) == 0);
        }
    }
    // These windows are closed even when the death form itself will stay hidden.
    CloseAllForm();
    g_stTradeMgr.CloseForm();
    if (auto* world = dynamic_cast<CWorldScene*>(CGameApp::GetCurScene())) {
        world->GetShipFactory()->GetBuildForm().Show(false);
        world->GetShipFactory()->CloseNpcList();
    }
    if (!show)
        return;
    // With a question pending only the flag is set; _ReliveAskEvent shows the form once the answer
    // is no.
    if (s_pReliveAsk)
        s_bReliveWaits = true;
    else
        form->Show();
}

// One choice at a time: the server's question goes first, and the death
// form waits behind it until the question is answered no.
void CStartMgr::_HoldReliveForm()
{
    // When the form is not showing the flag stays as it is, so a second question does not lose a
    // form that is already waiting.
    if (!s_pReliveForm || !s_pReliveForm->GetIsShow())
        return;
    s_pReliveForm->Close();
    s_bReliveWaits = true;
}

// Any event of the form counts as the choice, since neither sender nor message type is looked at.
// It also ends the wait and closes a pending question, which the choice has made pointless.
void CStartMgr::_ReliveFormEvent(CCompent* /*pSender*/, int /*nMsgType*/, int /*x*/, int /*y*/, uint32_t /*dwKey*/)
{
    CS_DieReturn(kReliveForm);
    s_bReliveWaits = false;
    if (s_pReliveForm)
        s_pReliveForm->Close();
    _CloseReliveAsk();
}

void CStartMgr::_CloseReliveAsk()
{
    if (!s_pReliveAsk)
        return;
    s_pReliveAsk->Close();
    s_pReliveAsk = nullptr;
}

// The newest question becomes the pending one. If no box can be made, the death form and the wait
// flag are left alone.
void CStartMgr::ShowReliveAsk(uint8_t kind, const char* text)
{
    stSelectBox* box = CBoxMgr::ShowSelectBox(_ReliveAskEvent, text, false);
    if (!box)
        return;
    // The kind travels in the box's tag, where _ReliveAskEvent reads it back to pick the answer
    // code.
    box->dwTag = kind;
    s_pReliveAsk = box->frmDialog;
    _HoldReliveForm();
}

void CStartMgr::_ReliveAskEvent(CCompent* pSender, int nMsgType, int /*x*/, int /*y*/, uint32_t /*dwKey*/)
{
    CForm* form = pSender ? pSender->GetForm() : nullptr;
    auto* box = form ? static_cast<stSelectBox*>(form->GetPointer()) : nullptr;
    // Only the pending question clears the pointer. Answering an older box while a newer one is
    // open leaves the newer one pending, and the death form goes on waiting for it.
    if (form == s_pReliveAsk)
        s_pReliveAsk = nullptr;
    if (!box)
        return;
    const bool yes = nMsgType == kYes;
    // Kind 2 sends 2 for yes and 3 for no; kind 1, for example, sends 4 for yes and 5 for no.
    if (box->dwTag == kAskHere)
        CS_DieReturn(yes ? kDieReturnAskedYes : kDieReturnAskedNo);
    else
        CS_DieReturn(yes ? kDieReturnOtherYes : kDieReturnOtherNo);
    // Yes settles the death, so the form is dropped whether it waits or shows. No brings it up
    // only if it was waiting and no other question is pending.
    if (yes) {
        s_bReliveWaits = false;
        if (s_pReliveForm)
            s_pReliveForm->Close();
    } else if (s_bReliveWaits && !s_pReliveAsk && s_pReliveForm) {
        s_bReliveWaits = false;
        s_pReliveForm->Show();
    }
}

void CStartMgr::PopPlayerMenu(CCharacter* cha)
{
    // Where teams are not allowed the whole menu stays away, trade and whisper included, so the
    // canTeam tests in IsEntryEnabled hold for every menu opened here.
    if (!s_bCanTeam || !s_pPlayerMenu || !cha || !cha->IsValid() || cha->IsHide() || !cha->IsPlayer())
        return;
    // The menu carries the target as world id and as pointer; _PlayerMenuEvent takes both from it
    // after the click.
    s_pPlayerMenu->nTag = static_cast<int>(cha->GetWorldID());
    s_pPlayerMenu->SetPointer(cha);
    CCharacter* main = CGameScene::GetMainCha();
    if (!main || !main->IsValid() || main->IsHide())
        return;
    _EnablePlayerMenu(main, cha);
    // With nothing to choose, the menu is hidden, which also removes one still open from an
    // earlier call.
    if (s_pPlayerMenu->IsAllDisabled()) {
        s_pPlayerMenu->SetIsShow(false);
        return;
    }
    int x = 0;
    int y = 0;
    const D3DXVECTOR3& pos = cha->GetPos();
    Vexlor::g_Render.WorldToScreen(pos.x, pos.y, pos.z, &x, &y);
    CForm* active = CForm::GetActive();
    // The menu is popped by the active form if that is shown and enabled, otherwise by the bottom
    // bar. Without either, nothing appears.
    CForm* owner = active && active->GetIsShow() && active->GetIsEnabled() ? active : s_pMain800;
    if (owner)
        owner->PopMenu(s_pPlayerMenu, x, y);
}

// Everything is disabled first, so an entry whose caption matches none of the known texts stays
// disabled. The menu and both characters must not be null; PopPlayerMenu checks this before the
// call.
void CStartMgr::_EnablePlayerMenu(CCharacter* self, CCharacter* target)
{
    s_pPlayerMenu->SetAllEnabled(false);
    for (int i = 0; i < s_pPlayerMenu->GetItemCount(); ++i) {
        CMenuItem* item = s_pPlayerMenu->GetMenuItem(i);
        for (int text : kMenuTexts)
            if (strcasecmp(item->GetString(), Text(text)) == 0) {
                item->SetIsEnabled(IsEntryEnabled(text, *self, *target, s_bCanTeam));
                break;
            }
    }
}

// Finds the chosen entry by its caption and sends the matching request. Trade and the fight
// entries address the target by world id, the friend, team and whisper entries by name.
void CStartMgr::_PlayerMenuEvent(CMenu* pMenu, int /*x*/, int /*y*/, uint32_t /*dwKey*/)
{
    if (!pMenu)
        return;
    pMenu->SetIsShow(false);
    CMenuItem* item = pMenu->GetSelectItem();
    if (!item)
        return;
    const char* caption = item->GetString();
    auto* target = static_cast<CCharacter*>(pMenu->GetPointer());
    CCharacter* self = CGameScene::GetMainCha();
    const uint32_t worldId = static_cast<uint32_t>(pMenu->nTag);
    auto is = [caption](int text) { return std::strcmp(caption, Text(text)) == 0; };
    if (is(kTrade)) {
        // The trade rule is tested again, because either player may have died or changed between
        // foot and boat since the menu opened.
        if (target && self && target != self && BothLive(*self, *target) && self->IsBoat() == target->IsBoat())
            CS_TradeRequest(kTradeOnFoot, worldId);
        else if (g_pGameApp)
            g_pGameApp->SysInfo("%s", Text(kTextNoTrade));
    } else if (is(kFriend)) {
        if (target)
            CP_FriendInvite(target->GetCommName());
    } else if (is(kTeamInvite)) {
        if (target)
            CP_TeamInvite(target->GetCommName());
    } else if (is(kTeamLeave)) {
        CP_TeamLeave();
    } else if (is(kWhisper)) {
        if (target)
            CCozeForm::GetInstance()->StartPrivateSay(target->GetCommName());
    } else if (is(kBoatTrade)) {
        // Both must still be in boats at the click; otherwise the player gets a system line and no
        // request goes out.
        if (target && self && target->IsBoat() && self->IsBoat())
            CS_TradeRequest(kTradeBoats, worldId);
        else if (g_pGameApp)
            g_pGameApp->SysInfo("%s", Text(kTextNoBoatTrade));
    } else if (is(kBooth)) {
        auto* world = dynamic_cast<CWorldScene*>(CGameApp::GetCurScene());
        if (target && target != self && world)
            world->GetMouseDownCtrl().ActShop(self, target);
    } else if (is(kTeamFight) || is(kDuel)) {
        if (target)
            CS_PlayerMenuAction(is(kTeamFight) ? kMenuActionTeamFight : kMenuActionDuel, worldId,
                                target->GetServerHandle());
    } else if (s_pMain800) {
        s_pMain800->Refresh();
    }
}

// Returns true when the press was used. The left key tries the ready skill on the main character
// himself, the right key opens the portrait's menu.
bool CStartMgr::_SelfDownMouseEvent(CGuiData* pSender, int x, int y, uint32_t dwKey)
{
    auto* world = dynamic_cast<CWorldScene*>(CGameApp::GetCurScene());
    CCharacter* main = CGameScene::GetMainCha();
    if (!world || !main)
        return false;
    if (dwKey & kLeftKey) {
        CSkillRecord* skill = CCharacter::GetReadySkill();
        if (skill && g_SkillUse.IsUse(skill, main, main))
            return world->GetMouseDownCtrl().ActAttackCha(main, skill, main, true, false);
        // A left press ends here even without a usable skill, so with both bits set the menu does
        // not open.
        return false;
    }
    // The menu is offered only in a team, as leaving the team is the one action _SelfMenuEvent
    // knows.
    if ((dwKey & kRightKey) && InTeam(*main) && s_pSelfMenu) {
        CCompent* portrait = dynamic_cast<CCompent*>(pSender);
        if (CForm* form = portrait ? portrait->GetForm() : nullptr) {
            form->PopMenu(s_pSelfMenu, x, y);
            return true;
        }
    }
    return false;
}

void CStartMgr::_SelfMenuEvent(CMenu* pMenu, int /*x*/, int /*y*/, uint32_t /*dwKey*/)
{
    if (!pMenu)
        return;
    pMenu->SetIsShow(false);
    CMenuItem* item = pMenu->GetSelectItem();
    if (item && std::strcmp(item->GetString(), Text(kTeamLeave)) == 0)
        CP_TeamLeave();
}

} // namespace GUI
