#pragma once
// What the tours of the whole program at the test gate share: the login road
// into the harbour as input script steps, a fixture that prepares the copied
// game folder, the gate and the tour, and the requests and screenshots a
// tour leaves.
#include "support/GameFolderRun.h"

#include "support/Pictures.h"
#include "support/SampleGateWorld.h"
#include "support/ScopedWorkDir.h"
#include "tools/gate/Gate.h"
#include "tools/gate/GateFight.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace gamerun {

// The tours click a control by its form's and its own name wherever it has
// one, a row of a list or a tree by its number among the rows shown; a
// position (at 800 x 600) is left only where the target has no name: a
// character on the selection stage, a place in the world, a step button of
// a scroll bar, a reward on a quest page.
//
// The first rows of the region and server lists, and an account and its
// password typed into the account form.
inline std::string AccountTyped(const std::string& account, const std::string& password)
{
    return "click frmArea.lstRegion0:0\nwait 2\nclick frmServer.lvServer0:0\nwait 2\ntype " + account +
           "\nclick frmAccount.edtPassword\ntype " + password + "\n";
}
// The sample account a new player tries.
inline const std::string kAccountTyped = AccountTyped("sailor", "sailor");
// The account form's "OK", up to the login's answer.
inline constexpr const char* kAccountSent = R"(click frmAccount.btnYes
waitlog connect 30000 OnConnect
waitlog select 30000 NetLoginSuccess - CharNum:
)";

// On the selection stage: the first slot, the sample account's own
// character Marin, and "Play" into the harbour, up to the map's entry and a
// few frames for the world to settle.
inline constexpr const char* kPlayMarin = R"(click 200 380
wait 10
click frmSelect.btnYes
waitlog entermap 60000 harbor
wait 60
)";

// From the region form through the sample account's login and Marin into
// the harbour.
inline const std::string kLoginRoad = std::string(kAccountTyped) + kAccountSent + "wait 20\n" + kPlayMarin;

// With the system menu open in the world: "Change character" and "Yes" of
// its question, up to the character list the gate's answer brings and a
// few frames for the selection stage to settle.
inline constexpr const char* kChangeCharacter = R"(click frmSystem.btnChange
wait 10
click frmAskChange.btnYes
waitlog select 60000 NetEndPlay - CharNum:
wait 40
)";

// On the creation stage, after "Create" of the selection: the intro page's
// "Next", the first body on the stage (a place on the stage, not a
// control), its class form's "Next", the name field and "OK" of the choice
// form, the first city and "OK" of its question, up to the gate's answer.
inline constexpr const char* kCreateSkipper = R"(click frmRoleInfo.btnNextStep
wait 10
click 200 315
wait 10
click frmLanchInfo.btnNextStep
wait 10
click frmFound.edtName
type Skipper
wait 2
shot found.bmp
click frmFound.btnYes
wait 10
shot city.bmp
click frmCity.btnCity1
wait 10
shot question.bmp
click frmSelect.btnYes
waitlog select 60000 NetNewCha - Errno:0
)";

// After the login: the selection scene's "Create", the new character on the
// creation stage, then "Play" of the new character "Skipper" into the
// harbour, with a screenshot of each step.
inline const std::string kCreationRoad = std::string(R"(wait 20
shot select.bmp
click frmSelect.btnCreate
wait 40
shot create.bmp
)") + kCreateSkipper + R"(wait 40
shot created.bmp
click frmSelect.btnYes
waitlog entermap 60000 harbor
wait 60
)";

// In the world: "team up" on the say line, the mate's invitation popup,
// awaited by its arrival and shot once the say's bubble has opened over the
// head, and its "Accept", up to the mate's state; then "deckhand on" and the
// deckhand's popup accepted, up to her state at full HP. Each popup is named
// by the id of the one who invites.
inline constexpr const char* kTeamUp = R"(click frmMain800.edtSay
type team up
key Return
waitlog test_group 60000 Team invitation from Marlin
wait 10
shot invites.bmp
click frmAcceptGroup_Vimst_9002.btnYes
waitlog Team 60000 Refresh, ID[9002], HP[100]
click frmMain800.edtSay
type deckhand on
key Return
waitlog test_group 60000 Team invitation from Coral
wait 10
click frmAcceptGroup_Vimst_9003.btnYes
waitlog Team 60000 Refresh, ID[9003], HP[100]
)";

// In the world as Marin, leader of the gate's guild, each step awaited by
// the gate's answer and shot: the bottom bar's "Guild"; in frmManage
// (230, 34) the "Applicants" tab (its caption), the first row of the list
// and "Accept"; the bottom bar's "Guild" again, which the gate answers with
// the founding form while it offers one; in frmName the three edits, filled,
// and "Found"; the guild list and the challenge board the gate sends; on
// frmGuildPK the second slot's "Bid", then "OK" of the number box and of the
// question, up to the gate's refusal (Marin has no money for the bid), and
// its box's "OK". The gate's side is DriveGuildWindows.
inline constexpr const char* kGuildWindows = R"(click frmMainFun.btnGuild
waitlog FromGateServer 60000 ]904
wait 10
shot guild-manage.bmp
click frmManage.pgePublicTab2
wait 5
click frmManage.lstAsk:0
wait 5
shot guild-applicants.bmp
click frmManage.btnYes
waitlog FromGateServer 60000 ]5030
wait 10
shot guild-accepted.bmp
click frmMainFun.btnGuild
waitlog FromGateServer 60000 ]901
wait 10
click frmName.edtName
type Kraken
click frmName.edtPCode
type reef
click frmName.edtPCode2
type reef
wait 2
shot guild-found.bmp
click frmName.btnYes
waitlog FromGateServer 60000 ]913
wait 10
shot guild-founded.bmp
waitlog FromGateServer 60000 ]902
waitlog FromGateServer 60000 ]902
waitlog FromGateServer 60000 ]902
wait 10
shot guild-list.bmp
waitlog FromGateServer 60000 ]905
wait 10
shot guild-board.bmp
click frmGuildPK.btnCharge1
wait 10
click frmNumber.btnYes
wait 10
click frmSelect.btnYes
waitlog FromGateServer 60000 ]503
wait 10
shot guild-bid.bmp
click frmError.btnYes
wait 10
)";

// In the world: the Friend button, "My friends" (the second group) opened
// and Marlin, its first row, double-clicked, which opens the friends window
// and a private chat with him, its window at (105, 90).
inline constexpr const char* kChatWithMarlin = R"(click frmMainFun.btnQQ
wait 20
click frmQQ.trvEditor:1
wait 10
dclick frmQQ.trvEditor:2
wait 20
)";

// After kChatWithMarlin: a line to him starts the private chat, Escape
// hides its window and the Friend window is closed; then "psst" on the say
// line, up to the gate's answer, Marlin's line waiting in the hidden chat.
inline const std::string kMarlinWaits = std::string(kChatWithMarlin) + R"(type ahoy
key Return
wait 20
key Escape
wait 10
click frmQQ.btnClose
move 700 450
wait 10
shot chat-hidden.bmp
click frmMain800.edtSay
type psst
key Return
move 700 450
waitlog FromGateServer 60000 ]5407
)";

// In the private chat window: the line typed into its edit and Return, up
// to the line and the partner's answer coming back.
inline std::string LineInChat(const std::string& text)
{
    return "click frmChat.edtChat\ntype " + text +
           "\nkey Return\nwaitlog FromGateServer 60000 ]5407\nwaitlog FromGateServer 60000 ]5407\nwait 20\n";
}

// "fall" on the say line, up to the gate's relive question, shot under that
// name twenty frames later, and the question's button ("btnYes" for its
// "OK", "btnNo" for "Cancel"), up to the character the gate makes anew.
inline std::string FallAndAnswer(const std::string& fallenShot, const std::string& button)
{
    return "click frmMain800.edtSay\ntype fall\nkey Return\nwaitlog FromGateServer 60000 ]535\nwait 20\nshot " +
           fallenShot + "\nclick frmSelect." + button + "\nwaitlog FromGateServer 60000 ]516\n";
}

// A key pressed twice, each press shot ten frames later: a window that the
// key shows and a second press hides, or the other way round.
inline std::string KeyTwice(const std::string& key, const std::string& firstShot, const std::string& secondShot)
{
    return "key " + key + "\nwait 10\nshot " + firstShot + "\nkey " + key + "\nwait 10\nshot " + secondShot + "\n";
}

// In the say line: "lines", up to the gate's line on every channel, then
// PageUp and PageDown over the chat box, each shot (say-lines.bmp,
// say-pageup.bmp, say-pagedown.bmp).
inline constexpr const char* kLinesScrolled = R"(type lines
key Return
waitlog FromGateServer 60000 ]517
wait 40
shot say-lines.bmp
key PageUp
wait 10
shot say-pageup.bmp
key PageDown
wait 10
shot say-pagedown.bmp
)";

// A rectangle of the screen, its right and bottom edges excluded.
struct Area {
    int left;
    int top;
    int right;
    int bottom;
};

// How long the gate's side of a tour waits for each step of the program's.
inline constexpr std::chrono::milliseconds kStepLimit(90000);
// Waits, within the step limit, for the program's screenshot of that name.
bool WaitForShot(const char* file);

// Loads the tour's screenshots into the map by file name; false, with a
// failure, when one was not taken.
bool LoadShots(std::span<const char* const> shots, std::map<std::string, testsupport::BmpImage>& into);

// The pixels that differ between two screenshots inside the rectangle, its
// right and bottom edges excluded.
int PixelsApart(const testsupport::BmpImage& a, const testsupport::BmpImage& b, int left, int top, int right,
                int bottom);
// The pixels of that colour (0xRRGGBB) inside the rectangle, its right and
// bottom edges excluded.
int PixelsOf(const testsupport::BmpImage& shot, uint32_t rgb, int left, int top, int right, int bottom);
// The pixel's colour lies within the spread of that colour in each channel,
// as the blended inside of a text's glyphs does.
bool IsNearColour(uint32_t at, uint32_t rgb, int spread);
// The pixels near that colour inside the area, its right and bottom edges
// excluded.
int PixelsNear(const testsupport::BmpImage& shot, uint32_t rgb, int spread, const Area& area);
// The pictures the folder holds (none when there is no such folder).
int Pictures(const std::filesystem::path& folder);
// A request the gate received asks the character to walk.
bool IsWalk(gixgate::GatePacket packet);
// The item place of 32 x 32 at (x, y), a cell of a goods grid or a slot,
// shows an item: inside its rim, an icon covers the empty place's frame (or
// the window's ground, below a grid's last shown row).
bool ShowsItemAt(const testsupport::BmpImage& shot, int x, int y);

class GateTourProgram : public ::testing::Test {
protected:
    // The sample world's gate and "tour.txt" with the login road and then
    // the tour's own steps.
    void PrepareTour(const std::string& steps);
    // The same with the whole script as given, and the gate's world.
    void PrepareRun(const std::string& script, const gixgate::GateOptions& world = testsupport::SampleGateWorld());
    // The requests of that command the gate received, in order.
    std::vector<gixgate::GatePacket> Received(uint16_t cmd);
    // The text of each request of the command, behind the id as many
    // leading 32-bit fields hold.
    std::vector<std::string> Texts(uint16_t cmd, int leadingLongs);
    // The walks the gate received after the first die-return request.
    int WalksAfterDieReturn();
    // Copies the screenshots to the folder the variable names, when set,
    // for a developer to look at.
    static void KeepShots(const char* variable, std::span<const char* const> shots);
    // Runs the tour in a real window: skipped without Xvfb, failed when the
    // run did not reach its end.
    void RunTour();
    // Runs the tour, keeps its shots where the variable names a folder and
    // loads them by file name; false when there is nothing to check.
    bool RunAndLoadShots(const char* keepVariable, std::span<const char* const> shots,
                         std::map<std::string, testsupport::BmpImage>& into);
    // The gate's side of kGuildWindows, from its first picture on: the
    // founding offer once the applicant was accepted, the guild list once
    // the guild was founded, then the board. Gives up when the program's
    // picture of a step does not come.
    void DriveGuildWindows();

    const testsupport::ScopedWorkDir m_dir;
    std::unique_ptr<gixgate::Gate> m_gate;
};

// A tour in the sample world the gate plays whole (walks, fights, the
// ledger), whose screenshots the test then reads.
class WorldPlayTour : public GateTourProgram {
protected:
    // Gives the prepared gate the sample world's play, runs the tour, keeps
    // its shots where the variable names a folder and loads them; false when
    // there is nothing to check.
    bool PlayPrepared(const char* keepVariable, std::span<const char* const> shots);
    // The pixels inside the area that differ between two of its screenshots.
    int Apart(const char* a, const char* b, const Area& area);

    gixgate::GateMap m_map;
    gixgate::GatePlay m_play;
    std::map<std::string, testsupport::BmpImage> m_shot;
};

} // namespace gamerun
