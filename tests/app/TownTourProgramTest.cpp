// A walk about the harbour town and its keys in the whole program, in a real
// window, against the gate of ./run.sh: what the player sees while he walks
// and looks about. Each tour leaves screenshots (kept where GIX_TOWN_SHOTS
// names a folder).
#include "GateTour.h"

#include "support/Pictures.h"

#include <map>
#include <span>
#include <string>
#include <vector>

namespace {

// The chat box's upper list, where a system line such as "You left the
// region" shows in bright letters over the dark, half-clear ground.
constexpr int kSystemLinesLeft = 6;
constexpr int kSystemLinesTop = 392;
constexpr int kSystemLinesRight = 330;
constexpr int kSystemLinesBottom = 450;
// The say line of frmMain800, where its text cursor blinks.
constexpr int kSayLeft = 60;
constexpr int kSayTop = 572;
constexpr int kSayRight = 226;
constexpr int kSayBottom = 588;

// Four shots three frames apart under that name and a number: the say line's
// cursor blinks every five frames, so one of them shows it when it is there.
std::string BlinkShots(const std::string& name)
{
    std::string steps;
    for (int n = 0; n < 4; ++n)
        steps += "wait 3\nshot " + name + std::to_string(n) + ".bmp\n";
    return steps;
}

// The pixels of letters in the chat box's system lines: the ground, even
// over the brightest sand, keeps its red below a hundred.
int SystemLetterPixels(const testsupport::BmpImage& shot)
{
    int letters = 0;
    for (int y = kSystemLinesTop; y < kSystemLinesBottom; ++y)
        for (int x = kSystemLinesLeft; x < kSystemLinesRight; ++x)
            letters += (shot.At(x, y) >> 16 & 0xFF) > 100 ? 1 : 0;
    return letters;
}

std::vector<std::string> BlinkShotNames(const std::string& name)
{
    std::vector<std::string> names;
    for (int n = 0; n < 4; ++n)
        names.push_back(name + std::to_string(n) + ".bmp");
    return names;
}

// The welcome page's "Bye" and the chat box as the entry left it; a click
// on the grass below the broad sword above the house's roof, which walks
// within reach of it, and the chat box after a while there.
const char kWalkTour[] = R"(click 286 358
wait 40
shot town-start.bmp
click 330 262
wait 120
shot town-at-sword.bmp
quit
)";

class TownTourProgram : public gamerun::GateTourProgram {
protected:
    // Plays the tour in a real window and loads its shots; false when there
    // is nothing to check.
    bool Play(const std::string& tour, const std::vector<std::string>& shots)
    {
        PrepareTour(tour);
        RunTour();
        if (IsSkipped() || HasFatalFailure())
            return false;
        std::vector<const char*> files;
        for (const std::string& shot : shots)
            files.push_back(shot.c_str());
        KeepShots("GIX_TOWN_SHOTS", files);
        for (const std::string& file : shots) {
            m_shot[file].Load(file);
            if (!m_shot[file].IsLoaded()) {
                ADD_FAILURE() << file << " was not taken";
                return false;
            }
        }
        return true;
    }

    std::map<std::string, testsupport::BmpImage> m_shot;
};

TEST_F(TownTourProgram, AWalkFromTheStartToTheSwordStaysInTheHarboursRegionInARealWindow)
{
    if (!Play(kWalkTour, {"town-start.bmp", "town-at-sword.bmp"}))
        return;
    // The minimap's position line under its picture moved with the walk.
    EXPECT_GT(gamerun::PixelsApart(m_shot["town-start.bmp"], m_shot["town-at-sword.bmp"], 646, 148, 720, 166), 0);
    EXPECT_EQ(SystemLetterPixels(m_shot["town-start.bmp"]), 0) << "the entry is inside the region";
    EXPECT_EQ(SystemLetterPixels(m_shot["town-at-sword.bmp"]), 0)
        << "no line such as \"You left the region\" comes on the way";
}

// The say line untouched while a Shift zoom key is held: no text cursor in
// it, before, while each key is held and after; a click on it shows the
// cursor.
TEST_F(TownTourProgram, TheSayLineShowsNoCursorWhileAShiftZoomKeyIsHeldInARealWindow)
{
    const std::string tour = "click 286 358\nwait 20\n" + BlinkShots("say-before") + "keydown shift+up\nwait 10\n" +
                             BlinkShots("say-out") + "keyup shift+up\nkeydown shift+down\nwait 10\n" +
                             BlinkShots("say-in") + "keyup shift+down\nwait 10\n" + BlinkShots("say-after") +
                             "click 140 580\nwait 5\n" + BlinkShots("say-clicked") + "quit\n";
    std::vector<std::string> shots;
    for (const char* name : {"say-before", "say-out", "say-in", "say-after", "say-clicked"})
        for (const std::string& shot : BlinkShotNames(name))
            shots.push_back(shot);
    if (!Play(tour, shots))
        return;
    const testsupport::BmpImage& before = m_shot["say-before0.bmp"];
    const auto apart = [&before](const testsupport::BmpImage& shot) {
        return gamerun::PixelsApart(before, shot, kSayLeft, kSayTop, kSayRight, kSayBottom);
    };
    for (const char* name : {"say-before", "say-out", "say-in", "say-after"})
        for (const std::string& shot : BlinkShotNames(name))
            EXPECT_EQ(apart(m_shot[shot]), 0) << shot << ": the say line as it was, without a cursor";
    int shownCursor = 0;
    for (const std::string& shot : BlinkShotNames("say-clicked"))
        shownCursor += apart(m_shot[shot]) > 0 ? 1 : 0;
    EXPECT_GT(shownCursor, 0) << "a click on the say line shows its cursor";
}

} // namespace
