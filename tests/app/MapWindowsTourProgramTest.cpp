// The barber, the big map and the team PK window in the whole program, in a
// real window, against the test gate's sample world: "barber" on the say
// line opens the barber, a style step and OK go back as 20; the minimap's
// "Map" button opens the big map, which asks for the map mask (18);
// "challenge" on the say line opens frmTeamPK and "Fight" answers it (22).
// Each window leaves a screenshot.
#include "GateTour.h"

#include "support/Pictures.h"

#include <string>
#include <vector>

namespace {

constexpr uint16_t kUpdateHair = 20;
constexpr uint16_t kMapMask = 18;
constexpr uint16_t kTeamPkAnswer = 22;

// After the login road: the welcome page's "Bye", "barber" said, up to the
// gate's answer, and frmHead at (240, 140) with its style step ">" and
// "OK"; the minimap's "Map" button; "challenge" said, and frmTeamPK at
// (130, 150), in front of the big map, with "Fight".
const char kTour[] = R"(click frmNPCchat.btnNo
wait 10
shot maps-world.bmp
click frmMain800.edtSay
type barber
key Return
waitlog FromGateServer 60000 ]539
wait 10
shot maps-barber.bmp
click frmHead.btnRightHair
wait 10
shot maps-style.bmp
click frmHead.btnYes
waitlog FromGateServer 60000 ]540
click frmMinimap.btnOpen
waitlog FromGateServer 60000 ]538
wait 10
shot maps-bigmap.bmp
click frmMain800.edtSay
type challenge
key Return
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
};

} // namespace

TEST_F(MapWindowsTourProgram, TheBarberTheBigMapAndTheTeamChallengeShowInARealWindow)
{
    RunTour();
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
