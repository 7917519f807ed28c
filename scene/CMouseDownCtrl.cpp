/*
 * Turns clicks and a held mouse button into states of a character's actor. The setters record one
 * pending action, and OnClick carries it out: attacks pass through AttackClick or AreaClick, which
 * apply the Shift and Ctrl rules, and the other actions go straight to their Act method or to the
 * follow controller. An Act method checks its arguments, drops quick repeats through process-wide
 * filters, asks MoveTo for a walk where one is needed, and hands the actor a new state. The
 * characters, items and events are held as plain pointers and are not owned.
 */
#include "scene/CMouseDownCtrl.h"

#include "app/CGameApp.h"
#include "base/GameConfig.h"
#include "base/LG.h"
#include "base/MessageFormat.h"
#include "base/StringSet.h"
#include "devtools/CTerrainEditor.h"
#include "gui/controls/CSkillCommand.h"
#include "net/NetIF.h"
#include "scene/CIsSkillUse.h"
#include "scene/CTargetMark.h"
#include "platform/Tick.h"
#include "scene/CWorldScene.h"
#include "tables/CEventRecordSet.h"
#include "tables/CItemRecordSet.h"
#include "tables/CSkillRecord.h"
#include "ui/CMiniMapMgr.h"
#include "ui/CUIInterface.h"
#include "world/AttackStates.h"
#include "world/CActor.h"
#include "world/CCharacter.h"
#include "world/CEventEntity.h"
#include "world/CSceneItem.h"
#include "world/MoveStates.h"
#include "world/OtherStates.h"
#include "world/SkillHitInfo.h"

#include <cmath>
#include <numbers>
#include <optional>
#include <tuple>

namespace {

constexpr const char* kLog = "mousedown";
// A model that gives no height is marked this high (metres).
constexpr float kDefaultItemHeight = 0.8f;
constexpr float kCmPerMetre = 100.0f;
// The trigger field of an event that fires on a click.
constexpr int kClickTrigger = 1;

// Drops a request equal to the last one while the tick has not passed the
// last one's tick + 100.
template <typename... Values>
class RepeatFilter {
public:
    bool IsRepeat(uint32_t tick, Values... values)
    {
        const std::tuple<Values...> request{values...};
        // The signed difference keeps the order right when the tick counter wraps round. A dropped
        // repeat does not move the limit: after a request at tick 1000, equal ones are dropped up
        // to 1100 and the one at 1101 passes, so steady repeats still get through now and then.
        if (m_bStored && request == m_Last && static_cast<int32_t>(tick - m_dwLimit) <= 0)
            return true;
        m_Last = request;
        m_dwLimit = tick + CMouseDownCtrl::kRepeatMs;
        // Without this flag a first request made of zeros would equal the untouched m_Last and
        // could be dropped.
        m_bStored = true;
        return false;
    }

private:
    std::tuple<Values...> m_Last{};
    uint32_t m_dwLimit = 0;
    bool m_bStored = false;
};

// The last request of every action, process-wide.
struct RepeatFilters {
    // Each filter remembers one request only, so two targets clicked in turn both pass. The
    // pointers are compared as addresses and not followed.
    RepeatFilter<CCharacter*, CCharacter*, CSkillRecord*> attackCha;
    RepeatFilter<CCharacter*, CSkillRecord*, int, int> attackArea;
    RepeatFilter<CCharacter*, CCharacter*> talkNpc;
    RepeatFilter<CCharacter*, CSceneItem*> pickItem;
    RepeatFilter<CCharacter*, CSceneNode*, CEventEntity*> event;
    RepeatFilter<CCharacter*, int, int, int, int, int> dummyObj;
    RepeatFilter<CCharacter*, CCharacter*> cha;
    RepeatFilter<CCharacter*, CCharacter*> shop;
    RepeatFilter<CCharacter*, int, int, bool, bool> move;
};

RepeatFilters g_Filters;
// Unset until the first held walk: any tick may start it.
std::optional<uint32_t> g_dwNextHoldMoveTick;

uint32_t Now() { return CGameApp::GetCurTick(); }

bool IsConnected() { return g_pNetIF && g_pNetIF->IsConnected(); }

void ShowSystemLine(const char* text)
{
    if (g_pGameApp)
        g_pGameApp->SysInfo("%s", text);
}

int PointDistance(const CSceneNode* node, int x, int y) { return GetDistance(node->GetCurX(), node->GetCurY(), x, y); }

// The terrain point under the screen pixel, in centimetres.
bool PickPoint(CGameScene* scene, int screenX, int screenY, int& x, int& y)
{
    D3DXVECTOR3 point;
    // On failure x and y keep the caller's values, so the result must be tested before they are
    // used.
    if (!scene || !scene->GetPickPos(screenX, screenY, &point))
        return false;
    x = static_cast<int>(point.x * kCmPerMetre);
    y = static_cast<int>(point.y * kCmPerMetre);
    return true;
}

bool IsCtrl() { return g_pGameApp && g_pGameApp->IsCtrlPress(); }
bool IsShift() { return g_pGameApp && g_pGameApp->IsShiftPress(); }
bool IsAlt() { return g_pGameApp && g_pGameApp->IsAltPress(); }

} // namespace

// The angle is in degrees, and 0 points towards smaller y. From (100, 100) at distance 50, angle 0
// gives (100, 50) and angle 90 gives (150, 100). Fractions are cut off, not rounded.
void GetFrontPos(int x, int y, int distance, int angle, int& outX, int& outY)
{
    const double radians = angle * std::numbers::pi / 180.0;
    outX = static_cast<int>(x + distance * std::sin(radians));
    outY = static_cast<int>(y - distance * std::cos(radians));
}

// The follow controller must exist before Reset runs, because Reset clears it first.
CMouseDownCtrl::CMouseDownCtrl() : m_pFollowCtrl(std::make_unique<CFollowCtrl>(this)) { Reset(); }

CMouseDownCtrl::~CMouseDownCtrl() = default;

// The filters and the hold timer are shared by all objects of this class and outlive each of them.
// Reset leaves them alone, so they are cleared only here.
void CMouseDownCtrl::ResetProcessState()
{
    g_Filters = RepeatFilters{};
    g_dwNextHoldMoveTick.reset();
    CFollowCtrl::ResetProcessState();
}

void CMouseDownCtrl::Init(CWorldScene* scene)
{
    m_pScene = scene;
    Reset();
}

// Forgets the pointers into the scene and switches the control on again, even if it had been
// disabled. The seat numbers may stay: they are read only for kActSeat, which SetSeat sets
// together with them.
void CMouseDownCtrl::Reset()
{
    m_pFollowCtrl->Clear();
    m_nActionKind = kActNone;
    m_pAttackSkill = nullptr;
    m_pAttackTarget = nullptr;
    m_dwAttackTick = 0;
    m_pPickItem = nullptr;
    m_dwPickTick = 0;
    m_pEventCarrier = nullptr;
    m_pEvent = nullptr;
    m_pNpc = nullptr;
    m_pAreaSkill = nullptr;
    m_pFollowPlayer = nullptr;
    m_btEnabled = 1;
}

// Changes the action kind but leaves the data of the other kinds in place. _HoverGrace depends on
// this: it looks at the last attack target and its tick after the cursor has moved on and another
// kind has been set.
void CMouseDownCtrl::SetAttack(CSkillRecord* skill, CCharacter* target, uint32_t tick)
{
    m_nActionKind = kActAttack;
    m_pAttackSkill = skill;
    m_pAttackTarget = target;
    m_dwAttackTick = tick;
}

void CMouseDownCtrl::SetPick(CSceneItem* item, uint32_t tick)
{
    m_nActionKind = kActPick;
    m_pPickItem = item;
    m_dwPickTick = tick;
}

void CMouseDownCtrl::SetEvent(CSceneNode* carrier, CEventEntity* event)
{
    m_nActionKind = kActEvent;
    m_pEventCarrier = carrier;
    m_pEvent = event;
}

void CMouseDownCtrl::SetTalkNpc(CCharacter* npc)
{
    m_nActionKind = kActTalkNpc;
    m_pNpc = npc;
}

void CMouseDownCtrl::SetAreaSkill(CSkillRecord* skill)
{
    m_nActionKind = kActAreaSkill;
    m_pAreaSkill = skill;
}

void CMouseDownCtrl::SetSeat(int x, int y, int height, int angle, int action)
{
    m_nActionKind = kActSeat;
    m_nSeatX = x;
    m_nSeatY = y;
    m_nSeatHeight = height;
    m_nSeatAngle = angle;
    m_nSeatAction = action;
}

void CMouseDownCtrl::SetFollow(CCharacter* player)
{
    m_nActionKind = kActFollow;
    m_pFollowPlayer = player;
}

// A readied skill goes before the default one. The result can be null when neither is set.
CSkillRecord* CMouseDownCtrl::_ClickSkill()
{
    CSkillRecord* ready = CCharacter::GetReadySkill();
    return ready ? ready : CCharacter::GetDefaultSkill();
}

CTargetMark* CMouseDownCtrl::_Mark() const { return m_pScene ? m_pScene->GetTargetMark() : nullptr; }

void CMouseDownCtrl::OnClick()
{
    CCharacter* main = CGameScene::GetMainCha();
    if (!main || !IsEnabled() || !m_pScene || !g_pGameApp)
        return;
    m_pScene->GetTargetMark()->Hide();
    const int mouseX = g_pGameApp->GetMouseX();
    const int mouseY = g_pGameApp->GetMouseY();
    // Off the terrain the actions on a ground point have no point to go to.
    int x = 0;
    int y = 0;
    const bool onGround = PickPoint(m_pScene, mouseX, mouseY, x, y);

    CActor* actor = main->GetActor();
    // An insert state that is still waiting for its point takes the whole click, whatever action
    // is pending. Off the terrain the click does nothing, and the state goes on waiting.
    if (auto* insert = dynamic_cast<CInsertState*>(actor->GetCurState()); insert && !insert->GetIsCancel()) {
        if (onGround) {
            insert->SetPoint(x, y);
            insert->Start();
        }
        return;
    }

    // Cleared before the action runs, so that the test at the end shows whether this click touched
    // the follow mode. A click that did not touch it ends the mode.
    m_pFollowCtrl->SetChanged(false);
    CSkillRecord* clickSkill = _ClickSkill();
    // Ctrl with a ground-point skill casts at the ground under the cursor, even when a character,
    // item or seat is the pending action.
    if (IsCtrl() && IsGroundPointSkill(clickSkill)) {
        if (onGround)
            AreaClick(main, clickSkill, x, y);
    } else {
        switch (m_nActionKind) {
        case kActAttack:
            AttackClick(main, m_pAttackSkill, m_pAttackTarget);
            break;
        case kActPick:
            ActPickItem(main, m_pPickItem, true);
            break;
        case kActEvent:
            ActEvent(main, m_pEventCarrier, m_pEvent);
            break;
        case kActTalkNpc:
            ActTalkNpc(main, m_pNpc);
            break;
        case kActAreaSkill:
            if (onGround)
                AreaClick(main, m_pAreaSkill, x, y);
            break;
        case kActSeat:
            ActDummyObj(main, m_nSeatX, m_nSeatY, m_nSeatHeight, m_nSeatAngle, m_nSeatAction);
            break;
        case kActFollow:
            m_pFollowCtrl->FollowCha(main, m_pFollowPlayer);
            break;
        default:
            // The order decides who gets the click: first a target the cursor has just left, then
            // the follow controller, and only then a plain walk. With Alt held the walk is
            // appended to the current path.
            if (!_HoverGrace(main, mouseX, mouseY) && m_nActionKind == kActMove && onGround &&
                !m_pFollowCtrl->MoveOnPos(x, y))
                MoveTo(main, x, y, IsAlt(), false, true);
            break;
        }
    }
    if (!m_pFollowCtrl->IsChanged())
        m_pFollowCtrl->SetMode(CFollowCtrl::kModeOff);
}

bool CMouseDownCtrl::_HoverGrace(CCharacter* main, int mouseX, int mouseY)
{
    int x = 0;
    int y = 0;
    // Distances are measured from the ground point kSecondPointPixels lower on the screen, not
    // from the one under the cursor. Without terrain there, no grace is given.
    if (!PickPoint(m_pScene, mouseX, mouseY + kSecondPointPixels, x, y))
        return false;
    const uint32_t now = Now();
    // The unsigned difference holds across a wrap of the tick counter. The skill must still be the
    // one a click would use now, and if AttackClick refuses, the item below gets its chance.
    // IsValid is called on the stored pointer, so the target object must still exist.
    if (now - m_dwAttackTick <= kHoverGraceMs && m_pAttackSkill && m_pAttackSkill == _ClickSkill() &&
        m_pAttackTarget && m_pAttackTarget->IsValid() && PointDistance(m_pAttackTarget, x, y) < kAttackGraceRadius &&
        AttackClick(main, m_pAttackSkill, m_pAttackTarget))
        return true;
    // A readied skill rules the item out, so a click meant for the skill does not become a
    // pick-up.
    return now - m_dwPickTick <= kHoverGraceMs && !CCharacter::GetReadySkill() && m_pPickItem &&
           m_pPickItem->IsValid() && PointDistance(m_pPickItem, x, y) < kPickGraceRadius &&
           ActPickItem(main, m_pPickItem, true);
}

bool CMouseDownCtrl::IsRepeatSkill(const CSkillRecord* skill)
{
    // Decides which skills a Shift click may hand to the follow controller. A null skill, a range
    // below 1 or a chCol68 of 1 leaves only the single use.
    return skill && skill->chCol68 != 1 && skill->GetRange() >= 1;
}

bool CMouseDownCtrl::AttackClick(CCharacter* self, CSkillRecord* skill, CCharacter* target)
{
    if (!IsEnabled() || !skill)
        return false;
    // If the follow controller refuses, the click carries on below as a single attack.
    if (IsRepeatSkill(skill) && IsShift() && m_pFollowCtrl->SkillOnCha(self, skill, target))
        return true;
    bool forced = false;
    // Ctrl skips the g_SkillUse rules but not the cooldown, and the flag travels on to the state's
    // SetNoCheck. On the character itself Ctrl has no effect here, so the usual rules decide.
    if (IsCtrl() && target != self) {
        if (!skill->IsCoolDownOver(Now()))
            return false;
        forced = true;
    }
    if (!forced && !g_SkillUse.IsUse(skill, self, target))
        return false;
    return ActAttackCha(self, skill, target, true, forced);
}

bool CMouseDownCtrl::AreaClick(CCharacter* self, CSkillRecord* skill, int x, int y)
{
    if (!IsEnabled() || !skill)
        return false;
    if (IsRepeatSkill(skill) && IsShift() && m_pFollowCtrl->SkillOnPos(self, skill, x, y))
        return true;
    bool forced = false;
    // Unlike in AttackClick there is no target to exclude, so Ctrl forces any area skill whose
    // cooldown is over.
    if (IsCtrl()) {
        if (!skill->IsCoolDownOver(Now()))
            return false;
        forced = true;
    }
    if (!forced && !g_SkillUse.IsUse(skill, self, nullptr))
        return false;
    return ActAttackArea(self, skill, x, y, forced);
}

bool CMouseDownCtrl::ActAttackCha(CCharacter* self, CSkillRecord* skill, CCharacter* target, bool trace, bool forced)
{
    // This comes before the filter, so a request refused for lack of a connection is not
    // remembered and can be made again at once.
    if (!IsEnabled() || !self || !skill || !target || !IsConnected())
        return false;
    const uint32_t tick = Now();
    // A repeat counts as success, as in the other Act methods. Callers such as _HoverGrace then
    // stop here and do not try another action for the same click.
    if (g_Filters.attackCha.IsRepeat(tick, self, target, skill))
        return true;
    LG(kLog, "actattackcha: self:%s, target:%s, pos[%d, %d], skill:%s\ttick:%u\n", self->GetName(), target->GetName(),
       target->GetCurX(), target->GetCurY(), skill->szName, tick);
    if (CTargetMark* mark = _Mark())
        mark->SetTargetCha(target);
    if (g_pGameApp)
        g_pGameApp->AddTipText("%s", skill->szName);
    CActor* actor = self->GetActor();
    std::unique_ptr<CAttackState> attack =
        trace ? std::make_unique<CTraceAttackState>(actor) : std::make_unique<CAttackState>(actor);
    attack->SetNoCheck(forced);
    attack->SetSkill(skill);
    attack->SetTarget(target);
    // The command is read when the state is built, so the attack keeps the one that was current at
    // the click.
    attack->SetCommand(GUI::CSkillCommand::GetCurCommand());
    return actor->SwitchState(std::move(attack));
}

bool CMouseDownCtrl::ActAttackArea(CCharacter* self, CSkillRecord* skill, int x, int y, bool forced)
{
    if (!IsEnabled() || !self || !skill)
        return false;
    // Tested before the filter, so the system line appears for each refused request, even in quick
    // succession.
    if (!IsGroundPointSkill(skill)) {
        ShowSystemLine(Text(kTextNotAreaSkill));
        return false;
    }
    const uint32_t tick = Now();
    if (g_Filters.attackArea.IsRepeat(tick, self, skill, x, y))
        return true;
    LG(kLog, "actattackarea: self:%s, skill:%s, pos[%d, %d]\ttick:%u\n", self->GetName(), skill->szName, x, y, tick);
    CActor* actor = self->GetActor();
    auto attack = std::make_unique<CAttackState>(actor);
    attack->SetNoCheck(forced);
    attack->SetSkill(skill);
    attack->SetTargetPos(x, y);
    attack->SetCommand(GUI::CSkillCommand::GetCurCommand());
    if (g_pGameApp)
        g_pGameApp->AddTipText("AttackPoint: %s", skill->szName);
    return actor->SwitchState(std::move(attack));
}

bool CMouseDownCtrl::ActTalkNpc(CCharacter* self, CCharacter* npc)
{
    if (!IsEnabled() || !self || !npc)
        return false;
    const uint32_t tick = Now();
    if (g_Filters.talkNpc.IsRepeat(tick, self, npc))
        return true;
    LG(kLog, "acttalknpc: self:%s, npc:%s, pos[%d, %d]\ttick:%u\n", self->GetName(), npc->GetName(), npc->GetCurX(),
       npc->GetCurY(), tick);
    // Within kTalkDistance no walk is asked for. Beyond it the goal is a point kTalkApproach away
    // from the NPC rather than the NPC's own position.
    if (self->GetDistance(npc) > kTalkDistance) {
        int x = 0;
        int y = 0;
        GetDistancePos(npc->GetCurX(), npc->GetCurY(), self->GetCurX(), self->GetCurY(), kTalkApproach, x, y);
        MoveTo(self, x, y, false, false, true);
    }
    // Must come after MoveTo, which may clear the actor's queue and would take a talk state added
    // earlier with it. Picking, events, seats and shops keep the same order.
    auto talk = std::make_unique<CNpcState>(self->GetActor());
    talk->SetNpc(npc);
    return self->GetActor()->AddState(std::move(talk));
}

bool CMouseDownCtrl::ActPickItem(CCharacter* self, CSceneItem* item, bool approach)
{
    if (!IsEnabled() || !self || !item || !item->IsPickable())
        return false;
    const uint32_t tick = Now();
    if (g_Filters.pickItem.IsRepeat(tick, self, item))
        return true;
    const CItemRecord* record = item->GetItemInfo();
    LG(kLog, "actpicktime: self:%s, item:%s, pos[%d, %d]\ttick:%u\n", self->GetName(), record ? record->szName : "",
       item->GetCurX(), item->GetCurY(), tick);
    // A caller passes false when the character should pick from where it stands.
    if (approach)
        MoveTo(self, item->GetCurX(), item->GetCurY(), false, false, true);
    float height = 0.0f;
    if (!item->GetObjHeight(&height))
        height = kDefaultItemHeight;
    // MoveTo has just put the mark on the ground at height 0, so it is raised to the item only
    // afterwards. The default height of 0.8 metres becomes 80 centimetres.
    if (CTargetMark* mark = _Mark())
        mark->SetTargetPos(item->GetCurX(), item->GetCurY(), static_cast<int>(height * kCmPerMetre));
    auto pick = std::make_unique<CPickState>(self->GetActor());
    pick->SetItem(item);
    return self->GetActor()->AddState(std::move(pick));
}

bool CMouseDownCtrl::ActEvent(CCharacter* self, CSceneNode* carrier, CEventEntity* event)
{
    if (!IsEnabled() || !self || !carrier || !event || !event->IsActive())
        return false;
    const CEventRecord* record = event->GetEventRecord();
    // The event's record decides which main types may use it; a character of another type does not
    // even walk there.
    if (!record || !record->IsMainType(self->GetMainType()))
        return false;
    // An event that fires by nearness fires as the character comes within
    // its range: a click on its carrier walks there, as a click on the
    // ground beside the carrier would.
    if (event->FiresByNearness())
        return MoveTo(self, carrier->GetCurX(), carrier->GetCurY(), false, false, true);
    // An event with any other trigger refuses the click before it is filtered or logged.
    if (record->GetTrigger() != kClickTrigger)
        return false;
    const uint32_t tick = Now();
    if (g_Filters.event.IsRepeat(tick, self, carrier, event))
        return true;
    LG(kLog, "actevent: self:%s, nodeid:%u, pos[%d, %d], event:%s\ttick:%u\n", self->GetName(), carrier->GetWorldID(),
       carrier->GetCurX(), carrier->GetCurY(), record->szEventName, tick);
    CActor* actor = self->GetActor();
    // Ends what the character is doing before the walk and the event state are given; talking and
    // picking leave that to MoveTo.
    actor->CancelOrIdle();
    MoveTo(self, carrier->GetCurX(), carrier->GetCurY(), false, false, true);
    auto state = std::make_unique<CEventState>(actor);
    state->SetEvent(event);
    state->SetNode(carrier);
    return actor->AddState(std::move(state));
}

bool CMouseDownCtrl::ActDummyObj(CCharacter* self, int x, int y, int height, int angle, int action)
{
    if (!IsEnabled() || !self || self->IsBoat())
        return false;
    const uint32_t tick = Now();
    if (g_Filters.dummyObj.IsRepeat(tick, self, x, y, height, angle, action))
        return true;
    LG(kLog, "actdummyobj: self:%s, x:%d, y:%d, h:%d, angle:%d, action:%d\ttick:%u\n", self->GetName(), x, y, height,
       angle, action, tick);
    CActor* actor = self->GetActor();
    const auto* present = dynamic_cast<const CSeatState*>(actor->FindState(typeid(CSeatState)));
    // A click on the seat the character is already using or heading for counts as done, so no
    // second seat state is added.
    if (present && present->IsSameSeat(x, y, angle, action, height))
        return true;
    int frontX = 0;
    int frontY = 0;
    // The walk ends beside the seat, not on it: one character radius away in the direction of the
    // seat's angle. For angle 0 that is (x, y - radius).
    GetFrontPos(x, y, GetRecordRadius(self), angle, frontX, frontY);
    MoveTo(self, frontX, frontY, false, false, true);
    auto seat = std::make_unique<CSeatState>(actor);
    seat->SetSeat(x, y, angle, action, height);
    return actor->AddState(std::move(seat));
}

bool CMouseDownCtrl::ActCha(CCharacter* self, CCharacter* target)
{
    if (!IsEnabled() || !self || !target)
        return false;
    const uint32_t tick = Now();
    if (g_Filters.cha.IsRepeat(tick, self, target))
        return true;
    LG(kLog, "actcha: self:%s, target:%s\ttick:%u\n", self->GetName(), target->GetName(), tick);
    // The event is looked at first, so an NPC that carries one starts it instead of talking.
    if (target->GetEvent())
        return ActEvent(self, target, target->GetEvent());
    if (target->IsNPC())
        return ActTalkNpc(self, target);
    // The g_SkillUse rules of AttackClick are not applied on this way. Because forced is false,
    // the attack state is not told to skip its own checks.
    return ActAttackCha(self, _ClickSkill(), target, true, false);
}

bool CMouseDownCtrl::ActShop(CCharacter* self, CCharacter* owner)
{
    if (!IsEnabled() || !self || !owner || self == owner || self->IsShop() || !owner->IsShop())
        return false;
    // The conditions above already ensure that the owner has a shop open and that the character
    // has none, so the filter remembers only requests that could go ahead.
    if (g_Filters.shop.IsRepeat(Now(), self, owner))
        return true;
    if (self->GetDistance(owner) > kTalkDistance) {
        int frontX = 0;
        int frontY = 0;
        // The way has two legs: first to the point kBoothFront before the owner, in the direction
        // the owner faces, then to one kBoothApproach from the owner on that line. The character
        // so comes to the booth from its front.
        GetFrontPos(owner->GetCurX(), owner->GetCurY(), kBoothFront, owner->GetYaw(), frontX, frontY);
        MoveTo(self, frontX, frontY, false, false, true);
        int x = 0;
        int y = 0;
        GetDistancePos(owner->GetCurX(), owner->GetCurY(), frontX, frontY, kBoothApproach, x, y);
        // Passes append as true, so a one-step walk in progress gains this point after the first.
        // With false it would be sent here directly and skip the front point.
        MoveTo(self, x, y, true, false, true);
    }
    auto shop = std::make_unique<CShopState>(self->GetActor());
    shop->SetCha(owner);
    return self->GetActor()->AddState(std::move(shop));
}

bool CMouseDownCtrl::MoveTo(CCharacter* cha, int x, int y, bool append, bool hold, bool oneStep)
{
    if (!IsEnabled() || !cha)
        return false;
    if (g_Config.m_bEditor)
        cha->SetServerPos(cha->GetCurX(), cha->GetCurY());
    // Done before the filter, because OnClick has already hidden the mark: a repeated click whose
    // walk is dropped still shows it again. A held walk sets no mark.
    if (!hold)
        if (CTargetMark* mark = _Mark())
            mark->SetTargetPos(x, y, 0);
    if (g_Filters.move.IsRepeat(Now(), cha, x, y, append, hold))
        return true;
    CActor* actor = cha->GetActor();
    const uint8_t holdFlag = hold ? 1 : 0;
    // In run mode 0, or when one-step walking is not wanted, each request becomes a new server
    // move state; append has no effect then.
    if (g_Config.m_btRunMode == 0 || !oneStep) {
        auto move = std::make_unique<CServerMoveState>(actor);
        move->SetHold(holdFlag);
        move->SetTarget(x, y);
        return actor->SwitchState(std::move(move));
    }
    // A one-step walk in progress is extended or redirected in place. Only when the current state
    // is something else does a new walk replace it.
    auto* running = dynamic_cast<COneMoveState*>(actor->GetCurState());
    if (!running) {
        auto move = std::make_unique<COneMoveState>(actor);
        move->SetTarget(x, y, holdFlag);
        return actor->SwitchState(std::move(move));
    }
    if (append)
        return running->AddPath(x, y, holdFlag);
    // States queued behind the old walk, such as a talk or a pick-up, belong to its goal. Left in
    // the queue they would still follow the redirected walk.
    actor->ClearQueue();
    return running->ContinueMove(x, y, holdFlag, true);
}

void CMouseDownCtrl::HoldMove()
{
    const uint32_t tick = Now();
    CCharacter* main = CGameScene::GetMainCha();
    // The hold timer is an empty optional until the first held walk, and an empty one lets any
    // tick through.
    if (!IsEnabled() || !main || !m_pScene || !g_pGameApp ||
        !platform::IsTickReached(tick, g_dwNextHoldMoveTick))
        return;
    if (g_TerrainEditor.IsEnable() || !CGameApp::IsMouseOnScene() || g_stMiniMapMgr.IsBigmapShow())
        return;
    // Set before the remaining exits, so a button held off the terrain or during an insert state
    // also waits for the next interval instead of trying again on each call.
    g_dwNextHoldMoveTick = tick + kHoldMoveMs;
    GUI::CUIInterface::CloseAllForm();
    // An insert state waits for a clicked point, so holding the button must not walk the character
    // out of it.
    if (dynamic_cast<CInsertState*>(main->GetActor()->GetCurState()))
        return;
    m_pScene->GetTargetMark()->Hide();
    int x = 0;
    int y = 0;
    if (!PickPoint(m_pScene, g_pGameApp->GetMouseX(), g_pGameApp->GetMouseY(), x, y))
        return;
    const int speed = main->GetMoveSpeed();
    // The reach is the speed plus the gap between the shown and the server position. With speed
    // 450 and a gap of 50 it is 500, so a cursor 200 away sends the character 500 along the same
    // line. A cursor near the character therefore still gives a walk of useful length. At speed 0
    // the point stays as picked.
    const int reach =
        speed + GetDistance(main->GetCurX(), main->GetCurY(), main->GetServerPosX(), main->GetServerPosY());
    if (speed > 0 && PointDistance(main, x, y) < reach)
        GetDistancePos(main->GetCurX(), main->GetCurY(), x, y, reach, x, y);
    MoveTo(main, x, y, false, true, true);
}

bool CMouseDownCtrl::PickAll(CCharacter* cha)
{
    if (!IsEnabled() || !cha || !m_pScene)
        return false;
    const int count = m_pScene->PickAllItems();
    // With nothing to pick, the follow mode goes on and no line is shown.
    if (count <= 0)
        return false;
    m_pFollowCtrl->SetMode(CFollowCtrl::kModeOff);
    ShowSystemLine(FormatMessageText(Text(kTextPickAll), count).c_str());
    return true;
}
