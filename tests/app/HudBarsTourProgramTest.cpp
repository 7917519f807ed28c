// The HUD's bars in the whole program, in a real window, against the gate of
// ./run.sh: the fast bar's first slot with the sample's apples and their
// count, and a private chat waiting while Marin stands in the harbour, whose
// reminder slides in along the top edge and turns into its bar there, clear
// of the status panel's name and bars. Screenshots are kept where
// GIX_HUD_BARS_SHOTS names a folder.
#include "GateTour.h"

#include "support/Pictures.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

using gamerun::Area;

// The status panel's name and three bars, in the corner left of the chats.
constexpr Area kPanelTexts{4, 44, 96, 84};
// The first place of a waiting chat's reminder and bar, at the top edge.
constexpr Area kChatsRow{100, 0, 280, 64};
// The fast bar's first slot: its icon, 32 pixels square inside its frame.
constexpr Area kFirstIcon{349, 566, 381, 598};
// The digits the sample's font draws are this wide.
constexpr int kDigitWidth = 6;
// The frame's rim, which neighbouring slots share.
constexpr uint32_t kRim = 0x8890A8;

// The welcome page's "Bye" and the mouse aside; a private chat with Marlin
// hidden, his line waiting in it: its reminder slides in and, a few seconds
// on, turns into its bar.
const std::string kTour = std::string(R"(click frmNPCchat.btnNo
move 700 450
wait 20
shot bars-start.bmp
)") + gamerun::kMarlinWaits + R"(wait 10
shot bars-sliding.bmp
wait 30
shot bars-held.bmp
wait 150
shot bars-later.bmp
wait 400
shot bars-bar.bmp
quit
)";

// The count's box: the light pixels at the bottom right of an icon.
bool IsCountBox(uint32_t rgb) { return (rgb >> 8 & 0xFF) > 180 && (rgb & 0xFF) > 180 && (rgb >> 16 & 0xFF) < 200; }

class HudBarsTourProgram : public gamerun::WorldPlayTour {};

TEST_F(HudBarsTourProgram, TheCountStaysWholeInItsSlotAndAWaitingChatLeavesTheStatusPanelClearInARealWindow)
{
    const char* const shots[] = {"bars-start.bmp", "chat-hidden.bmp", "bars-sliding.bmp",
                                 "bars-held.bmp",  "bars-later.bmp",  "bars-bar.bmp"};
    PrepareTour(kTour);
    if (!PlayPrepared("GIX_HUD_BARS_SHOTS", shots))
        return;

    // The apples' count, in its box at the icon's bottom right corner: the
    // box is as wide as the digit and ends at the icon's edge, where the
    // frame's rim follows, not the next slot's icon.
    const testsupport::BmpImage& start = m_shot["bars-start.bmp"];
    const int row = kFirstIcon.bottom - 2;
    int boxLeft = kFirstIcon.right;
    while (boxLeft > kFirstIcon.left && IsCountBox(start.At(boxLeft - 1, row)))
        --boxLeft;
    EXPECT_GE(kFirstIcon.right - boxLeft, kDigitWidth) << "the count's box, cut at its slot's edge";
    EXPECT_EQ(start.At(kFirstIcon.right, row), kRim) << "the slot's frame right of the icon";

    // While the chat waits, its reminder and then its bar show in the chats'
    // row; nothing of them lies over the status panel's name and bars.
    std::vector<int> shown;
    for (const char* shot : {"bars-sliding.bmp", "bars-held.bmp", "bars-later.bmp", "bars-bar.bmp"}) {
        SCOPED_TRACE(shot);
        shown.push_back(Apart("chat-hidden.bmp", shot, kChatsRow));
        EXPECT_EQ(Apart("chat-hidden.bmp", shot, kPanelTexts), 0) << "the chat over the status panel";
    }
    EXPECT_GT(*std::max_element(shown.begin(), shown.end()), 1000) << "the reminder in the chats' row";
    EXPECT_GT(shown.back(), 500) << "the chat's bar in the chats' row";
}

} // namespace
