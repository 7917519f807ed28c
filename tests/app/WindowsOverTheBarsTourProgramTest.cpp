// The windows the player opens against the screen's bars, in the whole
// program, in a real window, against the gate of ./run.sh: the Friend window
// stays in front of the team frames that come after it and its "x" closes
// it; a minimised private chat along the top edge stays whole and clickable
// under the GM's notice; and after a fall one choice shows at a time, the
// gate's question first, whose "Cancel" brings the player back able to walk.
// Screenshots are kept where GIX_WINDOWS_ORDER_SHOTS names a folder.
#include "GateTour.h"

#include "support/Pictures.h"

#include <string>
#include <vector>

namespace {

using gamerun::Area;

constexpr uint16_t kDieReturn = 10;
// The window panel's ground colour.
constexpr uint32_t kPanel = 0x202848;

// The Friend window's header, where the first team frame lies behind it.
constexpr Area kFriendHeader{596, 200, 790, 240};
// The Friend window's tree below the team frames' place.
constexpr Area kFriendTree{600, 330, 780, 480};
// The minimised chat's bar: the first place along the top edge.
constexpr Area kChatBar{100, 0, 270, 20};
// The private chat's window at (105, 90), below its bar's place.
constexpr Area kChatWindow{110, 120, 460, 400};
// The death form, centred 80 pixels above the middle.
constexpr Area kReliveForm{250, 196, 550, 244};
// The relive question, a select box in the middle.
constexpr Area kReliveAsk{276, 250, 524, 350};

// After the welcome page's "Bye": the Friend button, then the team's two
// invitations accepted; a click on the Friend window's "x", where the first
// team frame lies behind the window. A private chat with Marlin, the Friend
// window closed, the chat's "_" and the bar's "^"; "lines" on the say line,
// whose GM notice spans the top edge, then "_" and "^" once more. Escape
// hides the chat; "fall" on the say line, the relive question's "Cancel",
// and a click on the ground.
const std::string kTour = std::string(R"(click frmNPCchat.btnNo
move 700 450
wait 20
click frmMainFun.btnQQ
wait 20
shot order-friend.bmp
)") + gamerun::kTeamUp + R"(move 700 450
wait 10
shot order-team.bmp
click frmQQ.btnClose
move 700 450
wait 10
shot order-friend-closed.bmp
)" + gamerun::kChatWithMarlin + R"(click frmQQ.btnClose
wait 5
click frmChat.btnMin
move 700 450
wait 10
shot order-min.bmp
click frmChatMin.btnMax
move 700 450
wait 10
click frmMain800.edtSay
type lines
key Return
waitlog FromGateServer 60000 ]5400
wait 10
click frmChat.btnMin
move 700 450
wait 10
shot order-min-notice.bmp
click frmChatMin.btnMax
move 700 450
wait 10
shot order-restored.bmp
key Escape
wait 10
)" + gamerun::FallAndAnswer("order-fallen.bmp", "btnNo") + R"(wait 40
shot order-risen.bmp
click 455 480
wait 80
quit
)";

class WindowsOverTheBarsTourProgram : public gamerun::WorldPlayTour {
protected:
    int Panel(const char* shot, const Area& area)
    {
        return gamerun::PixelsOf(m_shot[shot], kPanel, area.left, area.top, area.right, area.bottom);
    }

    std::vector<int> DieReturnWays()
    {
        std::vector<int> ways;
        for (gixgate::GatePacket packet : Received(kDieReturn))
            ways.push_back(packet.Byte());
        return ways;
    }
};

} // namespace

TEST_F(WindowsOverTheBarsTourProgram, OpenWindowsLieOverTheBarsAndAFallAsksOneThingAtATimeInARealWindow)
{
    const char* const shots[] = {"order-friend.bmp", "order-team.bmp",     "order-friend-closed.bmp",
                                 "order-min.bmp",    "order-min-notice.bmp", "order-restored.bmp",
                                 "order-fallen.bmp", "order-risen.bmp"};
    PrepareTour(kTour);
    if (!PlayPrepared("GIX_WINDOWS_ORDER_SHOTS", shots))
        return;

    // The team frames come after the Friend window and stay behind it.
    EXPECT_LT(Apart("order-friend.bmp", "order-team.bmp", kFriendHeader), 50) << "the Friend window's header";
    EXPECT_GT(Apart("order-team.bmp", "order-friend-closed.bmp", kFriendTree), 5000) << "its \"x\" closes it";

    // The minimised chat reads the same with the notice over the top edge,
    // and its "^" brings the window back.
    EXPECT_LT(Apart("order-min.bmp", "order-min-notice.bmp", kChatBar), 50) << "the bar under the notice";
    EXPECT_GT(Apart("order-min-notice.bmp", "order-restored.bmp", kChatWindow), 5000) << "\"^\" restores it";

    // The fall: the question alone, then nothing once the player is back.
    EXPECT_GT(Panel("order-fallen.bmp", kReliveAsk), 5000) << "the relive question";
    EXPECT_LT(Panel("order-fallen.bmp", kReliveForm), 500) << "the death form waits behind the question";
    EXPECT_LT(Panel("order-risen.bmp", kReliveForm) + Panel("order-risen.bmp", kReliveAsk), 500);
    EXPECT_EQ(DieReturnWays(), std::vector<int>{3}) << "\"Cancel\" to the question of kind 2";
    EXPECT_GE(WalksAfterDieReturn(), 1) << "the click on the ground after the relive walks";
}
