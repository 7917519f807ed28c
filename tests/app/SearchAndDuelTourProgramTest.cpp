// Two answers of the world in the whole program, in a real window, against
// the test gate's sample world: the minimap's "Find" opens the map search
// with its two fields, X and Y; a position typed into them and "Go" close
// the search and show the way. "Duel" in Marco's menu goes to the gate,
// which declines it with a message box.
#include "GateTour.h"

#include "support/Pictures.h"

#include <gtest/gtest.h>

namespace {

constexpr uint16_t kPlayerMenuAction = 21;
constexpr uint8_t kActionDuel = 2;

// After the login road, at 800 x 600: "Bye" of the welcome page; the
// minimap's "Find"; the position typed into the search's X field, where
// the focus stands, and into its Y field; "Go". Then a right click on
// Marco beside his booth's sign and "Duel", the menu's last entry, up to
// the gate's message box.
const char kTour[] = R"(click frmNPCchat.btnNo
wait 10
shot world.bmp
click frmMinimap.btnSearch
wait 10
shot search.bmp
type 228
click frmSearch.edtRight
type 187
wait 2
shot typed.bmp
click frmSearch.btnYes
wait 20
shot arrow.bmp
rclick 518 295
wait 10
shot menu.bmp
click frmMain800.mainMouseRight:8
waitlog FromGateServer 60000 ]503
wait 10
shot box.bmp
quit
)";

// The search window (480, 200, 160 x 130) and the middle of the screen,
// where a message box stands.
constexpr int kSearchLeft = 482;
constexpr int kSearchTop = 202;
constexpr int kSearchRight = 638;
constexpr int kSearchBottom = 328;
constexpr int kMiddleLeft = 300;
constexpr int kMiddleTop = 250;
constexpr int kMiddleRight = 500;
constexpr int kMiddleBottom = 350;
// The dark ground of the game's windows.
constexpr uint32_t kWindowGround = 0x202848;

int GroundPixels(const testsupport::BmpImage& shot, int left, int top, int right, int bottom)
{
    return gamerun::PixelsOf(shot, kWindowGround, left, top, right, bottom);
}

class SearchAndDuelTourProgram : public gamerun::GateTourProgram {
protected:
    void SetUp() override { PrepareTour(kTour); }
};

} // namespace

TEST_F(SearchAndDuelTourProgram, TheSearchTakesTwoNumbersAndTheDuelIsAnsweredInARealWindow)
{
    RunTour();
    if (IsSkipped() || HasFatalFailure())
        return;
    const char* const shots[] = {"world.bmp", "search.bmp", "typed.bmp", "arrow.bmp", "menu.bmp", "box.bmp"};
    KeepShots("GIX_SEARCH_SHOTS", shots);
    const testsupport::BmpImage typed("typed.bmp");
    const testsupport::BmpImage arrow("arrow.bmp");
    const testsupport::BmpImage box("box.bmp");
    ASSERT_TRUE(typed.IsLoaded() && arrow.IsLoaded() && box.IsLoaded());

    // "Go" takes the two numbers: the search closes and no box refuses them.
    constexpr int kAWindow = 5000;
    EXPECT_GT(GroundPixels(typed, kSearchLeft, kSearchTop, kSearchRight, kSearchBottom), kAWindow);
    EXPECT_LT(GroundPixels(arrow, kSearchLeft, kSearchTop, kSearchRight, kSearchBottom), kAWindow / 10);
    EXPECT_LT(GroundPixels(arrow, kMiddleLeft, kMiddleTop, kMiddleRight, kMiddleBottom), kAWindow / 10);

    // "Duel" reaches the gate, and its answer stands in the middle.
    std::vector<gixgate::GatePacket> actions = Received(kPlayerMenuAction);
    ASSERT_EQ(actions.size(), 1u);
    EXPECT_EQ(actions.front().Byte(), kActionDuel);
    EXPECT_GT(GroundPixels(box, kMiddleLeft, kMiddleTop, kMiddleRight, kMiddleBottom), kAWindow);
}
