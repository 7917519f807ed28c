// The gallery: one tour of the whole program in a real window, against the
// test gate's sample world, that leaves a screenshot of each scene (the
// login forms with the soft keyboard, the selection, the creation, the world
// with its HUD) and of the game windows the window tours open, the guild's
// and the harbour keeper's among them, and puts them with an index page into the build's "gallery"
// folder, for a person to look through at once.
#include "GateTour.h"

#include "support/Pictures.h"
#include "support/SampleGateWorld.h"
#include "tools/gate/GateFight.h"
#include "tools/gate/GateNpc.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Picture {
    const char* file;
    const char* window;
};

// The mission log the gate sends: the letter, the salt with its commerce
// points and the song with its reputation, all under way.
const std::vector<std::pair<uint16_t, uint8_t>> kMissionLog = {{1, 0}, {4, 0}, {5, 0}};

// Every screenshot of the tour, in its order, with what it shows.
const Picture kPictures[] = {
    {"region.bmp", "Login: frmArea, the region lists, with frmPathLogo"},
    {"server.bmp", "Login: frmServer, the server lists"},
    {"keyboard.bmp", "Login: frmAccount with frmKeyboard, the soft keyboard"},
    {"account.bmp", "Login: frmAccount, the account typed, the keyboard closed"},
    {"select.bmp", "Selection scene: frmSelect"},
    {"create.bmp", "Creation scene: the bodies on the stage"},
    {"found.bmp", "Creation scene: frmRoleInfo and frmFound, the name typed"},
    {"city.bmp", "Creation scene: frmCity, the cities"},
    {"question.bmp", "Creation scene: the city's question"},
    {"created.bmp", "Selection scene: the new character"},
    {"world.bmp", "World: the HUD and the newcomer's talk window"},
    {"attributes.bmp", "World: frmState, the attribute window"},
    {"chat.bmp", "World: the chat lines of every channel"},
    {"channels.bmp", "World: the chat channel menu"},
    {"system.bmp", "World: frmSystem, the system menu"},
    {"video.bmp", "World: frmVideo"},
    {"bag.bmp", "World: frmItem, the bag"},
    {"chat-faces.bmp", "World: grdFace, the chat faces of the say line's \"#\""},
    {"chat-hearts.bmp", "World: grdHeart, the expressions of the say line's \"*\""},
    {"chat-actions.bmp", "World: grdAction, the actions of the say line's \"!\""},
    {"friends.bmp", "World: frmQQ, the friends window and its tree"},
    {"hint.bmp", "World: the hint of the fast bar's apples, beside the skill button \"Quarry\""},
    {"barber.bmp", "World: frmHead, the barber"},
    {"challenge.bmp", "World: frmTeamPK, the team fight challenge"},
    {"bigmap.bmp", "World: frmBigmap, the big map"},
    {"invites.bmp", "World: the team invitation popups"},
    {"team.bmp", "World: frmTeamMenber1 and 2, the team frames"},
    {"reselect.bmp", "Selection scene: back from the world by frmSystem's \"Change character\""},
    {"guild-world.bmp", "World: Marin, leader of the guild Gulls"},
    {"player-menu.bmp", "World: the menu on another player, the mouse on its first entry"},
    {"guild-manage.bmp", "World: frmManage, the guild's members"},
    {"guild-applicants.bmp", "World: frmManage, the applicants"},
    {"guild-accepted.bmp", "World: frmManage, an applicant accepted"},
    {"guild-found.bmp", "World: frmName, a new guild's name and password typed"},
    {"guild-founded.bmp", "World: the new guild founded"},
    {"guild-list.bmp", "World: frmConAsk, the guild list"},
    {"guild-board.bmp", "World: frmGuildPK, the challenge board"},
    {"guild-bid.bmp", "World: frmGuildPK, a bid on the second slot"},
    {"friends-marin.bmp", "World: frmQQ, Marin's friends window with his guild"},
    {"keeper.bmp", "World: frmNPCchat, the harbour keeper's page"},
    {"mission.bmp", "World: frmNPCMission, the offer of a mission with its name"},
    {"ship.bmp", "World: frmShipBiuld, the ship form of the keeper's shipyard row"},
    {"quest-log.bmp", "World: frmMission, the mission log"},
    {"reputation.bmp", "World: frmMission, a mission of the log with a reputation reward"},
    {"forge.bmp", "World: frmNPCforge, the forge, with the bag beside it"},
    {"make-equip.bmp", "World: frmMakeEquip, equipment making, with the bag beside it"},
};

// The area's title fades out over three seconds from the entry: the frames
// after the entry's wait that see it gone at the highest frame rate, 30.
constexpr const char* kAreaTitleGone = "wait 60\n";

// A place that two shots show alike when nothing passing lies over it in
// the first: the pixels that may differ (the cursor's, a bubble's edge).
struct SamePlace {
    const char* shot;
    const char* other;
    gamerun::Area area;
    const char* fault;
};
constexpr int kPlaceNoise = 40;
// The middle of the area's title, across the window a third of the way
// down, in the first world shot of each character and a later one, where
// it has long gone; the minimap's buttons with the forge's or the making's
// bag beside it and with the mission log, which leaves them in view.
constexpr gamerun::Area kAreaTitle{360, 186, 430, 230};
constexpr gamerun::Area kMinimapButtons{644, 170, 800, 196};
const SamePlace kSamePlaces[] = {
    {"world.bmp", "attributes.bmp", kAreaTitle, "catches the area title while it fades"},
    {"guild-world.bmp", "player-menu.bmp", kAreaTitle, "catches the area title while it fades"},
    {"forge.bmp", "reputation.bmp", kMinimapButtons, "covers the minimap's buttons"},
    {"make-equip.bmp", "reputation.bmp", kMinimapButtons, "covers the minimap's buttons"},
};

// As Marin in the world: the menu on Marco, the mouse on its first entry;
// the next click closes it.
constexpr const char* kPlayerMenu = R"(move 518 295
wait 5
rclick 518 295
wait 10
move 560 321
wait 5
shot player-menu.bmp
)";

// As Marin in the world after the guild windows, which Escape closes: the
// menu bar's "Friend" for his friends window, its guild and friends groups
// opened (the lower first), which "Friend" closes again; a
// click on the harbour keeper beside the player, which walks to him, and
// his page; its first mission row, the letter's offer, and "Accept"; the
// keeper again where the walk left him, his page's lower step button twice and
// the "Build a ship" row it brings up, and the ship form's "Cancel"; the
// mission log the gate sends then, with the first mission's page it
// answers at once, opened with Alt+Q; its last mission, the song, whose
// page the gate answers; Escape closes the log.
const std::string kKeeperWindows = R"(key Escape
wait 5
key Escape
wait 5
click frmMainFun.btnQQ
wait 10
click frmQQ.trvEditor:3
wait 5
click frmQQ.trvEditor:1
wait 10
shot friends-marin.bmp
click frmMainFun.btnQQ
wait 5
click 376 378
waitlog FromGateServer 60000 ]802
wait 10
shot keeper.bmp
click frmNPCchat.memCtrl:3
waitlog FromGateServer 60000 ]827
wait 10
shot mission.bmp
click frmNPCMission.btnYes
waitlog FromGateServer 60000 ]825
wait 20
click 392 318
waitlog FromGateServer 60000 ]802
wait 10
click 316 339
wait 5
click 316 339
wait 5
click frmNPCchat.memCtrl:12
waitlog FromGateServer 60000 ]838
wait 20
shot ship.bmp
click frmShipBiuld.btnNo
waitlog FromGateServer 60000 ]828
waitlog FromGateServer 60000 ]829
wait 10
key alt+q
wait 10
shot quest-log.bmp
click frmMission.trvMission:5
waitlog FromGateServer 60000 ]829
wait 10
shot reputation.bmp
key Escape
wait 10
)";

// The keeper's page again, four steps down, the row at that line of it,
// the window the gate opens with its message, and Escape for the window and
// for the bag beside it.
std::string KeepersWindowWithTheBag(int line, int opened, const char* shot)
{
    std::string steps = "click 392 318\nwaitlog FromGateServer 60000 ]802\nwait 10\n";
    for (int step = 0; step < 4; ++step)
        steps += "click 316 339\nwait 5\n";
    return steps + "click frmNPCchat.memCtrl:" + std::to_string(line) + "\nwaitlog FromGateServer 60000 ]" +
           std::to_string(opened) + "\nwait 20\nshot " + shot + "\nkey Escape\nwait 5\nkey Escape\nwait 5\n";
}

// The keeper's forge and make-equipment rows, the lines of his page that
// hold them, and the gate's messages that open their windows.
constexpr int kForgeLine = 13;
constexpr int kMakeEquipLine = 14;
constexpr int kForgeOpened = 835;
constexpr int kMakeEquipOpened = 836;

// From the first form to the world by the creation road, then the windows.
// At 800 x 600: the account form's "Keys", which closes the soft keyboard;
// in the world the start menu's "State" (twice), "Bye" of the newcomer's
// talk window, the say line, the channel button, Esc (which closes the
// channel list in front), Esc again and the system menu's "Video" (Esc
// closes it), Alt+E for the bag (Esc closes it), the say line's "#", "*"
// and "!" (each closes again what it opened), the menu bar's "Friend" for the
// friends window (which it closes again) and the mouse resting on the fast
// bar's apples; the gate's chat triggers
// "barber" and "challenge" with the barber's "Cancel" and the challenge's
// "Refuse"; the minimap's "Map" and the two invitation popups' "Accept";
// then Esc and the way back to the selection, where the sample account's
// own character Marin, leader of the gate's guild, plays on into the guild
// windows, after a right click on Marco, and into the harbour keeper's. The gate answers the requests and
// the chat triggers; it sends nothing unasked but the guild windows' offer,
// list and board.
const std::string kTour = std::string(R"(wait 20
shot region.bmp
click frmArea.lstRegion0:0
wait 5
shot server.bmp
click frmServer.lvServer0:0
wait 2
type sailor
click frmAccount.edtPassword
type sailor
wait 2
shot keyboard.bmp
click frmAccount.btnKeyboard
wait 5
shot account.bmp
)") + gamerun::kAccountSent +
                          gamerun::kCreationRoad + kAreaTitleGone + R"(shot world.bmp
wait 20
click frmMainFun.btnState
wait 20
shot attributes.bmp
click frmMainFun.btnState
wait 10
click frmNPCchat.btnNo
wait 10
click frmMain800.edtSay
wait 2
type lines
key Return
wait 60
shot chat.bmp
click frmMain800.cboChannel
wait 10
shot channels.bmp
key Escape
wait 10
key Escape
wait 10
shot system.bmp
click frmSystem.btnVideo
wait 10
shot video.bmp
key Escape
wait 10
key alt+e
wait 10
shot bag.bmp
key Escape
wait 10
click frmMain800.btnChatFace
wait 10
shot chat-faces.bmp
click frmMain800.btnChatFace
wait 5
click frmMain800.btnBrow
wait 10
shot chat-hearts.bmp
click frmMain800.btnBrow
wait 5
click frmMain800.btnAction
wait 10
shot chat-actions.bmp
click frmMain800.btnAction
wait 5
click frmMainFun.btnQQ
wait 10
shot friends.bmp
click frmMainFun.btnQQ
wait 5
move 365 579
wait 30
shot hint.bmp
click frmMain800.edtSay
type barber
key Return
waitlog FromGateServer 60000 ]539
wait 10
shot barber.bmp
click frmHead.btnNo
wait 10
click frmMain800.edtSay
type challenge
key Return
waitlog FromGateServer 60000 ]543
wait 10
shot challenge.bmp
click frmTeamPK.btnNo
wait 10
click frmMinimap.btnOpen
waitlog FromGateServer 60000 ]538
wait 10
shot bigmap.bmp
key Escape
wait 10
)" + gamerun::kTeamUp + R"(shot team.bmp
key Escape
wait 10
)" + gamerun::kChangeCharacter + "shot reselect.bmp\n" +
                          gamerun::kPlayMarin + kAreaTitleGone + "shot guild-world.bmp\n" + kPlayerMenu + gamerun::kGuildWindows + kKeeperWindows +
                          KeepersWindowWithTheBag(kForgeLine, kForgeOpened, "forge.bmp") +
                          KeepersWindowWithTheBag(kMakeEquipLine, kMakeEquipOpened, "make-equip.bmp") + "quit\n";

// The index page: every picture under its window's name.
void WriteIndex(const fs::path& folder)
{
    std::ofstream page(folder / "index.html");
    page << "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>gix gallery</title></head><body>\n"
         << "<h1>gix gallery</h1>\n";
    for (const Picture& picture : kPictures)
        page << "<h2>" << picture.window << "</h2>\n<p><img src=\"" << picture.file << "\" alt=\"" << picture.window
             << "\" width=\"800\" height=\"600\"></p>\n";
    page << "</body></html>\n";
}

class GalleryTourProgram : public gamerun::GateTourProgram {
protected:
    // The gate of ./run.sh, with its walks, so that the player walks up to
    // the harbour keeper.
    void SetUp() override
    {
        PrepareRun(kTour);
        m_play = gixgate::InstallPlay(*m_gate, testsupport::SampleGateWorld().map);
    }

    // The gate's side: the guild windows' once the tour has taken every
    // picture before them, the mission log's list once the ship form was
    // seen.
    void DriveGate()
    {
        for (const Picture& picture : kPictures) {
            if (std::string_view(picture.file).starts_with("guild-"))
                break;
            if (!gamerun::WaitForShot(picture.file))
                return;
        }
        DriveGuildWindows();
        if (gamerun::WaitForShot("ship.bmp"))
            m_gate->Send(gixgate::MisLogList(kMissionLog));
    }

    gixgate::GatePlay m_play;
};

} // namespace

TEST_F(GalleryTourProgram, EachSceneAndGameWindowLeavesAPictureInTheBuildsGallery)
{
    std::thread gate([this] { DriveGate(); });
    RunTour();
    gate.join();
    // A tour cut short still leaves the pictures it took, for a person to
    // see where it stopped.
    if (IsSkipped())
        return;

    const fs::path gallery(GIX_GALLERY_DIR);
    fs::remove_all(gallery);
    fs::create_directories(gallery);
    for (const Picture& picture : kPictures) {
        EXPECT_TRUE(testsupport::BmpImage(picture.file).IsLoaded()) << picture.file;
        if (fs::exists(picture.file))
            fs::copy_file(picture.file, gallery / picture.file);
    }
    WriteIndex(gallery);

    for (const SamePlace& place : kSamePlaces) {
        const gamerun::Area& area = place.area;
        EXPECT_LE(gamerun::PixelsApart(testsupport::BmpImage(place.shot), testsupport::BmpImage(place.other), area.left,
                                       area.top, area.right, area.bottom),
                  kPlaceNoise)
            << place.shot << " " << place.fault;
    }
}
