// The login road of the whole program against the test gate's sample world,
// driven by an input script: the region and server, the sample account's
// login, its character list, a character created in the creation scene and
// played into the world, a walk by a click on the ground and the logout as
// the program quits; headless, and in a real window with screenshots. The
// gate is the one ./run.sh starts, with the gixgate program's walks. In the
// world, the say line and the chat box against the gate's lines.
#include "GateTour.h"
#include "support/SampleGateWorld.h"
#include "support/GameFolderRun.h"

#include "support/Pictures.h"
#include "support/ScopedWorkDir.h"
#include "support/SourceTree.h"
#include "tools/gate/Gate.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using gamerun::Holds;
using gamerun::RunLog;

namespace {

// The login, with a screenshot of the account form.
const std::string kLogin = std::string(gamerun::kAccountTyped) + "shot login.bmp\n" + gamerun::kAccountSent;

// Into the world with the sample account's character, awaited by its map.
const std::string kInHarbour = kLogin + R"(wait 20
click 200 420
wait 10
click frmSelect.btnYes
waitlog entermap 30000 harbor
wait 60
)";

// After the login: the creation road, then a walk in the harbour.
const std::string kRoad = kLogin + gamerun::kCreationRoad + R"(shot world.bmp
click frmNPCchat.btnNo
wait 10
click 280 300
waitlog Skipper+1001 30000 ===Recieve(Move)
wait 60
shot walked.bmp
quit
)";

// In the world with the sample account's character: a click on the welcome
// page's text, which stays open, then the say line: a world line at once (refused: the world channel
// waits a minute after entry), the local text that makes the gate send a
// line of every channel, and the chat filter's "Local" switched off. Then
// Esc closes the filter, opens the system menu and closes it again.
const std::string kChat = kInHarbour + R"(click frmNPCchat.memCtrl:0
wait 10
click frmMain800.edtSay
wait 2
type *ahoy all
key Return
wait 10
shot refused.bmp
key Backspace
type lines
key Return
wait 60
shot lines.bmp
click frmMain800.chkChatOn
wait 10
click frmForbid.chkNear
wait 10
shot filtered.bmp
key Escape
wait 10
key Escape
wait 10
shot system.bmp
key Escape
wait 10
shot closed.bmp
quit
)";

// In the world with the sample account's character: a click on the welcome
// page's text, which stays open, then the say line: the trigger of the gate's message box, whose "OK"
// closes it, the trigger of the sailor's change of side with his appended
// look, and the trigger of his expression with his lantern's glow; the
// sailor's booth frame shows all along; then the mouse on the sailor shows
// his name line with his title and motto, and his guild line.
const std::string kServerTexts = kInHarbour + R"(click frmNPCchat.btnNo
wait 10
shot heads.bmp
click frmMain800.edtSay
wait 2
type message
key Return
wait 20
shot box.bmp
click frmError.btnYes
wait 10
shot closed.bmp
click frmMain800.edtSay
wait 2
type colours
key Return
wait 30
shot colours.bmp
click frmMain800.edtSay
wait 2
type smile
key Return
wait 30
shot smile.bmp
move 520 290
wait 10
shot names.bmp
quit
)";

// The login with the keys alone: the account typed into the focused field,
// Tab to the password field, the password, and Return.
const std::string kKeysLogin = R"(click frmArea.lstRegion0:0
wait 2
click frmServer.lvServer0:0
wait 2
type sailor
key Tab
type sailor
key Return
waitlog connect 30000 OnConnect
waitlog select 30000 NetLoginSuccess - CharNum:
quit
)";

// The near-black pixels inside the rectangle, right and bottom edges
// excluded: the black text on a light frame.
int DarkPixelsIn(const testsupport::BmpImage& image, int left, int top, int right, int bottom)
{
    constexpr uint32_t kDarkBelow = 0x40;
    int dark = 0;
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) {
            const uint32_t rgb = image.At(x, y);
            dark += (rgb >> 16 & 0xFF) < kDarkBelow && (rgb >> 8 & 0xFF) < kDarkBelow && (rgb & 0xFF) < kDarkBelow;
        }
    }
    return dark;
}

// The deep red pixels inside the rectangle, right and bottom edges
// excluded: red strong, green and blue weak, whichever light falls on them.
int RedPixelsIn(const testsupport::BmpImage& image, int left, int top, int right, int bottom)
{
    constexpr uint32_t kRedFrom = 0x90, kOthersBelow = 0x50;
    int red = 0;
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) {
            const uint32_t rgb = image.At(x, y);
            red += (rgb >> 16 & 0xFF) >= kRedFrom && (rgb >> 8 & 0xFF) < kOthersBelow && (rgb & 0xFF) < kOthersBelow;
        }
    }
    return red;
}

// The pixels that differ between two whole shots.
int PixelsApart(const testsupport::BmpImage& a, const testsupport::BmpImage& b)
{
    return gamerun::PixelsApart(a, b, 0, 0, a.Width(), a.Height());
}

class LoginRoadProgram : public ::testing::Test {
protected:
    void SetUp() override
    {
        gamerun::CopyGameFolder();
        m_sample = std::make_unique<gamerun::SampleGate>();
        m_gate = m_sample->gate.get();
        ASSERT_TRUE(gamerun::PrepareSampleWorldRun(m_gate->Port())) << testsupport::ReadFile("gix.out");
        std::ofstream("road.txt") << kRoad;
    }

    // What every run of the road must show: the sample account's login
    // with its one character, the creation scene's city map reached, the
    // new character played into the harbour and walked where the click
    // was, and the logout as the program quits.
    void ExpectTheRoad()
    {
        EXPECT_FALSE(m_gate->Challenge().empty()) << "the gate took a session and sent its challenge";
        EXPECT_TRUE(m_gate->WaitForCommand(kLogoutCommand).has_value()) << "the logout";
        EXPECT_EQ(RequestsInOrder(), "431 435 433 6:1 432");
        const std::string select = RunLog("select");
        EXPECT_TRUE(Holds(select, "NetLoginSuccess - CharNum:1")) << select;
        EXPECT_TRUE(Holds(select, "NetNewCha - Errno:0")) << select;
        EXPECT_TRUE(Holds(RunLog("entermap"), "harbor"));
        const auto account = m_gate->Account("sailor");
        ASSERT_TRUE(account.has_value());
        EXPECT_EQ(account->characters.back().name, "Skipper") << "the new character is the account's";
        ExpectTheWalk();
        const std::string input = RunLog("input");
        EXPECT_TRUE(Holds(input, ": quit")) << input;
        EXPECT_EQ(RunLog("error"), "");
    }

    // The account requests and walks the gate recorded, in their order:
    // the walk as "6:1".
    std::string RequestsInOrder()
    {
        std::string order;
        for (gixgate::GatePacket packet : m_gate->Received()) {
            std::string request;
            if (packet.Cmd() == kActionCommand) {
                packet.Long();
                packet.Long();
                if (packet.Byte() == kWalkKind)
                    request = "6:1";
            } else if (packet.Cmd() >= kLoginCommand && packet.Cmd() <= kNewChaCommand) {
                request = std::to_string(packet.Cmd());
            }
            if (!request.empty())
                order += (order.empty() ? "" : " ") + request;
        }
        return order;
    }

    // The character's move came back, and the gate holds it at the last
    // point of the walk the click asked for, away from the entry point.
    void ExpectTheWalk()
    {
        EXPECT_TRUE(Holds(RunLog("skipper+1001"), "===Recieve(Move)")) << "the main character's move result";
        std::vector<gixgate::GatePoint> path;
        for (gixgate::GatePacket packet : m_gate->Received()) {
            if (packet.Cmd() != kActionCommand)
                continue;
            packet.Long();
            packet.Long();
            if (packet.Byte() == kWalkKind)
                path = gixgate::ReadPath(packet);
        }
        ASSERT_FALSE(path.empty()) << "the walk's points";
        const gixgate::GatePoint stands = m_sample->play.fight->PlayerPos();
        EXPECT_EQ(stands.x, path.back().x);
        EXPECT_EQ(stands.y, path.back().y);
        const gixgate::GateMap map = testsupport::SampleGateOptions().map;
        EXPECT_GT(std::abs(stands.x - map.x) + std::abs(stands.y - map.y), kWalkedAtLeast) << "the walk left the entry";
    }

    // The program run in a real window with the input script in the file.
    static int RunScriptInWindow(const char* file, const std::string& script)
    {
        std::ofstream(file) << script;
        return gamerun::RunInWindow({"startgame", std::string("input:") + file});
    }

    // The window came up and the script ran to its quit.
    static void ExpectAWholeRun(int code)
    {
        ASSERT_NE(code, gamerun::kNoDisplay);
        EXPECT_EQ(code, 0) << testsupport::ReadFile("window-run.log");
        EXPECT_TRUE(Holds(RunLog("input"), ": quit")) << RunLog("input");
    }

    // Each shot shows something and differs from the one before it.
    static void ExpectShots(const std::vector<const char*>& shots)
    {
        testsupport::BmpImage previous;
        for (const char* shot : shots) {
            testsupport::BmpImage image(shot);
            ASSERT_TRUE(image.IsLoaded()) << shot;
            EXPECT_GT(image.CountOtherThan(image.At(0, 0), 0, 0, image.Width(), image.Height()), 1000)
                << shot << " is not blank";
            if (previous.IsLoaded()) {
                EXPECT_GT(PixelsApart(image, previous), 1000) << shot << " differs from the step before";
            }
            previous = image;
        }
    }

    // The message box of the gate's text, as the box form centres it.
    static constexpr int kBoxLeft = 300;
    static constexpr int kBoxRight = 500;
    static constexpr int kBoxTop = 260;
    static constexpr int kBoxBottom = 340;
    // Where the sailor's name and guild lines stand over his head, above
    // his booth frame, and the pixels their texts change at least.
    static constexpr int kSailorLinesLeft = 440;
    static constexpr int kSailorLinesRight = 600;
    static constexpr int kSailorLinesTop = 225;
    static constexpr int kSailorLinesBottom = 256;
    static constexpr int kTextPixels = 200;
    // The sailor's booth frame with his stall name, above his team leader's
    // flag, and the pixels of its black text at least.
    static constexpr int kBoothLeft = 476;
    static constexpr int kBoothRight = 570;
    static constexpr int kBoothTop = 236;
    static constexpr int kBoothBottom = 256;
    static constexpr int kBoothTextPixels = 100;
    // Where the sailor stands under his booth, the colour of his lantern's
    // glow, and the pixels his appended look (the harbour's red band) and
    // the glow each cover at least.
    static constexpr int kSailorLeft = 480;
    static constexpr int kSailorRight = 570;
    static constexpr int kSailorTop = 250;
    static constexpr int kSailorBottom = 320;
    static constexpr uint32_t kGlowGreen = 0xadefb0;
    static constexpr int kLookPixels = 200;
    static constexpr uint16_t kLocalSay = 1;
    static constexpr uint16_t kWorldSay = 6402;
    static constexpr uint16_t kLoginCommand = 431;
    static constexpr uint16_t kNewChaCommand = 435;
    static constexpr uint16_t kLogoutCommand = 432;
    static constexpr uint16_t kActionCommand = 6;
    static constexpr uint8_t kWalkKind = 1;
    // Centimetres.
    static constexpr int32_t kWalkedAtLeast = 100;
    const testsupport::ScopedWorkDir m_dir;
    // Made in the copied game folder, whose scripts the gate reads.
    std::unique_ptr<gamerun::SampleGate> m_sample;
    gixgate::Gate* m_gate = nullptr;
};

} // namespace

TEST_F(LoginRoadProgram, LogsInCreatesAndPlaysACharacterHeadless)
{
    EXPECT_EQ(gamerun::RunToTheEnd({"startgame", "input:road.txt"}), 0) << testsupport::ReadFile("gix.out");
    ExpectTheRoad();
}

TEST_F(LoginRoadProgram, TabMovesToThePasswordAndReturnLogsIn)
{
    std::ofstream("keys.txt") << kKeysLogin;
    EXPECT_EQ(gamerun::RunToTheEnd({"startgame", "input:keys.txt"}), 0) << testsupport::ReadFile("gix.out");
    EXPECT_TRUE(Holds(RunLog("select"), "NetLoginSuccess - CharNum:1")) << RunLog("input");
    EXPECT_TRUE(Holds(RunLog("input"), ": quit")) << RunLog("input");
}

TEST_F(LoginRoadProgram, ShowsEveryStepInARealWindow)
{
    const int code = gamerun::RunInWindow({"startgame", "input:road.txt"});
    if (code == gamerun::kNoXvfb)
        GTEST_SKIP() << "Xvfb is not installed";
    ASSERT_NE(code, gamerun::kNoDisplay);
    EXPECT_EQ(code, 0) << testsupport::ReadFile("window-run.log");
    ExpectTheRoad();
    ExpectShots({"login.bmp", "select.bmp", "create.bmp", "found.bmp", "city.bmp", "question.bmp", "created.bmp",
                 "world.bmp", "walked.bmp"});
    // The choice form stands at the right of the creation stage; the city
    // map in the middle.
    const testsupport::BmpImage create("create.bmp");
    const testsupport::BmpImage found("found.bmp");
    EXPECT_NE(found.At(700, 100), create.At(700, 100)) << "the choice form";
}

TEST_F(LoginRoadProgram, ChatsAndUsesEscInTheWorldInARealWindow)
{
    const int code = RunScriptInWindow("chat.txt", kChat);
    if (code == gamerun::kNoXvfb)
        GTEST_SKIP() << "Xvfb is not installed";
    ExpectAWholeRun(code);
    std::optional<gixgate::GatePacket> say = m_gate->WaitForCommand(kLocalSay);
    ASSERT_TRUE(say.has_value()) << "the local line";
    EXPECT_EQ(say->String(), "lines");
    for (const gixgate::GatePacket& packet : m_gate->Received())
        EXPECT_NE(packet.Cmd(), kWorldSay) << "the world line waits a minute after entry";
    EXPECT_EQ(RunLog("error"), "");
    // The refusal's notice, the gate's lines with a bubble and a notice, the
    // local lines hidden by the filter.
    ExpectShots({"refused.bmp", "lines.bmp", "filtered.bmp", "system.bmp", "closed.bmp"});
    const testsupport::BmpImage filtered("filtered.bmp");
    const testsupport::BmpImage closed("closed.bmp");
    EXPECT_EQ(closed.At(140, 579), filtered.At(140, 579)) << "the say line stays through Esc";
    EXPECT_EQ(closed.At(700, 100), filtered.At(700, 100)) << "the minimap stays through Esc";
}

TEST_F(LoginRoadProgram, ShowsTheServersMessageBoxAndAnExpressionInARealWindow)
{
    const int code = RunScriptInWindow("texts.txt", kServerTexts);
    if (code == gamerun::kNoXvfb)
        GTEST_SKIP() << "Xvfb is not installed";
    ExpectAWholeRun(code);
    EXPECT_TRUE(Holds(RunLog("marco+2001"), "Emote 3")) << "the sailor's expression";
    EXPECT_EQ(RunLog("error"), "");
    ExpectShots({"heads.bmp", "box.bmp", "closed.bmp", "colours.bmp", "smile.bmp"});
    const testsupport::BmpImage heads("heads.bmp");
    EXPECT_GT(DarkPixelsIn(heads, kBoothLeft, kBoothTop, kBoothRight, kBoothBottom), kBoothTextPixels)
        << "the sailor's booth frame with his stall name";
    // The box stands in the middle of the screen until its "OK".
    const testsupport::BmpImage box("box.bmp");
    const testsupport::BmpImage closed("closed.bmp");
    EXPECT_GT(gamerun::PixelsApart(box, closed, kBoxLeft, kBoxTop, kBoxRight, kBoxBottom),
              (kBoxRight - kBoxLeft) * (kBoxBottom - kBoxTop) / 2)
        << "OK closed the box";
    const testsupport::BmpImage colours("colours.bmp");
    const auto band = [](const testsupport::BmpImage& shot) {
        return RedPixelsIn(shot, kSailorLeft, kSailorTop, kSailorRight, kSailorBottom);
    };
    EXPECT_LT(band(closed), kLookPixels) << "no band before the sailor changes side";
    EXPECT_GT(band(colours), kLookPixels) << "the harbour's colours round the sailor";
    const testsupport::BmpImage smile("smile.bmp");
    const auto glow = [](const testsupport::BmpImage& shot) {
        return gamerun::PixelsOf(shot, kGlowGreen, kSailorLeft, kSailorTop, kSailorRight, kSailorBottom);
    };
    EXPECT_LT(glow(colours), kLookPixels);
    EXPECT_GT(glow(smile), kLookPixels) << "the lantern glows on the sailor";
    const testsupport::BmpImage names("names.bmp");
    EXPECT_GT(gamerun::PixelsApart(smile, names, kSailorLinesLeft, kSailorLinesTop, kSailorLinesRight, kSailorLinesBottom),
              kTextPixels)
        << "the sailor's name and guild lines";
}
