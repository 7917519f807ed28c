// A walk about the harbour town, its window keys and the gate's message box
// in the whole program, in a real window, against the gate of ./run.sh: what
// the player sees while he walks and looks about. Each tour leaves screenshots (kept where GIX_TOWN_SHOTS
// names a folder).
#include "GateTour.h"

#include "support/Pictures.h"

#include <map>
#include <span>
#include <string>
#include <vector>

namespace {

constexpr uint16_t kLocalSay = 1;

// The row of window buttons above the fast bar.
constexpr int kRowLeft = 330;
constexpr int kRowTop = 528;
constexpr int kRowRight = 800;
constexpr int kRowBottom = 556;

// The chat box's upper list, where a system line such as "You left the
// region" shows in bright letters over the dark, half-clear ground; the
// skill button "Quarry" stands on the same ground right of it.
constexpr int kSystemLinesLeft = 6;
constexpr int kSystemLinesTop = 392;
constexpr int kSystemLinesRight = 278;
constexpr int kSystemLinesBottom = 450;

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

// The welcome page's "Bye" and the chat box as the entry left it; a click
// on the grass below the broad sword above the house's roof, which walks
// within reach of it, and the chat box after a while there.
const char kWalkTour[] = R"(click frmNPCchat.btnNo
wait 40
shot town-start.bmp
click 330 262
wait 120
shot town-at-sword.bmp
quit
)";

// The README's window keys and the gate's "message": the welcome page's
// "Bye"; Alt+M hides the minimap and shows it again; Alt+S opens the skills
// and closes them; "Menu" at the bottom right hides the row of window
// buttons and shows it again; "message" on the say line brings the server's
// message box in the middle of the screen, and its "OK" closes it.
const std::string kWindowKeysTour = R"(click frmNPCchat.btnNo
wait 20
shot keys-0.bmp
click frmMain800.btnStart
wait 10
shot row-hidden.bmp
click frmMain800.btnStart
wait 10
shot row-shown.bmp
)" + gamerun::KeyTwice("alt+m", "minimap-hidden.bmp", "minimap-shown.bmp") +
                    gamerun::KeyTwice("alt+s", "skills-open.bmp", "skills-closed.bmp") + R"(click frmMain800.edtSay
type message
key Return
waitlog FromGateServer 60000 ]503
wait 20
shot message-box.bmp
click frmError.btnYes
wait 10
shot message-closed.bmp
quit
)";

// "message" said on the say line, up to the gate's box, a line typed after
// the box closes the way given and Return. The next "message" comes more
// than a second later, as the chat's repeat rule asks.
std::string MessageClosedBy(const std::string& closing, const std::string& typed)
{
    return "type message\nkey Return\nwaitlog FromGateServer 60000 ]503\nwait 20\n" + closing + "\nwait 10\ntype " +
           typed + "\nkey Return\nwait 40\n";
}

// The gate's message box closed each way a player closes it: its "OK", Return
// and Escape; each time the next line typed goes to the say line. Then half
// a line typed, Shift+Up held (the camera's zoom) and Return.
const std::string kMessageBoxKeysTour = "click frmNPCchat.btnNo\nwait 20\nclick frmMain800.edtSay\n" +
                                        MessageClosedBy("click frmError.btnYes", "by the button") +
                                        MessageClosedBy("key Return", "by Return") +
                                        MessageClosedBy("key Escape", "by Escape") + R"(type half a line
keydown shift+up
wait 20
keyup shift+up
wait 5
shot keys-after-zoom.bmp
key Return
wait 40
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

TEST_F(TownTourProgram, AltMAltSAndTheGatesMessageShowAndCloseTheirWindowsInARealWindow)
{
    if (!Play(kWindowKeysTour, {"keys-0.bmp", "row-hidden.bmp", "row-shown.bmp", "minimap-hidden.bmp",
                                "minimap-shown.bmp", "skills-open.bmp", "skills-closed.bmp", "message-box.bmp",
                                "message-closed.bmp"}))
        return;
    const auto apart = [this](const char* a, const char* b, int left, int top, int right, int bottom) {
        return gamerun::PixelsApart(m_shot[a], m_shot[b], left, top, right, bottom);
    };
    // The row of window buttons above the fast bar.
    const int rowHidden = apart("keys-0.bmp", "row-hidden.bmp", kRowLeft, kRowTop, kRowRight, kRowBottom);
    EXPECT_GT(rowHidden, 2000) << "\"Menu\" hides the row";
    EXPECT_LT(10 * apart("keys-0.bmp", "row-shown.bmp", kRowLeft, kRowTop, kRowRight, kRowBottom), rowHidden)
        << "and shows it again";
    // The minimap at the top right, its title, picture and buttons.
    constexpr int kMapLeft = 644;
    constexpr int kMapBottom = 196;
    const int hidden = apart("keys-0.bmp", "minimap-hidden.bmp", kMapLeft, 0, 800, kMapBottom);
    EXPECT_GT(hidden, 10000) << "Alt+M hides the minimap";
    EXPECT_LT(10 * apart("keys-0.bmp", "minimap-shown.bmp", kMapLeft, 0, 800, kMapBottom), hidden)
        << "a second Alt+M shows it again";
    // The skills window over the view, left of the minimap and above the
    // window bars.
    const int skills = apart("keys-0.bmp", "skills-open.bmp", 0, 0, kMapLeft, 520);
    EXPECT_GT(skills, 10000) << "Alt+S opens the skills";
    EXPECT_LT(10 * apart("keys-0.bmp", "skills-closed.bmp", 0, 0, kMapLeft, 520), skills)
        << "a second Alt+S closes them";
    // The server's message box in the middle of the screen until its "OK".
    EXPECT_GT(apart("message-closed.bmp", "message-box.bmp", 300, 250, 500, 350), 2000);
}

TEST_F(TownTourProgram, TheSayLineTakesTheKeysAfterTheGatesMessageBoxAndKeepsThemUnderAShiftZoomInARealWindow)
{
    if (!Play(kMessageBoxKeysTour, {"keys-after-zoom.bmp"}))
        return;
    std::vector<std::string> said;
    for (gixgate::GatePacket packet : Received(kLocalSay))
        said.push_back(packet.String());
    EXPECT_EQ(said, (std::vector<std::string>{"message", "by the button", "message", "by Return", "message",
                                              "by Escape", "half a line"}))
        << "the zoom key brought no line said before into the say line";
}

} // namespace
