// The dying state: the dying pose, the knock-back, lying, the death codes.
#include "world/OtherStates.h"

#include "app/CGameApp.h"
#include "base/FramePacer.h"
#include "base/LG.h"
#include "engine/lwPoseCtrl.h"
#include "platform/Random.h"
#include "scene/CGameScene.h"
#include "ui/CStartMgr.h"
#include "world/CActor.h"
#include "world/CCharacter.h"
#include "world/CTimedMotion.h"
#include "world/ChaRecordFlags.h"

#include <cmath>

namespace {

constexpr int kPoseFrameRate = 30;
constexpr int kNoDummy = -1;
// Passed to SelfEffect in place of a yaw.
constexpr int kKeepYaw = 999;
constexpr int kLyingSeconds = 2;
// One death in nine is thrown back, 5 to 19 decimetres.
constexpr int kKnockBackChance = 9;
constexpr int kMinKnockBackDm = 5;
constexpr int kKnockBackSpreadDm = 15;
constexpr int kFarKnockBackDm = 10;
constexpr int kDeathCodeCount = 3;

} // namespace

CReadyDieState::CReadyDieState(CActor* actor) : CActionState(actor) {}

CReadyDieState::~CReadyDieState() = default;

bool CReadyDieState::_Start()
{
    CActor* actor = GetActor();
    // A character already marked as dying refuses a second death, so the steps below do not run
    // twice.
    if (actor->GetIsDie())
        return false;
    // A dead flag of 0 still runs the whole state but leaves the actor unmarked.
    actor->SetIsDie(m_nDeadFlag != 0);
    CCharacter* cha = GetCha();
    // The fallen player heads nowhere any more; another dying character
    // takes only the mark on himself.
    if (CGameScene* scene = cha->GetScene()) {
        if (cha->IsMainCha()) {
            scene->GetTargetMark()->Hide();
            if (g_pGameApp)
                g_pGameApp->GetCursor3D()->ForgetPos();
        }
        else
            scene->GetTargetMark()->HideIfCha(cha);
    }
    if (cha->IsMainCha())
        GUI::CStartMgr::ShowRelive();
    // The killer may have left by now; without a valid one the character dies where it stands.
    if (m_pKiller && m_pKiller->IsValid())
        _StartKnockBack();

    m_nPhase = kDying;
    actor->RunDieActions();
    // Two seconds counted in frames: at 60 frames per second this is 120. The rate is read once,
    // so a later change does not alter the count.
    m_nFramesToLie = kLyingSeconds * GetFramePacer().GetFPS();
    cha->HideLinkedEffects();
    cha->PlayPose(kDyingPose, Vexlor::PLAY_ONCE, -1, kPoseFrameRate, false);
    // A pose without key frames gives ActionFrame no key to react to, so the effect plays at once.
    if (cha->GetCurPoseKeyNum() == 0)
        _PlayDeathEffect();
    return true;
}

// Sets up the throw but does not move the character: the motion created here is advanced by
// _StepKnockBack, frame by frame. Characters without a record, or whose record does not allow it,
// are never thrown.
void CReadyDieState::_StartKnockBack()
{
    CCharacter* cha = GetCha();
    const CChaRecord* record = cha->GetDefaultChaInfo();
    if (!record || !IsThrowable(*record) || platform::Rand() % kKnockBackChance != 0)
        return;
    // The line from the killer through the character, in decimetres.
    const float fromX = static_cast<float>(m_pKiller->GetCurX() / 10);
    // The integer division drops the last digit, so 1003 and 1008 both become 100. Two characters
    // standing a few centimetres apart can therefore end up with length 0.
    const float fromY = static_cast<float>(m_pKiller->GetCurY() / 10);
    const float atX = static_cast<float>(cha->GetCurX() / 10);
    const float atY = static_cast<float>(cha->GetCurY() / 10);
    const float dx = atX - fromX;
    const float dy = atY - fromY;
    const float length = std::sqrt(dx * dx + dy * dy);
    // The direction is divided by the length below, so 0 has to leave here.
    if (length <= 0.0f) {
        LG(cha->GetLogName(), "knock-back: the killer stands on the character's point; not thrown\n");
        return;
    }
    // The remainder is 0 to 14, which gives 5 to 19.
    const int distance = platform::Rand() % kKnockBackSpreadDm + kMinKnockBackDm;
    // Decimetres become the metres of the scene. With the killer at (1000, 1000) and the character
    // at (1300, 1400), the line is (30, 40) with length 50; a distance of 10 lands at (136, 148)
    // decimetres, that is (13.6, 14.8).
    const float landX = (atX + dx / length * static_cast<float>(distance)) / 10.0f;
    const float landY = (atY + dy / length * static_cast<float>(distance)) / 10.0f;
    CGameScene* scene = cha->GetScene();
    const D3DXVECTOR3 landing(landX, landY, scene ? scene->GetGridHeight(landX, landY) : 0.0f);
    const bool far = distance >= kFarKnockBackDm;
    m_pMotion = std::make_unique<CTimedMotion>();
    m_pMotion->Start(cha->GetPos(), landing, far ? 8.0f : 5.0f, far ? 0.5f : 0.3f);
    // The character faces its killer while it flies away from him.
    cha->SetYaw(cha->AngleTo(m_pKiller->GetCurX(), m_pKiller->GetCurY()));
    m_bKnockBack = true;
}

void CReadyDieState::_PlayDeathEffect()
{
    CCharacter* cha = GetCha();
    if (const CChaRecord* record = cha->GetDefaultChaInfo())
        cha->SelfEffect(record->sDieEffect, kNoDummy, false, -1, kKeepYaw);
    m_bDeathEffectPlayed = true;
}

void CReadyDieState::ActionFrame(int, int)
{
    // Only the first key frame of the dying pose counts; later ones find the flag set.
    if (m_nPhase != kDying || m_bDeathEffectPlayed)
        return;
    _PlayDeathEffect();
    GetCha()->GetSkillStateMgr()->Clear();
}

void CReadyDieState::ActionEnd(int)
{
    // The lying pose reports its end here too, and the phase check keeps it from starting over.
    if (m_nPhase != kDying)
        return;
    m_nPhase = kLying;
    GetCha()->PlayPose(kLyingPose, Vexlor::PLAY_ONCE, -1, kPoseFrameRate, false);
}

void CReadyDieState::FrameMove()
{
    // The throw is stepped in either phase, so it can go on after the dying pose has ended.
    if (m_bKnockBack)
        _StepKnockBack();
    // The counter rises only while lying, because the phase is tested first. With 120 frames to
    // lie, the 120th call gets past this line.
    if (m_nPhase != kLying || ++m_nLyingFrames < m_nFramesToLie)
        return;
    CCharacter* cha = GetCha();
    if (const CChaRecord* record = cha->GetDefaultChaInfo())
        cha->RunEffectCode(record->chDieCode, kDeathCodeCount);
    Finish();
}

// The model follows the motion; the character's own position changes only
// when it has landed.
void CReadyDieState::_StepKnockBack()
{
    m_pMotion->Update();
    const D3DXVECTOR3& pos = m_pMotion->GetPos();
    CCharacter* cha = GetCha();
    cha->GetMatrixCtrl()->SetPos(pos);
    if (!m_pMotion->IsDone())
        return;
    // Metres go back to centimetres, with the fraction cut off. Clearing the flag afterwards stops
    // further steps.
    cha->SetPos(static_cast<int>(pos.x * 100.0f), static_cast<int>(pos.y * 100.0f));
    m_bKnockBack = false;
}
