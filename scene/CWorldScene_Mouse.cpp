// The world scene's hover: which names and life bars show, which cursor
// shows and what a left press would do where the mouse is; and the picks
// of characters and items.
#include "scene/CWorldScene.h"

#include "app/CGameApp.h"
#include "engine/VLRender.h"
#include "gui/core/CCursor.h"
#include "net/ActionParams.h"
#include "net/ActionRequests.h"
#include "scene/C3DCursorMgr.h"
#include "scene/CIsSkillUse.h"
#include "scene/SceneScriptFunctions.h"
#include "tables/CEventRecordSet.h"
#include "tables/CSkillRecord.h"
#include "ui/CStartMgr.h"
#include "world/AttackStates.h"
#include "world/CActor.h"
#include "world/CCharacter.h"
#include "world/CEventEntity.h"
#include "world/CSceneItem.h"

#include <array>

namespace {

// The pick kinds that take a fixed group of characters; the nearest of the
// group wins. Any other kind takes every living character, by pick order.
constexpr int kPickAny = 1;
constexpr int kPickPlayers = 2;
constexpr int kPickAttackable = 3;
constexpr int kPickDeadPlayers = 4;
constexpr int kPickMonsters = 5;
constexpr int kPickSpecialFirst = 6;
constexpr int kPickSpecialLast = 10;
constexpr int kPickMain = 11;
constexpr int kPickTeam = 12;
// The control types of pick kinds 6 to 10.
constexpr std::array<int, 5> kSpecialCtrlTypes = {17, 6, 7, 8, 9};
// The circle cursor of an area skill whose bag kind is below this has no
// size.
constexpr int kSizedAreaKind = 3;
constexpr int kCircleCursor = 1;

void RestoreCursor() { GUI::CCursor::I().Restore(); }
void ShowCursor(int index) { GUI::CCursor::I().SetCursor(index); }

int ToCm(float metres) { return static_cast<int>(metres * 100.0f); }

// The ray through a screen pixel, its direction of length 1.
void PickRay(int x, int y, D3DXVECTOR3* origin, D3DXVECTOR3* direction)
{
    Vexlor::g_Render.GetPickRayVector(x, y, origin, direction);
    D3DXVec3Normalize(direction, direction);
}

void Tint(CCharacter* cha)
{
    const AttackChaColor& color = GetAttackChaColor();
    cha->SetColor(color.r, color.g, color.b);
}

void ShowHead(CCharacter* cha, bool name, bool life)
{
    cha->GetHeadSay()->SetIsShowName(name);
    cha->GetHeadSay()->SetIsShowLife(life);
}

bool IsListedPickKind(int kind) { return kind >= kPickPlayers && kind <= kPickTeam; }

// Whether a pick of the kind may take the character.
bool IsPickTarget(const CCharacter& cha, int kind, const CCharacter* main)
{
    const bool living = cha.IsActorLive();
    const uint32_t team = main ? main->GetTeamLeaderID() : 0;
    switch (kind) {
    case kPickPlayers: return cha.IsPlayer();
    case kPickAttackable:
        if (!living)
            return false;
        if (cha.IsMonster())
            return true;
        if (!main || !main->IsInPK() || !cha.IsPlayer())
            return false;
        return team != 0 ? cha.GetTeamLeaderID() != team : &cha != main;
    case kPickDeadPlayers: return cha.IsPlayer() && !living;
    case kPickMonsters: return living && cha.IsMonster();
    case kPickMain: return &cha == main;
    case kPickTeam:
        if (team == 0)
            return &cha == main;
        return living && cha.IsPlayer() && cha.GetTeamLeaderID() == team;
    default:
        if (kind >= kPickSpecialFirst && kind <= kPickSpecialLast)
            return living && cha.GetChaCtrlType() == kSpecialCtrlTypes[static_cast<size_t>(kind - kPickSpecialFirst)];
        return living;
    }
}

} // namespace

CCharacter* CWorldScene::HitTestCha(int x, int y, int pickKind)
{
    D3DXVECTOR3 origin, direction;
    PickRay(x, y, &origin, &direction);
    const CCharacter* main = GetMainCha();
    const bool byOrder = !IsListedPickKind(pickKind);
    CCharacter* best = nullptr;
    float bestDistance = 0.0f;
    int bestOrder = 0;
    for (int i = 0; i < GetChaCnt(); ++i) {
        CCharacter* cha = GetCha(i);
        if (!cha->IsValid() || cha->IsHide() || !IsPickTarget(*cha, pickKind, main))
            continue;
        float distance = 0.0f;
        if (cha->HitTestPrimitive(origin, direction, &distance) < 0)
            continue;
        const int order = byOrder ? cha->GetPickOrder() : 0;
        if (!best || order > bestOrder || (order == bestOrder && distance < bestDistance)) {
            best = cha;
            bestDistance = distance;
            bestOrder = order;
        }
    }
    return best;
}

int CWorldScene::PickAllItems()
{
    CCharacter* main = GetMainCha();
    if (!main)
        return 0;
    const int range = main->IsArrive() ? kPickRange : kPickRangeMoving;
    int sent = 0;
    for (int i = 0; i < GetSceneItemCnt(); ++i) {
        CSceneItem* item = GetSceneItem(i);
        if (!item->IsValid() || item->IsHide() || item->GetAttachChaID() != CSceneItem::kOnGround ||
            !item->IsPickable())
            continue;
        if (GetDistance(main->GetServerPosX(), main->GetServerPosY(), item->GetCurX(), item->GetCurY()) > range)
            continue;
        stNetItemPick pick{item->GetWorldID(), item->GetServerHandle()};
        CS_BeginAction(main, kActionPick, &pick, nullptr);
        ++sent;
    }
    return sent;
}

bool CWorldScene::CheckEventCursor(CEventEntity* event)
{
    const CCharacter* main = GetMainCha();
    const CEventRecord* record = event ? event->GetEventRecord() : nullptr;
    if (event && event->IsActive() && record && main && record->IsMainType(main->GetMainType())) {
        ShowCursor(record->GetCursor());
        return true;
    }
    RestoreCursor();
    return false;
}

void CWorldScene::_UpdateCursor(uint32_t tick)
{
    C3DCursorMgr* cursors = g_pGameApp->GetCursor3D();
    if (g_pGameApp->IsMouseButtonPress(1)) {
        cursors->Select(0);
        SetCursorMode(2);
        ShowCursor(kCursorRightHeld);
        return;
    }
    CCharacter* main = GetMainCha();
    if (!main || !GetControlFlag().IsSet(kFlagAlive) || CGameApp::IsMouseContinue(0)) {
        RestoreCursor();
        return;
    }
    _UpdateHeadSays(main);
    const int x = g_pGameApp->GetMouseX();
    const int y = g_pGameApp->GetMouseY();
    CSkillRecord* ready = CCharacter::GetReadySkill();
    if (ready && ready->IsTargetArea()) {
        _HoverAreaSkill(ready, x, y);
        return;
    }
    cursors->Select(0);
    SetCursorMode(2);
    const bool acted = ready ? _HoverWithSkill(main, ready, x, y, tick) : _HoverWithoutSkill(main, x, y, tick);
    if (!acted)
        _HoverGround(main, x, y);
    _ShowAttackTarget(main);
}

// The overhead display of every character, by the first rule that applies:
// Shift, Alt, the main character's team, its guild with Ctrl+S on, or the
// default. The main character always shows both.
void CWorldScene::_UpdateHeadSays(CCharacter* main)
{
    const bool shift = g_pGameApp->IsShiftPress();
    const bool alt = g_pGameApp->IsAltPress();
    const uint32_t team = main->GetTeamLeaderID();
    const bool guild = m_bGuildLife && main->GetGuildID() != 0;
    for (int i = 0; i < GetChaCnt(); ++i) {
        CCharacter* cha = GetCha(i);
        if (!cha->IsValid())
            continue;
        const bool living = cha->IsActorLive();
        const bool npc = cha->IsNPC();
        bool name = npc;
        bool life = false;
        if (shift) {
            name = living;
            life = living && !npc;
        } else if (alt) {
            name = living && cha->IsTeamLeader();
            life = name;
        } else if (team != 0) {
            const bool mate = cha->GetTeamLeaderID() == team;
            name = mate || npc;
            life = mate;
        } else if (guild) {
            life = cha->GetGuildID() == main->GetGuildID();
        }
        if (cha == main)
            name = life = true;
        ShowHead(cha, name, life);
    }
}

// A skill cast on a ground point: the circle cursor, sized by the skill's
// reach, and every living non-NPC character within it shows and is tinted.
void CWorldScene::_HoverAreaSkill(CSkillRecord* skill, int x, int y)
{
    C3DCursorMgr* cursors = g_pGameApp->GetCursor3D();
    SetCursorMode(1);
    cursors->Select(kCircleCursor);
    ShowCursor(kCursorSkill);
    CursorObj* circle = cursors->GetCursor();
    if (skill->GetBagKind() < kSizedAreaKind) {
        if (circle)
            circle->SetSize(0);
    } else {
        const int reach = skill->GetBagValue();
        if (circle)
            circle->SetSize(2 * reach);
        D3DXVECTOR3 point;
        if (GetPickPos(x, y, &point)) {
            for (int i = 0; i < GetChaCnt(); ++i) {
                CCharacter* cha = GetCha(i);
                if (!cha->IsValid() || !cha->IsActorLive() || cha->IsNPC() ||
                    GetDistance(ToCm(point.x), ToCm(point.y), cha->GetCurX(), cha->GetCurY()) > reach)
                    continue;
                ShowHead(cha, true, true);
                Tint(cha);
            }
        }
    }
    m_MouseDown.SetAreaSkill(skill);
}

// Without a ready skill a press walks, unless the mouse is over an item, a
// character, a chair or a wall.
bool CWorldScene::_HoverWithoutSkill(CCharacter* main, int x, int y, uint32_t tick)
{
    m_MouseDown.SetMove();
    if (CSceneItem* item = UpdateMouseItem(x, y))
        return _HoverItem(item, tick);
    if (CCharacter* cha = HitTestCha(x, y, kPickAny))
        return _HoverCharacter(main, cha, tick);
    return _HoverSeat(x, y);
}

bool CWorldScene::_HoverItem(CSceneItem* item, uint32_t tick)
{
    if (CEventEntity* event = item->GetEvent()) {
        if (CheckEventCursor(event))
            m_MouseDown.SetEvent(item, event);
        else
            ShowCursor(kCursorEventUnusable);
        return true;
    }
    if (!item->IsPickable())
        return false;
    ShowCursor(kCursorPick);
    m_MouseDown.SetPick(item, tick);
    return true;
}

bool CWorldScene::_HoverCharacter(CCharacter* main, CCharacter* cha, uint32_t tick)
{
    GUI::CHeadSay* head = cha->GetHeadSay();
    head->SetIsShowName(true);
    if (g_pGameApp->IsCtrlPress() && cha != main) {
        ShowCursor(kCursorAttack);
        if (!cha->IsNPC())
            head->SetIsShowLife(true);
        Tint(cha);
        m_MouseDown.SetAttack(CCharacter::GetDefaultSkill(), cha, tick);
        return true;
    }
    if (CEventEntity* event = cha->GetEvent()) {
        head->SetIsShowName(false);
        if (CheckEventCursor(event))
            m_MouseDown.SetEvent(cha, event);
        else
            ShowCursor(kCursorEventUnusable);
        return true;
    }
    if (cha->IsNPC()) {
        ShowCursor(kCursorNpc);
        m_MouseDown.SetTalkNpc(cha);
        return true;
    }
    CSkillRecord* skill = CCharacter::GetDefaultSkill();
    if (skill && g_SkillUse.CheckTarget(skill, main, cha)) {
        ShowCursor(kCursorAttack);
        head->SetIsShowLife(true);
        Tint(cha);
        m_MouseDown.SetAttack(skill, cha, tick);
        return true;
    }
    if (cha->IsPlayer() && cha != main) {
        ShowCursor(kCursorPlayer);
        Tint(cha);
        if (g_pGameApp->IsAltPress())
            m_MouseDown.SetFollow(cha);
        return true;
    }
    return false;
}

// A chair sits (action 30), a wall leans (action 31), facing away from it.
bool CWorldScene::_HoverSeat(int x, int y)
{
    D3DXVECTOR3 origin, direction;
    PickRay(x, y, &origin, &direction);
    D3DXVECTOR3 point;
    int yaw = 0;
    int height = 0;
    if (GetChairPos(&point, &yaw, &height, &origin, &direction)) {
        ShowCursor(kCursorSeat);
        m_MouseDown.SetSeat(ToCm(point.x), ToCm(point.y), height, yaw + 90, kActionSit);
        return true;
    }
    if (GetWallPos(&point, &yaw, &origin, &direction)) {
        ShowCursor(kCursorSeat);
        m_MouseDown.SetSeat(ToCm(point.x), ToCm(point.y), ToCm(point.z), yaw + 90, kActionLean);
        return true;
    }
    return false;
}

// A ready skill aimed at characters: with Ctrl any character but the main
// one, else one of the skill's own pick kind that the checker accepts.
bool CWorldScene::_HoverWithSkill(CCharacter* main, CSkillRecord* skill, int x, int y, uint32_t tick)
{
    ShowCursor(kCursorSkill);
    if (g_pGameApp->IsCtrlPress()) {
        CCharacter* cha = HitTestCha(x, y, kPickAny);
        if (!cha || cha == main)
            return false;
        ShowHead(cha, true, true);
        Tint(cha);
        m_MouseDown.SetAttack(skill, cha, tick);
        return true;
    }
    CCharacter* cha = HitTestCha(x, y, skill->GetPickKind());
    if (!cha)
        return false;
    cha->GetHeadSay()->SetIsShowName(true);
    if (!g_SkillUse.CheckTarget(skill, main, cha))
        return false;
    cha->GetHeadSay()->SetIsShowLife(true);
    Tint(cha);
    m_MouseDown.SetAttack(skill, cha, tick);
    return true;
}

// Nothing under the mouse to act on: the ground tells whether the main
// character may walk there.
void CWorldScene::_HoverGround(CCharacter* main, int x, int y)
{
    D3DXVECTOR3 point;
    if (!GetTerrain() || !GetPickPos(x, y, &point)) {
        RestoreCursor();
        return;
    }
    if (IsBlock(main, ToCm(point.x), ToCm(point.y)))
        ShowCursor(kCursorBlocked);
    else
        RestoreCursor();
}

// The character the main one is attacking keeps its name and life bar.
void CWorldScene::_ShowAttackTarget(CCharacter* main)
{
    CActor* actor = main->GetActor();
    auto* attack = actor ? dynamic_cast<CAttackState*>(actor->GetCurState()) : nullptr;
    CCharacter* target = attack ? attack->GetTarget() : nullptr;
    if (!target)
        return;
    target->GetHeadSay()->SetIsShowName(true);
    if (!target->IsNPC())
        target->GetHeadSay()->SetIsShowLife(true);
}

// A right press opens the booth whose name frame is under the mouse, else
// the menu of the player under it.
void CWorldScene::_RightPress()
{
    CCharacter* main = GetMainCha();
    const int x = g_pGameApp->GetMouseX();
    const int y = g_pGameApp->GetMouseY();
    for (int i = 0; i < GetChaCnt(); ++i) {
        CCharacter* cha = GetCha(i);
        if (!cha->IsValid() || !cha->IsShop() || !cha->GetHeadSay()->InShopName(x, y))
            continue;
        if (cha != main && !main->IsShop())
            m_MouseDown.ActShop(main, cha);
        return;
    }
    if (CCharacter* player = HitTestCha(x, y, kPickPlayers))
        GUI::CStartMgr::PopPlayerMenu(player);
}
