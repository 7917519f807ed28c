// The barber, the big map and the team PK window in the whole program, in a
// real window, against the test gate's sample world: the gate opens the
// barber, a style step and OK go back as 20; the minimap's "Map" button
// opens the big map, which asks for the map mask (18); the gate's team
// challenge opens frmTeamPK and "Fight" answers it (22). Each window leaves
// a screenshot.
#include "GateTour.h"

#include "support/Pictures.h"
#include "tools/gate/Gate.h"
#include "tools/gate/GateMapWindows.h"

#include <string>
#include <thread>

namespace {

constexpr uint16_t kUpdateHair = 20;
constexpr uint16_t kMapMask = 18;
constexpr uint16_t kTeamPkAnswer = 22;

// After the login road (the gate's messages awaited by their arrival):
// frmHead at (240, 140) with its
// style step ">" and "OK", the minimap's "Map" button, and frmTeamPK at
// (130, 150), in front of the big map, with "Fight".
const char kTour[] = R"(shot maps-world.bmp
waitlog FromGateServer 60000 ]539
wait 10
shot maps-barber.bmp
click 528 184
wait 10
shot maps-style.bmp
click 335 398
waitlog FromGateServer 60000 ]540
click 669 186
waitlog FromGateServer 60000 ]538
wait 10
shot maps-bigmap.bmp
waitlog FromGateServer 60000 ]543
wait 10
shot maps-pk.bmp
click frmTeamPK.btnYes
wait 20
quit
)";

class MapWindowsTourProgram : public gamerun::GateTourProgram {
protected:
    void SetUp() override { PrepareTour(kTour); }

    // The gate's side: the barber once the world is there, the challenge
    // once the big map was seen.
    void DriveGate()
    {
        if (!gamerun::WaitForShot("maps-world.bmp"))
            return;
        m_gate->Send(gixgate::OpenBarberMessage());
        if (!gamerun::WaitForShot("maps-bigmap.bmp"))
            return;
        m_gate->Send(gixgate::SampleTeamPkInvite());
    }
};

} // namespace

TEST_F(MapWindowsTourProgram, TheBarberTheBigMapAndTheTeamChallengeShowInARealWindow)
{
    std::thread gate([this] { DriveGate(); });
    RunTour();
    gate.join();
    if (IsSkipped() || HasFatalFailure())
        return;

    const char* const shots[] = {"maps-world.bmp", "maps-barber.bmp", "maps-style.bmp", "maps-bigmap.bmp",
                                 "maps-pk.bmp"};
    KeepShots("GIX_MAP_SHOTS", shots);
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
