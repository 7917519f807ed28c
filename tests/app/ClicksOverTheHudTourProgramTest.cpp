// The clicks and keys where the HUD meets the windows and the world, in the
// whole program, in a real window, against the gate of ./run.sh: the
// channel filter and a click in the world, Ctrl+F1 beside the fast bar's
// F1, a private chat window lying over the chat box, and the walk target
// through a fall and a change of character. The tour leaves screenshots
// (kept where GIX_HUD_CLICKS_SHOTS names a folder).
#include "GateTour.h"

#include "support/Pictures.h"
#include "tools/gate/GateBag.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

using gamerun::Area;

constexpr uint16_t kLocalSay = 1;
constexpr uint16_t kSessionSay = 6407;
constexpr int16_t kApple = 2;
constexpr int kApplesCell = 1;

// The channel filter above the chat box's check box, inside its frame.
constexpr Area kFilter{340, 410, 430, 555};
// The view above the chat box, where the walk target shows on the ground.
constexpr Area kView{0, 0, 800, 540};
// The walk target, the blue ring on the ground where the player last
// clicked, where it lies on the grass.
constexpr uint32_t kTargetColour = 0x3C96FF;
constexpr int kTargetAtLeast = 30;

// After the welcome page's "Bye": the chat box's check box opens the channel
// filter, and a click in the world walks there. Ctrl+F1 twice, then F1,
// which eats an apple. The Friend button, "My friends" and a double click on
// Marlin start a private chat; its window stands at (105, 90) over the chat
// box, its input field (y 357..375) behind the HUD's Quarry button. The
// Friend window closed, the say line clicked and then the chat's input
// where Quarry lies: "secret" typed there, up to Marlin's answer. Escape
// hides the chat. A click on the ground shows the walk target; "fall" on
// the say line and the relive question's "OK"; another click on the ground;
// Escape, "Change character" and Marin into the harbour again.
const std::string kTour = std::string(R"(click frmNPCchat.btnNo
wait 20
click frmMain800.chkChatOn
wait 10
shot filter-open.bmp
click 600 250
wait 10
shot filter-world.bmp
key ctrl+F1
wait 120
key ctrl+F1
wait 120
key F1
waitlog kitbag 60000 GridID:1, Num:4
wait 10
)") + gamerun::kChatWithMarlin + R"(type ahoy
key Return
waitlog FromGateServer 60000 ]5407
wait 10
click frmQQ.btnClose
wait 10
click frmMain800.edtSay
wait 5
click frmChat.edtChat
wait 5
type secret
key Return
waitlog FromGateServer 60000 ]5407
wait 10
shot chat-secret.bmp
key Escape
wait 10
click 520 300
wait 10
shot target-shown.bmp
)" + gamerun::FallAndAnswer("target-fallen.bmp", "btnYes") + R"(wait 40
shot target-risen.bmp
click 520 300
wait 10
shot target-again.bmp
key Escape
wait 10
)" + gamerun::kChangeCharacter + "shot target-select.bmp\n" + gamerun::kPlayMarin + "shot target-back.bmp\nquit\n";

class ClicksOverTheHudTourProgram : public gamerun::WorldPlayTour {
protected:
    int Apples(int cell) const
    {
        const gixgate::GateItem item = m_play.bag->Item(m_map.playerWorldId, cell);
        return item.id == kApple ? item.num : 0;
    }


    int TargetPixels(const char* shot)
    {
        return gamerun::PixelsOf(m_shot[shot], kTargetColour, kView.left, kView.top, kView.right, kView.bottom);
    }
};

} // namespace

TEST_F(ClicksOverTheHudTourProgram, WindowsTakeTheirClicksAndTheWalkTargetLeavesWithTheStayInARealWindow)
{
    const char* const shots[] = {"filter-open.bmp",   "filter-world.bmp",  "chat-secret.bmp",
                                 "target-shown.bmp",  "target-fallen.bmp", "target-risen.bmp",
                                 "target-again.bmp",  "target-select.bmp", "target-back.bmp"};
    PrepareTour(kTour);
    if (!PlayPrepared("GIX_HUD_CLICKS_SHOTS", shots))
        return;

    EXPECT_GT(Apart("filter-open.bmp", "filter-world.bmp", kFilter), 5000) << "a click in the world hides the filter";
    EXPECT_EQ(Apples(kApplesCell), 4) << "Ctrl+F1 eats no apple; F1 one";

    // The line typed where the chat window's input lies over Quarry goes to
    // Marlin, and nothing of it to the harbour.
    EXPECT_EQ(Texts(kSessionSay, 1), (std::vector<std::string>{"ahoy", "secret"}));
    const std::vector<std::string> said = Texts(kLocalSay, 0);
    EXPECT_EQ(std::count(said.begin(), said.end(), "secret"), 0) << "nothing on Nearby";

    const struct {
        const char* shot;
        bool shown;
    } kTargets[] = {{"target-shown.bmp", true},   {"target-fallen.bmp", false}, {"target-risen.bmp", false},
                    {"target-again.bmp", true},   {"target-select.bmp", false}, {"target-back.bmp", false}};
    for (const auto& c : kTargets) {
        SCOPED_TRACE(c.shot);
        if (c.shown)
            EXPECT_GE(TargetPixels(c.shot), kTargetAtLeast);
        else
            EXPECT_EQ(TargetPixels(c.shot), 0);
    }
}
