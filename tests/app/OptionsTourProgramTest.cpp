// The attribute window and the option windows in the whole program, in a
// real window, against the test gate's sample world: the gate gives the
// player free points, the attribute window shows them, a plus button's
// request reaches the gate as 8 and its answer (509) changes the labels;
// Esc opens the system menu and its video button the video window. The
// quit writes the user options file. Each step leaves a screenshot.
#include "GateTour.h"

#include "support/Pictures.h"
#include "tools/gate/Gate.h"
#include "tools/gate/GateOptions.h"
#include "ui/SystemSetting.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

using gamerun::Area;
using gamerun::Holds;
using gamerun::PixelsApart;
using gamerun::PixelsOf;

namespace {

constexpr uint32_t kPlayer = 1001;
constexpr uint16_t kSynAttr = 8;

// After the login road: the start menu's "State" button, the attribute
// window's "+" of Str, "State" again to close it, "Bye" of the newcomer's
// talk window, Esc and the system menu's "Video". The gate's
// attribute messages (509) are awaited by their arrival; a few frames after
// an arrival let the main thread take the message and draw it.
const char kTour[] = R"(shot world.bmp
waitlog FromGateServer 60000 ]509
wait 5
click frmMainFun.btnState
wait 20
shot state.bmp
click frmState.btnStr
waitlog FromGateServer 60000 ]509
wait 5
shot raised.bmp
click frmMainFun.btnState
wait 10
click frmNPCchat.btnNo
wait 10
shot closed.bmp
key Escape
wait 10
shot menu.bmp
click frmSystem.btnVideo
wait 10
shot video.bmp
quit
)";

class OptionsTourProgram : public gamerun::GateTourProgram {
protected:
    void SetUp() override { PrepareTour(kTour); }

    // The gate gives the player its points once the world is shown, then
    // waits for the plus button's request.
    void DriveGate()
    {
        if (!gamerun::WaitForShot("world.bmp"))
            return;
        m_gate->Send(gixgate::AttrPointsMessage(kPlayer, gixgate::GateAttrPoints{}));
        m_request = m_gate->WaitForCommand(kSynAttr, static_cast<int>(gamerun::kStepLimit.count())).has_value();
    }

    bool m_request = false;
};

} // namespace

TEST_F(OptionsTourProgram, ThePlusButtonReachesTheGateAndTheVideoWindowOpensInARealWindow)
{
    std::thread gate([this] { DriveGate(); });
    RunTour();
    gate.join();
    if (IsSkipped() || HasFatalFailure())
        return;
    EXPECT_TRUE(m_request) << "btnStr's request (8) reached the gate";

    const char* const shots[] = {"world.bmp", "state.bmp", "raised.bmp", "closed.bmp", "menu.bmp", "video.bmp"};
    KeepShots("GIX_OPTIONS_SHOTS", shots);
    const testsupport::BmpImage world("world.bmp");
    const testsupport::BmpImage state("state.bmp");
    const testsupport::BmpImage raised("raised.bmp");
    const testsupport::BmpImage closed("closed.bmp");
    const testsupport::BmpImage menu("menu.bmp");
    const testsupport::BmpImage video("video.bmp");
    ASSERT_TRUE(world.IsLoaded() && state.IsLoaded() && raised.IsLoaded() && closed.IsLoaded() && menu.IsLoaded() &&
                video.IsLoaded());
    EXPECT_GT(PixelsApart(world, state, 466, 198, 796, 490), 5000) << "the attribute window opened";
    // The Str value (at 512..552, 342..358) and the free points, beside
    // "Points" in the right column (698..748, 296..312), follow the gate's
    // answer.
    EXPECT_GT(PixelsApart(state, raised, 512, 342, 552, 358), 10) << "Str went up";
    EXPECT_GT(PixelsApart(state, raised, 698, 296, 748, 312), 10) << "a point was spent";
    // The system menu stands at 310..490, 160..410, the video window at
    // 260..540, 150..420.
    EXPECT_GT(PixelsApart(closed, menu, 310, 160, 490, 410), 5000) << "Esc opened the system menu";
    EXPECT_GT(PixelsApart(menu, video, 260, 150, 310, 400), 2000) << "the video window opened";

    SystemSetting written;
    EXPECT_EQ(written.Load("user/system.ini"), 0) << testsupport::ReadFile("user/system.ini");
    EXPECT_TRUE(Holds(testsupport::ReadFile("user/system.ini"), "helpMode="));
}

namespace {

// Game options from the window row's "Menu": OK as it opened, then the help
// option Off and OK, then On and OK, each step shot. The help group shows
// "On" in its second box, left of "Off" in its first.
const char kHelpTour[] = R"(shot world.bmp
click frmMainFun.btnSystem
wait 10
click frmSystem.btnGame
wait 10
shot game.bmp
click frmGame.btnYes
wait 10
shot unchanged.bmp
click frmMainFun.btnSystem
wait 10
click frmSystem.btnGame
wait 10
click frmGame.cbxHelpmodel1
click frmGame.btnYes
wait 10
shot off.bmp
click frmMainFun.btnSystem
wait 10
click frmSystem.btnGame
wait 10
click frmGame.cbxHelpmodel2
click frmGame.btnYes
wait 10
shot on.bmp
quit
)";

class HelpOptionTourProgram : public gamerun::GateTourProgram {
protected:
    void SetUp() override { PrepareTour(kHelpTour); }
};

// The window row (frmMainFun at 350..800, 528..558) is what the player reads
// the help option by: "Info" and "Lv" close its right end. "Lv" blinks, its
// face lit or half faded by the clock, so the row is compared apart from
// it and "Lv" is read by its place: on its face none of the row's dark
// ground shows, with it hidden all of it does.
constexpr Area kRow{690, 530, 800, 556};
constexpr Area kLevelUpHelp{772, 532, 798, 554};
constexpr int kLevelUpHelpPixels = (kLevelUpHelp.right - kLevelUpHelp.left) * (kLevelUpHelp.bottom - kLevelUpHelp.top);
constexpr Area kInfoCenter{738, 532, 766, 554};
constexpr int kInfoCenterPixels = (kInfoCenter.right - kInfoCenter.left) * (kInfoCenter.bottom - kInfoCenter.top);
constexpr uint32_t kRowGround = 0x202848;

int Apart(const testsupport::BmpImage& a, const testsupport::BmpImage& b, const Area& area)
{
    return PixelsApart(a, b, area.left, area.top, area.right, area.bottom);
}

// The pixels of the row that differ between the shots, the blinking "Lv"
// left out.
int RowApartButLevelUpHelp(const testsupport::BmpImage& a, const testsupport::BmpImage& b)
{
    return Apart(a, b, kRow) - Apart(a, b, kLevelUpHelp);
}

// The pixels of the row's ground in the place of "Lv".
int GroundInLevelUpHelp(const testsupport::BmpImage& shot)
{
    return PixelsOf(shot, kRowGround, kLevelUpHelp.left, kLevelUpHelp.top, kLevelUpHelp.right, kLevelUpHelp.bottom);
}

// The pixels of the row's ground in the place of "Info".
int GroundInInfoCenter(const testsupport::BmpImage& shot)
{
    return PixelsOf(shot, kRowGround, kInfoCenter.left, kInfoCenter.top, kInfoCenter.right, kInfoCenter.bottom);
}

} // namespace

TEST_F(HelpOptionTourProgram, GameOptionsKeepTheWindowRowAndTheHelpOptionShowsAndHidesBothButtons)
{
    RunTour();
    if (IsSkipped() || HasFatalFailure())
        return;
    const char* const shots[] = {"world.bmp", "game.bmp", "unchanged.bmp", "off.bmp", "on.bmp"};
    KeepShots("GIX_HELP_OPTION_SHOTS", shots);
    const testsupport::BmpImage world("world.bmp");
    const testsupport::BmpImage unchanged("unchanged.bmp");
    const testsupport::BmpImage off("off.bmp");
    const testsupport::BmpImage on("on.bmp");
    ASSERT_TRUE(world.IsLoaded() && unchanged.IsLoaded() && off.IsLoaded() && on.IsLoaded());
    ASSERT_EQ(GroundInLevelUpHelp(world), 0) << "Lv stands at the start";
    EXPECT_EQ(RowApartButLevelUpHelp(world, unchanged), 0) << "OK as opened";
    EXPECT_EQ(GroundInLevelUpHelp(unchanged), 0) << "OK as opened keeps Lv";
    EXPECT_GT(RowApartButLevelUpHelp(world, off), 200) << "help off hides Info";
    EXPECT_EQ(GroundInLevelUpHelp(off), kLevelUpHelpPixels) << "help off hides Lv";
    EXPECT_EQ(RowApartButLevelUpHelp(world, on), 0) << "help on shows Info";
    EXPECT_EQ(GroundInLevelUpHelp(on), 0) << "help on shows Lv";
}

namespace {

// The options a player saved with Run and Newcomer help Off, found at the
// next start. The world is shot when it shows and again once the gate's
// attributes (509) have set the level; then the Game options window.
const char kSavedOptions[] = "[video]\r\ntexture=0\r\nanimation=1\r\ncameraRotate=1\r\ngroundMark=1\r\n"
                             "depth32=1\r\nquality=0\r\nfullScreen=0\r\npixel1024=0\r\n[audio]\r\n"
                             "musicSound=5\r\nmusicEffect=10\r\n[gameOption]\r\nrunMode=0\r\nhelpMode=0\r\n";
const char kSavedHelpTour[] = R"(shot loaded.bmp
waitlog FromGateServer 60000 ]509
wait 20
shot world.bmp
click frmMainFun.btnSystem
wait 10
click frmSystem.btnGame
wait 10
shot game.bmp
quit
)";

class SavedHelpOptionTourProgram : public gamerun::GateTourProgram {
protected:
    void SetUp() override
    {
        PrepareTour(kSavedHelpTour);
        std::filesystem::create_directories("user");
        std::ofstream("user/system.ini", std::ios::binary) << kSavedOptions;
    }
};

} // namespace

TEST_F(SavedHelpOptionTourProgram, HelpSavedOffStaysOffAtTheNextStart)
{
    RunTour();
    if (IsSkipped() || HasFatalFailure())
        return;
    const char* const shots[] = {"loaded.bmp", "world.bmp", "game.bmp"};
    KeepShots("GIX_SAVED_HELP_SHOTS", shots);
    const testsupport::BmpImage loaded("loaded.bmp");
    const testsupport::BmpImage world("world.bmp");
    ASSERT_TRUE(loaded.IsLoaded() && world.IsLoaded());
    EXPECT_EQ(GroundInLevelUpHelp(loaded), kLevelUpHelpPixels) << "Lv stays hidden after loading";
    EXPECT_EQ(GroundInLevelUpHelp(world), kLevelUpHelpPixels) << "Lv stays hidden once the level is known";
    EXPECT_EQ(GroundInInfoCenter(world), kInfoCenterPixels) << "Info stays hidden";
    EXPECT_TRUE(Holds(testsupport::ReadFile("user/system.ini"), "helpMode=0")) << testsupport::ReadFile("user/system.ini");
}
