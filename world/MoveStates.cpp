/*
 * Walks characters along paths and sends the main character's walk to the server. CServerMoveState
 * finds a path, packs it into m_stMoveInfo, starts on the predicted stretch and sends the request;
 * the server's points then arrive through PushPoint and its end through MoveEnd. FrameMove feeds
 * the queued points to the character one by one and finishes when the end is known and the queue
 * is empty. The ping sets how far the prediction reaches, and g_MoveTiming carries the start tick
 * from _Start to _End.
 */
#include "world/MoveStates.h"

#include "app/CGameApp.h"
#include "base/LG.h"
#include "base/StringSet.h"
#include "net/ActionRequests.h"
#include "net/NetIF.h"
#include "scene/CPathFinder.h"
#include "ui/CMiniMapMgr.h"
#include "world/CActor.h"
#include "world/CCharacter.h"
#include "world/MoveValues.h"

#include <algorithm>

namespace {

constexpr int kWalkPose = 5;
constexpr uint32_t kPlayLoop = 5;
constexpr int kPoseFrameRate = 30;
// A move speed of 480 plays the pose at velocity 1.
constexpr float kVelocityPerSpeed = 1.0f / 480.0f;
constexpr int kMoveKind = 1;
constexpr int kTextCannotMove = 406;
constexpr int kTextMoveTime = 408;
constexpr uint32_t kMarkerColour = 0xff00ff00;
constexpr float kMarkerHeight = 0.1f;

bool IsOnline() { return g_pNetIF && g_pNetIF->IsConnected(); }

int ToCentimetres(float metres) { return static_cast<int>(metres * 100.0f); }

// The centre of the 50-cm cell the value lies in.
int SnapToCell(int cm) { return cm / 50 * 50 + 25; }

} // namespace

void FillMoveInfo(stNetMoveInfo& info, const D3DXVECTOR3* points, int count, bool log)
{
    // A negative count becomes 0 and a long path is cut, so the fixed array in info is not
    // overrun.
    count = std::clamp(count, 0, stNetMoveInfo::kMaxPoints);
    for (int i = 0; i < count; ++i) {
        const D3DXVECTOR3& point = points[i];
        const int x = ToCentimetres(point.x);
        const int y = ToCentimetres(point.y);
        // The request holds cell centres, not the found points: 12.4 m is 1240 cm, 1240 / 50 * 50
        // is 1200, and 25 more gives 1225.
        info.points[i] = {SnapToCell(x), SnapToCell(y)};
        if (!log)
            continue;
        LG("m_path", "Path:[%d, %d]\n", info.points[i].x, info.points[i].y);
        if (info.points[i].x != x || info.points[i].y != y)
            LG("m_path", "###########FindPath:[%d, %d]\n", x, y);
    }
    info.nCount = count;
    if (log)
        LG("m_path", "Count:%d\n", count);
    info.nPing = g_nLastPing;
}

void JumpTo(CCharacter* cha, int x, int y)
{
    cha->SetPos(x, y);
    cha->WalkTo(x, y);
    if (!g_pGameApp)
        return;
    g_pGameApp->ResetCamera(cha->GetPos(), false);
    g_pGameApp->GetMainCam()->BeginFollow();
}

// ---- CWaitMoveState ----

void CWaitMoveState::StartMovePose()
{
    CCharacter* cha = GetCha();
    // Comes before GetFightPose so that the pose is chosen for the area the character is in now.
    cha->CheckFightArea();
    cha->PlayPose(cha->GetFightPose(kWalkPose), kPlayLoop, -1, kPoseFrameRate, false);
    cha->SetPoseVelocity(static_cast<float>(cha->GetMoveSpeed()) * kVelocityPerSpeed);
    cha->RefreshFightPose(false);
}

bool CWaitMoveState::CanMove()
{
    if (g_stMiniMapMgr.IsBigmapShow())
        return false;
    if (GetCha()->GetPermission().IsClear(CCharacter::kPermitMove)) {
        if (g_pGameApp)
            g_pGameApp->SysInfo("%s", Text(kTextCannotMove));
        return false;
    }
    return true;
}

bool CWaitMoveState::_Start()
{
    StartMovePose();
    return true;
}

void CWaitMoveState::FrameMove()
{
    if (!GetCha()->IsArrive())
        return;
    // An end from the server does not cut the walk: the queued points are walked first.
    if (!m_Path.IsEmpty())
        m_Path.MoveToNext(GetCha());
    else if (m_bIsOver)
        Finish();
}

// ---- CMoveState ----

bool CMoveState::IsAllowCancel() { return !IsOnline() || CActionState::IsAllowCancel(); }

// ---- CServerMoveState ----

bool CServerMoveState::_Start()
{
    // Set before the checks, so a refused start also puts the rate back to its base.
    g_fMoveRate = COneMoveState::kBaseRate;
    if (m_nTargetX < 0 || m_nTargetY < 0 || !CanMove())
        return false;
    CCharacter* cha = GetCha();
    const bool atServerPos = cha->GetCurX() == cha->GetServerPosX() && cha->GetCurY() == cha->GetServerPosY();
    // Both branches give the server's position, as the two are equal in the first. The path
    // therefore starts where the server has the character, even if the model has walked ahead.
    const int fromX = atServerPos ? cha->GetCurX() : cha->GetServerPosX();
    const int fromY = atServerPos ? cha->GetCurY() : cha->GetServerPosY();
    if (!g_PathFinder.FindPath(cha->GetScene(), cha, fromX, fromY, m_nTargetX, m_nTargetY, &m_btHold))
        return false;
    FillMoveInfo(m_stMoveInfo, &g_PathFinder.GetPathPoint(0), g_PathFinder.GetPathCount(), false);
    // A walk that belongs to a parent state does not predict here; the parent calls _Predict
    // itself when it needs it.
    if (!GetParent())
        _Predict();
    if (m_bIsSend) {
        CS_BeginAction(cha, kMoveKind, &m_stMoveInfo, this);
        g_MoveTiming.dwStartTick = CGameApp::GetCurTick();
    }
    return true;
}

uint32_t CServerMoveState::GetLastMoveTick() { return g_MoveTiming.dwStartTick; }

// The character starts at once on the stretch it walks during one ping.
void CServerMoveState::_Predict()
{
    StartMovePose();
    CCharacter* cha = GetCha();
    // Speed is in centimetres a second and the ping in milliseconds: 480 * 500 / 1000 gives 240
    // cm.
    const int reach = cha->GetMoveSpeed() * g_nLastPing / 1000;
    const stNetMoveInfo& info = m_stMoveInfo;
    if (info.nCount < 2)
        return;
    int walked = 0;
    for (int i = 1; i < info.nCount; ++i) {
        const stNetMoveInfo::Point& from = info.points[i - 1];
        const stNetMoveInfo::Point& to = info.points[i];
        const int segment = GetDistance(from.x, from.y, to.x, to.y);
        // Passes the segments that lie wholly within reach. With reach 240 and segments of 100 and
        // 200, the first is passed and the second is entered by 240 - 100 = 140 cm.
        if (walked + segment < reach) {
            walked += segment;
            continue;
        }
        int x = 0;
        int y = 0;
        GetDistancePos(from.x, from.y, to.x, to.y, reach - walked, x, y);
        if (i == 1) {
            cha->WalkTo(x, y);
        } else {
            // The stretch bends, so the character heads for the first point while the corners and
            // then the end point are queued in walking order.
            cha->WalkTo(info.points[0].x, info.points[0].y);
            for (int passed = 1; passed < i; ++passed)
                m_Path.PushPoint(info.points[passed].x, info.points[passed].y);
            m_Path.PushPoint(x, y);
        }
        if (g_pGameApp)
            g_pGameApp->GetMarkerList().AddMarker(x, y, kMarkerColour, kMarkerHeight);
        return;
    }
}

void CServerMoveState::PushPoint(int x, int y)
{
    if (!m_bFirstPoint) {
        m_Path.PushPoint(x, y);
        return;
    }
    // The first point from the server corrects the predicted end instead of following it: it
    // replaces the last queued point, or redirects the walk when nothing is queued. Later points
    // are appended.
    m_bFirstPoint = false;
    if (m_Path.IsEmpty())
        GetCha()->WalkTo(x, y);
    else
        m_Path.ReplaceBack(x, y);
}

void CServerMoveState::Cancel()
{
    CActionState::Cancel();
    // Offline no server answer will settle the walk, so the queued path is trimmed here.
    if (!IsOnline())
        m_Path.Trim(0);
}

void CServerMoveState::_End()
{
    g_MoveTiming.dwEndTick = CGameApp::GetCurTick();
    // Unsigned subtraction stays right when the tick counter wraps between start and end.
    const uint32_t elapsed = g_MoveTiming.dwEndTick - g_MoveTiming.dwStartTick;
    // Derived from speed and time, not measured along the path: 480 for 1500 ms gives 720 cm.
    const double distance = static_cast<double>(GetCha()->GetMoveSpeed()) * elapsed / 1000.0;
    LG(GetCha()->GetLogName(), Text(kTextMoveTime), static_cast<int>(elapsed), static_cast<int>(g_MoveTiming.dwStartTick),
       static_cast<int>(g_MoveTiming.dwEndTick), distance);
}
