/*
 * Carries one state from start to end with three flags: started, over and finished. Start runs
 * _Start and, on refusal, marks the state over and finished; FrameMove turns over into finished;
 * End runs _End only after a successful start. Cancel does not finish the state, it asks the
 * server to end a reporting one.
 */
#include "world/CActionState.h"

#include "base/LG.h"
#include "base/StringSet.h"
#include "net/ActionRequests.h"
#include "platform/Tick.h"
#include "world/CActor.h"
#include "world/CCharacter.h"

namespace {

constexpr int kTextSecondFightID = 409;

} // namespace

CCharacter* CActionState::GetCha() const { return m_pActor->GetCha(); }

void CActionState::_LogState(const char* text, const char* innerText) const
{
    const CCharacter* cha = GetCha();
    if (!cha || !cha->IsMainCha())
        return;
    char channel[64];
    std::snprintf(channel, sizeof(channel), "state-%s", cha->GetName());
    LG(channel, m_pParent ? innerText : text, GetClassName(), static_cast<int>(platform::GetTickCount()));
}

void CActionState::Start()
{
    if (m_bIsWait)
        return;
    // A reporting state of a dead character skips _Start and both log lines, yet takes the same
    // refusal path.
    const bool deadReporter = m_bIsSend && m_pActor->GetIsDie();
    if (!deadReporter) {
        _LogState("%s-start, Tick:%d\n", "\t%s-start, Tick:%d\n");
        m_bStarted = _Start();
        if (m_bStarted)
            return;
    }
    m_bStarted = false;
    m_bIsOver = true;
    // Start returns nothing, so this flag is how the actor learns of the refusal and ends the
    // state on its next frame.
    Finish();
    StartFailed();
    if (!deadReporter)
        _LogState("%s-Not Start, Tick:%d\n", "\t%s-Not Start, Tick:%d\n");
}

void CActionState::End()
{
    if (m_bStarted)
        _End();
    _LogState("%s-end, Tick:%d\n\n", "\t%s-end, Tick:%d\n");
}

void CActionState::FrameMove()
{
    if (m_bIsOver)
        Finish();
}

void CActionState::SetFightID(int id)
{
    if (m_nFightID == kNoFightID) {
        m_nFightID = id;
        return;
    }
    LG("state", Text(kTextSecondFightID), GetClassName(), id);
}

void CActionState::Cancel()
{
    if (!IsAllowCancel())
        return;
    m_bIsCancel = true;
    if (m_bIsSend)
        CS_EndAction(this);
    _LogState("  %s-cancel, Tick:%d\n", "  \t%s-cancel, Tick:%d\n");
}
