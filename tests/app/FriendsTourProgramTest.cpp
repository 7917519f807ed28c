// The social window's friends and a private chat with Marlin in the whole
// program, in a real window, against the gate of ./run.sh: the friends the
// sample world lists, a chat started by a double click on Marlin, his lines
// on the gate's triggers "psst" and "farewell", and the friends the player
// gains by "be my friend" and by the window's "Add friend". Each tour leaves
// screenshots (kept where GIX_FRIENDS_SHOTS names a folder).
#include "GateTour.h"

#include "support/SampleGateWorld.h"
#include "support/Pictures.h"
#include "tools/gate/GateGroup.h"
#include "tools/gate/GateInvite.h"

#include <string>
#include <vector>

namespace {

using gamerun::PixelsApart;

constexpr uint16_t kSessionCreate = 6406;
constexpr uint16_t kSessionSay = 6407;
constexpr uint16_t kPrivateSay = 6403;
constexpr uint16_t kFriendInvite = 6011;
constexpr uint16_t kFriendAccept = 6012;
constexpr uint16_t kFriendRefuse = 6013;

// The friends window (590, 200) shows its tree's rows 19 pixels high from
// y 244 on white paper, each person's small head at x 619..633 and his name
// after it: red while he is online, black while he is not.
constexpr int kTreeTop = 244;
constexpr int kTreeBottom = 434;
constexpr int kRowHeight = 19;
constexpr uint32_t kTreePaper = 0xFFFFFF;

bool IsRed(uint32_t rgb) { return (rgb >> 16 & 0xFF) > 150 && (rgb >> 8 & 0xFF) < 110 && (rgb & 0xFF) < 110; }

// Per row of the tree that shows a person's head, top down: whether his
// name is red.
std::vector<bool> PeopleOnline(const testsupport::BmpImage& shot)
{
    std::vector<bool> online;
    for (int top = kTreeTop; top + kRowHeight <= kTreeBottom; top += kRowHeight) {
        int head = 0;
        int red = 0;
        for (int y = top; y < top + kRowHeight; ++y) {
            for (int x = 619; x < 634; ++x)
                head += shot.At(x, y) != kTreePaper ? 1 : 0;
            for (int x = 636; x < 760; ++x)
                red += IsRed(shot.At(x, y)) ? 1 : 0;
        }
        if (head > 150)
            online.push_back(red > 50);
    }
    return online;
}

// The private chat window the first session opens at (105, 90): its
// conversation and its member list.
constexpr int kChatLeft = 105;
constexpr int kChatTop = 90;
constexpr int kChatRight = 465;
constexpr int kChatBottom = 410;
constexpr int kMemoLeft = 115;
constexpr int kMemoTop = 118;
constexpr int kMemoRight = 355;
constexpr int kMemoBottom = 328;

// The chat box's list of notices at the bottom left, over its list of lines.
constexpr int kNoticesLeft = 4;
constexpr int kNoticesTop = 390;
constexpr int kNoticesRight = 320;
constexpr int kNoticesBottom = 450;

// The welcome page's "Bye"; the bottom bar's "Friend" and the "+" of "My
// friends"; a double click on Marlin, the first of them, and the chat window
// the gate's answer opens; a line typed there and Return, which Marlin
// answers; "psst" and "farewell" on the say line; a line typed in the window
// again, which starts a new chat; the window's "x", which hides the chat,
// and the "+" of the sessions; "farewell" once more. Then a double click on
// Gull, offline, and a whisper to Wren, offline too, on the say line.
const char kChatTour[] = R"(click frmNPCchat.btnNo
wait 20
click frmMainFun.btnQQ
wait 10
click frmQQ.trvEditor:1
move 700 450
wait 10
shot friends.bmp
dclick frmQQ.trvEditor:2
waitlog FromGateServer 60000 ]5406
move 700 450
wait 20
shot chat-open.bmp
click frmChat.edtChat
type Ahoy Marlin
key Return
waitlog FromGateServer 60000 ]5407
waitlog FromGateServer 60000 ]5407
wait 20
shot chat-answered.bmp
click frmMain800.edtSay
type psst
key Return
waitlog FromGateServer 60000 ]5407
wait 20
shot chat-psst.bmp
click frmMain800.edtSay
type farewell
key Return
waitlog FromGateServer 60000 ]5409
wait 20
shot chat-left.bmp
click frmChat.edtChat
type Still there
key Return
waitlog FromGateServer 60000 ]5406
waitlog FromGateServer 60000 ]5407
waitlog FromGateServer 60000 ]5407
wait 20
shot chat-again.bmp
click frmChat.btnClose
click frmQQ.trvEditor:0
move 700 450
wait 20
shot chat-hidden.bmp
click frmMain800.edtSay
type farewell
key Return
waitlog FromGateServer 60000 ]5409
wait 20
shot chat-closed.bmp
dclick frmQQ.trvEditor:3
waitlog FromGateServer 60000 ]517
move 700 450
wait 20
shot gull-offline.bmp
click frmMain800.edtSay
type @Wren Are you ashore?
key Return
waitlog FromGateServer 60000 ]517
wait 20
shot wren-offline.bmp
quit
)";

// The welcome page's "Bye"; "be my friend" on the say line and the
// deckhand's invitation at the left (Marlin, a friend already, asks none):
// her "Accept"; the friends window's "My friends"; its "Add friend",
// Tern's name and "Add"; a double click on the deckhand, under Marlin, and
// the chat window the gate's answer opens; a line typed there and Return,
// which she answers.
const std::string kRequestsTour = R"(click frmNPCchat.btnNo
wait 20
click frmMain800.edtSay
type be my friend
key Return
waitlog test_frnd 60000 Coral
wait 10
shot fr-invites.bmp
click frmAcceptFrnd_Vimst_9003.btnYes
waitlog FromGateServer 60000 ]5012
wait 10
click frmMainFun.btnQQ
wait 10
click frmQQ.trvEditor:1
move 700 450
wait 10
shot fr-coral.bmp
click frmQQ.btnAdd
wait 10
click frmAddFriend.edtTradeGold
type Tern
wait 5
shot fr-add.bmp
click frmAddFriend.btnYes
waitlog FromGateServer 60000 ]5012
move 700 450
wait 20
shot fr-tern.bmp
dclick frmQQ.trvEditor:3
waitlog FromGateServer 60000 ]5406
move 700 450
wait 20
shot fr-coral-chat.bmp
)" + gamerun::LineInChat("Ahoy Coral") + "shot fr-coral-answered.bmp\nquit\n";

class FriendsTourProgram : public gamerun::WorldPlayTour {
protected:
    std::vector<uint32_t> Inviters(uint16_t cmd)
    {
        std::vector<uint32_t> ids;
        for (gixgate::GatePacket packet : Received(cmd))
            ids.push_back(packet.Long());
        return ids;
    }
    int MemoChange(const char* before, const char* after)
    {
        return PixelsApart(m_shot[before], m_shot[after], kMemoLeft, kMemoTop, kMemoRight, kMemoBottom);
    }
};

TEST_F(FriendsTourProgram, MarlinChatsInTheWindowADoubleClickOnHimOpensInARealWindow)
{
    PrepareTour(kChatTour);
    const char* const shots[] = {"friends.bmp",     "chat-open.bmp",   "chat-answered.bmp", "chat-psst.bmp",
                                 "chat-left.bmp",   "chat-again.bmp",  "chat-hidden.bmp",   "chat-closed.bmp",
                                 "gull-offline.bmp", "wren-offline.bmp"};
    if (!PlayPrepared("GIX_FRIENDS_SHOTS", shots))
        return;
    EXPECT_EQ(PeopleOnline(m_shot["friends.bmp"]), (std::vector<bool>{true, false, false}))
        << "Marlin online, Gull and Wren offline under \"My friends\"";

    EXPECT_GT(PixelsApart(m_shot["friends.bmp"], m_shot["chat-open.bmp"], kChatLeft, kChatTop, kChatRight,
                          kChatBottom),
              30000)
        << "the double click opens the chat window";
    EXPECT_GT(MemoChange("chat-open.bmp", "chat-answered.bmp"), 300) << "the line and Marlin's answer";
    EXPECT_GT(MemoChange("chat-answered.bmp", "chat-psst.bmp"), 300) << "\"psst\": Marlin speaks there";
    EXPECT_LT(PixelsApart(m_shot["chat-psst.bmp"], m_shot["chat-left.bmp"], kChatLeft, kChatTop, kChatRight,
                          kChatBottom),
              100)
        << "\"farewell\" keeps the open window with its lines and Marlin listed";
    EXPECT_GT(MemoChange("chat-left.bmp", "chat-again.bmp"), 300) << "the next line starts a new chat, answered";
    // A session asked for by the double click and again by the line typed
    // after Marlin left, and one with Gull; each line said in one.
    std::vector<gixgate::GatePacket> asked = Received(kSessionCreate);
    ASSERT_EQ(asked.size(), 3U);
    EXPECT_EQ(asked[2].Byte(), 1);
    EXPECT_EQ(asked[2].String(), "Gull");
    EXPECT_EQ(Texts(kSessionSay, 1), (std::vector<std::string>{"Ahoy Marlin", "Still there"}));

    // Hidden, the chat is the sessions' row over the friends; "farewell"
    // closes it.
    EXPECT_EQ(PeopleOnline(m_shot["chat-hidden.bmp"]), (std::vector<bool>{false, true, false, false}));
    EXPECT_EQ(PeopleOnline(m_shot["chat-closed.bmp"]), (std::vector<bool>{true, false, false}));

    // Gull and Wren are offline: the chat with one and the whisper to the
    // other each bring a notice that he is not online.
    const auto notices = [this](const char* before, const char* after) {
        return PixelsApart(m_shot[before], m_shot[after], kNoticesLeft, kNoticesTop, kNoticesRight, kNoticesBottom);
    };
    EXPECT_GT(notices("chat-closed.bmp", "gull-offline.bmp"), 300) << "Gull is not online";
    EXPECT_EQ(Texts(kPrivateSay, 0), std::vector<std::string>{"Wren"});
    EXPECT_GT(notices("gull-offline.bmp", "wren-offline.bmp"), 300) << "Wren is not online";
}

TEST_F(FriendsTourProgram, TheDeckhandAndTernBecomeFriendsAndTheDeckhandChatsInARealWindow)
{
    PrepareTour(kRequestsTour);
    const char* const shots[] = {"fr-invites.bmp", "fr-coral.bmp",      "fr-add.bmp",
                                 "fr-tern.bmp",    "fr-coral-chat.bmp", "fr-coral-answered.bmp"};
    if (!PlayPrepared("GIX_FRIENDS_SHOTS", shots))
        return;
    EXPECT_GT(PixelsApart(m_shot["fr-coral.bmp"], m_shot["fr-invites.bmp"], 10, 110, 240, 220), 5000)
        << "the invitation stands at the left";
    EXPECT_EQ(Inviters(kFriendAccept), std::vector<uint32_t>{testsupport::SampleDeckhand().id});
    EXPECT_TRUE(Inviters(kFriendRefuse).empty()) << "no invitation of Marlin's to refuse";
    EXPECT_EQ(PeopleOnline(m_shot["fr-coral.bmp"]), (std::vector<bool>{true, true, false, false}))
        << "the deckhand joins the friends online";
    EXPECT_EQ(Texts(kFriendInvite, 0), std::vector<std::string>{"Tern"}) << "the add-friend window's request";
    EXPECT_EQ(PeopleOnline(m_shot["fr-tern.bmp"]), (std::vector<bool>{true, true, true, false, false}))
        << "Tern, added by his name, joins the friends online: his ship trades at sea";

    std::vector<gixgate::GatePacket> asked = Received(kSessionCreate);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].Byte(), 1);
    EXPECT_EQ(asked[0].String(), testsupport::SampleDeckhand().name);
    EXPECT_GT(PixelsApart(m_shot["fr-tern.bmp"], m_shot["fr-coral-chat.bmp"], kChatLeft, kChatTop, kChatRight,
                          kChatBottom),
              30000)
        << "the double click on the deckhand opens a chat with her";
    EXPECT_GT(MemoChange("fr-coral-chat.bmp", "fr-coral-answered.bmp"), 300) << "the line and her answer";
    EXPECT_EQ(Texts(kSessionSay, 1), std::vector<std::string>{"Ahoy Coral"});
}

} // namespace
