// The say line's keys and the gate's chat triggers of the README, played in
// the whole program in a real window against the gate of ./run.sh: what the
// player sees, and what the gate hears back. Each tour leaves screenshots
// (kept where GIX_CHAT_SHOTS names a folder).
#include "GateTour.h"

#include "support/Pictures.h"

#include <algorithm>
#include <span>
#include <string>
#include <vector>

namespace {

// The welcome page's "Bye"; two lines said, then Up, Up and Down in the say
// line, each shot, and Up once more with Return, which says the first line
// again. "lines" fills the chat box beyond its rows: PageUp shows older
// lines, PageDown the newest again. "news": the notices, the message box of
// the fourth kind with its "OK", and the harbour keeper's bubble after it.
const std::string kSayLineTour = R"(click frmNPCchat.btnNo
wait 10
click frmMain800.edtSay
type ahoy one
key Return
waitlog FromGateServer 60000 ]501
wait 40
type fair winds
key Return
waitlog FromGateServer 60000 ]501
wait 40
shot say-sent.bmp
key Up
wait 5
shot say-up1.bmp
key Up
wait 5
shot say-up2.bmp
key Down
wait 5
shot say-down.bmp
key Up
wait 5
key Return
waitlog FromGateServer 60000 ]501
wait 40
)" + std::string(gamerun::kLinesScrolled) + R"(type news
key Return
waitlog FromGateServer 60000 ]860
wait 10
shot news.bmp
click frmError.btnYes
wait 10
shot news-closed.bmp
quit
)";

// The welcome page's "Bye"; "smile", "colours", "burn" and "sweep", each
// shot once the gate's last line of it arrived; "question" twice, answered
// "OK" and then "Cancel".
const char kLooksTour[] = R"(click frmNPCchat.btnNo
wait 10
shot looks-start.bmp
click frmMain800.edtSay
type smile
key Return
waitlog FromGateServer 60000 ]550
wait 10
shot smile.bmp
type colours
key Return
waitlog FromGateServer 60000 ]547
wait 20
shot colours.bmp
type burn
key Return
waitlog FromGateServer 60000 ]536
wait 30
shot burn.bmp
type sweep
key Return
waitlog FromGateServer 60000 ]523
wait 30
shot sweep.bmp
type question
key Return
waitlog FromGateServer 60000 ]544
wait 10
shot question.bmp
click frmSelect.btnYes
wait 20
wait 40
shot question-yes.bmp
click frmMain800.edtSay
type question
key Return
waitlog FromGateServer 60000 ]544
wait 10
click frmSelect.btnNo
wait 30
shot question-no.bmp
quit
)";

constexpr uint16_t kLocalSay = 1;
constexpr uint16_t kConfirmAnswer = 24;

using gamerun::Area;
// The say line's text.
constexpr Area kSayLine{66, 572, 226, 588};
// The chat box's main list and its notice list above it, without their
// scroll bars.
constexpr Area kChatList{4, 458, 320, 556};
constexpr Area kNoticeList{4, 390, 320, 450};
// The middle of the screen, where the message and question boxes stand.
constexpr Area kBox{300, 260, 500, 340};
// The text across the screen, a third of the way down, and the area
// title's band there, the title in its lower half.
constexpr Area kScreenText{250, 185, 550, 212};
constexpr Area kTitleBand{300, 186, 500, 230};
constexpr Area kTitleText{300, 213, 500, 230};
// Where the harbour keeper's bubble shows over his head.
constexpr Area kKeeperBubble{290, 325, 465, 347};
// Marco's expression over his head, and Marco with the ground round his
// feet.
constexpr Area kMarcoFace{505, 190, 540, 225};
constexpr Area kMarcoGround{440, 260, 600, 350};
// The player's map cell beside his feet.
constexpr Area kPlayerCell{395, 280, 450, 315};
// The lantern's glow.
constexpr uint32_t kGlowGreen = 0xadefb0;

// The pixels of the text across the screen, whose colour is a strong red.
int ScreenTextPixels(const testsupport::BmpImage& shot, const Area& area)
{
    int red = 0;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x) {
            const uint32_t rgb = shot.At(x, y);
            red += (rgb >> 16 & 0xFF) > 0xC0 && (rgb >> 8 & 0xFF) < 0x60 && (rgb & 0xFF) < 0x60 ? 1 : 0;
        }
    return red;
}

// The pixels of the area, each given its lowest and highest channel, that
// the test holds true.
template <typename Test>
int PixelsWhere(const testsupport::BmpImage& shot, const Area& area, Test test)
{
    int count = 0;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x) {
            const uint32_t rgb = shot.At(x, y);
            const uint32_t channels[] = {rgb >> 16 & 0xFF, rgb >> 8 & 0xFF, rgb & 0xFF};
            count += test(*std::min_element(channels, channels + 3), *std::max_element(channels, channels + 3)) ? 1 : 0;
        }
    return count;
}

// The area title's band, nearly black, and its light grey letters, which
// neither the sand, the grass nor the sea match.
int BandPixels(const testsupport::BmpImage& shot)
{
    return PixelsWhere(shot, kTitleBand, [](uint32_t, uint32_t highest) { return highest < 0x48; });
}
int TitleLetterPixels(const testsupport::BmpImage& shot)
{
    return PixelsWhere(shot, kTitleText,
                       [](uint32_t lowest, uint32_t highest) { return lowest > 0x90 && highest - lowest < 16; });
}

// The pixels round Marco whose red is full: the ring his side lays on the
// ground brightens it.
int RingPixels(const testsupport::BmpImage& shot)
{
    int ring = 0;
    for (int y = kMarcoGround.top; y < kMarcoGround.bottom; ++y)
        for (int x = kMarcoGround.left; x < kMarcoGround.right; ++x)
            ring += (shot.At(x, y) >> 16 & 0xFF) == 0xFF ? 1 : 0;
    return ring;
}

class ChatTriggersTourProgram : public gamerun::WorldPlayTour {
protected:
    bool Play(const char* tour, std::span<const char* const> shots)
    {
        PrepareTour(tour);
        return PlayPrepared("GIX_CHAT_SHOTS", shots);
    }

    std::vector<std::string> Said()
    {
        std::vector<std::string> texts;
        for (gixgate::GatePacket packet : Received(kLocalSay))
            texts.push_back(packet.String());
        return texts;
    }
};

TEST_F(ChatTriggersTourProgram, TheSayLineBringsBackItsLinesScrollsTheChatAndNewsShowsEveryNoticeInARealWindow)
{
    const char* const shots[] = {"say-sent.bmp",  "say-up1.bmp",       "say-up2.bmp", "say-down.bmp",
                                 "say-lines.bmp", "say-pageup.bmp",    "say-pagedown.bmp",
                                 "news.bmp",      "news-closed.bmp"};
    if (!Play(kSayLineTour.c_str(), shots))
        return;

    // Up, Up, Down, Up and Return said the first line again.
    EXPECT_EQ(Said(), (std::vector<std::string>{"ahoy one", "fair winds", "ahoy one", "lines", "news"}));
    // The text cursor's blink may differ; a text differs by far more.
    constexpr int kCursorAtMost = 40;
    constexpr int kTextAtLeast = 150;
    EXPECT_GT(Apart("say-sent.bmp", "say-up1.bmp", kSayLine), kTextAtLeast) << "Up shows the last line";
    EXPECT_GT(Apart("say-up1.bmp", "say-up2.bmp", kSayLine), kTextAtLeast) << "Up again the one before";
    EXPECT_LT(Apart("say-up1.bmp", "say-down.bmp", kSayLine), kCursorAtMost) << "Down the last one again";

    EXPECT_GT(Apart("say-lines.bmp", "say-pageup.bmp", kChatList), 1000) << "PageUp shows older lines";
    EXPECT_LT(Apart("say-lines.bmp", "say-pagedown.bmp", kChatList), kCursorAtMost) << "PageDown the newest";

    // The notices of the chat kind and the two across the screen join the
    // notice list; the text across the screen stands over the world; the
    // box of the fourth kind waits for its "OK", and the keeper's bubble
    // shows once it is gone.
    EXPECT_GT(Apart("say-pagedown.bmp", "news.bmp", kNoticeList), 1000);
    EXPECT_GT(ScreenTextPixels(m_shot["news.bmp"], kScreenText), 200);
    EXPECT_EQ(ScreenTextPixels(m_shot["say-pagedown.bmp"], kScreenText), 0);
    // The notice of the HUD kind, the area title, reads on its dark band,
    // under the text across the screen and clear of it.
    EXPECT_LT(BandPixels(m_shot["say-pagedown.bmp"]), 100);
    EXPECT_GT(BandPixels(m_shot["news.bmp"]), 4000) << "the title's band";
    EXPECT_LT(TitleLetterPixels(m_shot["say-pagedown.bmp"]), 20);
    EXPECT_GT(TitleLetterPixels(m_shot["news.bmp"]), 100) << "the title's letters";
    EXPECT_EQ(ScreenTextPixels(m_shot["news.bmp"], kTitleText), 0) << "no red letter over the title";
    EXPECT_GT(Apart("say-pagedown.bmp", "news.bmp", kBox), 3000) << "the box of the fourth kind";
    EXPECT_GT(Apart("news.bmp", "news-closed.bmp", kBox), 3000) << "its OK closed it";
    EXPECT_GT(Apart("say-pagedown.bmp", "news-closed.bmp", kKeeperBubble), 500) << "the keeper's say";
    EXPECT_TRUE(gamerun::Holds(gamerun::RunLog("roadsay"), "Mind the nets")) << gamerun::RunLog("roadsay");
}

TEST_F(ChatTriggersTourProgram, MarcosLooksThePlayersBurningCellAndTheQuestionAnsweredBothWaysInARealWindow)
{
    const char* const shots[] = {"looks-start.bmp", "smile.bmp",    "colours.bmp",     "burn.bmp",
                                 "sweep.bmp",       "question.bmp", "question-yes.bmp", "question-no.bmp"};
    if (!Play(kLooksTour, shots))
        return;

    // "smile": his expression over his head and the lantern's glow on him.
    EXPECT_GT(Apart("looks-start.bmp", "smile.bmp", kMarcoFace), 150) << "his expression";
    EXPECT_TRUE(gamerun::Holds(gamerun::RunLog("marco+2001"), "Emote 3")) << gamerun::RunLog("marco+2001");
    const auto glow = [this](const char* shot) {
        return gamerun::PixelsOf(m_shot[shot], kGlowGreen, kMarcoGround.left, kMarcoGround.top, kMarcoGround.right,
                                 kMarcoGround.bottom);
    };
    EXPECT_EQ(glow("looks-start.bmp"), 0);
    EXPECT_GT(glow("smile.bmp"), 100) << "the lantern glows";

    // "colours": the ring round his feet.
    const int ringBefore = RingPixels(m_shot["smile.bmp"]);
    EXPECT_GT(RingPixels(m_shot["colours.bmp"]), ringBefore + 2000) << "the ring of his side";

    // "burn" lays the burning ground on the player's cell and brings the
    // ping value; "sweep" clears the cell.
    const int burning = Apart("colours.bmp", "burn.bmp", kPlayerCell);
    EXPECT_GT(burning, 100) << "the cell burns";
    EXPECT_LT(4 * Apart("colours.bmp", "sweep.bmp", kPlayerCell), burning) << "swept clean";
    EXPECT_TRUE(gamerun::Holds(gamerun::RunLog("ping"), "Latency 42 ")) << gamerun::RunLog("ping");

    // "question" twice: the box in the middle, "OK" and "Cancel" reach the
    // gate as yes and no.
    EXPECT_GT(Apart("sweep.bmp", "question.bmp", kBox), 3000) << "the question";
    EXPECT_LT(Apart("sweep.bmp", "question-yes.bmp", kBox), 1000) << "its OK closed it";
    std::vector<int> answers;
    for (gixgate::GatePacket packet : Received(kConfirmAnswer))
        answers.push_back(packet.Byte());
    EXPECT_EQ(answers, (std::vector<int>{1, 0}));
}

} // namespace
