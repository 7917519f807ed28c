/*
 * Carries out short character actions as poses, window changes and server requests. A _Start that
 * returns false leaves the state not started, which the pick-up does even after its request went
 * out. Requests that pass the state along belong to a pose that goes on, while those that pass
 * null need no state behind them. The choice states rely on End to undo what _Start did to the
 * window and cursor. The aiming state may start again while it runs, and all characters share one
 * tick that limits how often.
 */
#include "world/OtherStates.h"

#include "app/CGameApp.h"
#include "base/FramePacer.h"
#include "base/StringSet.h"
#include "engine/lwPoseCtrl.h"
#include "gui/core/CCursor.h"
#include "gui/core/CForm.h"
#include "net/ActionRequests.h"
#include "net/GameRequests.h"
#include "scene/CGameScene.h"
#include "ui/CEquipMgr.h"
#include "ui/CNpcTalkMgr.h"
#include "world/CActor.h"
#include "world/CCharacter.h"
#include "world/CEventEntity.h"
#include "world/CSceneItem.h"

// A changed size of either request struct stops the build here.
static_assert(sizeof(stNetUseItem) == 4);
static_assert(sizeof(stNetItemUnfix) == 12);

namespace {

constexpr int kStandPose = 1;
// "Click an item to repair it; Esc or a quick right click leaves".
constexpr int kTextRepairHint = 826;

int PacerRate() { return GetFramePacer().GetFPS(); }

void TurnToward(CCharacter* cha, const CSceneNode* target)
{
    cha->TurnTo(cha->AngleTo(target->GetCurX(), target->GetCurY()));
}

// A live node that the server named.
bool IsNamedNode(const CSceneNode* node) { return node && node->IsValid() && node->GetWorldID() != 0; }

} // namespace

// ---- CNpcState ----

bool CNpcState::_Start()
{
    CCharacter* cha = GetCha();
    // The limit itself is out of reach: at 300 the talk starts, at 301 it is refused. World ID 0
    // counts as not named by the server.
    if (!IsNamedNode(m_pNpc) || !m_pNpc->IsNPC() || cha->GetDistance(m_pNpc) >= kReach)
        return false;
    TurnToward(cha, m_pNpc);
    CS_NpcTalk(m_pNpc->GetWorldID());
    g_stNpcTalkMgr.SetTalkMode(0);
    return true;
}

// ---- CShopState ----

bool CShopState::_Start()
{
    CCharacter* cha = GetCha();
    if (!IsNamedNode(m_pOwner) || !m_pOwner->IsPlayer() || !m_pOwner->IsShop() ||
        cha->GetDistance(m_pOwner) >= kReach)
        return false;
    TurnToward(cha, m_pOwner);
    CS_BoothOpen(m_pOwner->GetWorldID());
    return true;
}

// ---- CPickState ----

bool CPickState::_Start()
{
    CCharacter* cha = GetCha();
    if (m_pItem && m_pItem->IsValid() && m_pItem->IsPickable() &&
        GetDistance(cha->GetCurX(), cha->GetCurY(), m_pItem->GetCurX(), m_pItem->GetCurY()) < kReach) {
        stNetItemPick pick{m_pItem->GetWorldID(), m_pItem->GetServerHandle()};
        CS_BeginAction(cha, kActionPick, &pick, nullptr);
    }
    return false;
}

// ---- CEventState ----

bool CEventState::_Start()
{
    CCharacter* cha = GetCha();
    if (!m_pNode || !m_pNode->IsValid() || !m_pEvent || !m_pEvent->IsActive() ||
        GetDistance(cha->GetCurX(), cha->GetCurY(), m_pNode->GetCurX(), m_pNode->GetCurY()) >= kReach)
        return false;
    m_pEvent->Trigger(cha);
    return true;
}

// ---- CChoiceCursorState ----

bool CChoiceCursorState::_Start()
{
    GUI::CForm* form = g_stEquipMgr.GetItemForm();
    // Taken before Show, because End closes the window only if this is 0.
    m_btFormShown = form && form->GetIsShow() ? 1 : 0;
    if (form && !m_btFormShown)
        form->Show();
    GUI::CCursor::I().SetCursorIndex(m_nCursor);
    return true;
}

void CChoiceCursorState::End()
{
    // The form is fetched again rather than kept from _Start, so a missing one is simply skipped.
    GUI::CForm* form = g_stEquipMgr.GetItemForm();
    if (form && !m_btFormShown)
        form->Close();
    GUI::CCursor::I().SetCursorIndex(GUI::CCursor::kNormal);
}

bool CRepairState::_Start()
{
    // The hint appears only once the window and cursor are set.
    if (!CChoiceCursorState::_Start())
        return false;
    if (g_pGameApp)
        g_pGameApp->SysInfo("%s", Text(kTextRepairHint));
    return true;
}

// ---- CPoseState ----

bool CPoseState::_Start()
{
    CCharacter* cha = GetCha();
    cha->PlayPose(m_nPose, Vexlor::PLAY_ONCE, -1, PacerRate(), true);
    if (m_bIsSend) {
        stNetFace face{static_cast<int16_t>(cha->GetYaw()), static_cast<int16_t>(m_nPose)};
        CS_BeginAction(cha, kActionFace, &face, this);
    }
    return true;
}

void CPoseState::ActionEnd(int pose)
{
    // The end of a different pose must not finish this state.
    if (pose == m_nPose)
        Finish();
}

// ---- CInsertState ----

uint32_t CInsertState::s_dwNextStartTick = 0;

bool CInsertState::_Start()
{
    CCharacter* cha = GetCha();
    // A blocked character fails a first start, but once a start has gone through, a blocked
    // restart returns true and changes nothing.
    if (cha->GetPermission().IsClear(CCharacter::kPermitMove) || cha->IsShop() || m_bIsOver)
        return m_btFirstStart == 0;
    const uint32_t now = CGameApp::GetCurTick();
    // The signed difference stays right when the tick counter wraps. A start at tick 1000 sets the
    // limit to 1500; a call at 1200 gives -300 and returns true without turning or sending, and
    // the requested facing stays pending. A limit of 0 means none is set.
    if (s_dwNextStartTick != 0 && static_cast<int32_t>(now - s_dwNextStartTick) < 0)
        return true;
    s_dwNextStartTick = now + kStartGapMs;
    m_btFirstStart = 0;
    // The pose plays once per state; a restart only turns the character and reports.
    if (!m_btPosePlayed) {
        cha->PlayPose(kPose, Vexlor::PLAY_ONCE, -1, PacerRate(), true);
        m_btPosePlayed = 1;
    }
    if (m_nFaceMode == kFaceAngle) {
        cha->TurnTo(m_nAngle);
    } else if (m_nFaceMode == kFacePoint) {
        // The angle is stored because _Send reports m_nAngle, not the point.
        m_nAngle = cha->AngleTo(m_nPointX, m_nPointY);
        cha->TurnTo(m_nAngle);
    }
    // A facing is used once, so a later restart turns only if a new angle or point was set.
    m_nFaceMode = kFaceNone;
    if (m_bIsSend)
        _Send(kPose);
    return true;
}

void CInsertState::Cancel()
{
    if (GetCha()->IsShop() || !m_bIsSend)
        return;
    // Only marks the cancel and reports the standing pose with the last angle; the state is not
    // finished here.
    m_bIsCancel = true;
    _Send(kStandPose);
}

void CInsertState::_Send(int pose)
{
    stNetSkillPos skillPos{static_cast<int16_t>(m_nAngle), static_cast<int16_t>(pose)};
    CS_BeginAction(GetCha(), kActionSkillPos, &skillPos, this);
}

// ---- CEquipState ----

bool CEquipState::_Start()
{
    CCharacter* cha = GetCha();
    if (cha->IsShop())
        return false;
    // A state given neither an item to use nor one to take off has mode 0 and is refused.
    if (m_nMode == kModeUseItem)
        CS_BeginAction(cha, kActionUseItem, &m_UseItem, nullptr);
    else if (m_nMode == kModeUnfix)
        CS_BeginAction(cha, kActionUnfix, &m_Unfix, nullptr);
    else
        return false;
    return true;
}

void StartRepairState()
{
    CCharacter* main = CGameScene::GetMainCha();
    if (!main)
        return;
    main->GetActor()->SwitchState(std::make_unique<CRepairState>(main->GetActor()));
}
