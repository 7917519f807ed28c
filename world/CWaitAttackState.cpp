/*
 * Plays a character's attack with a skill and applies the server's results in step with the
 * animation. _Start fits the pose speeds and, for a skill with range, turns the attacker first;
 * FrameMove calls Attack once the turn ends. ActionBegin, ActionFrame and ActionEnd then start
 * effects and flights and pass the key reached to m_HitInfo, which works on the harm manager
 * m_pHarm. ServerEnd only marks the attack as over: a later ActionEnd finishes it, for a
 * continuous skill not before all results are executed. The skill must be set before _Start.
 */
#include "world/AttackStates.h"

#include "app/CCameraCtrl.h"
#include "app/CGameApp.h"
#include "base/FramePacer.h"
#include "base/LG.h"
#include "base/MessageFormat.h"
#include "base/StringSet.h"
#include "engine/lwPoseCtrl.h"
#include "net/NetIF.h"
#include "platform/Random.h"
#include "scene/CGameScene.h"
#include "tables/CSkillRecord.h"
#include "world/CActor.h"
#include "world/CCharacter.h"
#include "world/CEffDelay.h"
#include "world/CEffectObj.h"
#include "world/CServerHarm.h"

#include <algorithm>

namespace {

constexpr int kTextNoSkill = 398;
constexpr int kTextNoKeyFrames = 399;
constexpr int kFreezeSkill = 83;
constexpr int kNoKey = -1;
constexpr int kNoSound = -1;
// The play-time flag of a start effect that lasts as long as the skill's
// own time.
constexpr int kPlayTimeFromBag = 1;
constexpr int kBagKindTimed = 4;
// A target of this control type reels at every key frame of the attack.
constexpr int kReelingCtrlType = 6;
constexpr int kReelPose = 7;
constexpr uint32_t kReelPlayType = Vexlor::PLAY_ONCE_SMOOTH;
constexpr int kShipPoseTime = 100;
constexpr float kMinSpeedFactor = 0.1f;
constexpr float kMaxSpeedFactor = 10.0f;
// At most this many results held back shrink the next pose to nothing.
constexpr float kHeldResultsToNothing = 16.0f;

bool IsOnline() { return g_pNetIF && g_pNetIF->IsConnected(); }

int FrameRate() { return GetFramePacer().GetFPS(); }

} // namespace

// The harm manager's outer flag is set for as long as the attack runs. _EndAttack clears it, and
// the destructor does the same for a state destroyed before it got that far.
CWaitAttackState::CWaitAttackState(CActor* actor)
    : CActionState(actor), m_pAttacker(actor->GetCha()), m_pHarm(actor->CreateHarmMgr())
{
    std::fill(std::begin(m_fSpeedFactor), std::end(m_fSpeedFactor), 1.0f);
    m_HitInfo.SetAttacker(m_pAttacker);
    m_bIsSend = false;
    m_pHarm->SetIsOuter(true);
    SetFireSpeed(m_pAttacker->GetChaAttr().Get(SChaAttr::kAttackInterval));
}

CWaitAttackState::~CWaitAttackState() { m_pHarm->SetIsOuter(false); }

// State, harm manager and hit info each hold the skill and must agree, so change it only through
// here. A null skill is logged but still stored; _Start then refuses to begin.
void CWaitAttackState::SetSkill(CSkillRecord* skill)
{
    if (!skill)
        LG("state", "%s", Text(kTextNoSkill));
    m_pSkill = skill;
    m_pHarm->SetSkill(skill);
    m_HitInfo.pSkill = skill;
}

void CWaitAttackState::SetTarget(CCharacter* target)
{
    m_pTarget = target;
    m_HitInfo.SetTarget(target);
    // Without a target the point set earlier stays, so a skill can also be aimed at the ground.
    if (target)
        SetTargetPos(target->GetServerPosX(), target->GetServerPosY());
}

void CWaitAttackState::SetTargetPos(int x, int y)
{
    m_nTargetX = x;
    m_nTargetY = y;
    m_HitInfo.nTargetX = x;
    m_HitInfo.nTargetY = y;
}

void CWaitAttackState::SetFireSpeed(int ms) { m_nFireSpeed = std::max(ms, 1); }

void CWaitAttackState::ServerEnd(int flags)
{
    m_bIsOver = true;
    m_nServerEndFlags = flags;
}

void CWaitAttackState::SetFightID(int id)
{
    m_nFightID = id;
    m_pHarm->SetFightID(id);
}

bool CWaitAttackState::_IsContinuous() const { return m_pSkill && m_pSkill->chCol68 == 1; }

bool CWaitAttackState::_IsShip() const { return m_pAttacker->IsBoat(); }

bool CWaitAttackState::_ShouldKeepFacing() const
{
    return !_IsShip() && m_pSkill->GetRange() > 0 && m_pTarget && m_pTarget != m_pAttacker;
}

void CWaitAttackState::_TurnToTarget()
{
    if (m_pTarget)
        m_pAttacker->TurnTo(m_pAttacker->AngleTo(m_pTarget->GetCurX(), m_pTarget->GetCurY()));
    else
        m_pAttacker->TurnTo(m_pAttacker->AngleTo(m_nTargetX, m_nTargetY));
}

// Gives each pose the factor average / own frame count, so that frames times factor comes out the
// same for all of them. Poses of 20 and 40 frames average 30 and get 1.5 and 0.75. Poses without
// frames are left out of the average and keep 1; the clamp bounds extreme ratios. Random skills
// are skipped, since NextPose gives them factor 1.
void CWaitAttackState::RefreshSpeedFactors()
{
    if (!m_pSkill || m_pSkill->chPoseRandom == 1)
        return;
    const int count = std::clamp(static_cast<int>(m_pSkill->nPoseNum), 0, kMaxPoses);
    int frames[kMaxPoses] = {};
    int total = 0;
    int counted = 0;
    for (int i = 0; i < count; ++i) {
        frames[i] = m_pAttacker->GetPoseFrameCount(m_pSkill->sPose[i]);
        if (frames[i] > 0) {
            total += frames[i];
            ++counted;
        }
    }
    const float average = counted ? static_cast<float>(total) / static_cast<float>(counted) : 0.0f;
    for (int i = 0; i < count; ++i)
        m_fSpeedFactor[i] = frames[i] > 0 ? std::clamp(average / static_cast<float>(frames[i]), kMinSpeedFactor,
                                                        kMaxSpeedFactor)
                                          : 1.0f;
}

// Picks the pose to play and sets m_fCurSpeedFactor to match. A skill with fewer than two poses
// uses the first, a random one draws, and the others go round in order: three poses give 0, 1, 2,
// 0.
int CWaitAttackState::NextPose()
{
    m_fCurSpeedFactor = 1.0f;
    const int count = std::clamp(static_cast<int>(m_pSkill->nPoseNum), 0, kMaxPoses);
    if (count < 2)
        return m_pSkill->sPose[0];
    if (m_pSkill->chPoseRandom == 1) {
        const int first = platform::Rand();
        const int second = platform::Rand();
        return m_pSkill->sPose[(first * platform::kRandMax + second) % count];
    }
    // The index can be left over from a skill with more poses.
    if (m_nNextPoseIndex >= count)
        m_nNextPoseIndex = 0;
    const int pose = m_pSkill->sPose[m_nNextPoseIndex];
    m_fCurSpeedFactor = m_fSpeedFactor[m_nNextPoseIndex];
    m_nNextPoseIndex = (m_nNextPoseIndex + 1) % count;
    return pose;
}

bool CWaitAttackState::_Start()
{
    if (!m_pSkill)
        return false;
    RefreshSpeedFactors();
    FaceTarget();
    return true;
}

// Ships, skills without range and attacks on oneself need no turn and attack at once. Otherwise
// only the turn starts here, and FrameMove calls Attack when it is done.
void CWaitAttackState::FaceTarget()
{
    if (_IsShip() || m_pSkill->GetRange() <= 0 || m_pTarget == m_pAttacker) {
        Attack();
        return;
    }
    m_nPhase = kPhaseTurn;
    _TurnToTarget();
}

void CWaitAttackState::_PlayAttackPose(uint32_t playType, int time)
{
    m_pAttacker->PlayPose(m_nCurPose, playType, time, FrameRate(), false);
    // The factor scales the velocity the pose has after PlayPose, so this must follow that call.
    if (m_pSkill->chPoseRandom != 1)
        m_pAttacker->SetPoseVelocity(m_pAttacker->GetPoseVelocity() * m_fCurSpeedFactor);
}

void CWaitAttackState::Attack()
{
    m_nPhase = kPhaseAttack;
    m_nCurPose = NextPose();
    m_pAttacker->EnterFightPose();
    if (_IsContinuous()) {
        // Several poses are played once each, with ActionEnd starting the next; a single pose
        // loops by itself.
        _PlayAttackPose(m_pSkill->nPoseNum > 1 ? Vexlor::PLAY_ONCE : Vexlor::PLAY_LOOP, m_nFireSpeed);
    } else if (_IsShip()) {
        m_pAttacker->PlayPose(m_nCurPose, Vexlor::PLAY_ONCE, kShipPoseTime, FrameRate(), false);
    } else {
        m_pAttacker->PlayPose(m_nCurPose, Vexlor::PLAY_ONCE, m_nFireSpeed, FrameRate(), false);
        // A long attack interval must not slow the swing below velocity 1.
        if (m_pAttacker->GetPoseVelocity() < 1.0f)
            m_pAttacker->SetPoseVelocity(1.0f);
    }
    m_nKeyFrameCount = m_pAttacker->GetCurPoseKeyNum();
    // A skill whose key is -1 acts as the pose begins and needs no key frames, so their absence is
    // no error.
    if (m_nKeyFrameCount <= 0 && m_pSkill->sKeyFrame != kNoKey)
        LG("error", "%s",
           FormatMessageText(Text(kTextNoKeyFrames), m_pAttacker->GetLogName(), m_pSkill->szName, m_nCurPose).c_str());
}

void CWaitAttackState::FrameMove()
{
    if (m_nPhase == kPhaseTurn) {
        if (!m_pAttacker->IsTurning())
            Attack();
    } else if (m_nPhase == kPhaseAttack && _ShouldKeepFacing()) {
        _TurnToTarget();
    }
}

// Reports the start of the pose as key -1, so that effects and flights assigned to that key start
// right away.
void CWaitAttackState::ActionBegin(int pose)
{
    m_pHarm->AddReady();
    ActionFrame(pose, kNoKey);
}

void CWaitAttackState::_PlayStartEffects()
{
    if (m_pSkill->sCol49 != kNoSound)
        PlaySoundAt(m_pSkill->sCol49, m_pAttacker->GetCurX(), m_pAttacker->GetCurY());
    // The list ends at the first effect id of 0 or less. An effect gets the bag value as its play
    // time only if the skill has no range, the effect's flag is set and the bag is of the timed
    // kind; otherwise it gets -1.
    for (int i = 0; i < 3 && m_pSkill->sCasterEffect[i] > 0; ++i) {
        const bool timed = m_pSkill->GetRange() == 0 && m_pSkill->sCol52[i] == kPlayTimeFromBag &&
                           m_pSkill->GetBagKind() == kBagKindTimed;
        const int time = timed ? m_pSkill->GetBagValue() : -1;
        m_pAttacker->SelfEffect(m_pSkill->sCasterEffect[i], m_pSkill->sCasterDummy[i], false, time,
                                m_pAttacker->GetYaw());
    }
}

// Converts the target point from centimetres to metres, 1250 becoming 12.5, and puts it at ground
// height, or at 0 without a scene. If the target has the skill's dummy, that dummy's position is
// used instead.
D3DXVECTOR3 CWaitAttackState::_FlightDestination() const
{
    const float x = static_cast<float>(m_nTargetX) / 100.0f;
    const float y = static_cast<float>(m_nTargetY) / 100.0f;
    const CGameScene* scene = m_pAttacker->GetScene();
    D3DXVECTOR3 destination(x, y, scene ? scene->GetGridHeight(x, y) : 0.0f);
    D3DXMATRIX dummy;
    if (m_pTarget && m_pSkill->sTargetDummy >= 0 &&
        m_pTarget->GetDummyRunTimeMatrix(&dummy, m_pSkill->sTargetDummy, -1) == 0)
        destination = D3DXVECTOR3(dummy._41, dummy._42, dummy._43);
    return destination;
}

void CWaitAttackState::_LaunchFlight(int key)
{
    if (m_pSkill->sFlyEffect <= 0 || key != m_pSkill->sFlyKeyFrame)
        return;
    const int targetId = m_pTarget ? static_cast<int>(m_pTarget->GetWorldID()) : -1;
    CEffectObj* effect = m_pAttacker->FireEffect(m_pSkill->sFlyEffect, m_pSkill->sFlyDummy, m_pSkill->sFlyItemDummy,
                                                 m_pSkill->sCol60, _FlightDestination(), targetId, m_pSkill);
    // The flying effect takes the hit along. If none could be created, nothing would deliver the
    // hit later, so it is applied now.
    if (effect)
        effect->GetEffDelay()->SetServerHarm(m_HitInfo, m_pHarm);
    else
        m_HitInfo.ApplyIfFlying(m_pHarm);
}

void CWaitAttackState::ActionFrame(int, int key)
{
    key = std::min(key, 0);
    if (m_pSkill->sID == kFreezeSkill && key >= 0 && g_pGameApp)
        g_pGameApp->GetMainCam()->FreezeView(true);
    if (key == m_pSkill->sKeyFrame)
        _PlayStartEffects();
    // Each pair holds an item effect's id and the key at which it starts.
    for (const int16_t* itemEffect : {m_pSkill->sFrameEffectA, m_pSkill->sFrameEffectB})
        if (itemEffect[0] > 0 && itemEffect[1] == key)
            m_pAttacker->ItemEffect(itemEffect[0], m_pSkill->sItemDummy, m_pAttacker->GetYaw());
    _LaunchFlight(key);
    m_HitInfo.ApplyAtKey(m_pHarm, key);
    if (m_pTarget && key >= 0 && m_pTarget->GetChaCtrlType() == kReelingCtrlType)
        m_pTarget->PlayPose(kReelPose, kReelPlayType, -1, FrameRate(), false);
}

// While a continuous skill still has results waiting, this returns without finishing; the next
// ActionEnd tries again.
void CWaitAttackState::_EndAttack()
{
    if (_IsContinuous() && !m_pHarm->IsAllExec())
        return;
    m_pHarm->SetIsOuter(false);
    Finish();
}

void CWaitAttackState::ActionEnd(int pose)
{
    if (pose == m_nCurPose) {
        ++m_nActionEndCount;
        // A continuous skill applies results at every end of its current pose, any other skill
        // only at the first.
        if (_IsContinuous() || m_nActionEndCount == 1) {
            if (m_pAttacker->IsMainCha())
                LG(m_pAttacker->GetLogName(), "ActionEnd: %d\n", pose);
            m_HitInfo.ApplyAtKey(m_pHarm, SkillHitInfo::kKeyPoseEnd);
        }
    }
    if (m_bIsOver)
        _EndAttack();
    else if (m_nPhase == kPhaseAttack && !IsOnline())
        m_bIsOver = true;
    if (IsFinish() || !_IsContinuous() || m_pSkill->nPoseNum <= 1)
        return;
    // Must be set before the pose plays, since ActionEnd counts only ends of m_nCurPose.
    m_nCurPose = NextPose();
    const int held = m_pHarm->GetCount();
    int time = m_nFireSpeed;
    // Waiting results shorten the next pose so that the animation catches up. With 4 held and a
    // fire speed of 800 the time is (1 - 4/16) * 800 = 600; from 16 on it stays at 1.
    if (held >= 2)
        time = std::max(1, static_cast<int>((1.0f - static_cast<float>(held) / kHeldResultsToNothing) *
                                            static_cast<float>(m_nFireSpeed)));
    _PlayAttackPose(Vexlor::PLAY_ONCE, time);
}
