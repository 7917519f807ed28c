// The barber, the big map and the team PK window in the whole program, in a
// real window, against the test gate's sample world: the gate opens the
// barber, a style step and OK go back as 20; the minimap's "Map" button
// opens the big map, which asks for the map mask (18); the gate's team
// challenge opens frmTeamPK and "Fight" answers it (22). Each window leaves
// a screenshot.
#include "GameFolderRun.h"

#include "support/Pictures.h"
#include "support/ScopedWorkDir.h"
#include "support/SourceTree.h"
#include "support/WaitFor.h"
#include "tools/gate/Gate.h"
#include "tools/gate/GateMapWindows.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

using gamerun::Holds;
using gamerun::RunLog;

namespace {

constexpr uint16_t kUpdateHair = 20;
constexpr uint16_t kMapMask = 18;
constexpr uint16_t kTeamPkAnswer = 22;
constexpr std::chrono::milliseconds kStepLimit(90000);

// The login road of HudTourProgramTest; then frmHead at (240, 140) with its
// style step ">" and "OK", the minimap's "Map" button, and frmTeamPK at
// (150, 150), in front of the big map, with "Fight".
const char kTour[] = R"(# into the harbour, then the map windows
click 200 152
wait 2
click 310 152
wait 2
type sailor
click 400 260
type sailor
click 428 367
waitlog connect 30000 OnConnect
waitlog select 30000 NetLoginSuccess - CharNum:
wait 20
click 200 380
wait 10
click 204 550
wait 60
shot maps-world.bmp
wait 40
shot maps-barber.bmp
click 528 184
wait 10
shot maps-style.bmp
click 335 398
wait 20
click 669 186
wait 30
shot maps-bigmap.bmp
wait 40
shot maps-pk.bmp
click 350 346
wait 20
quit
)";

bool Exists(const char* file) { return std::filesystem::exists(file); }

class MapWindowsTourProgram : public ::testing::Test {
protected:
    void SetUp() override
    {
        gamerun::CopyGameFolder();
        m_gate = std::make_unique<gixgate::Gate>(gamerun::SampleWorld());
        ASSERT_TRUE(gamerun::PrepareSampleWorldRun(m_gate->Port())) << testsupport::ReadFile("gix.out");
        std::ofstream("tour.txt") << kTour;
    }

    // The gate's side: the barber once the world is there, the challenge
    // once the big map was seen.
    void DriveGate()
    {
        if (!testsupport::WaitFor([] { return Exists("maps-world.bmp"); }, kStepLimit))
            return;
        m_gate->Send(gixgate::OpenBarberMessage());
        if (!testsupport::WaitFor([] { return Exists("maps-bigmap.bmp"); }, kStepLimit))
            return;
        m_gate->Send(gixgate::SampleTeamPkInvite());
    }

    std::vector<gixgate::GatePacket> Received(uint16_t cmd)
    {
        std::vector<gixgate::GatePacket> packets;
        for (const gixgate::GatePacket& packet : m_gate->Received())
            if (packet.Cmd() == cmd)
                packets.push_back(packet);
        return packets;
    }

    const testsupport::ScopedWorkDir m_dir;
    std::unique_ptr<gixgate::Gate> m_gate;
};

} // namespace

TEST_F(MapWindowsTourProgram, TheBarberTheBigMapAndTheTeamChallengeShowInARealWindow)
{
    std::thread gate([this] { DriveGate(); });
    const int code = gamerun::RunInWindow({"startgame", "input:tour.txt"});
    gate.join();
    if (code == gamerun::kNoXvfb)
        GTEST_SKIP() << "Xvfb is not installed";
    ASSERT_NE(code, gamerun::kNoDisplay);
    EXPECT_EQ(code, 0) << testsupport::ReadFile("window-run.log");
    EXPECT_TRUE(Holds(RunLog("input"), ": quit")) << RunLog("input");

    const char* shots[] = {"maps-world.bmp", "maps-barber.bmp", "maps-style.bmp", "maps-bigmap.bmp", "maps-pk.bmp"};
    if (const char* keep = std::getenv("GIX_MAP_SHOTS"))
        for (const char* shot : shots)
            if (Exists(shot))
                std::filesystem::copy_file(shot, std::filesystem::path(keep) / shot,
                                           std::filesystem::copy_options::overwrite_existing);
    std::vector<gixgate::GatePacket> hair = Received(kUpdateHair);
    ASSERT_FALSE(hair.empty()) << "OK of the barber";
    EXPECT_NE(hair.front().Short(), 0) << "a style";
    EXPECT_FALSE(Received(kMapMask).empty()) << "the big map asked for the mask";
    std::vector<gixgate::GatePacket> answers = Received(kTeamPkAnswer);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers.front().Byte(), 1) << "Fight";
    for (const char* shot : shots)
        EXPECT_TRUE(testsupport::BmpImage(shot).IsLoaded()) << shot;
}
