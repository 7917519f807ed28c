// A fall in the whole program, in a real window, against the gate of
// ./run.sh: with the camera turned away from where it starts, the relive
// question's "OK" brings the player back into the harbour, whose objects
// come back in another order than on the first entry, and no box stays in
// the way; the motto chosen before the fall is still over the player's head
// after it. The tours leave screenshots (kept where GIX_RELIVE_SHOTS names a
// folder).
#include "GateTour.h"

#include "support/TextLines.h"

#include <gtest/gtest.h>

#include <string>

using gamerun::Holds;
using gamerun::RunLog;

namespace {

// The minimap's title, which names the place the player stands in.
constexpr gamerun::Area kMinimapTitleBand{644, 3, 796, 20};

// The welcome page's "Bye"; Shift+Left held turns the camera some sixty
// degrees, where the harbour entered again loads its objects in
// another order than the first entry did; "fall" on the say line and the
// relive question's "OK", up to the character made anew, and a while in the
// harbour again.
const std::string kReliveTour = R"(click frmNPCchat.btnNo
wait 20
keydown shift+left
wait 46
keyup shift+left
wait 30
shot turned.bmp
)" + gamerun::FallAndAnswer("fallen.bmp", "btnYes") + R"(wait 60
shot risen.bmp
quit
)";

// The welcome page's "Bye", then the Friend window's "Profile": the motto
// "Ahoy" the account gives Marin replaced by "Seadog" and "OK", up to the
// gate's answer; a fall and the relive question's "OK", up to the character
// made anew.
const std::string kMottoTour = R"(click frmNPCchat.btnNo
wait 20
shot before.bmp
click frmMainFun.btnQQ
wait 20
click frmQQ.btnEdit
wait 10
click frmEdit.edtTradeGold
key End
key Backspace
key Backspace
key Backspace
key Backspace
type Seadog
click frmEdit.btnYes
waitlog FromGateServer 60000 ]5017
click frmQQ.btnClose
wait 20
shot chosen.bmp
)" + gamerun::FallAndAnswer("fallen.bmp", "btnYes") + R"(wait 60
shot risen.bmp
quit
)";

// The name line over the player's head, the motto after the name.
constexpr gamerun::Area kHeadLabelBand{352, 235, 438, 250};

class ReliveTourProgram : public gamerun::WorldPlayTour {};

} // namespace

TEST_F(ReliveTourProgram, AfterAFallWithTheCameraTurnedThePlayerRisesInTheHarbourWithoutABoxInARealWindow)
{
    const char* const shots[] = {"turned.bmp", "fallen.bmp", "risen.bmp"};
    PrepareTour(kReliveTour);
    if (!PlayPrepared("GIX_RELIVE_SHOTS", shots))
        return;

    const std::string entered = RunLog("entermap");
    EXPECT_EQ(testsupport::CountOf(entered, "harbor"), 2u) << entered;
    EXPECT_EQ(Apart("turned.bmp", "risen.bmp", kMinimapTitleBand), 0) << "the minimap names the harbour again";

    // The map entered again fills the scene's lists by kind anew: no object
    // is found listed already, and no light of another kind is reported.
    const std::string errors = RunLog("error");
    EXPECT_FALSE(Holds(errors, "already has index")) << errors;
    EXPECT_FALSE(Holds(RunLog("msgbox"), "SceneLight::SL_LIGHT error")) << RunLog("msgbox");
}

TEST_F(ReliveTourProgram, TheMottoChosenInTheProfileStaysOverTheHeadAfterARelive)
{
    const char* const shots[] = {"before.bmp", "chosen.bmp", "fallen.bmp", "risen.bmp"};
    PrepareTour(kMottoTour);
    if (!PlayPrepared("GIX_RELIVE_SHOTS", shots))
        return;

    EXPECT_GT(Apart("before.bmp", "chosen.bmp", kHeadLabelBand), 0) << "the new motto shows over the head";
    EXPECT_EQ(Apart("chosen.bmp", "risen.bmp", kHeadLabelBand), 0) << "and is still there after the relive";
}
