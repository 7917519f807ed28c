#include "support/RequestRecorder.h"
#include "support/SceneSamples.h"
#include "support/WorldSamples.h"

#include "app/CGameApp.h"
#include "engine/VLRender.h"
#include "scene/CPathFinder.h"
#include "support/SavedValue.h"
#include "world/CActor.h"
#include "world/CCharacter.h"
#include "world/CMovePath.h"
#include "world/MoveStates.h"
#include "world/MoveValues.h"

#include <string>
#include <limits>
#include <vector>

namespace {

using testsupport::SavedValue;

// The harbor outside its town is a fight area: walking shows the fight form
// of the walking pose 5, standing that of the idle pose 1; the town is the
// harbour's peaceful ground, where they stay as they are.
constexpr int kFightRun = 6;
constexpr int kFightStand = 4;
constexpr int kTownRun = 5;
constexpr int kTownStand = 1;

// The main character of the sample harbor at (1000, 1000), where the server
// also has it, with the pacer at 30 frames per second, the application's
// tick driven by the test and every move value put back afterwards.
class MoveStatesTest : public WorldSampleTest {
protected:
    void SetUp() override
    {
        WorldSampleTest::SetUp();
        m_scene = scenetest::MakeScene(scenetest::MakeDesc("harbor", 4, 0, 0, 0));
        m_pCha = m_scene->AddCharacter(1);
        ASSERT_NE(m_pCha, nullptr);
        m_pCha->SetName("Hero");
        m_scene->SetMainCha(m_pCha->GetID());
        Place(1000, 1000);
        m_pActor = m_pCha->GetActor();
    }
    void TearDown() override
    {
        m_scene.reset();
        WorldSampleTest::TearDown();
    }

    // The camera keeps the map's shown area round the main character; the
    // path finder takes walks within 50 tiles of its centre.
    void Place(int x, int y)
    {
        m_pCha->SetPos(x, y);
        m_pCha->SetServerPos(x, y);
        m_scene->GetTerrain()->SetShowCenter(static_cast<float>(x) / 100.0f, static_cast<float>(y) / 100.0f);
    }
    COneMoveState* StartOneMove(int x, int y)
    {
        auto state = std::make_unique<COneMoveState>(m_pActor);
        COneMoveState* move = state.get();
        move->SetTarget(x, y, 0);
        m_pActor->AddState(std::move(state));
        return move;
    }
    void Frame()
    {
        CGameApp::SetCurTick(CGameApp::GetCurTick() + 33);
        m_pCha->FrameMove(CGameApp::GetCurTick());
    }
    int BeginRequests() const { return m_Requests.Get().nBeginCount; }
    int EndRequests() const { return m_Requests.Get().nEndCount; }

    TestGameClock m_Clock;
    SavedValue<int> m_SavedPing{g_nLastPing};
    SavedValue<float> m_SavedRate{g_fMoveRate};
    SavedValue<int> m_SavedPingDistance{g_nPingDistance};
    SavedValue<int> m_SavedLegLength{g_nMoveSegmentLen};
    SavedValue<MoveTiming> m_SavedTiming{g_MoveTiming};
    SavedValue<PingStats> m_SavedStats{g_PingStats};
    std::unique_ptr<CGameScene> m_scene;
    CCharacter* m_pCha = nullptr;
    CActor* m_pActor = nullptr;
    RequestRecorder m_Requests;
};

TEST(CMovePath, MergesNearPointsMeasuresAndTrims)
{
    CMovePath path;
    path.PushPoint(100, 100);
    path.PushPoint(110, 100);
    ASSERT_EQ(path.GetCount(), 1u) << "a point 10 cm from the last replaces it";
    EXPECT_EQ(path.Back().x, 110);
    path.PushPoint(110, 119);
    path.PushPoint(410, 519);
    EXPECT_EQ(path.GetCount(), 3u);
    EXPECT_EQ(path.GetLength(110, 0), 100 + 19 + 500);
    path.Trim(2);
    EXPECT_EQ(path.GetCount(), 1u);
    path.Trim(0);
    EXPECT_TRUE(path.IsEmpty());
    EXPECT_EQ(path.GetLength(5, 5), 0);
}

TEST(FillMoveInfo, SendsTheFirst32PointsAtTheirCellCentres)
{
    std::vector<D3DXVECTOR3> points;
    for (int i = 0; i < 40; ++i)
        points.emplace_back(12.34f + static_cast<float>(i), 0.2f, 0.0f);
    SavedValue<int> ping(g_nLastPing, 321);
    stNetMoveInfo info{};
    FillMoveInfo(info, points.data(), static_cast<int>(points.size()), false);
    EXPECT_EQ(info.nCount, 32);
    EXPECT_EQ(info.nPing, 321);
    EXPECT_EQ(info.points[0].x, 1225);
    EXPECT_EQ(info.points[0].y, 25);
    EXPECT_EQ(info.points[31].x, 4325);
}

TEST(GetDistance, PointsAcrossTheWholeRangeStopAtTheLargestInt)
{
    constexpr int kLow = std::numeric_limits<int>::lowest();
    constexpr int kHigh = std::numeric_limits<int>::max();
    EXPECT_EQ(GetDistance(0, 0, 300, 400), 500);
    EXPECT_EQ(GetDistance(kLow, kLow, kHigh, kHigh), kHigh);
    int x = 0;
    int y = 0;
    GetDistancePos(kHigh, 0, kLow, 0, -kHigh, x, y);
    EXPECT_EQ(x, kHigh) << "a step past the range's end stops there";
    EXPECT_EQ(y, 0);
}

TEST(GetDistancePos, GoesTheDistanceTowardThePointCut)
{
    const struct {
        int x0, y0, x1, y1, distance, x, y;
    } kCases[] = {{0, 0, 300, 400, 250, 150, 200}, {0, 0, -10, 0, 3, -3, 0}, {7, 7, 7, 7, 50, 7, 7},
                  {0, 0, 3, 3, 2, 1, 1}};
    for (const auto& c : kCases) {
        int x = 0;
        int y = 0;
        GetDistancePos(c.x0, c.y0, c.x1, c.y1, c.distance, x, y);
        EXPECT_EQ(x, c.x);
        EXPECT_EQ(y, c.y);
    }
}

TEST_F(MoveStatesTest, ServerMovePredictsOnePingOfWalking)
{
    g_nLastPing = 500;
    auto state = std::make_unique<CServerMoveState>(m_pActor);
    CServerMoveState* move = state.get();
    move->SetTarget(2000, 1000);
    m_pActor->AddState(std::move(state));
    ASSERT_EQ(m_pActor->GetCurState(), move);
    EXPECT_FLOAT_EQ(g_fMoveRate, 0.95f);
    EXPECT_EQ(BeginRequests(), 1);
    EXPECT_EQ(m_Requests.Get().nKind, 1);
    EXPECT_EQ(m_Requests.Get().stMove.nCount, 2);
    EXPECT_EQ(m_Requests.Get().stMove.points[1].x, 2025);
    EXPECT_FALSE(m_pCha->IsArrive());
    EXPECT_EQ(m_pCha->GetMoveTargetX(), 1225) << "400 cm/s for 500 ms from the start cell's centre";
    EXPECT_EQ(m_pCha->GetCurPose(), kFightRun);

    // The server's first point replaces the end of the prediction.
    move->PushPoint(1500, 1025);
    move->PushPoint(2025, 1025);
    move->MoveEnd(2025, 1025, 2);
    for (int frame = 0; frame < 200 && m_pActor->GetCurState(); ++frame)
        Frame();
    EXPECT_EQ(m_pActor->GetCurState(), nullptr);
    EXPECT_EQ(m_pCha->GetCurX(), 2025);
    EXPECT_EQ(m_pCha->GetCurPose(), kFightStand);
}

TEST_F(MoveStatesTest, ServerMoveShorterThanOnePingWaitsForTheServer)
{
    g_nLastPing = 500;
    auto state = std::make_unique<CServerMoveState>(m_pActor);
    state->SetTarget(1180, 1000);
    m_pActor->AddState(std::move(state));
    EXPECT_EQ(m_Requests.Get().stMove.points[1].x, 1175);
    EXPECT_TRUE(m_pCha->IsArrive());
    EXPECT_EQ(m_pCha->GetCurX(), 1000);
}

TEST_F(MoveStatesTest, ServerMoveRefusesWhatItCannotWalk)
{
    const struct {
        int x, y;
        bool permitted;
    } kCases[] = {{-1, 500, true}, {1000, 1000, true}, {2000, 1000, false}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(std::to_string(c.x) + " " + std::to_string(c.y));
        if (!c.permitted)
            m_pCha->GetPermission().Reset(CCharacter::kPermitMove);
        auto state = std::make_unique<CServerMoveState>(m_pActor);
        CActionState* move = state.get();
        state->SetTarget(c.x, c.y);
        m_pActor->AddState(std::move(state));
        EXPECT_TRUE(move->IsFinish());
        m_pActor->FrameMove();
        EXPECT_EQ(m_pActor->GetCurState(), nullptr);
    }
    EXPECT_EQ(BeginRequests(), 0);
}

TEST_F(MoveStatesTest, OfflineAWalkEndsWithoutTheServer)
{
    m_Requests.UseOfflineSender();
    for (bool oneMove : {true, false}) {
        SCOPED_TRACE(oneMove ? "one move" : "server move");
        Place(1000, 1000);
        if (oneMove) {
            StartOneMove(2000, 1000);
        } else {
            auto state = std::make_unique<CServerMoveState>(m_pActor);
            state->SetTarget(2000, 1000);
            m_pActor->AddState(std::move(state));
        }
        for (int frame = 0; frame < 300 && m_pActor->GetCurState(); ++frame)
            Frame();
        EXPECT_EQ(m_pActor->GetCurState(), nullptr);
        EXPECT_TRUE(m_pCha->IsArrive());
        EXPECT_NEAR(m_pCha->GetCurX(), 2000, 25) << "at the target or its cell's centre";
        EXPECT_NEAR(m_pCha->GetCurY(), 1000, 25);
    }
}

TEST_F(MoveStatesTest, OfflineEndActionStopsTheWalkWhereTheCharacterStands)
{
    m_Requests.UseOfflineSender();
    COneMoveState* move = StartOneMove(5000, 1000);
    for (int frame = 0; frame < 10; ++frame)
        Frame();
    ASSERT_EQ(m_pActor->GetCurState(), move);
    const int stoppedX = m_pCha->GetCurX();
    ASSERT_GT(stoppedX, 1000) << "the character has walked";

    m_Requests.GetNet().GetCurSender()->EndAction(move);
    for (int frame = 0; frame < 30 && m_pActor->GetCurState(); ++frame)
        Frame();
    EXPECT_EQ(m_pActor->GetCurState(), nullptr);
    EXPECT_LT(m_pCha->GetCurX(), 5000 - 500) << "the walk ended far from its target";
    EXPECT_NEAR(m_pCha->GetCurX(), stoppedX, 100);
}

TEST_F(MoveStatesTest, OnlineTheWalkRequestIsLoggedOnTheCharactersChannel)
{
    m_Requests.UseOnlineSender();
    StartOneMove(2000, 1000);
    Frame();
    const std::string own = ReadLogText(m_pCha->GetLogName());
    EXPECT_NE(own.find("$$$PacketID:\t1\n###Send(Move):\tTick:["), std::string::npos) << own;
    EXPECT_NE(own.find("Ping:\t"), std::string::npos) << own;
    EXPECT_EQ(ReadLog("beginaction"), "") << "a character's requests go to its own channel";
}

TEST_F(MoveStatesTest, OneMoveSendsTheWholePathAsOneLeg)
{
    COneMoveState* move = StartOneMove(2000, 1000);
    EXPECT_EQ(move->GetStartCount(), 1);
    EXPECT_EQ(move->GetPendingCount(), 0u);
    Frame();
    EXPECT_EQ(move->GetSendCount(), 1);
    EXPECT_EQ(BeginRequests(), 1);
    EXPECT_EQ(m_Requests.Get().stMove.nCount, 2);
    move->PushPoint(2025, 1025);
    m_pCha->SetServerPos(2025, 1025);
    move->MoveEnd(2025, 1025, 1);
    for (int frame = 0; frame < 200 && m_pActor->GetCurState(); ++frame)
        Frame();
    EXPECT_EQ(m_pActor->GetCurState(), nullptr);
    EXPECT_EQ(ReadLogText("main_move"), "ContinueMove( 2000, 1000, 0 )\n"
                                        "StartMove Target[0, 0], StartCount:0, SendCount:0, EndCount:0\n"
                                        "SendInfo: ServerPos[1000, 1000], Target[2025, 1025]\n"
                                        "MoveEnd( 2025, 1025, 1 )\n"
                                        "COneMoveState::_End\n");
    EXPECT_EQ(ReadLogText("m_path"), "Path:[1025, 1025]\n"
                                     "###########FindPath:[1000, 1000]\n"
                                     "Path:[2025, 1025]\n"
                                     "Count:2\n");
}

TEST_F(MoveStatesTest, OneMoveCutsItsPathIntoLegs)
{
    g_nMoveSegmentLen = 400;
    const struct {
        int x;
        std::vector<std::string> pending;
    } kCases[] = {{2000, {"AddPath( 1800, 1019, 0 )", "AddPath( 2025, 1025, 0 )"}},
                  {2100, {"AddPath( 1800, 1017, 0 )", "AddPath( 2125, 1025, 0 )"}}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.x);
        m_pActor->Reset();
        Place(1000, 1000);
        const size_t logged = ReadLogText("main_move").size();
        COneMoveState* move = StartOneMove(c.x, 1000);
        EXPECT_EQ(move->GetLocalPath().Back().x, 1425) << "the first leg ends 400 cm on, at its cell's centre";
        std::string added;
        for (const std::string& line : c.pending)
            added += line + "\n";
        EXPECT_EQ(ReadLogText("main_move").substr(logged).find(added) != std::string::npos, true)
            << ReadLogText("main_move").substr(logged);
        EXPECT_EQ(move->GetPendingCount(), c.pending.size());
    }
}

TEST_F(MoveStatesTest, OneMoveEndsAndCancelsOnlyWhatTheServerStillOwes)
{
    COneMoveState* move = StartOneMove(2000, 1000);
    move->Cancel();
    EXPECT_EQ(EndRequests(), 0) << "nothing sent, nothing to cancel";
    Frame();
    ASSERT_EQ(move->GetSendCount(), 1);

    // A newer leg started while the first is out: a halt of the old one
    // leaves the local walk alone.
    EXPECT_TRUE(move->StartMove(1500, 1500, 0));
    EXPECT_EQ(EndRequests(), 1) << "the unanswered leg is ended first";
    EXPECT_EQ(move->GetStartCount(), 2);
    move->MoveEnd(1200, 1000, 4);
    EXPECT_EQ(move->GetLocalPath().Back().x, 1525);

    Frame();
    ASSERT_EQ(move->GetSendCount(), 2);
    move->Cancel();
    EXPECT_EQ(EndRequests(), 2);
    move->MoveEnd(1300, 1300, 4);
    EXPECT_EQ(move->GetLocalPath().GetCount(), 1u);
    EXPECT_EQ(move->GetLocalPath().Back().x, 1300) << "a halt of the newest leg stops the walk there";
    EXPECT_FALSE(move->GetIsCancel());
    const std::string log = ReadLogText("main_move");
    EXPECT_EQ(log.find("Canlce\n"), log.rfind("Canlce\n")) << "one cancel line";
}

TEST_F(MoveStatesTest, OneMoveRateFollowsTheServerWithinItsBounds)
{
    COneMoveState move(m_pActor);
    EXPECT_FLOAT_EQ(move.RefreshRate(1000, 500), 1.3f);
    EXPECT_FLOAT_EQ(move.RefreshRate(100, 500), 0.85f);
    EXPECT_FLOAT_EQ(move.RefreshRate(500, 500), 0.95f);

    COneMoveState* running = StartOneMove(2000, 1000);
    Frame();
    // The server still stands far back: the walk slows down to let it come.
    m_pCha->SetServerPos(0, 1000);
    m_pCha->SetPos(1900, 1000);
    running->PushPoint(0, 1000);
    EXPECT_FLOAT_EQ(running->GetTargetRate(), 0.85f);
    g_fMoveRate = 1.3f;
    for (int frame = 0; frame < 9; ++frame)
        Frame();
    EXPECT_GT(g_fMoveRate, 0.85f);
    Frame();
    EXPECT_FLOAT_EQ(g_fMoveRate, 0.85f);

    m_pCha->SetServerPos(2000, 1000);
    running->PushPoint(2000, 1000);
    EXPECT_FLOAT_EQ(running->GetTargetRate(), 0.95f);
    Frame();
    EXPECT_FLOAT_EQ(g_fMoveRate, 0.855f);
}

TEST_F(MoveStatesTest, MainCharacterFarFromItsServerPositionJumpsThere)
{
    m_pCha->SetServerPos(3500, 1000);
    StartOneMove(4000, 1000);
    EXPECT_EQ(m_pCha->GetCurX(), 3500);
    EXPECT_EQ(m_pCha->GetCurY(), 1000);
}

TEST_F(MoveStatesTest, RecordPingWritesRecentPingsExtremesAndAverages)
{
    g_PingStats = PingStats{};
    RecordPing(100);
    RecordPing(300);
    RecordPing(200);
    EXPECT_EQ(g_nLastPing, 200);
    const int fps = Vexlor::g_Render.GetFPS();
    char line[256];
    std::snprintf(line, sizeof(line), Text(404), 200, 300, 100, 300, 200, 100, fps, fps, fps);
    const std::string log = ReadLogText("ping");
    EXPECT_EQ(log.substr(log.rfind(line)), line);
}

// The main character walks a path of its own on the harbor's island at 30
// frames per second: the walking pose while it walks, the idle pose when it
// arrives.
TEST_F(MoveStatesTest, MainCharacterWalksItsPathAndStandsAtTheEnd)
{
    Place(19000, 18000);
    COneMoveState* move = StartOneMove(19600, 18000);
    Frame();
    move->PushPoint(19625, 18025);
    m_pCha->SetServerPos(19625, 18025);
    move->MoveEnd(19625, 18025, 1);
    std::vector<int> poses;
    for (int frame = 0; frame < 300 && m_pActor->GetCurState(); ++frame) {
        Frame();
        if (poses.empty() || poses.back() != m_pCha->GetCurPose())
            poses.push_back(m_pCha->GetCurPose());
    }
    EXPECT_EQ(m_pActor->GetCurState(), nullptr);
    EXPECT_EQ(m_pCha->GetCurX(), 19625) << "the target cell's centre";
    EXPECT_EQ(poses, (std::vector<int>{kTownRun, kTownStand})) << "a walk in the town";
}

} // namespace

// The harbor's rock covers tiles (214..215, 185..186): a walk straight
// through it goes round along the path finder's points and never steps on
// the rock.
TEST_F(MoveStatesTest, TheWalkGoesRoundTheHarborRockAlongTheFindersPoints)
{
    m_Requests.UseOfflineSender();
    Place(21250, 18575);
    StartOneMove(21750, 18575);
    ASSERT_GT(g_PathFinder.GetPathCount(), 2) << "a turn round the rock";
    auto onRock = [](float x, float y) { return x >= 214.0f && x < 216.0f && y >= 185.0f && y < 187.0f; };
    for (int i = 0; i < g_PathFinder.GetPathCount(); ++i)
        EXPECT_FALSE(onRock(g_PathFinder.GetPathPoint(i).x, g_PathFinder.GetPathPoint(i).y)) << i;
    bool steppedOnRock = false;
    for (int frame = 0; frame < 600 && m_pActor->GetCurState(); ++frame) {
        Frame();
        steppedOnRock |= onRock(static_cast<float>(m_pCha->GetCurX()) / 100.0f,
                                static_cast<float>(m_pCha->GetCurY()) / 100.0f);
    }
    EXPECT_EQ(m_pActor->GetCurState(), nullptr);
    EXPECT_FALSE(steppedOnRock);
    EXPECT_EQ(m_pCha->GetCurX(), 21775) << "the target cell's centre";
    EXPECT_EQ(m_pCha->GetCurY(), 18575);
}
