// Taking a seat or leaning on a wall, and the walk back.
#include "world/OtherStates.h"

#include "net/ActionRequests.h"
#include "scene/CGameScene.h"
#include "tables/CChaRecordSet.h"
#include "world/CActor.h"
#include "world/CCharacter.h"
#include "world/MoveStates.h"

namespace {

constexpr int kWalkPose = 5;
constexpr int kPoseFrameRate = 30;

} // namespace

bool CSeatState::_Start()
{
    CCharacter* cha = GetCha();
    // Only a state that reports to the server checks distance and occupancy; any other takes the
    // seat as given.
    if (m_bIsSend) {
        const CChaRecord* record = cha->GetDefaultChaInfo();
        // A radius of 40 gives a reach of 141, and exactly 141 is still accepted. Without a record
        // the radius counts as 0.
        const int reach = (record ? record->sRadius : 0) + kReachBeyondRadius;
        if (GetDistance(cha->GetCurX(), cha->GetCurY(), m_nSeatX, m_nSeatY) > reach || _IsSeatTaken())
            return false;
        stNetLean lean{m_nSeatPose, m_nSeatYaw, m_nSeatX, m_nSeatY, m_nSeatHeight};
        CS_BeginAction(cha, kActionLean, &lean, this);
    }
    // Saved before any movement, since _End restores this height and walks back to this point.
    m_nSavedHeight = cha->GetOverrideHeight();
    m_nSavedX = cha->GetCurX();
    m_nSavedY = cha->GetCurY();
    // Already on the spot, so no walk is needed; FrameMove still sets height, yaw and pose.
    if (cha->GetCurX() == m_nSeatX && cha->GetCurY() == m_nSeatY)
        return true;
    cha->PlayPose(kWalkPose, Vexlor::PLAY_LOOP_SMOOTH, -1, kPoseFrameRate, false);
    cha->WalkTo(m_nSeatX, m_nSeatY);
    cha->TurnTo(m_nSeatYaw);
    return true;
}

// Another living character of the scene stands exactly on the seat.
bool CSeatState::_IsSeatTaken() const
{
    const CCharacter* self = GetCha();
    const CGameScene* scene = self->GetScene();
    // Without a scene the loop does not run and the seat counts as free.
    for (int i = 0; scene && i < scene->GetChaCnt(); ++i) {
        const CCharacter* other = scene->GetCha(i);
        if (other && other != self && other->IsValid() && other->IsActorLive() && other->GetCurX() == m_nSeatX &&
            other->GetCurY() == m_nSeatY)
            return true;
    }
    return false;
}

void CSeatState::FrameMove()
{
    CCharacter* cha = GetCha();
    // Waits for both the walk and the turn to end, then places the character once; m_bPlaced keeps
    // the seat pose from restarting each frame.
    if (m_bPlaced || !cha->IsArrive() || cha->IsTurning())
        return;
    cha->SetOverrideHeight(m_nSeatHeight);
    cha->SetPos(m_nSeatX, m_nSeatY);
    cha->SetYaw(m_nSeatYaw);
    cha->PlayPose(m_nSeatPose, Vexlor::PLAY_LOOP, -1, kPoseFrameRate, false);
    m_bPlaced = true;
}

void CSeatState::_End()
{
    // Puts the old height back first, then sets the position anew at the unchanged point.
    CCharacter* cha = GetCha();
    cha->SetOverrideHeight(m_nSavedHeight);
    cha->SetPos(cha->GetCurX(), cha->GetCurY());
    if (GetDistance(cha->GetCurX(), cha->GetCurY(), m_nSavedX, m_nSavedY) < 1)
        return;
    // The walk back becomes a state of its own, because this one is ending; the actor takes
    // ownership of it.
    auto walkBack = std::make_unique<CWaitMoveState>(GetActor());
    cha->WalkTo(m_nSavedX, m_nSavedY);
    walkBack->MoveEnd(m_nSavedX, m_nSavedY, 0);
    GetActor()->InsertState(std::move(walkBack));
}
