// The developer tour: the whole program in editor mode with the console on,
// in a real window under Xvfb, driven by an input script through the
// developer's tools. Later developer tools add their scenarios to this one
// run.
#include "support/GameFolderRun.h"

#include "base/StringSet.h"

#include "support/Pictures.h"
#include "support/ScopedWorkDir.h"
#include "support/TextLines.h"
#include "support/Xvfb.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>

namespace {

using gamerun::Holds;
using gamerun::RunLog;

// The deckhand with the short sword stands on the harbour as the main
// character; the console opens with the backquote.
constexpr int kEffectNodes = 1000;

const char kTourSettings[] = "\nconsole = 1\ncha = 1,12,12\nright_hand = 1\n";

const char kTour[] = R"(# the developer console
wait 40
key Backquote
wait 2
type copy 3
key Return
type cha_effect 132 1
key Return
type invite
key Return
type netlogin sailor Pa55word
key Return
wait 5
shot console.bmp
key Backquote
wait 5
shot copies.bmp
quit
)";

// The whole program in editor mode in a window under Xvfb, started from a
// fresh copy of the game folder whose tables were built by a first run.
class DeveloperTour : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_xvfb = testsupport::FindProgram("Xvfb");
        if (m_xvfb.empty())
            GTEST_SKIP() << "Xvfb is not installed";
        gamerun::CopyGameFolder();
        ASSERT_EQ(gamerun::RunToTheEnd({"startgame", "table_bin"}), 0) << testsupport::ReadFile("gix.out");
        gamerun::RemoveRunLogs();
    }
    // Runs the program with these settings added and this input script.
    void RunInEditor(const std::string& settings, const std::string& script)
    {
        std::ofstream("scripts/gix.cfg", std::ios::app) << settings;
        std::ofstream("tour.txt") << script;
        const testsupport::Xvfb server(m_xvfb, "800x600x24");
        ASSERT_FALSE(server.Display().empty());
        EXPECT_EQ(server.Run(GIX_PROGRAM, {"startgame", "editor", "input:tour.txt"}, {"SDL_AUDIODRIVER=dummy"}), 0)
            << testsupport::ReadFile("window-run.log");
    }

private:
    const testsupport::ScopedWorkDir m_dir;
    std::string m_xvfb;
};

int CountLines(const std::string& text, const std::string& part)
{
    int count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++count;
    return count;
}

TEST_F(DeveloperTour, TheConsoleCopiesTheMainCharacterStartsAnEffectAndMasksThePassword)
{
    RunInEditor(kTourSettings, kTour);
    EXPECT_TRUE(Holds(RunLog("input"), "quit"));

    const std::string characters = RunLog("class ccharacter");
    EXPECT_EQ(CountLines(characters, "Pop ID:"), 4) << "the main character and three copies";
    // The pool pushes each of its nodes once as it is made; every take pops
    // one and every return pushes it again.
    const std::string effects = RunLog("class ceffectobj");
    const int returned = CountLines(effects, "Push ID:") - kEffectNodes;
    EXPECT_GE(CountLines(effects, "Pop ID:") - returned, 1) << "the character's effect stays in use";

    const testsupport::BmpImage console("console.bmp");
    const testsupport::BmpImage copies("copies.bmp");
    ASSERT_TRUE(console.IsLoaded());
    ASSERT_TRUE(copies.IsLoaded());
    EXPECT_NE(console.At(400, 100), copies.At(400, 100)) << "the console's pane covers the top half";
    for (const char* channel : {"input", "key", "connect", "error", "gui"})
        EXPECT_FALSE(Holds(RunLog(channel), "Pa55word")) << channel;
}

// The map editor: the script console's Exit button takes it off the panel's
// catalogue, Tab shows the panel, its "Colour" switch puts the editor in
// colour mode and a drag across the harbour paints the tiles under its way.
const char kEditorTour[] = R"(# the map editor
wait 40
click 725 461
wait 2
shot start.bmp
key Tab
wait 5
click 122 133
wait 2
shot panel.bmp
drag 300 450 550 450
wait 3
shot painted.bmp
quit
)";

// The colours the rectangle of the picture shows.
std::set<uint32_t> Colours(const testsupport::BmpImage& image, int x1, int y1, int x2, int y2)
{
    std::set<uint32_t> colours;
    for (int y = y1; y < y2; ++y)
        for (int x = x1; x < x2; ++x)
            colours.insert(image.At(x, y));
    return colours;
}

// Pixels of the rectangle in one of the colours.
int PixelsOf(const testsupport::BmpImage& image, const std::set<uint32_t>& colours, int x1, int y1, int x2, int y2)
{
    int count = 0;
    for (int y = y1; y < y2; ++y)
        for (int x = x1; x < x2; ++x)
            count += colours.count(image.At(x, y)) != 0 ? 1 : 0;
    return count;
}

// Pixels of the rectangle whose colour the other picture's same rectangle
// does not show anywhere: what was drawn anew.
int NewColourPixels(const testsupport::BmpImage& before, const testsupport::BmpImage& after, int x1, int y1, int x2,
                    int y2)
{
    return (x2 - x1) * (y2 - y1) - PixelsOf(after, Colours(before, x1, y1, x2, y2), x1, y1, x2, y2);
}

// Pixels of the rectangle that differ between the two screenshots.
int ChangedPixels(const testsupport::BmpImage& before, const testsupport::BmpImage& after, int x1, int y1, int x2,
                  int y2)
{
    int changed = 0;
    for (int y = y1; y < y2; ++y)
        for (int x = x1; x < x2; ++x)
            changed += before.At(x, y) != after.At(x, y) ? 1 : 0;
    return changed;
}

TEST_F(DeveloperTour, TabShowsTheMapEditorPanelAndAColourDragPaintsTiles)
{
    RunInEditor("\ncha = 1,12,12\n", kEditorTour);
    EXPECT_TRUE(Holds(RunLog("input"), "line 14: quit"));

    const testsupport::BmpImage start("start.bmp");
    const testsupport::BmpImage panel("panel.bmp");
    const testsupport::BmpImage painted("painted.bmp");
    ASSERT_TRUE(start.IsLoaded());
    ASSERT_TRUE(panel.IsLoaded());
    ASSERT_TRUE(painted.IsLoaded());
    // The panel's title bar at the left, below the statistics line.
    int changed = 0;
    for (int y = 30; y < 54; ++y)
        for (int x = 0; x < 220; ++x)
            changed += start.At(x, y) != panel.At(x, y) ? 1 : 0;
    EXPECT_GT(changed, 1000) << "the panel's title bar";
    // The painted tiles cover several thousand pixels of the harbour right of
    // the panel; the cursor and the brush mark alone stay far below that.
    EXPECT_GT(NewColourPixels(panel, painted, 240, 300, 800, 600), 3000) << "the painted tiles";
    // The census lines on the right stay as they were: the panel draws
    // nothing over them.
    int overCensus = 0;
    for (int y = 300; y < 340; ++y)
        for (int x = 600; x < 800; ++x)
            overCensus += start.At(x, y) != panel.At(x, y) ? 1 : 0;
    EXPECT_LT(overCensus, 100) << "the census stays in view";
}

// The spawn scripts and the model test from the console: the harbour's
// sample script brings its monsters, they are saved back under the same
// name, the scene is cleared and the script loaded again; then the
// automatic model test runs to its end. The welcome box is closed first.
const char kSpawnTour[] = R"(# monster spawn scripts and the model test
wait 40
click 319 103
wait 2
key Backquote
wait 2
type load harbor
key Return
type save harbor
key Return
wait 3
type clear
key Return
wait 3
key Backquote
wait 3
shot cleared.bmp
key Backquote
wait 2
type load harbor
key Return
wait 3
key Backquote
wait 3
shot loaded.bmp
key Backquote
wait 2
type autotest
key Return
wait 3
shot autotest.bmp
quit
)";

TEST_F(DeveloperTour, TheHarbourMonstersAreSavedClearedAndLoadedAndTheModelTestRunsToItsEnd)
{
    RunInEditor(kTourSettings, kSpawnTour);
    EXPECT_TRUE(Holds(RunLog("input"), "quit"));

    const std::string script = testsupport::ReadFile("monster/harbor.lua");
    EXPECT_EQ(CountLines(script, "\r\n"), 3) << script;
    EXPECT_TRUE(Holds(script, "CreateCha(103, 1400, 1300, 90, 60)\r\n"));
    EXPECT_TRUE(Holds(script, "CreatePatrolCha(201, 1000, 1400, 270, 60, 1000, 1600)\r\n"));
    // Every character node taken since the start: the main character, the
    // three monsters, the three loaded back, then the model test's own.
    EXPECT_GE(CountLines(RunLog("class ccharacter"), "Pop ID:"), 7);

    const testsupport::BmpImage cleared("cleared.bmp");
    const testsupport::BmpImage loaded("loaded.bmp");
    const testsupport::BmpImage autotest("autotest.bmp");
    ASSERT_TRUE(cleared.IsLoaded());
    ASSERT_TRUE(loaded.IsLoaded());
    ASSERT_TRUE(autotest.IsLoaded());
    EXPECT_GT(NewColourPixels(cleared, loaded, 0, 100, 500, 500), 100) << "the monsters stand on the harbour again";

    StringSet texts;
    ASSERT_TRUE(texts.LoadTxt("scripts/table/StringSet.txt"));
    const std::string report = RunLog("autotest");
    for (int line : {130, 80, 82, 84, 87, 96, 98, 100, 131})
        EXPECT_TRUE(Holds(report, texts.GetString(line))) << line;
}

// Placing an object from the catalogue: the wheel brings the texture and
// scene-object groups of the panel's tree into view, a texture is chosen and
// dragged across the harbour, then the jetty (record 6, cell 6 of the
// "Harbour" set) follows the mouse and a click places it. F9 over it samples
// its block and terrain meshes into "height.txt", F5 shows the grid view
// with the blocked cells in red.
const char kPlacementTour[] = R"(# object placement
wait 40
click 725 461
wait 2
key Tab
wait 5
move 110 330
wait 2
wheel 110 330 -120
wheel 110 330 -120
wheel 110 330 -120
wheel 110 330 -120
wheel 110 330 -120
wait 2
shot scrolled.bmp
click 40 410
wait 2
click 96 434
wait 2
drag 300 450 550 450
wait 3
move 110 330
wait 2
wheel 110 330 -120
wheel 110 330 -120
wheel 110 330 -120
wheel 110 330 -120
wait 2
click 40 456
wait 2
wheel 110 330 -120
wheel 110 330 -120
wheel 110 330 -120
wait 2
click 64 446
wait 2
move 300 300
wait 3
shot chosen.bmp
click 300 300
wait 3
move 450 200
wait 3
shot placed.bmp
move 300 300
wait 3
key F9
wait 3
key F5
wait 3
shot blocked.bmp
quit
)";

// Pixels of a strong red, the grid view's colour for blocked cells.
int RedPixels(const testsupport::BmpImage& image)
{
    int red = 0;
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x) {
            const uint32_t rgb = image.At(x, y);
            red += (rgb >> 16 & 0xff) >= 200 && (rgb >> 8 & 0xff) < 64 && (rgb & 0xff) < 64 ? 1 : 0;
        }
    return red;
}

TEST_F(DeveloperTour, ATreeChosenObjectIsPlacedSampledAndItsBlockedCellsShown)
{
    RunInEditor("\ncha = 1,12,12\n", kPlacementTour);
    EXPECT_TRUE(Holds(RunLog("input"), "quit"));

    const testsupport::BmpImage scrolled("scrolled.bmp");
    const testsupport::BmpImage chosen("chosen.bmp");
    const testsupport::BmpImage placed("placed.bmp");
    const testsupport::BmpImage blocked("blocked.bmp");
    for (const auto* shot : {&scrolled, &chosen, &placed, &blocked})
        ASSERT_TRUE(shot->IsLoaded());
    // The last rows of the catalogue drawn inside the tree, on its solid
    // ground: the captions of the texture and scene-object kinds, their sets
    // and the sets' cells where other rows stood before.
    EXPECT_GT(ChangedPixels(scrolled, chosen, 10, 330, 120, 420), 100) << "the last rows of the tree";
    // The jetty stands where the click put it while its copy follows the
    // mouse away: the colours the chosen jetty brought under the mouse, which
    // the screen did not show before, stay there and come up where the mouse
    // went. (Counting every new colour would count the editor's fading
    // notice and the walking deckhand too, which change with the time a
    // frame takes.)
    std::set<uint32_t> jetty = Colours(chosen, 240, 230, 380, 350);
    for (uint32_t known : Colours(scrolled, 0, 0, 800, 600))
        jetty.erase(known);
    EXPECT_GT(PixelsOf(placed, jetty, 240, 230, 380, 350), 3000) << "the placed jetty";
    // Above the developer tips' rows (from y 218), whose fading plates
    // darken the ground under the jetty and where the mouse goes alike.
    EXPECT_LT(PixelsOf(chosen, jetty, 380, 120, 540, 216), 500) << "no jetty where the mouse goes next";
    EXPECT_GT(PixelsOf(placed, jetty, 380, 120, 540, 250), 3000) << "the copy that follows the mouse";
    const std::string heights = testsupport::ReadFile("height.txt");
    EXPECT_TRUE(Holds(heights, " 1.20 ")) << heights;
    EXPECT_TRUE(Holds(heights, "\n\n")) << heights;
    EXPECT_LT(RedPixels(placed), 500);
    EXPECT_GT(RedPixels(blocked), 5000) << "the grid view's blocked cells";
}

} // namespace
