// A gate that puts the player in a map this game's map table lacks, in the
// whole program in a real window: "Play" brings a message box naming the
// map instead of the world, which stays through Escape, and its "OK" ends
// the play at the gate and shows the character selection again.
#include "GateTour.h"

#include "support/Pictures.h"
#include "support/SampleGateWorld.h"
#include "support/ScopedWorkDir.h"
#include "support/SourceTree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <map>
#include <string>

using gamerun::Holds;
using gamerun::RunLog;

namespace {

constexpr uint16_t kEndPlay = 434;
// The message box's ground and where it stands, in the middle of the
// screen, and the band of its line of text inside the box's edges (the
// gate's welcome, which came with the begin play, stands behind the box).
constexpr uint32_t kBoxGround = 0x202848;
constexpr gamerun::Area kBoxMiddle = {220, 250, 580, 350};
constexpr gamerun::Area kTextLine = {212, 260, 588, 295};
// The selection's stage above the box and the characters.
constexpr gamerun::Area kStage = {0, 0, 800, 240};

// How wide the light letters of the band spread, from the leftmost to the
// rightmost; 0 without one.
int LetterSpread(const testsupport::BmpImage& shot, const gamerun::Area& band)
{
    constexpr uint32_t kWhite = 0xFFFFFF;
    constexpr int kLight = 0x4F;
    int left = band.right;
    int right = band.left - 1;
    for (int y = band.top; y < band.bottom; ++y)
        for (int x = band.left; x < band.right; ++x)
            if (gamerun::IsNearColour(shot.At(x, y), kWhite, kLight)) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    return std::max(0, right - left + 1);
}

// The sample world with its harbour renamed: the gate sends the name, which
// the game's map table does not hold.
gixgate::GateOptions WorldWithUnknownMap()
{
    std::string world = testsupport::ReadFile(GIX_SOURCE_DIR + "/tools/gate/world.lua");
    const std::string harbour = "name = \"harbor\"";
    const size_t at = world.find(harbour);
    EXPECT_NE(at, std::string::npos) << "the sample world names its harbour";
    if (at != std::string::npos)
        world.replace(at, harbour.size(), "name = \"harbr\"");
    std::ofstream("harbr-world.lua") << world;
    return testsupport::ReadWorldOnce("harbr-world.lua");
}

// After the login: Marin and "Play", up to the log line of the missing map;
// the box shot, Escape (which leaves it) and its "OK" clicked, up to the
// character list the gate sends again.
const std::string kTour = gamerun::kAccountTyped + gamerun::kAccountSent + R"(wait 20
click 200 380
wait 10
shot select.bmp
click frmSelect.btnYes
waitlog switchmap 60000 GetMapInfo(harbr) return NULL
wait 20
shot no-map.bmp
key Escape
wait 10
click frmError.btnYes
waitlog select 60000 NetEndPlay - CharNum:
wait 40
shot select-again.bmp
quit
)";

class UnknownMapTourProgram : public gamerun::GateTourProgram {
protected:
    void SetUp() override { PrepareRun(kTour, WorldWithUnknownMap()); }
};

} // namespace

TEST_F(UnknownMapTourProgram, AMapTheGameLacksIsToldInABoxWhoseOkGoesBackToTheSelectionInARealWindow)
{
    const char* const shots[] = {"select.bmp", "no-map.bmp", "select-again.bmp"};
    std::map<std::string, testsupport::BmpImage> shot;
    if (!RunAndLoadShots("GIX_UNKNOWN_MAP_SHOTS", shots, shot))
        return;
    EXPECT_TRUE(Holds(RunLog("switchmap"), "GetMapInfo(harbr) return NULL")) << RunLog("switchmap");
    EXPECT_EQ(Received(kEndPlay).size(), 1u) << "OK ended the play at the gate";
    EXPECT_TRUE(Holds(RunLog("select"), "NetEndPlay - CharNum:1")) << RunLog("select");

    const auto boxGround = [](const testsupport::BmpImage& image) {
        const gamerun::Area& box = kBoxMiddle;
        return gamerun::PixelsOf(image, kBoxGround, box.left, box.top, box.right, box.bottom);
    };
    const int boxPixels = (kBoxMiddle.right - kBoxMiddle.left) * (kBoxMiddle.bottom - kBoxMiddle.top);
    EXPECT_GT(boxGround(shot["no-map.bmp"]), boxPixels / 2) << "the box stands in the middle";
    // "This game has no map harbr; the character cannot enter it" is one
    // line of some 340 pixels in the box's font.
    const int spread = LetterSpread(shot["no-map.bmp"], kTextLine);
    EXPECT_GT(spread, 320) << "the box's line names the map and says why";
    EXPECT_LT(spread, 360) << "the box's line names the map and says why";
    EXPECT_EQ(boxGround(shot["select-again.bmp"]), 0) << "OK closed the box";
    EXPECT_EQ(gamerun::PixelsApart(shot["select.bmp"], shot["select-again.bmp"], kStage.left, kStage.top,
                                   kStage.right, kStage.bottom),
              0)
        << "the selection's stage shows again as before the play";
}
