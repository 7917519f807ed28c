// Leaving the world at the test gate, through the system menu's questions:
// quitting, back to the character list with a live or a dead link, back to
// the login, and the server's leave countdown; then the second password's
// windows on the sample forms: the rule, the digit pad and the requests the
// gate checks against the account's digest.
#include "LoginSceneFixture.h"

#include "app/CommandLine.h"
#include "base/MessageFormat.h"
#include "engine/VLRender.h"
#include "gui/controls/CEdit.h"
#include "gui/controls/CImage.h"
#include "gui/controls/CTextButton.h"
#include "gui/core/CCursor.h"
#include "gui/core/CForm.h"
#include "gui/core/CFormMgr.h"
#include "net/GameRequests.h"
#include "net/LoginRequests.h"
#include "net/NetIF.h"
#include "platform/Tick.h"
#include "scene/CSelectChaScene.h"
#include "tools/gate/GateBag.h"
#include "tools/gate/GateShip.h"
#include "ui/CDoublePwdMgr.h"
#include "ui/CEquipMgr.h"
#include "ui/CExitCtrl.h"
#include "ui/CSystemMgr.h"
#include "ui/EnterMapTime.h"
#include "world/CCharacter.h"
#include "world/CShadeEff.h"
#include "world/ShadowOption.h"

#include "support/ChatLines.h"
#include "support/SavedValue.h"
#include "support/Pictures.h"
#include "support/ScopedWorkDir.h"
#include "support/ShownBox.h"
#include "support/Xvfb.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace {

using GUI::CDoublePwdMgr;
using GUI::CExitCtrl;

// Each of these five numbers is handed to WaitForCommand, which picks that request out of what the
// client has sent; a test then reads the packet's strings in their order.
constexpr uint16_t kLogout = 432;
constexpr uint16_t kEndPlay = 434;
constexpr uint16_t kDoublePwdCreate = 346;
constexpr uint16_t kKitbagUnlock = 32;
constexpr uint16_t kDelCha = 436;
// MD5 of "123456", upper case.
constexpr const char* kDigest123456 = "E10ADC3949BA59ABBE56E057F20F883E";
// Set for the run in a real window: where that run leaves its screenshot.
constexpr const char* kShotVariable = "GIX_PAD_SHOT";

// Null when the form has no control of that name or the control is no CEdit, since dynamic_cast
// passes a null on. The form itself must exist.
GUI::CEdit* Edit(GUI::CForm* form, const char* name) { return dynamic_cast<GUI::CEdit*>(form->Find(name)); }

GUI::CForm* Form(const char* name) { return GUI::CFormMgr::I().Find(name); }

// A press and release of the left button at (x, y), as the mouse gives it;
// the mouse stays there for the frames that follow.
void ClickAt(int x, int y)
{
    g_pGameApp->SetMouseXY(x, y);
    // The press carries both flags in one call and the release follows in a second one at the same
    // point, so that both land on the same control.
    GUI::CFormMgr::I().MouseRun(x, y, 0x01 | 0x08);
    GUI::CFormMgr::I().MouseRun(x, y, 0x10);
}

// The player's click that brings a second password's form to the front:
// into its first edit, or on the pad beside the digits.
void ClickIntoPwdForm(GUI::CForm* form)
{
    if (form == Form("frmDoublePwdInput")) {
        // A fixed point inside the pad: with its corner at (300, 200) the click lands on (320,
        // 320). It has to miss the digit buttons, or the click would type a digit.
        ClickAt(form->GetLeft() + 20, form->GetTop() + 120);
        return;
    }
    // The first edit in the form's own order is hit in its middle: one reaching from 100 to 180
    // across is clicked at 140. A form without an edit gets no click, so callers check afterwards
    // which form is active.
    for (GUI::CCompent* control : form->GetAllCompents())
        if (dynamic_cast<GUI::CEdit*>(control)) {
            ClickAt((control->GetX() + control->GetX2()) / 2, (control->GetY() + control->GetY2()) / 2);
            return;
        }
}

// Every file of the log folder, read whole.
std::string AllLogs()
{
    std::string all;
    // The path is relative to the working directory. The order of the files is unspecified, which
    // does no harm because the callers only search the joined text.
    for (const auto& entry : std::filesystem::recursive_directory_iterator("log"))
        if (entry.is_regular_file())
            all += testsupport::ReadFile(entry.path());
    return all;
}

// Starts every test in the world as Ines of the account purser, at a gate of its own with a bag
// installed. The link is up at that point, so a test can go straight to the way of leaving it is
// about.
class LeaveAtTheGateTest : public GateWorldFixture {
protected:
    void SetUp() override
    {
        GateWorldFixture::SetUp();
        // The gate comes before EnterWorld, which takes the port to connect to from it.
        m_gate = std::make_unique<gixgate::Gate>(SampleWorldWithoutSchedule());
        m_bag = gixgate::GateBag::Install(*m_gate);
        ASSERT_TRUE(EnterWorld(*m_gate, "purser", "purser", "Ines"));
        // Drops whatever entering the world said, so that the countdown test can compare the
        // complete chat with its two expected lines.
        g_ChatLines.clear();
    }
    void TearDown() override
    {
        // The manager is a global and outlives the program, so its mode would carry over into the
        // next test. The forms are closed before the base class clears the form manager.
        g_stDoublePwdMgr.CloseAllForm();
        g_stDoublePwdMgr.SetMode(0);
        GateWorldFixture::TearDown();
    }

    // Clicks btnYes of the question as the system menu shows it.
    static void Answer(GUI::CForm* question)
    {
        // ASSERT_NE leaves only this helper when it fails; the calling test goes on with its next
        // line.
        ASSERT_NE(question, nullptr);
        question->Show();
        // ClickFormButton calls the form's mouse event directly with the button as sender, so
        // neither the mouse position nor the form in front matters here.
        ClickFormButton(question, "btnYes");
        EXPECT_FALSE(question->GetIsShow()) << "an answer hides the question";
    }

    // Both members are destroyed after TearDown has stopped the program, so the gate is still
    // there while the client shuts down. The bag's pointer, declared later, is released first.
    std::unique_ptr<gixgate::Gate> m_gate;
    std::shared_ptr<gixgate::GateBag> m_bag;
};

TEST_F(LeaveAtTheGateTest, QuittingLogsOutClosesTheLinkAndEndsTheProgramAtOnce)
{
    // Set right before the answer, so that the false read after it can only come from the click.
    g_pGameApp->SetIsRun(true);
    // A time other than 0 at the start gives the check for 0 at the end its meaning.
    ASSERT_NE(GetEnterMapTime(), 0u);
    Answer(g_stSystemMgr.GetAskExitForm());
    EXPECT_FALSE(g_pGameApp->IsRun()) << "the program ends within the click";
    EXPECT_TRUE(m_gate->WaitForCommand(kLogout));
    EXPECT_TRUE(m_gate->WaitForSessionEnd());
    EXPECT_EQ(GetEnterMapTime(), 0u);
    EXPECT_EQ(g_stExitCtrl.GetKind(), CExitCtrl::kNone);
}

TEST_F(LeaveAtTheGateTest, ChangingCharacterWaitsForTheListWhileTheLinkHolds)
{
    Answer(g_stSystemMgr.GetAskChangeForm());
    EXPECT_TRUE(m_gate->WaitForCommand(kEndPlay));
    // Scene() casts the current scene to CLoginScene, so a pointer here proves the change of scene
    // and not merely that some scene is running.
    ASSERT_NE(Scene(), nullptr) << "the login scene's script ran";
    EXPECT_EQ(GetEnterMapTime(), 0u);
    EXPECT_FALSE(LoginForms::frmAccount->GetIsShow()) << "the forms wait for the list";
    EXPECT_FALSE(LoginForms::frmServer->GetIsShow());
    EXPECT_TRUE(g_pNetIF->IsConnected()) << "the link stays for the list";
    // RunUntil moves the current scene and pumps the link until the condition holds or 60 seconds
    // have passed. The reply with the characters is handled in here, which is why the hidden forms
    // and the live link are checked before it.
    EXPECT_TRUE(RunUntil([] { return CSelectChaScene::GetCurrScene() != nullptr; })) << "934 brings the list";
}

TEST_F(LeaveAtTheGateTest, ChangingCharacterOnADeadLinkShowsTheRegionForm)
{
    m_gate->CloseSession();
    // The client learns of the closed session only while its link is pumped; without this wait
    // ChangeCha could still find the link connected.
    ASSERT_TRUE(RunUntil([] { return !g_pNetIF->IsConnected(); }));
    g_stExitCtrl.ChangeCha();
    ASSERT_NE(Scene(), nullptr);
    // With the link gone no list can arrive, so the player gets the form to start a new connection
    // from instead of waiting with all forms hidden.
    EXPECT_TRUE(LoginForms::frmArea->GetIsShow());
    EXPECT_EQ(GetEnterMapTime(), 0u);
}

TEST_F(LeaveAtTheGateTest, ReloginLogsOutAndShowsTheRegionForm)
{
    Answer(g_stSystemMgr.GetAskReloginForm());
    // Unlike the change of character, which sends kEndPlay and keeps the link, this way sends
    // kLogout and the session ends as well.
    EXPECT_TRUE(m_gate->WaitForCommand(kLogout));
    ASSERT_NE(Scene(), nullptr);
    EXPECT_TRUE(LoginForms::frmArea->GetIsShow());
    EXPECT_EQ(GetEnterMapTime(), 0u);
    EXPECT_TRUE(m_gate->WaitForSessionEnd());
}

TEST_F(LeaveAtTheGateTest, TheServersCountdownSaysItsSecondsAndItsCancellation)
{
    ASSERT_TRUE(m_gate->Send(gixgate::ExitCountdown(15000)));
    // An end time other than 0 means that a countdown is running; the cancellation sets it back to
    // 0. Waiting for it here makes sure that the first message was handled before the second is
    // sent.
    ASSERT_TRUE(RunUntil([] { return g_stExitCtrl.GetCountdownEnd() != 0; }));
    ASSERT_TRUE(m_gate->Send(gixgate::ExitCancelled()));
    ASSERT_TRUE(RunUntil([] { return g_stExitCtrl.GetCountdownEnd() == 0; }));
    // The packet's 15000 appears in the text as 15, so milliseconds are turned into seconds.
    // Comparing the whole chat also rules out further lines, such as one for each second.
    EXPECT_EQ(testsupport::ChatTexts(),
              (std::vector<std::string>{FormatMessageText(Text(776), 15), Text(777)}));
}

TEST_F(LeaveAtTheGateTest, TheCreateFormRefusesABrokenPasswordAndSendsTheDigestOfAGoodOne)
{
    g_stDoublePwdMgr.ShowCreateForm();
    GUI::CForm* form = Form("frmDoublePwdCreate");
    GUI::CEdit* pwd = Edit(form, "edtDoublePwdCreate");
    GUI::CEdit* retry = Edit(form, "edtDoublePwdCreateRetry");
    ASSERT_TRUE(form->GetIsShow());
    EXPECT_TRUE(Form("frmDoublePwdInfo")->GetIsShow());
    // The note hangs directly below the form: its top equals the form's bottom, with no gap
    // between them.
    EXPECT_EQ(Form("frmDoublePwdInfo")->GetTop(), form->GetBottom());
    EXPECT_EQ(Form("frmDoublePwdInput")->GetLeft(), form->GetRight()) << "the pad stands at the form's right";
    EXPECT_TRUE(pwd->GetIsPassword() && retry->GetIsPassword());

    // The cases also fix the order of the checks. "1a3" is too short as well, yet it gets 797 like
    // the empty one, so the digits are checked before the length. 5 and 13 digits get 798, and 799
    // is for two entries that are good but differ.
    const struct {
        const char* pwd;
        const char* retry;
        int text;
    } kRefused[] = {
        {"12345", "12345", 798}, {"1a3", "1a3", 797}, {"1234567890123", "1234567890123", 798},
        {"123456", "123457", 799}, {"", "", 797}};
    for (const auto& c : kRefused) {
        SCOPED_TRACE(c.pwd);
        // Both edits are filled anew in each round because a refusal wipes them, as the end of the
        // loop checks.
        pwd->SetCaption(c.pwd);
        retry->SetCaption(c.retry);
        ClickFormButton(form, "btnYes");
        // TakeMsgBox also closes the box, so each case reads its own text and not the one before.
        EXPECT_EQ(TakeMsgBox(), Text(c.text));
        EXPECT_STREQ(pwd->GetCaption(), "");
        EXPECT_STREQ(retry->GetCaption(), "");
    }

    pwd->SetCaption("123456");
    retry->SetCaption("123456");
    ClickFormButton(form, "btnYes");
    std::optional<gixgate::GatePacket> create = m_gate->WaitForCommand(kDoublePwdCreate);
    // WaitForCommand gives an empty optional if the request does not come, so this check has to
    // stand before the packet is read.
    ASSERT_TRUE(create);
    EXPECT_EQ(create->String(), kDigest123456);
    EXPECT_STREQ(pwd->GetCaption(), "") << "wiped after the request";
    EXPECT_STREQ(retry->GetCaption(), "");
    // The request is out but its reply has not been handled, so the wait cursor still stands.
    EXPECT_EQ(GUI::CCursor::I().GetCursorIndex(), GUI::CCursor::kWait);
}

TEST_F(LeaveAtTheGateTest, GivingUpTheCreateFormEndsALauncherStartOrGoesBackToTheLogin)
{
    {
        // SavedValue puts the old flag back at the end of the block; the second half therefore
        // runs as a start without the launcher.
        testsupport::SavedValue<bool> launcher(g_bCmdLineLogin, true);
        g_pGameApp->SetIsRun(true);
        g_stDoublePwdMgr.ShowCreateForm();
        ClickFormButton(Form("frmDoublePwdCreate"), "btnNo");
        EXPECT_FALSE(g_pGameApp->IsRun());
    }
    // The first half only cleared the run flag. The program object and the forms are still there,
    // since the test drives them itself and no main loop ends on that flag.
    g_stDoublePwdMgr.ShowCreateForm();
    ClickFormButton(Form("frmDoublePwdCreate"), "btnNo");
    EXPECT_TRUE(m_gate->WaitForCommand(kLogout));
    EXPECT_TRUE(m_gate->WaitForSessionEnd());
    EXPECT_NE(Scene(), nullptr) << "the login scene";
}

TEST_F(LeaveAtTheGateTest, ThePadTypesIntoTheFocusedEditUpToTwelveDigits)
{
    g_stDoublePwdMgr.ShowAlterForm();
    GUI::CForm* pad = Form("frmDoublePwdInput");
    GUI::CEdit* fresh = Edit(Form("frmDoublePwdAlter"), "edtDoublePwdAlterNew");
    // The pad types into its target, and the target follows the focus, so the edit is made active
    // before the first digit.
    GUI::CCompent::SetActive(fresh);
    ASSERT_EQ(g_stDoublePwdMgr.GetPadTarget(), fresh) << "a focused edit becomes the pad's target";
    // Fourteen clicks offer 0 to 9 and then 0, 1, 2, 3. The first twelve give 012345678901, and
    // the last 2 and 3 are dropped.
    for (int i = 0; i < 14; ++i)
        ClickFormButton(pad, ("btnNum" + std::to_string(i % 10)).c_str());
    fresh->RefreshText();
    EXPECT_STREQ(fresh->GetCaption(), "012345678901");
    ClickFormButton(pad, "btnClear");
    EXPECT_STREQ(fresh->GetCaption(), "");
    // The active control is kept for the whole GUI, so the focus is given up before the form with
    // this edit goes away.
    GUI::CCompent::SetActive(nullptr);
}

// Equal draws do not count: with a seed whose draws hold an equal pair the
// pad still ends after exactly ten exchanges.
TEST_F(LeaveAtTheGateTest, ASeededShuffleMakesTenRealExchanges)
{
    GUI::CForm* pad = Form("frmDoublePwdInput");
    // The positions of the ten buttons, indexed by digit: entry 3 is where btnNum3 stands.
    auto places = [&] {
        std::vector<std::pair<int, int>> at;
        for (int digit = 0; digit < 10; ++digit) {
            GUI::CGuiData* button = pad->Find(("btnNum" + std::to_string(digit)).c_str());
            at.emplace_back(button->GetLeft(), button->GetTop());
        }
        return at;
    };
    uint32_t seed = 1;
    // Looks for the first seed with an equal pair among its first ten pairs. About 35 percent of
    // seeds have none (0.9 to the tenth power), so the search ends after a few tries.
    for (;; ++seed) {
        std::mt19937 draws(seed);
        std::uniform_int_distribution<int> digit(0, 9);
        bool equal = false;
        for (int i = 0; i < 10 && !equal; ++i)
            equal = digit(draws) == digit(draws);
        if (equal)
            break;
    }
    std::vector<std::pair<int, int>> expected = places();
    // A new generator with the same seed starts the sequence over from its first draw, as the pad
    // does after SeedDigitPad.
    std::mt19937 draws(seed);
    std::uniform_int_distribution<int> digit(0, 9);
    // Counts exchanges and not draws: the pair 3, 3 uses up two draws and changes nothing, and the
    // pair 3, 7 after it is the one that counts. With the seed found above this takes more than
    // ten pairs.
    for (int swaps = 0; swaps < 10;) {
        const int a = digit(draws);
        const int b = digit(draws);
        if (a != b) {
            std::swap(expected[static_cast<size_t>(a)], expected[static_cast<size_t>(b)]);
            ++swaps;
        }
    }
    // The shuffle exchanges the buttons from where they stand now, so the expected places had to
    // be taken before it. The result matches only while the pad draws with the same engine,
    // distribution and range.
    g_stDoublePwdMgr.SeedDigitPad(seed);
    g_stDoublePwdMgr.ShuffleDigitPad();
    EXPECT_EQ(places(), expected);
}

TEST_F(LeaveAtTheGateTest, TheBagUnlocksOnlyWithTheAccountsSecondPassword)
{
    CS_KitbagLock();
    // The bag counts as locked only once the gate's answer has been handled, and btnLock asks for
    // the password only to open a locked bag.
    ASSERT_TRUE(RunUntil([] { return g_stEquipMgr.IsLock(); }));
    auto* lock = dynamic_cast<GUI::CTextButton*>(g_stEquipMgr.GetItemForm()->Find("btnLock"));
    ASSERT_NE(lock, nullptr);
    lock->DoClick();
    GUI::CForm* input = Form("frmDoublePwd");
    ASSERT_TRUE(input->GetIsShow());
    EXPECT_TRUE(Form("frmDoublePwdInput")->GetIsShow());
    GUI::CEdit* pwd = Edit(input, "edtDoublePwd");
    if (const char* shot = std::getenv(kShotVariable)) {
        // The qualified name calls the base class's FrameMove itself, whatever CGameApp declares
        // under that name.
        g_pGameApp->Vexlor::VLGameApp::FrameMove(platform::GetTickCount());
        // The harbour's welcome pages, which the frame brings up, would
        // stand over the forms.
        if (GUI::CForm* talk = Form("frmNPCchat"))
            talk->Close();
        // The picture is taken from what was drawn last, so the frame is rendered first, after the
        // talk form has been closed.
        g_pGameApp->Vexlor::VLGameApp::Render();
        ASSERT_TRUE(Vexlor::g_Render.CaptureScreen(shot));
    }

    // Six digits satisfy the form's own rule, so the request really goes out and it is the gate
    // that refuses it.
    pwd->SetCaption("654321");
    ClickFormButton(input, "btnYes");
    std::optional<gixgate::GatePacket> wrong = m_gate->WaitForCommand(kKitbagUnlock);
    ASSERT_TRUE(wrong);
    EXPECT_STREQ(pwd->GetCaption(), "") << "wiped after the request";
    ASSERT_TRUE(RunUntil([] { return !testsupport::ShownMsgBox().text.empty(); })) << "still locked";
    TakeMsgBox();
    EXPECT_TRUE(g_stEquipMgr.IsLock());

    // The edit was wiped by the first try, so these six clicks leave exactly 123456 in it. The
    // buttons are found by name, and their shuffled places do not matter.
    for (const char* digit : {"1", "2", "3", "4", "5", "6"})
        ClickFormButton(Form("frmDoublePwdInput"), (std::string("btnNum") + digit).c_str());
    ClickFormButton(input, "btnYes");
    std::optional<gixgate::GatePacket> right = m_gate->WaitForCommand(kKitbagUnlock);
    ASSERT_TRUE(right);
    EXPECT_EQ(right->String(), kDigest123456);
    ASSERT_TRUE(RunUntil([] { return !g_stEquipMgr.IsLock(); }));
    EXPECT_FALSE(g_stDoublePwdMgr.IsPwdFormShown()) << "the unlock closes the forms";
    EXPECT_FALSE(Form("frmDoublePwdInput")->GetIsShow());
    EXPECT_TRUE(g_stEquipMgr.GetItemForm()->Find("imgUnLock")->GetIsShow());

    // Read after both tries, so the logs cover the refusal and the unlocking alike.
    const std::string logs = AllLogs();
    EXPECT_EQ(logs.find("123456"), std::string::npos) << "the digits reach no log";
    EXPECT_EQ(logs.find(kDigest123456), std::string::npos) << "nor does the digest";
}

TEST_F(LeaveAtTheGateTest, TheLockedBagsPadShowsInARealWindow)
{
    // An absolute path, so that a run in another working directory still writes to the place where
    // this test reads.
    const std::string shot = (std::filesystem::current_path() / "pad.bmp").string();
    // Stays -1 unless the run reports its exit code, so a run that never did fails the check for
    // 0.
    int code = -1;
    RunTestInRealWindow("LeaveAtTheGateTest.TheBagUnlocksOnlyWithTheAccountsSecondPassword", kShotVariable, shot,
                        code);
    // A skip or a failure inside RunTestInRealWindow does not end this function, so it is asked
    // for here before the picture is opened.
    if (IsSkipped() || HasFailure())
        return;
    ASSERT_EQ(code, 0);
    const testsupport::BmpImage window(shot.c_str());
    ASSERT_TRUE(window.IsLoaded());
    GUI::CForm* pad = Form("frmDoublePwdInput");
    ASSERT_NE(pad, nullptr);
    const int x = pad->GetLeft() + 8;
    const int y = pad->GetTop() + 8;
    // The colour 8 pixels inside the pad's corner serves as the background. An area about 110 by
    // 90 pixels is compared with it: a bare pad in one colour would count 0, while drawn buttons
    // give well over 100.
    EXPECT_GT(window.CountOtherThan(window.At(x, y), x, y, x + 110, y + 90), 100) << "the digit buttons";
}

// Deleting a character in the selection scene: btnDel asks for the second
// password, the pad types it, and the gate checks the digest before it
// deletes; the list shrinks by the chosen character.
class DeleteAtTheGateTest : public GateWorldFixture {
protected:
    void SetUp() override
    {
        GateWorldFixture::SetUp();
        m_gate = std::make_unique<gixgate::Gate>(SampleWorldWithoutSchedule());
        // Stops at the list of characters; nobody enters the world in these tests.
        ASSERT_TRUE(SelectAtGate(m_gate->Port(), "steward", "steward"));
    }
    void TearDown() override
    {
        g_stDoublePwdMgr.CloseAllForm();
        g_stDoublePwdMgr.SetMode(0);
        GateWorldFixture::TearDown();
    }

    // The selection scene's button, then the digits on the pad and its OK.
    static void DeleteWith(const char* digits)
    {
        ClickFormButton(Form("frmSelect"), "btnDel");
        ASSERT_TRUE(Form("frmDoublePwdInput")->GetIsShow());
        // Clicks one button for each character: "654321" starts with btnNum6. The string may hold
        // digits only, as there are no buttons for others.
        for (const char* digit = digits; *digit; ++digit)
            ClickFormButton(Form("frmDoublePwdInput"), (std::string("btnNum") + *digit).c_str());
        ClickFormButton(Form("frmDoublePwd"), "btnYes");
        // The wipe matters for the second call as well: without it the pad would append to the old
        // digits and make 654321123456 of the two tries.
        EXPECT_STREQ(Edit(Form("frmDoublePwd"), "edtDoublePwd")->GetCaption(), "") << "wiped after the request";
    }

    std::unique_ptr<gixgate::Gate> m_gate;
};

TEST_F(DeleteAtTheGateTest, ThePadsDigitsDeleteTheChosenCharacterAtTheGateAndTheListShrinks)
{
    CSelectChaScene* scene = CSelectChaScene::GetCurrScene();
    ASSERT_TRUE(RunUntil([scene] { return scene->GetChaCount() == 2; }));
    // One frame is moved and drawn so that the characters and the view are in place before a
    // position is projected to the screen.
    g_pGameApp->Vexlor::VLGameApp::FrameMove(platform::GetTickCount());
    g_pGameApp->Vexlor::VLGameApp::Render();
    int slot = 0;
    // Finds the slot by name, so the test does not depend on the order of the list. Without a
    // match slot ends at 2 and the check after the loop fails.
    while (slot < 2 && std::string(scene->GetSlot(slot).pCha->GetName()) != "Pascal")
        ++slot;
    ASSERT_LT(slot, 2);
    const D3DXVECTOR3& feet = scene->GetSlot(slot).pCha->GetPos();
    int x = 0;
    int y = 0;
    // Aims 0.9 above the feet, so that the point lies on the body and not on the ground at its
    // edge.
    ASSERT_TRUE(Vexlor::g_Render.WorldToScreen(feet.x, feet.y, feet.z + 0.9f, &x, &y));
    // MouseDown is given no position, so the mouse has to be moved before it.
    g_pGameApp->SetMouseXY(x, y);
    ASSERT_TRUE(scene->MouseDown(0));
    ASSERT_EQ(scene->GetSelectSlot(), slot);

    DeleteWith("654321");
    std::optional<gixgate::GatePacket> wrong = m_gate->WaitForCommand(kDelCha);
    ASSERT_TRUE(wrong);
    EXPECT_EQ(wrong->String(), "Pascal");
    ASSERT_TRUE(RunUntil([] { return !testsupport::ShownMsgBox().text.empty(); })) << "refused";
    TakeMsgBox();
    EXPECT_EQ(scene->GetChaCount(), 2);

    DeleteWith("123456");
    std::optional<gixgate::GatePacket> right = m_gate->WaitForCommand(kDelCha);
    ASSERT_TRUE(right);
    // String() reads on through the packet: the first call gives the name and the next one the
    // digest. The two checks cannot change places.
    EXPECT_EQ(right->String(), "Pascal");
    EXPECT_EQ(right->String(), kDigest123456);
    ASSERT_TRUE(RunUntil([scene] { return scene->GetChaCount() == 1; }));
    // The slot is emptied and the others do not move up, so the count is 1 while this index holds
    // no character.
    EXPECT_EQ(scene->GetSlot(slot).pCha, nullptr);
    EXPECT_EQ(scene->GetSelectSlot(), -1);
    EXPECT_FALSE(g_stDoublePwdMgr.IsPwdFormShown()) << "the deletion closes the forms";
    EXPECT_FALSE(Form("frmConnect")->GetIsShow());
    // Asks the gate's own record too, since a shorter list on the client alone would not prove the
    // deletion.
    const std::optional<gixgate::GateAccount> account = m_gate->Account("steward");
    ASSERT_TRUE(account);
    ASSERT_EQ(account->characters.size(), 1u);
    EXPECT_EQ(account->characters[0].name, "Odile");

    const std::string logs = AllLogs();
    EXPECT_EQ(logs.find("123456"), std::string::npos) << "the digits reach no log";
    EXPECT_EQ(logs.find(kDigest123456), std::string::npos) << "nor does the digest";
}

// Esc on the password forms of the selection, or on their pad, closes form
// and pad and leaves the list with its buttons; each button asks again.
TEST_F(DeleteAtTheGateTest, EscOnThePasswordFormsOrTheirPadLeavesTheListAndTheButtonsAskAgain)
{
    EndLoadingScreen();
    GUI::CForm* bar = Form("frmSelect");
    GUI::CForm* pad = Form("frmDoublePwdInput");
    const std::pair<const char*, const char*> asks[] = {{"btnDel", "frmDoublePwd"}, {"btnAlter", "frmDoublePwdAlter"}};
    for (const auto& [button, name] : asks) {
        GUI::CForm* form = Form(name);
        // Two buttons with two forms to press Esc on make four rounds.
        for (GUI::CForm* front : {pad, form}) {
            SCOPED_TRACE(std::string(button) + ", Esc on " + front->GetName());
            ClickFormButton(bar, button);
            ASSERT_TRUE(form->GetIsShow());
            ASSERT_TRUE(pad->GetIsShow());
            ClickIntoPwdForm(front);
            // Esc goes to the active form, so this makes sure that the click has brought the
            // intended one to the front.
            ASSERT_EQ(GUI::CForm::GetActive(), front);
            PressKey("escape");
            EXPECT_FALSE(form->GetIsShow());
            EXPECT_FALSE(pad->GetIsShow());
            EXPECT_TRUE(bar->GetIsShow());
        }
        // Asks once more to show that Esc left nothing behind that blocks the button. The btnNo
        // after it closes the pad again, so the next button starts from closed forms.
        ClickFormButton(bar, button);
        EXPECT_TRUE(form->GetIsShow()) << "asked again";
        EXPECT_TRUE(pad->GetIsShow());
        ClickFormButton(form, "btnNo");
        EXPECT_FALSE(pad->GetIsShow());
    }
    CSelectChaScene* scene = CSelectChaScene::GetCurrScene();
    EXPECT_TRUE(RunUntil([scene] { return scene->GetChaCount() == 2; })) << "nothing was deleted";
}

// An account without a second password: Esc on its create form or on the
// pad gives the account up as "Cancel" does, form, note and pad together,
// and the account logs out.
class CreatePwdAtTheGateTest : public GateWorldFixture {
protected:
    void TearDown() override
    {
        g_stDoublePwdMgr.CloseAllForm();
        GateWorldFixture::TearDown();
    }

    // Takes a name and not a form, because the forms are looked up only after SelectAtGate has
    // started the program. No button is clicked to open them: they must already be showing once
    // the list is there.
    void EscapeOn(const char* front)
    {
        m_gate = std::make_unique<gixgate::Gate>(SampleWorldWithoutSchedule());
        ASSERT_TRUE(SelectAtGate(m_gate->Port(), "admiral", "admiral"));
        EndLoadingScreen();
        GUI::CForm* create = Form("frmDoublePwdCreate");
        GUI::CForm* pad = Form("frmDoublePwdInput");
        GUI::CForm* note = Form("frmDoublePwdInfo");
        ASSERT_TRUE(create->GetIsShow()) << "an account without one is asked";
        ASSERT_TRUE(pad->GetIsShow());
        ClickIntoPwdForm(Form(front));
        ASSERT_EQ(GUI::CForm::GetActive(), Form(front));
        PressKey("escape");
        EXPECT_FALSE(create->GetIsShow());
        EXPECT_FALSE(pad->GetIsShow());
        EXPECT_FALSE(note->GetIsShow());
        EXPECT_TRUE(m_gate->WaitForCommand(kLogout)) << "the account is given up";
    }

    std::unique_ptr<gixgate::Gate> m_gate;
};

TEST_F(CreatePwdAtTheGateTest, EscOnTheCreateFormGivesTheAccountUpAsCancelDoes) { EscapeOn("frmDoublePwdCreate"); }

TEST_F(CreatePwdAtTheGateTest, EscOnThePadBesideTheCreateFormGivesTheAccountUpAsCancelDoes)
{
    EscapeOn("frmDoublePwdInput");
}

} // namespace

// "Shadows" set to Off in the video options holds for every character made
// afterwards: after "Change character" and after a restart of the program.
TEST_F(LeaveAtTheGateTest, ShadowsSetOffStayOffAfterChangingCharacterAndARestart)
{
    // Looks up character and shade anew at each call, since changing character and restarting
    // replace both. A missing character or shade counts as no shadow, so the first check shows
    // that the answer can be true.
    const auto shadowShown = [] {
        CCharacter* self = CGameScene::GetMainCha();
        CShadeEff* shade = self ? CGameApp::GetCurScene()->GetShadeEff(self->GetShadeID(0)) : nullptr;
        return shade && shade->IsValid() && !shade->IsHide();
    };
    ASSERT_TRUE(shadowShown()) << "the sample options start with shadows";
    GUI::CForm* video = Form("frmVideo");
    ASSERT_NE(video, nullptr);
    video->Show();
    auto* off = dynamic_cast<GUI::CCompent*>(video->Find("cbxTrail2"));
    ASSERT_NE(off, nullptr);
    const int x = (off->GetX() + off->GetX2()) / 2;
    const int y = (off->GetY() + off->GetY2()) / 2;
    GUI::CFormMgr::I().MouseRun(x, y, 0x01 | 0x08);
    GUI::CFormMgr::I().MouseRun(x, y, 0x10);
    ClickFormButton(video, "btnYes");
    ASSERT_FALSE(GetShadowOption());
    // The character already standing in the world loses its shadow too, not only those made later.
    EXPECT_FALSE(shadowShown());

    Answer(g_stSystemMgr.GetAskChangeForm());
    ASSERT_TRUE(RunUntil([] { return CSelectChaScene::GetCurrScene() != nullptr; }));
    CS_BeginPlay("Ines");
    // The new character must exist before the check, or the answer would be false for want of a
    // character.
    ASSERT_TRUE(RunUntil([] { return CGameScene::GetMainCha() != nullptr; }));
    EXPECT_FALSE(shadowShown()) << "after changing character";

    // Ends the program while the gate keeps running; EnterWorld then starts a new one and logs in
    // to the same gate.
    StopProgram();
    ASSERT_TRUE(EnterWorld(*m_gate, "purser", "purser", "Ines"));
    EXPECT_FALSE(shadowShown()) << "after a restart";
    // The option outlives the program, as the check above shows, so it is switched on again for
    // the tests that follow.
    SetShadowOption(true);
}
