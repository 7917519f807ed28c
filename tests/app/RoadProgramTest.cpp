// A new user's road, as ./run.sh plays it: scripts/play.sh called from the
// checkout root with this build's folder and a free port, serving a copy of
// the game folder, the gate program beside the client, and the client in a
// real window with its message boxes on the screen. The input script goes
// through the region, server and account forms (two letters of the password
// from the soft keyboard), a wrong password, whose link the gate ends so the
// account form shows again with the password emptied, and then the right
// one on a new link (its last letter from the soft keyboard), the character
// list, a new character, the harbour, a walk, a say line, the bag opened and
// closed by the start menu's button, Esc and the way back to the selection, the harbour again and the quit. Any box the script
// does not expect, any message-box line or unexpected error line in the
// client's or the gate's logs, and any link the gate drops fail the road.
// A screenshot of each stage is kept in the build folder ("road-shots").
#include "GateTour.h"
#include "support/GameFolderRun.h"

#include "support/ChildProcess.h"
#include "support/Pictures.h"
#include "support/ScopedWorkDir.h"
#include "support/SourceTree.h"
#include "support/Xvfb.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace fs = std::filesystem;
using gamerun::Holds;
using gamerun::RunLog;

namespace {

// The positions are those of the sample stage at 800 x 600 where a spot of
// the stage is meant; named controls and rows elsewhere.
const std::string kRoad = R"(click frmArea.lstRegion0:0
wait 2
click frmServer.lvServer0:0
wait 5
type sailor
click frmAccount.edtPassword
type sail
click frmKeyboard.btnO
click frmKeyboard.btnX
wait 2
shot road-keyboard.bmp
click frmAccount.btnYes
waitlog connect 60000 OnConnect
waitlog select 60000 NetLoginFailure - Errno:1002
waitlog connect 60000 OnDisconnect
wait 10
shot road-refused.bmp
click frmError.btnYes
wait 5
shot road-emptied.bmp
click frmAccount.edtPassword
type sailo
click frmKeyboard.btnR
click frmAccount.btnYes
waitlog select 60000 NetLoginSuccess - CharNum:1
wait 20
shot road-select.bmp
click frmSelect.btnCreate
wait 40
shot road-create.bmp
)" + std::string(gamerun::kCreateSkipper) + R"(wait 40
shot road-created.bmp
click frmSelect.btnYes
waitlog entermap 60000 harbor
wait 60
shot road-world.bmp
click frmNPCchat.btnNo
wait 10
click 280 300
waitlog Skipper+1001 60000 ===Recieve(Move)
wait 60
shot road-walked.bmp
click frmMain800.edtSay
wait 2
type ahoy
key Return
wait 20
shot road-said.bmp
click frmMainFun.btnItem
wait 20
shot road-bag.bmp
click frmMainFun.btnItem
wait 20
shot road-bag-closed.bmp
key Escape
wait 10
shot road-menu.bmp
)" + gamerun::kChangeCharacter + "shot road-reselect.bmp\n" + gamerun::kPlayMarin + R"(shot road-again.bmp
quit
)";

const char* const kShots[] = {"road-keyboard.bmp", "road-refused.bmp", "road-emptied.bmp", "road-select.bmp", "road-create.bmp",
                              "road-created.bmp",  "road-world.bmp",      "road-walked.bmp", "road-said.bmp",
                              "road-bag.bmp",      "road-bag-closed.bmp", "road-menu.bmp",   "road-reselect.bmp",
                              "road-again.bmp"};

// Where the sample's bag (frmItem) lies on the screen.
constexpr int kBagLeft = 500;
constexpr int kBagTop = 202;
constexpr int kBagRight = 790;
constexpr int kBagBottom = 522;

// A port on 127.0.0.1 that nothing listens on now.
uint16_t FreePort()
{
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    uint16_t port = 0;
    if (fd >= 0 && bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0 &&
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    if (fd >= 0)
        close(fd);
    return port;
}

// Every line of the client's logs that would have been a box.
std::string MessageLines()
{
    std::string found;
    for (const fs::directory_entry& folder : fs::directory_iterator(".")) {
        if (!folder.is_directory() || folder.path().filename().string().rfind("log", 0) != 0)
            continue;
        for (const fs::directory_entry& file : fs::directory_iterator(folder.path())) {
            std::istringstream lines(testsupport::ReadFile(file.path().string()));
            for (std::string line; std::getline(lines, line);)
                // The program's exit marker is written, never shown.
                if (Holds(line, "[MSG]") && !Holds(line, "[MSG]CExitTest"))
                    found += file.path().string() + ": " + line + "\n";
        }
    }
    return found;
}

// The lines of the text that hold one of the parts (in any letter case),
// except those holding one of the allowed texts.
std::string LinesWith(const std::string& text, const std::vector<std::string>& parts,
                      const std::vector<std::string>& allowed)
{
    std::string found;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        std::string lower = line;
        for (char& c : lower)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        bool listed = false;
        for (const std::string& part : parts)
            listed = listed || Holds(lower, part);
        bool known = false;
        for (const std::string& allow : allowed)
            known = known || Holds(line, allow);
        if (listed && !known)
            found += line + "\n";
    }
    return found;
}

int CountLines(const std::string& text, const std::string& part)
{
    int count = 0;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);)
        count += Holds(line, part) ? 1 : 0;
    return count;
}

class RoadProgram : public ::testing::Test {
protected:
    void SetUp() override
    {
        gamerun::CopyGameFolder();
        // As ./run.sh does before play.sh: the binary tables from the texts.
        ASSERT_EQ(gamerun::RunToTheEnd({"startgame", "table_bin"}), 0) << testsupport::ReadFile("gix.out");
        gamerun::RemoveRunLogs();
        m_port = FreePort();
        ASSERT_NE(m_port, 0);
        std::ofstream("scripts/gix.cfg", std::ios::app) << "\ngate_port = " << m_port << "\n";
        std::ofstream("road.txt") << kRoad;
    }

    // The build folder of this test's program: its gix and gixgate.
    static fs::path BuildFolder() { return fs::path(GIX_PROGRAM).parent_path().parent_path(); }

    // The screenshots go to the build folder for a developer to look at.
    static void KeepShots()
    {
        const fs::path kept = BuildFolder() / "road-shots";
        fs::create_directories(kept);
        for (const char* shot : kShots)
            if (fs::exists(shot))
                fs::copy_file(shot, kept / shot, fs::copy_options::overwrite_existing);
    }

    const testsupport::ScopedWorkDir m_dir;
    uint16_t m_port = 0;
};

} // namespace

TEST_F(RoadProgram, PlayShFromTheCheckoutRootCarriesANewUserThroughTheGameInARealWindow)
{
    const std::string xvfb = testsupport::FindProgram("Xvfb");
    if (xvfb.empty())
        GTEST_SKIP() << "Xvfb is not installed";
    const testsupport::Xvfb server(xvfb, "800x600x24");
    ASSERT_FALSE(server.Display().empty()) << "Xvfb did not report a display";
    // Exactly as ./run.sh calls it: from the checkout root.
    const int code = server.Run("/bin/bash",
                                {"-c", "cd \"$0\" && exec scripts/play.sh \"$1\" \"$2\" input:road.txt",
                                 GIX_SOURCE_DIR, BuildFolder().string(), std::to_string(m_port)},
                                {"GIX_GAME_DIR=" + fs::current_path().string(), "SDL_AUDIODRIVER=dummy"});
    KeepShots();
    const std::string gate = testsupport::ReadFile("log/gixgate.txt");
    EXPECT_EQ(code, 0) << testsupport::ReadFile("window-run.log") << gate;
    EXPECT_TRUE(Holds(RunLog("input"), ": quit")) << RunLog("input");

    const std::string select = RunLog("select");
    EXPECT_TRUE(Holds(select, "NetLoginFailure - Errno:1002")) << "the wrong password first";
    EXPECT_TRUE(Holds(select, "NetLoginSuccess - CharNum:1")) << select;
    EXPECT_TRUE(Holds(select, "NetNewCha - Errno:0")) << select;
    EXPECT_TRUE(Holds(select, "NetEndPlay - CharNum:2")) << select;
    const std::string connect = RunLog("connect");
    EXPECT_EQ(CountLines(connect, "OnConnect"), 2) << "the refused link and one for the whole road: " << connect;
    // The gate's end of the refused link and the program's own closes at
    // the quit are the only ones.
    EXPECT_EQ(CountLines(LinesWith(connect, {"ondisconnect"}, {"Reason:65534", "Reason:65535"}), "OnDisconnect"), 1)
        << connect;

    EXPECT_EQ(MessageLines(), "");
    EXPECT_EQ(LinesWith(RunLog("error"), {"["}, {"NetLoginFailure Error, Code:1002"}), "");
    EXPECT_EQ(LinesWith(gate, {"error", "fault", "refus"}, {}), "") << gate;

    testsupport::BmpImage previous;
    for (const char* shot : kShots) {
        testsupport::BmpImage image(shot);
        ASSERT_TRUE(image.IsLoaded()) << shot;
        if (previous.IsLoaded()) {
            EXPECT_GT(gamerun::PixelsApart(image, previous, 0, 0, image.Width(), image.Height()), 100)
                << shot << " differs from the stage before";
        }
        previous = image;
    }
    // The bag's panel covers its place on the screen only between its two
    // clicks: the world shows there before and after.
    const testsupport::BmpImage said("road-said.bmp");
    const testsupport::BmpImage bag("road-bag.bmp");
    const testsupport::BmpImage closed("road-bag-closed.bmp");
    const int area = (kBagRight - kBagLeft) * (kBagBottom - kBagTop);
    EXPECT_GT(gamerun::PixelsApart(bag, said, kBagLeft, kBagTop, kBagRight, kBagBottom), area / 2)
        << "the bag did not open";
    EXPECT_GT(gamerun::PixelsApart(bag, closed, kBagLeft, kBagTop, kBagRight, kBagBottom), area / 2)
        << "the bag did not close";
}
