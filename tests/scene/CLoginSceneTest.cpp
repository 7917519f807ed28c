// The login scene as the program enters it: its forms from the sample GUI
// scripts, the region and server lists of the sample server list, the input
// checks, the remembered account, the soft keyboard and the refused login.
#include "LoginSceneFixture.h"

#include "app/CommandLine.h"
#include "base/GameConfig.h"
#include "engine/VLDrawRecorder.h"
#include "engine/VLRender.h"
#include "app/ServerErrorInfo.h"
#include "gui/controls/CItem.h"
#include "gui/controls/CCheckBox.h"
#include "gui/controls/CEdit.h"
#include "gui/controls/CImage.h"
#include "gui/controls/CItemRow.h"
#include "gui/controls/CList.h"
#include "gui/controls/CListItems.h"
#include "gui/controls/CListView.h"
#include "gui/core/CForm.h"
#include "net/LoginRequests.h"
#include "platform/Process.h"
#include "platform/Random.h"
#include "platform/Tick.h"
#include "support/SavedValue.h"
#include "support/ShownBox.h"
#include "tables/CServerSet.h"
#include "ui/CBoxMgr.h"
#include "ui/social/IsValidName.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace LoginForms;

namespace {

// The rows sit three levels down: the view holds a list, and the list holds the items that are
// counted.
int RowCount(GUI::CListView* view) { return view->GetList()->GetItems()->GetCount(); }

// Writes the captions straight into the two edits instead of sending key presses. The edits belong
// to the account form, so every caller runs StartProgram first.
void TypeAccount(const char* account, const char* password)
{
    edtID->SetCaption(account);
    edtPassword->SetCaption(password);
}

// The servers of the tests: three in the first region, the second of them
// with three gates.
void WriteServerTables()
{
    // The columns are separated by tabs: the third is the region, and the last five are gate
    // addresses, where "0" stands for an unused place. The second row therefore has three gates,
    // and the first region gets three servers, an odd number for the split into two lists.
    testsupport::WriteFile("scripts/table/ServerSet.txt",
                           "0\tNorth\tLocal\t127.0.0.1\t0\t0\t0\t0\n"
                           "1\tSouth\tLocal\t127.0.0.1\t127.0.0.2\t127.0.0.3\t0\t0\n"
                           "2\tEast\tLocal\t127.0.0.1\t0\t0\t0\t0\n"
                           "3\tWest\tTest\t127.0.0.1\t0\t0\t0\t0\n");
    // The two other lists are written empty, so that the four servers above are the whole table.
    testsupport::WriteFile("scripts/table/ServerSet2.txt", "");
    testsupport::WriteFile("scripts/table/ServerSet3.txt", "");
}

} // namespace

// Each case pins one rule on the bytes. ASCII letters and digits count alone, while a lead byte
// takes the next byte with it, so C4 E3 BA C3 is read as two pairs. An empty name passes here;
// CheckInput refuses an empty account with a text of its own.
TEST(IsValidName, AcceptsLettersDigitsAndGbkPairsOnly)
{
    const struct {
        // A std::string keeps its length, so the case with a zero byte in the middle still holds
        // five bytes. A plain C string would end after "ab" and would be a valid name.
        std::string text;
        bool ok;
    } kCases[] = {
        {"", true},
        {"Sailor42", true},
        {"\xC4\xE3\xBA\xC3", true},      // two GBK characters
        {"a b", false},                  // blank
        {"a_b", false},                  // punctuation
        {"\xA1\xA1", false},             // the full-width space
        {"\xC4", false},                 // a character left open
        {"\xC4\x3F", false},             // trail byte below 0x40
        {"\xC4\x7F", false},
        {"\xC4\xFF", false},
        {"\x80", false},
        {"\xFF", false},
        {std::string("ab\0cd", 5), false},  // a zero byte inside the length
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.text);
        // The length goes in beside the pointer, because the name need not end at a zero byte.
        EXPECT_EQ(IsValidName(c.text.data(), static_cast<uint16_t>(c.text.size())), c.ok);
    }
    // Only the given length counts.
    EXPECT_TRUE(IsValidName("ab cd", 2));
}

// No user files are written before the start, so the account, the tick of the box and the empty
// remembered account are the scene's own defaults.
TEST_F(LoginSceneFixture, TheProgramStartsOnTheRegionFormWithTheDefaultsOfMissingUserFiles)
{
    ASSERT_TRUE(StartProgram());
    CLoginScene* scene = Scene();
    
    // An assertion and not an expectation, as the lines below call through the pointer.
    ASSERT_NE(scene, nullptr);
    EXPECT_NE(ReadLog("scene memory").find("CLoginScene Create\n"), std::string::npos);
    EXPECT_TRUE(frmArea->GetIsShow());
    EXPECT_TRUE(frmPathLogo->GetIsShow());
    EXPECT_FALSE(frmAccount->GetIsShow());
    EXPECT_EQ(scene->GetAccount(), "player");
    EXPECT_EQ(scene->GetTicket(), "gknjhk");
    EXPECT_TRUE(scene->IsRememberAccount());
    EXPECT_TRUE(chkID->GetIsChecked());
    EXPECT_EQ(scene->GetRememberedAccount(), "");
    EXPECT_TRUE(edtPassword->GetIsPassword());
    // The sample list's regions alternate between the two lists.
    const int regions = CServerSet::I()->GetRegionCnt();
    // With no region at all both counts below would be 0 and the test would pass without checking
    // anything.
    ASSERT_GE(regions, 1);
    // The first list gets the rounded-up half: five regions would give three here and two in the
    // other.
    EXPECT_EQ(lstRegion0->GetItems()->GetCount(), (regions + 1) / 2);
    EXPECT_EQ(lstRegion1->GetItems()->GetCount(), regions / 2);
}

TEST_F(LoginSceneFixture, AnOddServerCountPutsTheLastServerIntoTheFirstList)
{
    // The tables must be in place before the start, which reads them.
    WriteServerTables();
    ASSERT_TRUE(StartProgram());
    CLoginScene* scene = Scene();
    ASSERT_NE(scene, nullptr);
    CServerSet* servers = CServerSet::I();
    int oddRegion = -1;
    // Looks for the first region with an odd count above one; the three servers of the first
    // region qualify. A region with a single server would leave the second list empty and show
    // nothing about the split.
    for (int r = 0; r < servers->GetRegionCnt() && oddRegion < 0; ++r)
        if (servers->GetRegionServerCnt(r) % 2 == 1 && servers->GetRegionServerCnt(r) > 1)
            oddRegion = r;
    ASSERT_GE(oddRegion, 0);
    const int count = servers->GetRegionServerCnt(oddRegion);
    scene->FillServerList(oddRegion);
    // For three servers this is (3 + 1) / 2 = 2 rows in the first list and 3 / 2 = 1 in the
    // second.
    EXPECT_EQ(RowCount(lvServer0), (count + 1) / 2);
    EXPECT_EQ(RowCount(lvServer1), count / 2);
    // Servers 0 and 2 go into the first list, so the last server stands in its row 3 / 2 = 1.
    GUI::CItemRow* last = lvServer0->GetList()->GetItems()->GetItem(count / 2);
    ASSERT_NE(last, nullptr);
    // Column 1 of the row is the one that carries the server's name.
    EXPECT_STREQ(static_cast<GUI::CItem*>(last->GetIndex(1))->GetString(),
                 servers->GetRegionServerName(oddRegion, count - 1));
}

TEST_F(LoginSceneFixture, TheFormsStepForwardAndBack)
{
    ASSERT_TRUE(StartProgram());
    CLoginScene* scene = Scene();
    ASSERT_NE(scene, nullptr);
    // A click on the first region opens its servers.
    lstRegion0->GetItems()->Select(0);
    // The event is raised by hand, which selects nothing by itself; the row had to be selected
    // first.
    lstRegion0->evtMouseDown(lstRegion0, 0, 0, 0x01);
    EXPECT_EQ(scene->GetRegionIndex(), 0);
    EXPECT_FALSE(frmArea->GetIsShow());
    EXPECT_TRUE(frmServer->GetIsShow());
    // "btnYes" without a selection: server -1, and the connection fails with 169.
    lvServer0->GetList()->GetItems()->GetSelect()->Clear();
    lvServer1->GetList()->GetItems()->GetSelect()->Clear();
    ClickFormButton(frmServer, "btnYes");
    // A missing selection does not stop the step to the account form. It only shows when the
    // connection is tried.
    EXPECT_EQ(scene->GetServerIndex(), -1);
    EXPECT_TRUE(frmAccount->GetIsShow());
    TypeAccount("sailor", "secret");
    ClickFormButton(frmAccount, "btnYes");
    // The button only starts the attempt. The next FrameMove finds that it failed, shows the text
    // and goes back to the server form.
    EXPECT_EQ(scene->GetConnectState(), CLoginScene::kConnecting);
    scene->FrameMove(1);
    EXPECT_EQ(scene->GetConnectState(), CLoginScene::kIdle);
    EXPECT_EQ(TakeMsgBox(), Text(169));
    EXPECT_TRUE(frmServer->GetIsShow());
    EXPECT_FALSE(frmAccount->GetIsShow());
    // "btnNo" steps back to the regions, and on the regions quits.
    ClickFormButton(frmServer, "btnNo");
    EXPECT_TRUE(frmArea->GetIsShow());
    // Checked between the two presses, so that a step back which also ended the program would be
    // noticed.
    EXPECT_TRUE(g_pGameApp->IsRun());
    ClickFormButton(frmArea, "btnNo");
    EXPECT_FALSE(g_pGameApp->IsRun());
}

TEST_F(LoginSceneFixture, RefusedInputShowsItsTextAndSendsNothing)
{
    ASSERT_TRUE(StartProgram());
    CLoginScene* scene = Scene();
    ASSERT_NE(scene, nullptr);
    // The password cases sit on both sides of the limit: four characters are refused and five are
    // accepted. "bad name" fails on its blank, by the rule tested in IsValidName.
    const struct {
        const char* account;
        const char* password;
        int text;  // 0: accepted
    } kCases[] = {
        {"", "secret", 174}, {"bad name", "secret", 51}, {"sailor", "1234", 175}, {"sailor", "12345", 0},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.account + std::string("/") + c.password);
        TypeAccount(c.account, c.password);
        EXPECT_EQ(scene->CheckInput(), c.text == 0);
        // The accepted pair must leave no box at all. Taking the box also clears it, otherwise the
        // text of the case before would still be found here.
        EXPECT_EQ(TakeMsgBox(), c.text ? Text(c.text) : "");
    }
    // The typed account has replaced the default "player".
    EXPECT_EQ(scene->GetAccount(), "sailor");
}

TEST_F(LoginSceneFixture, TheRememberedAccountIsReadAndSavedAsRawBytes)
{
    // The folder and both files have to exist before the start, as the scene reads them when it is
    // made.
    fs::create_directories("user");
    testsupport::WriteFile("user/checkid.txt", "0");
    testsupport::WriteFile("user/username.txt", "captain\r\n");
    ASSERT_TRUE(StartProgram());
    CLoginScene* scene = Scene();
    ASSERT_NE(scene, nullptr);
    // A trailing line end leaves an empty last line.
    EXPECT_EQ(scene->GetRememberedAccount(), "");
    // The "0" in the file switches remembering off, while a missing file leaves it on.
    EXPECT_FALSE(scene->IsRememberAccount());

    TypeAccount("captain", "secret");
    // SaveAccount goes by the box as it is now, not by the "0" that was read at the start.
    chkID->SetIsChecked(true);
    scene->SaveAccount();
    EXPECT_EQ(testsupport::ReadFile("user/checkid.txt"), "1");
    // The name is saved without a line end. With one, the next start would read an empty account,
    // as seen above.
    EXPECT_EQ(testsupport::ReadFile("user/username.txt"), "captain");
    chkID->SetIsChecked(false);
    scene->SaveAccount();
    EXPECT_EQ(testsupport::ReadFile("user/checkid.txt"), "0");
    // Saving with the box cleared empties the file, so the old name does not stay on the disk.
    EXPECT_EQ(testsupport::ReadFile("user/username.txt"), "");

    // An unwritable place is skipped without a word.
    fs::remove_all("user");
    // A plain file with the folder's name makes both paths impossible to open, whatever rights the
    // test runs with.
    testsupport::WriteFile("user", "not a folder");
    chkID->SetIsChecked(true);
    scene->SaveAccount();
    EXPECT_EQ(TakeMsgBox(), "");
    // The failed save has neither removed the file nor put a folder in its place.
    EXPECT_TRUE(fs::is_regular_file("user"));
}

TEST_F(LoginSceneFixture, TheSoftKeyboardTypesIntoTheEditThatLastHadFocus)
{
    ASSERT_TRUE(StartProgram());
    ASSERT_NE(Scene(), nullptr);
    edtID->SetCaption("");
    // Setting a caption gives no focus. The event is raised by hand, because it is what makes this
    // edit the keyboard's target.
    edtID->evtActive(edtID);
    auto press = [](const char* key) { ClickFormButton(frmKeyboard, key); };
    // Each of the 32 symbol keys.
    const char* const kSymbols[] = {
        "btnOther101", "btnOther102", "btnOther103", "btnOther104", "btnOther105", "btnOther106", "btnOther107",
        "btnOther108", "btnOther109", "btnOther110", "btnOther111", "btnOther112", "btnOther113", "btnOther114",
        "btnOther201", "btnOther202", "btnOther203", "btnOther204", "btnOther301", "btnOther302", "btnOther303",
        "btnOther304", "btnOther401", "btnOther402", "btnOther403", "btnOther404", "btnOther501", "btnOther502",
        "btnOther503", "btnOther504", "btnOther505", "btnOther506",
    };
    // The keys are pressed in the order of the array, so the key at place n must give character n
    // of the expected text: 14 from the first row, 4 each from the next three and 6 from the last.
    for (const char* key : kSymbols)
        press(key);
    EXPECT_STREQ(edtID->GetCaption(), "~!@#$%^&*()_+|`-=\\{}[]:\";'<>?,./");

    edtID->SetCaption("");
    // Shift changes the letter but not the digit: "a7" without it, "A7" with it.
    chkShift->SetIsChecked(false);
    press("btnA");
    press("btn7");
    chkShift->SetIsChecked(true);
    press("btnA");
    press("btn7");
    // The shift box lies on the same form as the keys, but pressing it must add no character.
    press("chkShift");
    EXPECT_STREQ(edtID->GetCaption(), "a7A7");
    press("btnDel");
    EXPECT_STREQ(edtID->GetCaption(), "a7A");
    edtID->SetCaption("");
    // Deleting from an empty edit leaves it empty.
    press("btnDel");
    EXPECT_STREQ(edtID->GetCaption(), "");

    // The password edit becomes the target once it has focus.
    edtPassword->evtActive(edtPassword);
    press("btn5");
    EXPECT_STREQ(edtPassword->GetCaption(), "5");
    EXPECT_STREQ(edtID->GetCaption(), "");

    // The keyboard has to be shown first, or the check that the button hides it would prove
    // nothing.
    ShowKeyboard(true);
    press("btnClose");
    EXPECT_FALSE(frmKeyboard->GetIsShow());
    EXPECT_TRUE(imgLogo1->GetIsShow());
}

TEST_F(LoginSceneFixture, ARefusedLoginForAnOldClientAsksAboutTheUpdate)
{
    ASSERT_TRUE(StartProgram());
    CLoginScene* scene = Scene();
    ASSERT_NE(scene, nullptr);
    // The flag is global and the first answer sets it, so the test starts from a known 0.
    testsupport::SavedValue<uint8_t> launcher{g_RunLauncherOnExit, 0};

    // Code 7 brings up a box with a choice in place of the plain message box that 1001 gets
    // further down.
    scene->ShowLoginError(7, "NetLoginFailure");
    EXPECT_EQ(testsupport::ShownSelectBox().text, Text(181));
    ASSERT_NE(testsupport::ShownSelectBox().evt, nullptr);
    // The box's callback is called directly with the answer: 2 is yes, which asks for the launcher
    // and ends the program, and 0 is no.
    testsupport::ShownSelectBox().evt(nullptr, 2, 0, 0, 0);
    EXPECT_EQ(g_RunLauncherOnExit, 1);
    EXPECT_FALSE(g_pGameApp->IsRun());

    // No: the update page opens through the program helper, never a shell.
    g_RunLauncherOnExit = 0;
    platform::SetProgramCommand(GameConfig::kBrowserProgram, "/bin/sh");
    testsupport::ShownSelectBox().evt(nullptr, 0, 0, 0, 0);
    // The command is set again at once, so that the value from above does not outlast this step.
    platform::SetProgramCommand(GameConfig::kBrowserProgram, "");
    EXPECT_EQ(g_RunLauncherOnExit, 0);

    // A code without special handling shows the text of GetServerErrorInfo, and the log gets the
    // caller's label together with the code.
    scene->ShowLoginError(1001, "NetLoginFailure");
    EXPECT_EQ(TakeMsgBox(), GetServerErrorInfo(1001));
    EXPECT_NE(ReadLog("error").find("NetLoginFailure Error, Code:1001"), std::string::npos);
}

TEST_F(LoginSceneFixture, PickGateAddressChoosesFromTheServersAddressesAndLogsTheChoice)
{
    WriteServerTables();
    ASSERT_TRUE(StartProgram());
    // The manual tick and the seed further down are the same number, because the pick is the first
    // random number after seeding with the tick.
    platform::ScopedManualTick tick(1234);
    CServerSet* servers = CServerSet::I();
    int region = -1;
    int server = -1;
    // Both loops stop at the first server with more than one gate. With a single gate the
    // remainder would be 0 whatever the random number, and the choice would go untested.
    for (int r = 0; r < servers->GetRegionCnt() && region < 0; ++r)
        for (int i = 0; i < servers->GetRegionServerCnt(r) && region < 0; ++i)
            if (GetServerInfo(servers->GetRegionServerID(r, i))->btGateNum > 1) {
                region = r;
                server = i;
            }
    ASSERT_GE(region, 0);
    CServerInfo* info = GetServerInfo(servers->GetRegionServerID(region, server));
    platform::SRand(1234);
    // This draw already moves the generator on. PickGateAddress finds the same number only because
    // it seeds again itself.
    const int expected = platform::Rand() % info->btGateNum;
    const char* address = PickGateAddress(region, server);
    ASSERT_NE(address, nullptr);
    EXPECT_STREQ(address, info->szGateIP[expected]);
    EXPECT_NE(ReadLog("connect").find("Select Region"), std::string::npos);
    EXPECT_NE(ReadLog("connect").find(info->szDataName), std::string::npos);

    // Both ends of the range give null: -1, which stands for no selection, and the count, which is
    // one past the last server.
    EXPECT_EQ(PickGateAddress(region, -1), nullptr);
    EXPECT_EQ(PickGateAddress(region, servers->GetRegionServerCnt(region)), nullptr);
}

TEST_F(LoginSceneFixture, TheBackgroundFillsTheScreenUnderTheRegionForm)
{
    ASSERT_TRUE(StartProgram());
    ASSERT_NE(Scene(), nullptr);
    // The loading screen of the scene switch ends.
    EndLoadingScreen();
    // The first frame runs unrecorded and the second is recorded, so the calls are those of one
    // whole frame.
    for (uint32_t tick = 1; tick <= 2; ++tick) {
        Vexlor::g_Render.GetRecorder().Enable(tick == 2);
        CGameApp::SetCurTick(tick);
        // The qualified name calls the base class version directly and passes by any override in
        // CGameApp.
        g_pGameApp->Vexlor::VLGameApp::FrameMove(tick);
        g_pGameApp->Vexlor::VLGameApp::Render();
    }
    // Copied before the recorder is switched off, so the list no longer depends on it.
    const std::vector<Vexlor::VLDrawCall> calls = Vexlor::g_Render.GetRecorder().GetCalls();
    Vexlor::g_Render.GetRecorder().Enable(false);
    int background = -1;
    int area = -1;
    // The index in the list is the drawing order. Only the first match of each kind is kept, hence
    // the checks for a value still below 0.
    for (size_t i = 0; i < calls.size(); ++i) {
        const Vexlor::VLDrawCall& call = calls[i];
        if (background < 0 && call.text.find("new_login.jpg") != std::string::npos) {
            background = static_cast<int>(i);
            EXPECT_EQ(call.x1, 0);
            EXPECT_EQ(call.y1, 0);
            EXPECT_EQ(call.x2, 1024);
            EXPECT_EQ(call.y2, 768);
        }
        // The call is matched to the form by its top left corner.
        if (area < 0 && call.x1 == frmArea->GetX() && call.y1 == frmArea->GetY())
            area = static_cast<int>(i);
    }
    ASSERT_GE(background, 0);
    // This also fails if the form was never found, since its index is then still -1.
    EXPECT_GT(area, background) << "the region form draws over the background";
    // A picture is written only when the variable is set, and its value is the file name.
    if (const char* shot = std::getenv("GIX_LOGIN_SHOT")) {
        EXPECT_TRUE(Vexlor::g_Render.CaptureScreen(shot));
    }
}
