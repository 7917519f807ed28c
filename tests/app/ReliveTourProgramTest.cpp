// A fall with the camera turned away from where it starts, in the whole
// program, in a real window, against the gate of ./run.sh: the relive
// question's "OK" brings the player back into the harbour, whose objects
// come back in another order than on the first entry, and no box stays in
// the way. The tour leaves screenshots (kept where GIX_RELIVE_SHOTS names a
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
