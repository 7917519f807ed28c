// The sample world's other accounts played in the whole program, in a real
// window, as the README leads a new user through them: the captain's two
// characters and his second password, the purser's bag lock, the steward's
// deletion of a character. Each step is awaited by the gate's answer and
// shot, message boxes are answered where they come, and each form is also
// left with Escape and tried a second time after a wrong password.
#include "GateTour.h"

#include "base/Md5Text.h"
#include "support/Pictures.h"
#include "tools/gate/GateBag.h"
#include "tools/gate/GateFight.h"

#include <map>
#include <span>
#include <string>
#include <vector>

namespace {

constexpr uint16_t kBeginPlay = 433;
constexpr uint16_t kDelCha = 436;
constexpr uint16_t kDoublePwdAlter = 347;
constexpr uint16_t kBagLock = 31;
constexpr uint16_t kBagUnlock = 32;
constexpr uint16_t kAction = 6;
constexpr uint8_t kMoveItem = 12;
constexpr int16_t kApple = 2;

using gamerun::Area;

// The character slots of the selection stage at 800 x 600, where a click
// picks the character standing there, and where each character stands.
constexpr const char* kFirstSlot = "click 200 450\n";
constexpr const char* kSecondSlot = "click 428 400\n";
constexpr Area kFirstStands{160, 305, 245, 505};
constexpr Area kSecondStands{405, 300, 455, 425};
// The second password's forms with the digit pad beside them.
constexpr Area kPasswordForms{200, 160, 585, 300};
// The middle of the message box, which Return answers.
constexpr Area kMessageBox{300, 250, 500, 350};
// The pixels the mouse's cursor covers, and a few more: the most two shots
// of the same screen differ by where the mouse was.
constexpr int kCursorAtMost = 300;
// The chat box's first line.
constexpr Area kFirstChatLine{5, 392, 330, 415};
// The bag's lock picture beside its "Lock" button: a padlock whose shackle
// comes down onto its body as the bag locks.
constexpr Area kLockPicture{738, 495, 760, 515};
// The pixels at least that tell the closed padlock from the open one: the
// shackle's raised bow and its right leg.
constexpr int kLockChangeAtLeast = 25;

// The second password's digits, each a click on its button of the digit
// pad, wherever the pad put it this time.
std::string OnThePad(const std::string& digits)
{
    std::string steps;
    for (char digit : digits)
        steps += std::string("click frmDoublePwdInput.btnNum") + digit + "\n";
    return steps;
}

// The account's login up to its character list.
std::string LoginAs(const std::string& account)
{
    return gamerun::AccountTyped(account, account) + gamerun::kAccountSent + "wait 20\n";
}

// The captain's two characters, each clicked in turn; the selection's
// "Password" form left with Escape; then the second password changed to
// itself: first with a wrong old one (sailor's), which the system's box
// refuses, then with 246810, typed at once after the box: the refused form
// gives its first field, the old password, the focus; "Play" of the second
// character into the harbour, which asks nothing more.
const std::string kCaptainTour = LoginAs("captain") + "shot captain-select.bmp\n" + kFirstSlot +
                                 "wait 10\nshot captain-first.bmp\n" + kSecondSlot + R"(wait 10
shot captain-second.bmp
click frmSelect.btnAlter
wait 10
shot captain-alter.bmp
key Escape
wait 10
shot captain-escaped.bmp
click frmSelect.btnAlter
wait 10
click frmDoublePwdAlter.edtDoublePwdAlterOld
type 135790
click frmDoublePwdAlter.edtDoublePwdAlterNew
type 246810
click frmDoublePwdAlter.edtDoublePwdAlterNewRetry
type 246810
click frmDoublePwdAlter.btnYes
waitlog FromGateServer 60000 ]942
wait 10
shot captain-refusal.bmp
key Return
wait 10
shot captain-wrong.bmp
type 246810
click frmDoublePwdAlter.edtDoublePwdAlterNew
type 246810
click frmDoublePwdAlter.edtDoublePwdAlterNewRetry
type 246810
click frmDoublePwdAlter.btnYes
waitlog FromGateServer 60000 ]942
wait 10
shot captain-changed.bmp
click frmSelect.btnYes
waitlog entermap 60000 harbor
wait 60
shot captain-harbour.bmp
quit
)";

// The steward's second character, "Delete" and its password form left
// with Escape; "Delete" again, a wrong password on the pad, refused by the
// system's box with the forms left open; the right one, 123456, deletes
// it. "Back" to the login, the remembered account's password and the list
// again.
const std::string kStewardTour = LoginAs("steward") + "shot steward-select.bmp\n" + kSecondSlot +
                                 R"(wait 10
shot steward-second.bmp
click frmSelect.btnDel
wait 10
shot steward-delete.bmp
key Escape
wait 10
shot steward-escaped.bmp
click frmSelect.btnDel
wait 10
)" + OnThePad("654321") + R"(click frmDoublePwd.btnYes
waitlog select 60000 NetDelCha - Errno:534
wait 10
shot steward-refusal.bmp
key Return
wait 10
shot steward-wrong.bmp
)" + OnThePad("123456") + R"(click frmDoublePwd.btnYes
waitlog select 60000 NetDelCha - Errno:0
wait 20
shot steward-deleted.bmp
click frmSelect.btnNo
wait 40
click frmArea.lstRegion0:0
wait 2
click frmServer.lvServer0:0
wait 2
click frmAccount.edtPassword
type steward
shot steward-login.bmp
)" + gamerun::kAccountSent + R"(wait 40
shot steward-again.bmp
quit
)";

// The purser's character in the harbour, the welcome page's "Bye" and the
// bag: its "Lock" and "OK" of the question lock the bag; the apples dragged
// to another cell are refused; "Lock" again opens the password form, left
// with Escape; again, a wrong password on the pad, refused by the system's
// box; the right one, 123456, opens the bag, and the apples move.
const std::string kPurserTour = LoginAs("purser") + gamerun::kPlayMarin +
                                R"(click frmNPCchat.btnNo
wait 10
key alt+e
wait 10
shot purser-bag.bmp
click frmItem.btnLock
wait 10
shot purser-question.bmp
click frmSelect.btnYes
waitlog FromGateServer 60000 ]553
wait 10
shot purser-locked.bmp
dragcell frmItem.grdItem:1 frmItem.grdItem:5
waitlog FromGateServer 60000 ]517
wait 10
shot purser-refused.bmp
click frmItem.btnLock
wait 10
shot purser-unlock.bmp
key Escape
wait 10
shot purser-escaped.bmp
click frmItem.btnLock
wait 10
)" + OnThePad("654321") + R"(click frmDoublePwd.btnYes
waitlog FromGateServer 60000 ]553
wait 10
shot purser-refusal.bmp
key Return
wait 10
shot purser-wrong.bmp
)" + OnThePad("123456") + R"(click frmDoublePwd.btnYes
waitlog FromGateServer 60000 ]553
wait 10
shot purser-open.bmp
dragcell frmItem.grdItem:1 frmItem.grdItem:5
waitlog FromGateServer 60000 ]508
wait 10
shot purser-moved.bmp
quit
)";

class AccountsTourProgram : public gamerun::WorldPlayTour {
protected:
    // Plays the tour against the sample world's gate with its ledger and
    // loads its shots (kept where GIX_ACCOUNT_SHOTS names a folder); false
    // when there is nothing to check.
    bool Play(const std::string& tour, std::span<const char* const> shots)
    {
        PrepareRun(tour);
        return PlayPrepared("GIX_ACCOUNT_SHOTS", shots);
    }

    std::vector<std::string> Characters(const char* account)
    {
        std::vector<std::string> names;
        if (const std::optional<gixgate::GateAccount> found = m_gate->Account(account))
            for (const gixgate::GateCharacter& cha : found->characters)
                names.push_back(cha.name);
        return names;
    }

    static std::string Digest(const char* digits)
    {
        char digest[kMd5HexSize] = {};
        GetMD5Hex(digits, digest);
        return digest;
    }

};

} // namespace

TEST_F(AccountsTourProgram, TheCaptainPicksEachOfHisCharactersAndHisSecondPasswordHoldsInARealWindow)
{
    const char* const shots[] = {"captain-select.bmp", "captain-first.bmp",   "captain-second.bmp",
                                 "captain-alter.bmp",  "captain-escaped.bmp", "captain-refusal.bmp",
                                 "captain-wrong.bmp",  "captain-changed.bmp", "captain-harbour.bmp"};
    if (!Play(kCaptainTour, shots))
        return;
    EXPECT_GT(Apart("captain-select.bmp", "captain-first.bmp", kFirstStands), 500) << "the first lights up";
    EXPECT_GT(Apart("captain-first.bmp", "captain-second.bmp", kFirstStands), 500) << "and dims again";
    EXPECT_GT(Apart("captain-first.bmp", "captain-second.bmp", kSecondStands), 500) << "the second lights up";
    EXPECT_GT(Apart("captain-second.bmp", "captain-alter.bmp", kPasswordForms), 5000) << "the form and its pad";
    EXPECT_LT(Apart("captain-second.bmp", "captain-escaped.bmp", kPasswordForms), kCursorAtMost)
        << "Escape closed both";
    EXPECT_GT(Apart("captain-alter.bmp", "captain-refusal.bmp", kMessageBox), 3000) << "the system's box refuses";
    EXPECT_GT(Apart("captain-second.bmp", "captain-wrong.bmp", kPasswordForms), 5000)
        << "a wrong password leaves the form for a second try";
    EXPECT_LT(Apart("captain-second.bmp", "captain-changed.bmp", kPasswordForms), kCursorAtMost)
        << "the change closed both";

    const std::vector<gixgate::GatePacket> changes = Received(kDoublePwdAlter);
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_NE(gixgate::GatePacket(changes[0]).String(), Digest("246810"));
    EXPECT_EQ(gixgate::GatePacket(changes[1]).String(), Digest("246810"));
    EXPECT_EQ(m_gate->Account("captain")->doublePwdDigest, Digest("246810")) << "the second password holds";
    std::vector<gixgate::GatePacket> plays = Received(kBeginPlay);
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(plays[0].String(), "Bosun");
}

TEST_F(AccountsTourProgram, TheStewardDeletesACharacterWithHisSecondPasswordOnTheDigitPadInARealWindow)
{
    const char* const shots[] = {"steward-select.bmp",  "steward-second.bmp",  "steward-delete.bmp",
                                 "steward-escaped.bmp", "steward-refusal.bmp", "steward-wrong.bmp",
                                 "steward-deleted.bmp", "steward-login.bmp",   "steward-again.bmp"};
    if (!Play(kStewardTour, shots))
        return;
    EXPECT_GT(Apart("steward-select.bmp", "steward-second.bmp", kSecondStands), 500) << "the second lights up";
    EXPECT_GT(Apart("steward-second.bmp", "steward-delete.bmp", kPasswordForms), 5000) << "the form and its pad";
    EXPECT_LT(Apart("steward-second.bmp", "steward-escaped.bmp", kPasswordForms), kCursorAtMost)
        << "Escape closed both";
    EXPECT_GT(Apart("steward-delete.bmp", "steward-refusal.bmp", kMessageBox), 3000) << "the system's box refuses";
    EXPECT_GT(Apart("steward-second.bmp", "steward-wrong.bmp", kPasswordForms), 5000)
        << "a wrong password leaves the form for a second try";
    EXPECT_LT(Apart("steward-second.bmp", "steward-wrong.bmp", kSecondStands), 1000) << "it still stands there";
    EXPECT_LT(Apart("steward-select.bmp", "steward-deleted.bmp", kPasswordForms), kCursorAtMost)
        << "the deletion closed both";
    EXPECT_GT(Apart("steward-second.bmp", "steward-deleted.bmp", kSecondStands), 500) << "the character is gone";
    EXPECT_LT(Apart("steward-deleted.bmp", "steward-again.bmp", kSecondStands), kCursorAtMost) << "and stays gone";

    const std::vector<gixgate::GatePacket> deletions = Received(kDelCha);
    ASSERT_EQ(deletions.size(), 2u) << "one request per password given";
    for (gixgate::GatePacket deletion : deletions)
        EXPECT_EQ(deletion.String(), "Pascal");
    EXPECT_EQ(Characters("steward"), std::vector<std::string>{"Odile"});
}

TEST_F(AccountsTourProgram, ThePursersBagLocksRefusesItsItemsAndOpensWithHisSecondPasswordInARealWindow)
{
    const char* const shots[] = {"purser-bag.bmp",    "purser-question.bmp", "purser-locked.bmp",  "purser-refused.bmp",
                                 "purser-unlock.bmp", "purser-escaped.bmp",  "purser-refusal.bmp", "purser-wrong.bmp",
                                 "purser-open.bmp",   "purser-moved.bmp"};
    if (!Play(kPurserTour, shots))
        return;
    EXPECT_GT(Apart("purser-bag.bmp", "purser-locked.bmp", kLockPicture), kLockChangeAtLeast) << "the lock shows closed";
    EXPECT_GT(Apart("purser-locked.bmp", "purser-unlock.bmp", kPasswordForms), 5000) << "the form and its pad";
    EXPECT_LT(Apart("purser-refused.bmp", "purser-escaped.bmp", kPasswordForms), kCursorAtMost) << "Escape closed both";
    EXPECT_GT(Apart("purser-unlock.bmp", "purser-refusal.bmp", kMessageBox), 3000) << "the system's box refuses";
    EXPECT_EQ(Apart("purser-locked.bmp", "purser-wrong.bmp", kLockPicture), 0) << "still locked";
    EXPECT_EQ(Apart("purser-bag.bmp", "purser-open.bmp", kLockPicture), 0) << "the lock shows open";

    EXPECT_GT(Apart("purser-locked.bmp", "purser-refused.bmp", kFirstChatLine), 50) << "the system's line refuses";

    int moves = 0;
    for (gixgate::GatePacket action : Received(kAction)) {
        action.Long();
        action.Long();
        moves += action.Byte() == kMoveItem ? 1 : 0;
    }
    EXPECT_EQ(moves, 2) << "the apples asked to move while locked and once open";
    EXPECT_EQ(Received(kBagLock).size(), 1u);
    EXPECT_EQ(Received(kBagUnlock).size(), 2u) << "one request per password given";
    EXPECT_FALSE(m_play.bag->IsLocked()) << "the ledger's bag is open as the client shows it";
    EXPECT_EQ(m_play.bag->Item(m_map.playerWorldId, 1).id, 0) << "the apples moved once the bag was open";
    EXPECT_EQ(m_play.bag->Item(m_map.playerWorldId, 5).id, kApple);
}
