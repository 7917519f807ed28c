/*
 * Walks a character along a found path in legs while keeping step with the server's position.
 * ContinueMove finds the path, cuts it into legs, starts the first and queues the rest. FrameMove
 * sends the started leg, feeds its points to the character and starts the next leg once the last
 * is answered and due. The counts of legs started, sent and ended decide when a leg may go out.
 * The path finder's result is shared, so each result must be read before the next search replaces
 * it.
 */
#include "app/CGameApp.h"
#include "base/LG.h"
#include "net/ActionRequests.h"
#include "scene/CPathFinder.h"
#include "world/AttackStates.h"
#include "world/CActor.h"
#include "world/CCharacter.h"
#include "world/MoveStates.h"
#include "world/MoveValues.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr int kMoveKind = 1;
constexpr int kJumpDistance = 2000;
constexpr int kMinLegLength = 350;
// Cutting a path stops adding legs within a segment beyond this many.
constexpr size_t kMaxCutLegs = 10;
constexpr uint32_t kContinueThrottleMs = 300;
constexpr float kRateFall = 0.05f;
constexpr float kRateClimb = 0.005f;
constexpr int kEchoDistance = 80;
constexpr int kEndStop = 2;
constexpr int kEndHalt = 4;
constexpr int kEndFinished = 0x20;

// A process-wide scratch list for cutting a path into legs.
CMovePath g_LegCut;

bool FindFrom(CCharacter* cha, int fromX, int fromY, int x, int y, uint8_t* hold)
{
    return g_PathFinder.FindPath(cha->GetScene(), cha, fromX, fromY, x, y, hold);
}

// The signed difference survives the tick counter's wrap: now = 5 and tick = 0xFFFFFFFB give 10,
// which is past. It holds for gaps below 2^31 ms.
bool IsTickPast(uint32_t now, uint32_t tick) { return static_cast<int32_t>(now - tick) > 0; }

// The path finder's points after the start, in centimetres.
void CopyPathAfterStart(CMovePath& path)
{
    path.Trim(0);
    // Point 0 is where the search began, so a path of one point leaves the list empty.
    for (int i = 1; i < g_PathFinder.GetPathCount(); ++i) {
        const D3DXVECTOR3& point = g_PathFinder.GetPathPoint(i);
        path.PushPoint(static_cast<int>(point.x * 100.0f), static_cast<int>(point.y * 100.0f));
    }
}

} // namespace

bool COneMoveState::_Start()
{
    if (!CanMove() || !ContinueMove(m_nTargetX, m_nTargetY, m_btTargetHold, false))
        return false;
    // The distance in centimetres covered during the last ping: speed 400 and 150 ms give 60.
    g_nPingDistance = GetCha()->GetMoveSpeed() * g_nLastPing / 1000;
    StartMovePose();
    return true;
}

// How far the shown and the server's walk may differ. Speed 450 with ping distance 90 gives 990,
// raised to 1000; speed 600 gives 1290.
int COneMoveState::_DriftLimit() const { return std::max(1000, 2 * GetCha()->GetMoveSpeed() + g_nPingDistance); }

int COneMoveState::_RemainLength() const
{
    const CCharacter* cha = GetCha();
    const int x = cha->GetCurX();
    const int y = cha->GetCurY();
    // With no points queued the last stretch is already under way, so only the distance to the
    // leg's end counts.
    if (m_LocalPath.IsEmpty())
        return GetDistance(x, y, m_nLegX, m_nLegY);
    const int step = cha->IsArrive() ? 0 : GetDistance(x, y, cha->GetMoveTargetX(), cha->GetMoveTargetY());
    return m_LocalPath.GetLength(x, y) + step;
}

bool COneMoveState::ContinueMove(int x, int y, uint8_t hold, bool throttle)
{
    CCharacter* cha = GetCha();
    const int drift = GetDistance(cha->GetCurX(), cha->GetCurY(), cha->GetServerPosX(), cha->GetServerPosY());
    bool found = false;
    // Up to kJumpDistance the search starts where the character is shown. If it fails and the
    // drift is under the limit, the request is refused and the character stays put. With a limit
    // of 1000, a drift of 500 is refused, while 1500 goes on to the jump below.
    if (drift <= kJumpDistance) {
        found = FindFrom(cha, cha->GetCurX(), cha->GetCurY(), x, y, &hold);
        if (!found && drift < _DriftLimit())
            return false;
    }
    if (!found) {
        JumpTo(cha, cha->GetServerPosX(), cha->GetServerPosY());
        if (!FindFrom(cha, cha->GetCurX(), cha->GetCurY(), x, y, &hold))
            return false;
    }
    LG("main_move", "ContinueMove( %d, %d, %d )\n", x, y, hold);

    // The longest of the four wins: speed 800, ping distance 90 and a segment length of 300 give
    // max(400, 90, 350, 300) = 400. A segment length of 0 or less turns cutting off.
    const int legLength = g_nMoveSegmentLen > 0
                              ? std::max({cha->GetMoveSpeed() / 2, g_nPingDistance, kMinLegLength, g_nMoveSegmentLen})
                              : 0;
    _CutLegs(legLength);

    bool result = true;
    const uint32_t now = CGameApp::GetCurTick();
    // A throttled call inside the 300 ms window skips StartMove but leaves the first leg in the
    // list, so it is queued below with the others and FrameMove starts it later.
    if (!throttle || IsTickPast(now, g_MoveTiming.dwNextContinueTick)) {
        if (throttle)
            g_MoveTiming.dwNextContinueTick = now + kContinueThrottleMs;
        if (!g_LegCut.IsEmpty()) {
            const CMovePath::Point first = g_LegCut.Front();
            g_LegCut.PopFront();
            result = StartMove(first.x, first.y, hold);
        }
    }
    // Legs still waiting belong to the previous destination and are replaced.
    m_Pending.clear();
    while (!g_LegCut.IsEmpty()) {
        AddPath(g_LegCut.Front().x, g_LegCut.Front().y, hold);
        g_LegCut.PopFront();
    }
    return result;
}

// The path finder's path cut into leg end points of about the length;
// without a length the whole path is one leg.
void COneMoveState::_CutLegs(int length)
{
    g_LegCut.Trim(0);
    const int count = g_PathFinder.GetPathCount();
    // Needs a path of at least one point, so call this only after a successful search.
    const D3DXVECTOR3& last = g_PathFinder.GetPathPoint(count - 1);
    const CMovePath::Point end{static_cast<int>(last.x * 100.0f), static_cast<int>(last.y * 100.0f)};
    if (length <= 0) {
        g_LegCut.PushPoint(end.x, end.y);
        return;
    }
    const D3DXVECTOR3& start = g_PathFinder.GetPathPoint(0);
    CMovePath::Point from{static_cast<int>(start.x * 100.0f), static_cast<int>(start.y * 100.0f)};
    int walked = 0;
    for (int i = 1; i < count;) {
        const D3DXVECTOR3& point = g_PathFinder.GetPathPoint(i);
        const CMovePath::Point to{static_cast<int>(point.x * 100.0f), static_cast<int>(point.y * 100.0f)};
        const int segment = GetDistance(from.x, from.y, to.x, to.y);
        // The segment ends before the leg is full, or enough legs exist: step to the next point
        // without cutting.
        if (walked + segment < length || g_LegCut.GetCount() > kMaxCutLegs) {
            walked += segment;
            from = to;
            ++i;
            continue;
        }
        CMovePath::Point cut{};
        // With length 400, 300 walked and a segment of 250, the cut falls 100 into the segment and
        // the value passed is 150, the part beyond the cut. The index does not advance, so that
        // remainder can be cut again.
        GetDistancePos(to.x, to.y, from.x, from.y, segment - (length - walked), cut.x, cut.y);
        g_LegCut.PushPoint(cut.x, cut.y);
        from = cut;
        walked = 0;
    }
    // A short tail is joined to the last leg: with length 400, an end 150 from the last cut
    // replaces it, while one 250 away becomes a leg of its own.
    if (g_LegCut.IsEmpty() || GetDistance(g_LegCut.Back().x, g_LegCut.Back().y, end.x, end.y) > length / 2)
        g_LegCut.PushPoint(end.x, end.y);
    else
        g_LegCut.ReplaceBack(end.x, end.y);
}

bool COneMoveState::AddPath(int x, int y, uint8_t hold)
{
    m_Pending.push_back({x, y, hold});
    LG("main_move", "AddPath( %d, %d, %d )\n", x, y, hold);
    return true;
}

bool COneMoveState::StartMove(int x, int y, uint8_t hold)
{
    CCharacter* cha = GetCha();
    // Searched afresh from the present position, which may differ from where the cutting assumed
    // the leg would begin.
    if (!CanMove() || !FindFrom(cha, cha->GetCurX(), cha->GetCurY(), x, y, &hold))
        return false;
    LG("main_move", "StartMove Target[%d, %d], StartCount:%d, SendCount:%d, EndCount:%d\n", m_nLegX, m_nLegY,
       m_nStartCount, m_nSendCount, m_nEndCount);
    // Equal counts mean no started leg is waiting to be sent. Otherwise the waiting one simply
    // takes the new target and is not counted twice.
    if (m_nStartCount == m_nSendCount) {
        ++m_nStartCount;
        if (_IsLegUnanswered()) {
            CS_EndAction(this);
            m_dwArriveTick = CGameApp::GetCurTick();
        }
    }
    CopyPathAfterStart(m_LocalPath);
    if (!m_LocalPath.IsEmpty()) {
        cha->StopMove();
        m_nLegX = m_LocalPath.Back().x;
        m_nLegY = m_LocalPath.Back().y;
    }
    // Read now, because the search from the server's position below replaces the finder's result.
    m_nPlannedLength = g_PathFinder.GetLength();
    m_btLegHold = hold;
    if (FindFrom(cha, cha->GetServerPosX(), cha->GetServerPosY(), x, y, &hold))
        m_fTargetRate = RefreshRate(m_nPlannedLength, g_PathFinder.GetLength());
    LG("moverate", "StartMove:%f\n", m_fTargetRate);
    return true;
}

bool COneMoveState::SendInfo()
{
    CCharacter* cha = GetCha();
    // Without a path nothing is counted as sent, so FrameMove tries again on a later frame.
    if (!FindFrom(cha, cha->GetServerPosX(), cha->GetServerPosY(), m_nLegX, m_nLegY, &m_btLegHold))
        return true;
    StartMovePose();
    LG("main_move", "SendInfo: ServerPos[%d, %d], Target[%d, %d]\n", cha->GetServerPosX(), cha->GetServerPosY(),
       m_nLegX, m_nLegY);
    ++m_nSendCount;
    stNetMoveInfo info{};
    // Sends the path just found from the server's position, so no other search may come between.
    FillMoveInfo(info, &g_PathFinder.GetPathPoint(0), g_PathFinder.GetPathCount(), true);
    CS_BeginAction(cha, kMoveKind, &info, this);
    const uint32_t now = CGameApp::GetCurTick();
    m_nSentLength = g_PathFinder.GetLength();
    const int speed = std::max(1, cha->GetMoveSpeed());
    // Estimated arrival: 900 cm at speed 450 is 2000 ms from now. The speed is at least 1 to avoid
    // dividing by zero, and the product is 64-bit so that a long path cannot overflow it.
    m_dwArriveTick = now + static_cast<uint32_t>(static_cast<int64_t>(m_nSentLength) * 1000 / speed);
    const int remain = _RemainLength();
    if (std::abs(remain - m_nSentLength) <= _DriftLimit()) {
        m_fTargetRate = RefreshRate(remain, m_nSentLength);
        LG("moverate", "SendInfo:%f\n", m_fTargetRate);
        return true;
    }
    // Out of step: the walk starts again on the server's path.
    g_fMoveRate = m_fTargetRate = kBaseRate;
    JumpTo(cha, cha->GetServerPosX(), cha->GetServerPosY());
    // Relies on the finder still holding the path that was sent, which now becomes the local walk
    // as well.
    m_nPlannedLength = g_PathFinder.GetLength();
    CopyPathAfterStart(m_LocalPath);
    return true;
}

float COneMoveState::RefreshRate(int localLength, int serverLength)
{
    // A longer way left locally asks for a faster walk: 1200 against 1000 gives 1.2 times
    // kBaseRate, before clamping. A server length of 0 gives the base rate. The result is only
    // returned; callers store it.
    const float rate = serverLength > 0 ? std::clamp(static_cast<float>(localLength) / static_cast<float>(serverLength) *
                                                         kBaseRate,
                                                     kMinRate, kMaxRate)
                                        : kBaseRate;
    LG("moverate", "RefreshRate(%d, %d) Rate:%f\n", localLength, serverLength, m_fTargetRate);
    return rate;
}

void COneMoveState::FrameMove()
{
    // The rate drops by up to 0.05 a frame and lands on the target, but climbs by 0.005 and only
    // while the gap exceeds 0.05. From 1.0 toward 1.2 it takes about 30 frames to reach 1.15.
    if (g_fMoveRate > m_fTargetRate)
        g_fMoveRate = std::max(m_fTargetRate, g_fMoveRate - kRateFall);
    else if (m_fTargetRate - g_fMoveRate > kRateFall)
        g_fMoveRate += kRateClimb;

    // Only one leg is with the server at a time: the next goes out after MoveEnd has counted the
    // previous one.
    if (m_nSendCount < m_nStartCount && m_nSendCount == m_nEndCount)
        SendInfo();

    CCharacter* cha = GetCha();
    if (cha->IsArrive()) {
        if (m_LocalPath.IsEmpty() && m_Pending.empty() && !_IsLegUnanswered()) {
            Finish();
            return;
        }
        if (m_LocalPath.IsEmpty()) {
            // The character has arrived but the server has not answered; it idles unless another
            // state or leg is about to follow.
            if (GetActor()->IsQueueEmpty() && m_Pending.empty())
                GetActor()->PlayIdlePose();
        } else {
            const int pose = cha->GetCurPose();
            if (pose != 5 && pose != 6)
                StartMovePose();
            m_LocalPath.MoveToNext(cha);
        }
    }

    if (_IsLegUnanswered() || !IsTickPast(CGameApp::GetCurTick(), m_dwArriveTick))
        return;
    // A waiting attack takes precedence over the legs still queued.
    if (dynamic_cast<CAttackState*>(GetActor()->PeekNextState())) {
        Finish();
        return;
    }
    if (!m_Pending.empty()) {
        const Leg leg = m_Pending.front();
        m_Pending.pop_front();
        StartMove(leg.x, leg.y, leg.hold);
    }
}

void COneMoveState::PushPoint(int, int)
{
    m_fTargetRate = kBaseRate;
    CCharacter* cha = GetCha();
    // Within 80 cm of the leg's end the base rate stays and the search is skipped.
    if (GetDistance(m_nLegX, m_nLegY, cha->GetServerPosX(), cha->GetServerPosY()) > kEchoDistance &&
        FindFrom(cha, cha->GetServerPosX(), cha->GetServerPosY(), m_nLegX, m_nLegY, &m_btLegHold))
        m_fTargetRate = RefreshRate(_RemainLength(), g_PathFinder.GetLength());
    LG("moverate", "PushPoint:%f\n", m_fTargetRate);
}

void COneMoveState::MoveEnd(int x, int y, int flags)
{
    LG("main_move", "MoveEnd( %d, %d, %d )\n", x, y, flags);
    // Counted before the flags are looked at, since this count lets the next leg be sent.
    ++m_nEndCount;
    if (flags & (kEndStop | kEndFinished)) {
        Finish();
        JumpTo(GetCha(), x, y);
        return;
    }
    // Obeyed only when no newer leg has been started, as its points would be wiped. The character
    // then walks to the given point in FrameMove.
    if (m_nStartCount == m_nSendCount && (flags & kEndHalt)) {
        m_LocalPath.Trim(0);
        m_LocalPath.PushPoint(x, y);
        GetCha()->StopMove();
    }
}

void COneMoveState::Cancel()
{
    if (!_IsLegUnanswered())
        return;
    LG("main_move", "Canlce\n");
    CS_EndAction(this);
    m_Pending.clear();
    // Clears the wait for arrival. The state is not finished here; FrameMove does that once the
    // answer is in and the remaining points are walked.
    m_dwArriveTick = CGameApp::GetCurTick();
}

void COneMoveState::_End() { LG("main_move", "COneMoveState::_End\n"); }
