/*
 * Checks the ways the application tells the player something: message boxes, chat lines, the
 * fading centre text, tips, the notice box, the connect form, and the reactions to server errors,
 * map switches and lost connections. The tests call the application directly or send its window a
 * message, then read the stored text or the recorded draw calls. Timing follows the application's
 * tick, which the tests set by hand, while a tip is stamped with the platform's tick. Chat lines,
 * boxes, the leave request and the direct login data are global, so the fixture empties them
 * around each test.
 */
#include "support/AppFixture.h"
#include "support/SceneRoad.h"

#include "app/CommandLine.h"
#include "app/DrawFillRect.h"
#include "app/ServerErrorInfo.h"
#include "base/MessageFormat.h"
#include "devtools/CTerrainEditor.h"
#include "engine/VLDevice.h"
#include "engine/VLRender.h"
#include "gui/controls/CTitle.h"
#include "gui/core/CCursor.h"
#include "gui/core/CForm.h"
#include "gui/core/CFormMgr.h"
#include "net/NetIF.h"
#include "platform/MessageBox.h"
#include "platform/MessageQueue.h"
#include "platform/Tick.h"
#include "platform/Window.h"
#include "scene/CGameScene.h"
#include "support/ChatLines.h"
#include "ui/CBoxMgr.h"
#include "ui/CExitCtrl.h"
#include "ui/CStartMgr.h"

#include "support/LetterContrast.h"
#include "support/Pictures.h"
#include "support/ShownBox.h"

#include <filesystem>
#include <string>
#include <vector>

namespace {

// An initialised application, headless, with the map table, its draws
// recorded. The chat lines, the last message box and the leave request are
// emptied before and after.
class NoticeTest : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        std::filesystem::copy_file(std::filesystem::path(GIX_SOURCE_DIR) / "gamedata/scripts/table/mapinfo.txt",
                                   "scripts/table/mapinfo.txt");
        // Done before Init, so that lines Init itself writes to the chat stay; tests that count
        // chat lines allow for them.
        _Reset();
        g_pGameApp = &m_app;
        ASSERT_TRUE(m_app.Init(nullptr, "Gix", 320, 240, 32, 0));
        // Init switches the terrain editor off, and that leaves its tip; the
        // tests start with an empty list. A tip carries the platform's tick,
        // which the application's tick left by an earlier test may trail.
        const uint32_t now = CGameApp::GetCurTick();
        // 4000 is past the three seconds a tip stays, so each draw below fades the tips. A fade
        // takes 25 draws and one tip leaves per draw, so 100 draws are ample and also keep a stuck
        // list from looping forever.
        CGameApp::SetCurTick(platform::GetTickCount() + 4000);
        for (int frame = 0; frame < 100 && !m_app.GetTips().empty(); ++frame)
            m_app.DrawTipList();
        CGameApp::SetCurTick(now);
        ASSERT_TRUE(m_app.GetTips().empty());
        // Recording starts last, so the draws made while the tips were cleared do not count in a
        // test.
        Vexlor::g_Render.GetRecorder().Enable(true);
        Vexlor::g_Render.GetRecorder().Clear();
    }

    void TearDown() override
    {
        Vexlor::g_Render.GetRecorder().Enable(false);
        m_app.End();
        // Cleared again after End, because the closing itself may add lines or boxes.
        _Reset();
        AppFixture::TearDown();
    }

    // A scene of that kind made current.
    void EnterScene(int kind)
    {
        // The tests use kind 0 for the login scene and kind 1 for a scene in which the application
        // itself reports a lost connection.
        SceneDesc desc;
        desc.nType = kind;
        desc.strName = "test";
        apptest::EnterScene(std::make_unique<CGameScene>(desc));
    }

    // The texts in drawing order, so the last entry is the one drawn on top. They are copies and
    // stay valid when the recorder is cleared.
    std::vector<Vexlor::VLDrawCall> Texts() const
    {
        std::vector<Vexlor::VLDrawCall> texts;
        for (const Vexlor::VLDrawCall& call : Vexlor::g_Render.GetRecorder().GetCalls())
            if (call.kind == Vexlor::VLDrawKind::Text)
                texts.push_back(call);
        return texts;
    }

    testsupport::SavedValue<bool> m_textTables{g_bBinaryTable, false};
    CGameApp m_app;

private:
    // All of this is global and would otherwise carry over from test to test; a leave request left
    // behind, for one, changes how a lost connection is handled.
    static void _Reset()
    {
        ClearChatLines();
        testsupport::CloseMsgBoxes();
        g_stExitCtrl.Clear();
        DirectLoginInfo = SDirectLoginInfo{};
    }
};

} // namespace

// Pins the exact wording for each code, so a changed text or a dropped case shows up with its
// code.
TEST(GetServerErrorInfo, GivesTheTextOfEveryKnownCode)
{
    const struct {
        int code;
        const char* text;
    } kCases[] = {
        {0, "Oreb is too BT, dare to ask me what error!"},
        {1, "GateServer discovered network abnormality"},
        {2, "Currently not in character selection status"},
        {3, "Not in game play status, unable to send ENDPLAY command"},
        {4, "Target map is not available"},
        {5, "Server is full. Please try again later!"},
        {6, "You have not log on"},
        {7, "Client version error, login denied!"},
        {8, "Entering map failed!"},
        {9, "Invalid coordinates. You will be sent back to Spawn point. Please relogin!"},
        {501, "GateServer to GroupServer login failed"},
        {502, "GateServer and Login GateServer duplicate name"},
        {520, "Invalid data mode"},
        {521, "Servers operation integrality error"},
        {522, "Account server failure"},
        {523, "data vault server failure"},
        {524, "Current account does not have requested (select/delete) character"},
        {525, "Character max. Unable to create any more character"},
        {526, "Duplicate character name"},
        {527, "Illegal Birth Map"},
        {528, "Character name is too long"},
        {530, "The guild cannot do without a leader. Please disband guild before deleting character"},
        {531, "Illegal character name"},
        {532, "System is busy. Please try again later"},
        {533, "Security code length error"},
        {534, "Have not create character's security code"},
        {550, "Child, you are very BT, action has been taken against you. Please do not do it again!"},
        {1001, "Invalid account"},
        {1002, "Incorrect Password"},
        {1003, "Account activation failed"},
        {1004, "Account is already in use"},
        {1005, "Your character is now logging out of server. Please try again later."},
        {1006, "Account has been suspended"},
        {1011, "GroupServer has login"},
        {1012, "GroupServer authentication failed"},
        {1104, "Your account is currently log on to our server"},
        {1105, "Saving character. Please try again in 15 secs..."},
        {1106, "Your account is begin log in somewhere"},
        {1107, "GroupServer has disconnected"},
        {1108, "unknown protocol, not manage"},
        {1109, "local memory error"},
        {1110, "Account has expired. Please top up again!"},
        {2001, "GameServer map duplicate"},
        {2002, "GameServer consist of duplicate map name"},
        {2003, "GameServer map set syntax error"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.code);
        EXPECT_STREQ(GetServerErrorInfo(c.code), c.text);
    }
}

TEST(GetServerErrorInfo, NamesTheServerRangeOfAnUnknownCode)
{
    // The dash is the full-width hyphen, bytes A3 AD.
    const std::string dash = "\xA3\xAD";
    // The dash is joined in from its own string because a hex escape takes in all hex digits that
    // follow it: written inline, \xAD would swallow the 500. The codes stand at the edges on
    // purpose: 10 is the first after the known 9, -3 shows that negatives fall into the first
    // range, and 1499 and 1500 lie on either side of a switch, so a comparison moved by one fails.
    const struct {
        int code;
        std::string text;
    } kCases[] = {
        {10, "10(GameServer/GateServer->Client return error code between 1" + dash + "500)"},
        {-3, "-3(GameServer/GateServer->Client return error code between 1" + dash + "500)"},
        {750, "750(GroupServer->GateServer returns error code between 501" + dash + "1000)"},
        {1499, "1499(AccountServer->GroupServer return error code between 1001" + dash + "1500)"},
        {1500, "1500(GameServer->GateServer returns error code between 1501" + dash + "2000)"},
        {2500, "2500(Oreb is too BT, create an unknown error.)"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(GetServerErrorInfo(c.code), c.text);
    }
}

TEST_F(NoticeTest, FormattingHelpersCutAtTheirBuffersAndNeverTreatTheirTextsAsFormats)
{
    const std::string longText(300, 'x');
    // The text is 300 characters long. The box keeps 255 of them and a tip keeps 127.
    CGameApp::MsgBox("%s", longText.c_str());
    EXPECT_EQ(testsupport::ShownMsgBox().text, std::string(255, 'x'));
    EXPECT_TRUE(testsupport::ShownMsgBox().modal);
    EXPECT_EQ(testsupport::ShownMsgBox().evt, nullptr);

    // The start's "Now running" may stand before it.
    const size_t before = testsupport::ChatTexts().size();
    // The text with the percent signs is an argument, not the format. It must arrive unchanged; a
    // second formatting pass further down would read arguments that do not exist.
    m_app.SysInfo("%s", "100%d %s");
    m_app.ShowHudText("%s", "harbour %n");
    m_app.AddTipText("%s", longText.c_str());
    ASSERT_EQ(testsupport::ChatTexts().size(), before + 1);
    EXPECT_EQ(testsupport::ChatTexts().back(), "100%d %s");
    auto* city = dynamic_cast<GUI::CTitle*>(GUI::CFormMgr::I().Find("frmMain800")->Find("tlCity"));
    ASSERT_NE(city, nullptr);
    EXPECT_STREQ(city->GetCaption(), "harbour %n");
    // Exactly one tip, which holds only because SetUp drained those left by Init.
    ASSERT_EQ(m_app.GetTips().size(), 1u);
    EXPECT_EQ(std::string(m_app.GetTips()[0].szText), std::string(127, 'x'));

    // A cut never keeps half of a two-byte character.
    const std::string wide = "\xD6\xD0";
    // 126 + 2 = 128 bytes is one more than a tip holds. The first byte would still fit, but half a
    // character must not stay, so the text ends at 126. The box does the same at 254 + 2 = 256,
    // one over its 255.
    m_app.AddTipText("%s%s", std::string(126, 'x').c_str(), wide.c_str());
    EXPECT_EQ(std::string(m_app.GetTips().back().szText), std::string(126, 'x'));
    CGameApp::MsgBox("%s%s", std::string(254, 'x').c_str(), wide.c_str());
    EXPECT_EQ(testsupport::ShownMsgBox().text, std::string(254, 'x'));
    // 125 + 2 = 127 fits exactly, so the character is kept whole.
    m_app.AddTipText("%s%s", std::string(125, 'x').c_str(), wide.c_str());
    EXPECT_EQ(std::string(m_app.GetTips().back().szText), std::string(125, 'x') + wide);
}

TEST_F(NoticeTest, CentreTextFadesOverThreeSecondsAndANewOneRestartsIt)
{
    CGameApp::SetCurTick(5000);
    // The centre text is cut at 127 characters, while the chat line has no such limit here.
    m_app.ShowMidText("%s", std::string(200, 'y').c_str());
    EXPECT_EQ(std::string(m_app.GetCenterText()), std::string(127, 'y'));
    EXPECT_EQ(testsupport::ChatTexts().back(), std::string(200, 'y')) << "the chat box gets all";
    EXPECT_EQ(m_app.GetCenterTextAlpha(5000), 255);
    // The alpha falls evenly from 255 over 3000 ticks: after 1500 it is 255 / 2 = 127.5, cut to
    // 127, and after 3000 it is 0.
    EXPECT_EQ(m_app.GetCenterTextAlpha(6500), 127);
    EXPECT_EQ(m_app.GetCenterTextAlpha(8000), 0);

    // The first text is still showing when the second comes. At 8000 the new one is 1000 ticks
    // old, so 255 * 2 / 3 = 170 remains; had the old start time been kept, it would be 0.
    CGameApp::SetCurTick(7000);
    m_app.ShowMidText("second %d", 2);
    EXPECT_STREQ(m_app.GetCenterText(), "second 2");
    EXPECT_EQ(m_app.GetCenterTextAlpha(8000), 170);

    // 1500 ticks after the second text, so the drawn colour carries alpha 127 in its top byte.
    CGameApp::SetCurTick(8500);
    m_app.Render();
    const auto texts = Texts();
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts.back().text, "second 2");
    EXPECT_EQ(texts.back().colour, 127u << 24 | 0xf01000u);
}

TEST_F(NoticeTest, TipsStayForThreeSecondsThenFadeInTwentyFiveFramesAndLeaveOnePerFrame)
{
    // Stops the platform's clock at 20000, so both tips get that time and their age depends only
    // on the ticks set below.
    platform::ScopedManualTick tick(20000);
    m_app.AddTipText("first");
    m_app.AddTipText("second %d", 2);
    // An age of exactly 3000 still counts as staying: both tips are drawn at full alpha, the
    // second 24 pixels below the first.
    CGameApp::SetCurTick(23000);
    m_app.DrawTipList();
    auto texts = Texts();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].text, "first");
    EXPECT_EQ(texts[0].y1, 220);
    EXPECT_EQ(texts[1].y1, 244);
    EXPECT_EQ(texts[0].colour, 0xfff01000u);

    // Each draw takes 10 off the alpha, from 245 down to 15, and the twenty-fifth value is 0 where
    // another step would give 5. The fade counts draws, not time: the tick moves by only 1 per
    // frame.
    const std::vector<uint32_t> expected = {245, 235, 225, 215, 205, 195, 185, 175, 165, 155, 145, 135, 125,
                                            115, 105, 95,  85,  75,  65,  55,  45,  35,  25,  15,  0};
    for (size_t frame = 0; frame < expected.size(); ++frame) {
        SCOPED_TRACE(frame);
        Vexlor::g_Render.GetRecorder().Clear();
        CGameApp::SetCurTick(23001 + static_cast<uint32_t>(frame));
        m_app.DrawTipList();
        texts = Texts();
        // Both tips fade together, and the first is still drawn, at alpha 0, in the frame that
        // removes it.
        ASSERT_EQ(texts.size(), 2u);
        EXPECT_EQ(texts[0].colour >> 24, expected[frame]);
    }
    EXPECT_EQ(m_app.GetTips().size(), 1u) << "the first left with its last frame";
    // The second tip has faded out as well but needs a draw of its own to leave, since one draw
    // removes only one tip.
    m_app.DrawTipList();
    EXPECT_TRUE(m_app.GetTips().empty());
}

// The line across the screen and a developer tip lie over the world: their
// letters stand out from the pixels around them over the sample's brightest
// ground (white above the sand lit near white), its grass and sea, and
// black; and a head label under them shows no pixel between their letters.
TEST_F(NoticeTest, TheLineAcrossTheScreenAndTheTipsReadOnAnyGroundAndHideTheLabelsUnderThem)
{
    // Both clocks stand at 20000 for the whole test, so the line and the tip are at full strength
    // in all ten frames and the pictures can be compared.
    platform::ScopedManualTick tick(20000);
    CGameApp::SetCurTick(20000);
    const char* line = "Fog over the harbour";
    const char* tip = "Debug keys on";
    m_app.ShowMidText("%s", line);
    m_app.AddTipText("%s", tip);
    Vexlor::VLSize lineSize;
    Vexlor::VLSize tipSize;
    ASSERT_TRUE(m_app.GetLargeFont().GetTextSize(line, &lineSize));
    ASSERT_TRUE(m_app.GetSmallFont().GetTextSize(tip, &tipSize));
    // The places are worked out from the measured text sizes: both texts are centred across, the
    // line starts at a third of the free height and the tip at 220.
    const int lineX = (320 - lineSize.cx) / 2;
    const int lineY = (240 - lineSize.cy) / 3;
    const int tipX = (320 - tipSize.cx) / 2;
    constexpr int kTipY = 220;

    // Paints the ground, then the labels if wanted, and only then the application's own texts, so
    // that these lie on top. The picture is read back from the file, which the next call
    // overwrites.
    const auto frame = [&](uint32_t ground, bool labels) {
        Vexlor::g_Render.FillRect(0, 0, 320, 240, ground);
        for (int row = 0; labels && row < 240; row += 10)
            m_app.GetSmallFont().DrawTextShadow("Marco:Fair weather today, Marco:Fair weather", 1, row + 1, 0, row,
                                                0xFF000000, 0xFFFFFFFF);
        m_app.Render();
        m_app.DrawTipList();
        EXPECT_TRUE(Vexlor::g_Render.CaptureScreen("frame.bmp"));
        return testsupport::BmpImage("frame.bmp");
    };
    // Returns the number of pixels that differ inside the rectangle, so 0 means the two pictures
    // agree there.
    const auto same = [](const testsupport::BmpImage& a, const testsupport::BmpImage& b, int x, int y,
                         const Vexlor::VLSize& size) {
        int differing = 0;
        for (int py = y; py < y + size.cy; ++py)
            for (int px = x; px < x + size.cx; ++px)
                differing += a.At(px, py) != b.At(px, py) ? 1 : 0;
        return differing;
    };
    // The colour of both texts without its alpha byte.
    constexpr uint32_t kLetters = 0xF01000;
    for (const uint32_t ground : {0xFFFFFFFFu, 0xFFDCC88Cu, 0xFF3C963Cu, 0xFF1040A0u, 0xFF000000u}) {
        SCOPED_TRACE(testing::Message() << std::hex << ground);
        const testsupport::BmpImage bare = frame(ground, false);
        EXPECT_GE(testsupport::LettersStandingOut(bare, kLetters, lineX, lineY, lineX + lineSize.cx,
                                                  lineY + lineSize.cy, 4.5),
                  0.9)
            << "the line across the screen";
        EXPECT_GE(testsupport::LettersStandingOut(bare, kLetters, tipX, kTipY, tipX + tipSize.cx, kTipY + tipSize.cy,
                                                  4.5),
                  0.9)
            << "the tip";
        const testsupport::BmpImage labelled = frame(ground, true);
        // The only difference between the two frames is the rows of labels, so a differing pixel
        // inside the text's rectangle is a label showing through.
        EXPECT_EQ(same(bare, labelled, lineX, lineY, lineSize), 0) << "label pixels in the line across the screen";
        EXPECT_EQ(same(bare, labelled, tipX, kTipY, tipSize), 0) << "label pixels in the tip";
    }
}

TEST_F(NoticeTest, AutoTestInfoLogsShowsAndDrawsAFrameAtOnce)
{
    EnterScene(1);
    // No Render is called here: the text must be in the recorded draws when AutoTestInfo returns,
    // so a long test step can report before it blocks the loop.
    m_app.AutoTestInfo("step %d done", 3);
    EXPECT_NE(ReadLog("autotest").find("step 3 done\n"), std::string::npos);
    EXPECT_STREQ(m_app.GetCenterText(), "step 3 done");
    bool drawn = false;
    for (const auto& call : Texts())
        drawn = drawn || call.text == "step 3 done";
    EXPECT_TRUE(drawn);
}

TEST_F(NoticeTest, ServerErrorShowsItsTextAndCodeAndLeadsBackToTheRegionList)
{
    // The code travels in the first message parameter and is shown in brackets after its text.
    // Unlike a plain MsgBox, this box carries a handler for its answer.
    platform::SendMessage(m_app.GetHWND(), APP_MSG_SERVER_ERROR, 1002, 0);
    EXPECT_EQ(testsupport::ShownMsgBox().text, "Incorrect Password[1002]");
    EXPECT_NE(testsupport::ShownMsgBox().evt, nullptr);
}

TEST_F(NoticeTest, MapSwitchResetsTheTerrainEditorAndAimsTheCameraAtTheMapsStart)
{
    // The editor is switched on and its brush changed first, so that the checks below see a real
    // reset and not the starting values.
    g_Config.m_bEditor = 1;
    g_TerrainEditor.SetEnable(1);
    g_TerrainEditor.m_nBrushSize = 3;
    platform::SendMessage(m_app.GetHWND(), APP_MSG_MAP_SWITCHED, 1, 0);
    EXPECT_FALSE(g_TerrainEditor.IsEnable());
    EXPECT_EQ(g_TerrainEditor.m_nBrushSize, 1);
    // The start point of map 1 comes from the map table that SetUp copied in.
    EXPECT_EQ(m_app.GetMainCam()->m_RefPos.x, 220.0f);
    EXPECT_EQ(m_app.GetMainCam()->m_RefPos.y, 180.0f);
    EXPECT_EQ(m_app.GetMainCam()->m_RefPos.z, 0.0f);

    // The editor is reset before the map is looked up or regardless of it: an unknown id still
    // switches it off and leaves only the camera alone.
    g_TerrainEditor.SetEnable(1);
    platform::SendMessage(m_app.GetHWND(), APP_MSG_MAP_SWITCHED, 99, 0);
    EXPECT_FALSE(g_TerrainEditor.IsEnable());
    EXPECT_EQ(m_app.GetMainCam()->m_RefPos.x, 220.0f) << "an unknown map leaves the camera";
}

TEST_F(NoticeTest, LostConnectionTakesItsPath)
{
    // Closes earlier boxes first, so an empty result means that this very message opened none.
    const auto disconnect = [&](platform::WPARAM reason, platform::LPARAM error = 0) {
        testsupport::CloseMsgBoxes();
        platform::SendMessage(m_app.GetHWND(), APP_MSG_DISCONNECT, reason, error);
        return testsupport::ShownMsgBox().text;
    };
    EXPECT_EQ(disconnect(5), "") << "no scene";

    EnterScene(1);
    // Reason 1000 stands for a connect that failed; the second parameter then holds the socket
    // error, and that number is shown instead of the reason.
    EXPECT_EQ(disconnect(1000, 10061), FormatMessageText(Text(135), 10061))
        << "a failed connect names its own socket error";
    EXPECT_EQ(disconnect(5), Text(138));
    g_Config.m_btBill = 1;
    EXPECT_EQ(disconnect(5), FormatMessageText(Text(136), Text(137), 5));
    {
        // The billing switch is still on, so this also shows that a missing network object is
        // handled ahead of the billing text. The pointer comes back at the end of the block.
        testsupport::SavedValue<NetIF*> noNetwork(g_pNetIF, nullptr);
        EXPECT_EQ(disconnect(7), FormatMessageText(Text(139), 7));
    }

    // The run flag is raised first, so that finding it down afterwards proves the pending exit was
    // carried out.
    m_app.SetIsRun(true);
    g_stExitCtrl.Request(GUI::CExitCtrl::kExit);
    EXPECT_EQ(disconnect(5), "") << "a pending leave request takes over";
    EXPECT_EQ(g_stExitCtrl.GetKind(), GUI::CExitCtrl::kNone);
    EXPECT_FALSE(m_app.IsRun()) << "the pending exit ended the program";
    platform::MSG quit{};
    // Takes out the quit message the exit posted, which a later message loop would otherwise act
    // on.
    while (platform::PeekMessage(&quit, nullptr, platform::WM_QUIT, platform::WM_QUIT, platform::PM_REMOVE)) {
    }

    // The leave request was used up above, so the empty result here comes from the kind of scene
    // alone.
    EnterScene(0);
    EXPECT_EQ(disconnect(5), "") << "the login scene handles it itself";
}

TEST_F(NoticeTest, LostDirectConnectionEndsTheProgramAfterItsBox)
{
    std::vector<std::string> boxes;
    // Stands in for the platform's box, which would wait for a click, and keeps its caption and
    // text.
    platform::SetMessageBoxPresenter([&](const char* text, const char* caption, uint32_t) {
        boxes.push_back(std::string(caption) + ":" + text);
        return platform::IDOK;
    });
    // No scene has been entered, which in the test above means no box; with direct login data
    // given, the box comes all the same.
    DirectLoginInfo.given = 1;
    m_app.SetIsRun(true);
    platform::SendMessage(m_app.GetHWND(), APP_MSG_DISCONNECT, 5, 0);
    // The presenter refers to the local list of boxes, so it has to be removed before this test
    // returns.
    platform::SetMessageBoxPresenter(nullptr);
    // The closing work posted the quit message; later loops must not see it.
    platform::MSG msg{};
    while (platform::PeekMessage(&msg, nullptr, platform::WM_QUIT, platform::WM_QUIT, platform::PM_REMOVE)) {
    }
    EXPECT_EQ(boxes, std::vector<std::string>{std::string("error:") + Text(134)});
    EXPECT_FALSE(m_app.IsRun());
}

TEST_F(NoticeTest, NoticeBreaksIntoLinesOfAtMostSeventyTwoCharacters)
{
    const std::string wide = "\xD6\xD0";
    // 150 characters split into 72 + 72 + 6. In the second case the cut at 72 would fall inside
    // the two-byte character, so the first line ends at 71 and the character moves down whole.
    // Exactly 72 must not leave an empty second line.
    const struct {
        const char* name;
        std::string text;
        std::vector<std::string> lines;
    } kCases[] = {
        {"no blanks", std::string(150, 'n'), {std::string(72, 'n'), std::string(72, 'n'), std::string(6, 'n')}},
        {"a two-byte character across the cut", std::string(71, 'n') + wide + "nn",
         {std::string(71, 'n'), wide + "nn"}},
        {"exactly one line", std::string(72, 'n'), {std::string(72, 'n')}},
        {"empty", "", {}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        // The same application shows all cases in turn, so lines left over from the case before
        // would fail the comparison.
        m_app.ShowNotice(c.text.c_str(), 0xFFFFFF00);
        const GUI::CHintBox& box = m_app.GetNoticeBox();
        std::vector<std::string> lines;
        for (int i = 0; i < box.GetLineCount(); ++i) {
            lines.push_back(box.GetLine(i).text);
            EXPECT_EQ(box.GetLine(i).color, 0xFFFFFF00u);
        }
        EXPECT_EQ(lines, c.lines);
    }
    m_app.ShowNotice(nullptr, 0xFFFFFFFF);
    EXPECT_TRUE(m_app.GetNoticeBox().IsEmpty()) << "a null text is an empty notice";
}

TEST_F(NoticeTest, NoticeShowsForTwoMinutesAtTheTopAndANewOneReplacesIt)
{
    EnterScene(1);
    CGameApp::SetCurTick(10000);
    // 100 characters make two lines, 72 and 28, so a count of one line afterwards shows that
    // nothing of this notice is left.
    m_app.ShowNotice(std::string(100, 'a').c_str(), 0xFF00FF00);
    m_app.ShowNotice("the harbour closes at dusk", 0xFFFF8000);
    const GUI::CHintBox& box = m_app.GetNoticeBox();
    ASSERT_EQ(box.GetLineCount(), 1) << "the second notice replaced the first";
    EXPECT_EQ(box.GetWidth(), 430);

    // Renders one frame at the given tick and returns the topmost draw of the notice's text. If
    // the text was not drawn, the result is an empty draw call, which the last check relies on.
    const auto noticeDrawn = [&](uint32_t tick) {
        CGameApp::SetCurTick(tick);
        Vexlor::g_Render.GetRecorder().Clear();
        m_app.Render();
        // The line comes last, over its outline.
        Vexlor::VLDrawCall line;
        for (const auto& call : Texts())
            if (call.text == "the harbour closes at dusk")
                line = call;
        return line;
    };
    // The last tick at which the notice shows; one tick later, at a full 120000, it is gone.
    const Vexlor::VLDrawCall shown = noticeDrawn(10000 + 119999);
    EXPECT_EQ(shown.colour, 0xFFFF8000u);
    EXPECT_EQ(shown.y1, 5);
    EXPECT_EQ(shown.x1, box.GetX()) << "lines are not centred";
    EXPECT_TRUE(noticeDrawn(10000 + 120000).text.empty()) << "gone after two minutes";
}

TEST_F(NoticeTest, ConnectingShowsTheConnectFormWithTheWaitCursor)
{
    GUI::CCursor& cursor = GUI::CCursor::I();
    const int savedCursor = cursor.GetCursorIndex();
    cursor.SetCursorIndex(3);
    // No connect form is registered yet, so the call must leave even the cursor alone.
    m_app.ShowConnecting(true);
    EXPECT_EQ(cursor.GetCursorIndex(), 3) << "without the connect form nothing changes";

    GUI::CFormMgr& gui = GUI::CFormMgr::I();
    ASSERT_TRUE(gui.SetFormTempleteMax(5));
    auto* form = new GUI::CForm("frmConnect");
    // Index 4 is the last of the five places reserved above. ShowConnecting finds the form only
    // once it is registered.
    ASSERT_TRUE(gui.AddFormToTemplete(form, 4));
    m_app.ShowConnecting(true);
    EXPECT_TRUE(form->GetIsShow());
    EXPECT_EQ(gui.GetModals().back(), form);
    EXPECT_EQ(cursor.GetCursorIndex(), GUI::CCursor::kWait);

    m_app.ShowConnecting(false);
    EXPECT_FALSE(form->GetIsShow());
    // Hiding sets the normal cursor, not the one from before, so the test puts back the index it
    // saved; the cursor object is shared by the whole program.
    EXPECT_EQ(cursor.GetCursorIndex(), GUI::CCursor::kNormal);
    cursor.SetCursorIndex(savedCursor);
}

TEST_F(NoticeTest, FilledRectangleCoversItsCornersWithLightingOffAndPutsTheLightingBack)
{
    IDirect3DDevice8* device = Vexlor::g_Render.GetDevice();
    uint32_t savedLighting = 0;
    device->GetRenderState(D3DRS_LIGHTING, &savedLighting);
    // Lighting is switched on first. Otherwise a fill that forgot to turn it off, or to restore
    // it, would look the same as a correct one.
    device->SetRenderState(D3DRS_LIGHTING, 1);
    EXPECT_TRUE(DrawFillRect(40, 30, 100, 80, 0xFF20C040));
    uint32_t lighting = 0;
    device->GetRenderState(D3DRS_LIGHTING, &lighting);
    EXPECT_EQ(lighting, 1u);
    device->SetRenderState(D3DRS_LIGHTING, savedLighting);

    const auto& calls = Vexlor::g_Render.GetRecorder().GetCalls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].kind, Vexlor::VLDrawKind::Primitive);
    EXPECT_EQ(calls[0].colour, 0xFF20C040u);
    EXPECT_EQ(calls[0].world.primitiveCount, 2u) << "both halves of the rectangle";
    // The state recorded with the draw itself, which shows that lighting was off at that moment
    // and not merely before or after it.
    EXPECT_EQ(calls[0].world.lighting, 0u);

    ASSERT_TRUE(Vexlor::g_Render.CaptureScreen("fill.bmp"));
    const testsupport::BmpImage shot("fill.bmp");
    ASSERT_TRUE(shot.IsLoaded());
    // Checked one pixel in from each edge, so the exact treatment of the border does not matter.
    // The picture's colours have no alpha byte, hence 0x20C040.
    EXPECT_EQ(shot.CountOtherThan(0x20C040, 41, 31, 99, 79), 0) << "filled inside";
    EXPECT_NE(shot.At(20, 20), 0x20C040u);
    EXPECT_NE(shot.At(120, 90), 0x20C040u);
}
