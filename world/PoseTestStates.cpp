/*
 * Plays poses one after another for viewing and prints their begin, key frame and end events as
 * system lines. One state runs through a given list of poses on one character. The other plays
 * poses 1 to kLastPose on a character and then hands over to a new character of the next type,
 * whose state removes the old one. Both advance from ActionEnd, so each pose starts when the one
 * before it reports its end.
 */
#include "world/AttackStates.h"

#include "app/CGameApp.h"
#include "base/MessageFormat.h"
#include "base/StringSet.h"
#include "engine/lwPoseCtrl.h"
#include "scene/CGameScene.h"
#include "tables/CChaRecordSet.h"
#include "world/CActor.h"
#include "world/CCharacter.h"

#include <algorithm>
#include <memory>
#include <string>

namespace {

constexpr int kTextPoseTestEnd = 402;
constexpr int kTextPoseTestStart = 403;
constexpr int kTestFrameRate = 30;
constexpr float kMaxTestVelocity = 1000.0f;

// Without an application object the line is dropped.
template <typename... Args>
void ShowLine(const char* format, Args... args)
{
    if (g_pGameApp)
        g_pGameApp->SysInfo(format, args...);
}

// Plays the pose once at the velocity.
void PlayTestPose(CCharacter* cha, int pose, float velocity)
{
    cha->PlayPose(pose, Vexlor::PLAY_ONCE, -1, kTestFrameRate, false);
    cha->SetPoseVelocity(velocity);
}

} // namespace

// Zero, negative and tiny velocities become the normal 1.0, and large ones stop at 1000: 0 gives
// 1, 2.5 stays, 5000 gives 1000.
float LimitPoseVelocity(float velocity)
{
    if (velocity <= 0.0001f)
        return 1.0f;
    return std::min(velocity, kMaxTestVelocity);
}

// ---- CHitAttackState ----

void CHitAttackState::SetPoses(const int* poses, int count)
{
    // A negative count becomes 0 and leaves the list empty, which _Start refuses; poses beyond
    // kMaxPoses are dropped.
    count = std::clamp(count, 0, kMaxPoses);
    m_Poses.assign(poses, poses + count);
}

bool CHitAttackState::_Start()
{
    if (m_Poses.empty())
        return false;
    m_fVelocity = LimitPoseVelocity(m_fVelocity);
    std::string line = FormatMessageText(Text(kTextPoseTestStart), static_cast<int>(m_Poses.size()), m_fVelocity);
    for (int pose : m_Poses)
        line += " " + std::to_string(pose);
    // The finished line goes through "%s" so that its text is not read as a format again.
    ShowLine("%s", line.c_str());
    m_nCurIndex = 0;
    PlayTestPose(GetCha(), m_Poses[0], m_fVelocity);
    return true;
}

void CHitAttackState::ActionBegin(int pose)
{
    ShowLine("Pose [%d] ActionBegin:%d\n", static_cast<int>(m_nCurIndex), pose);
}

void CHitAttackState::ActionFrame(int pose, int key)
{
    ShowLine("Pose [%d] ActionFrame ID:%d Key:%d\n", static_cast<int>(m_nCurIndex), pose, key);
}

void CHitAttackState::ActionEnd(int pose)
{
    ShowLine("Pose [%d] ActionEnd:%d\n", static_cast<int>(m_nCurIndex), pose);
    // The index moves on before the test: with three poses, the third end raises it to 3 and
    // finishes the state.
    if (++m_nCurIndex >= m_Poses.size()) {
        Finish();
        return;
    }
    PlayTestPose(GetCha(), m_Poses[m_nCurIndex], m_fVelocity);
}

void CHitAttackState::_End() { ShowLine("%s", Text(kTextPoseTestEnd)); }

// ---- CAllPoseState ----

bool CAllPoseState::_Start()
{
    m_fVelocity = LimitPoseVelocity(m_fVelocity);
    m_nPose = 1;
    _PlayPose();
    return true;
}

void CAllPoseState::_PlayPose() { PlayTestPose(GetCha(), m_nPose, m_fVelocity); }

void CAllPoseState::FrameMove()
{
    // Runs on the new character's first frame and removes the one that handed over. The pointer is
    // cleared first so this happens once, and the world ID must still match, or the object may by
    // now stand for another character.
    if (m_pPrevCha) {
        CCharacter* previous = m_pPrevCha;
        m_pPrevCha = nullptr;
        if (previous->IsValid() && previous->GetWorldID() == m_dwPrevWorldID) {
            previous->GetActor()->Reset();
            previous->SetValid(false);
        }
    }
    // The flag is cleared before the call, so one finished run hands over once.
    if (m_bHandOver) {
        m_bHandOver = false;
        _HandOver();
    }
}

void CAllPoseState::ActionBegin(int pose) { ShowLine("ChaID:[%d] Pose [%d] ActionBegin:%d\n", m_nChaID, m_nPose, pose); }

void CAllPoseState::ActionFrame(int pose, int key)
{
    ShowLine("ChaID:[%d] Pose [%d] ActionFrame ID:%d Key:%d\n", m_nChaID, m_nPose, pose, key);
}

void CAllPoseState::ActionEnd(int pose)
{
    ShowLine("ChaID:[%d] Pose [%d] ActionEnd:%d\n", m_nChaID, m_nPose, pose);
    if (m_nPose < kLastPose) {
        ++m_nPose;
        _PlayPose();
        return;
    }
    // The hand-over waits for the next FrameMove instead of adding a character inside the pose's
    // end event.
    m_bHandOver = true;
}

void CAllPoseState::_HandOver()
{
    CCharacter* cha = GetCha();
    CGameScene* scene = cha->GetScene();
    const CChaRecordSet* types = CChaRecordSet::I();
    // The end type is exclusive. Without a given end it is one past the last record, so that
    // record is included; without a record table it is 0 and the loop does not run.
    const int endType = m_nEndChaID > 0 ? m_nEndChaID : (types ? types->GetLastID() + 1 : 0);
    // From type 5 with end 8, types 6 and 7 are tried in turn; a type that cannot be added is
    // skipped.
    for (int type = m_nChaID + 1; scene && type < endType; ++type) {
        CCharacter* next = scene->AddCharacter(type);
        if (!next)
            continue;
        next->SetPos(cha->GetCurX(), cha->GetCurY());
        auto state = std::make_unique<CAllPoseState>(next->GetActor());
        // The successor starts from its own type, so its later search goes on at type + 1 with the
        // same end.
        state->SetChaRange(type, m_nEndChaID);
        state->SetVelocity(m_fVelocity);
        state->m_pPrevCha = cha;
        state->m_dwPrevWorldID = cha->GetWorldID();
        next->GetActor()->AddState(std::move(state));
        // Returns without Finish: this state stays until the successor resets the actor.
        return;
    }
    // No further type could be added, so the last character keeps standing in the scene.
    Finish();
}

void CAllPoseState::_End() { ShowLine("%s", Text(kTextPoseTestEnd)); }
