// The server's texts, notices and questions, the ping value and the
// explored-area mask, in the dispatcher's world.
#include "DamagedMessages.h"
#include "WorldMessagesFixture.h"

#include "base/MessageFormat.h"
#include "base/StringSet.h"
#include "gui/core/CForm.h"
#include "net/CChaLogTable.h"
#include "net/NetCommands.h"
#include "net/TextHandlers.h"
#include "scene/CMapMask.h"
#include "support/ChatLines.h"
#include "tables/CNotifySet.h"
#include "ui/CMiniMapMgr.h"
#include "ui/CStartMgr.h"
#include "world/CCharacter.h"
#include "world/MoveValues.h"

#include <string>
#include <vector>

using gixgate::GateMessage;

namespace {

// Adds the notify table, rows numbered from 0 up to 100, to the dispatcher's world. The load is
// asserted in SetUp, so gtest skips the test body when the table is missing.
class TextMessagesTest : public WorldMessagesFixture {
protected:
    void SetUp() override
    {
        WorldMessagesFixture::SetUp();
        ASSERT_TRUE(m_notices.LoadRawDataInfo("scripts/table/notifyset", false));
    }
    // The base SetUp empties the chat lines, so a test finds only what its own messages added,
    // oldest first.
    static std::vector<std::string> Notices() { return testsupport::ChatTexts(); }

    CNotifySet m_notices{0, 100};
};

TEST_F(TextMessagesTest, ANoticeTemplateTakesItsArgumentsInItsOwnOrder)
{
    // The numbers arrive as 1, 2, 3, but the template wants the last one second: Anna, 3, Wolf, 1,
    // 2. Passing them on in the order of the wire would print a wrong level and loss.
    ASSERT_EQ(Dispatch(GateMessage(CMD_SC_NOTICE_FORMAT_A).Long(0).String("Anna").String("Wolf").Long(1).Long(2).Long(3)),
              1);
    // The second kind of notice carries two names and shows only the second. The first must still
    // be read, or the fields after it would be taken from the wrong place.
    ASSERT_EQ(Dispatch(GateMessage(CMD_SC_NOTICE_FORMAT_B).Long(0).String("hidden").String("Anna").Long(7)), 1);

    const std::vector<std::string> expected{FormatMessageText(Text(308), "Anna", 3, "Wolf", 1, 2),
                                            FormatMessageText(Text(309), "Anna", 7)};
    EXPECT_EQ(Notices(), expected);
    EXPECT_EQ(Notices().back().find("hidden"), std::string::npos);
}

// A fight's notices between two players: the one who fell reads who beat
// him and what he lost, the one who won what he gained.
TEST_F(TextMessagesTest, TheFightsNoticesSayWhoLostAndWhoGainedWhat)
{
    // In the first case 20, 35 and 10 are sent as gold, experience and level; the level, though
    // last on the wire, stands right after the winner's name. The second case leaves the unused
    // first name empty.
    const struct {
        GateMessage message;
        const char* notice;
    } kCases[] = {
        {GateMessage(CMD_SC_NOTICE_FORMAT_A).Long(0).String("Marin").String("Bosun").Long(20).Long(35).Long(10),
         "Marin (level 10) defeated Bosun, who lost 20 gold and 35 experience"},
        {GateMessage(CMD_SC_NOTICE_FORMAT_B).Long(0).String("").String("Marin").Long(35),
         "Marin gained 35 experience"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.notice);
        ASSERT_EQ(Dispatch(c.message), 1);
        ASSERT_FALSE(Notices().empty());
        EXPECT_EQ(Notices().back(), c.notice);
    }
}

TEST_F(TextMessagesTest, LongTextsAreCutToTheirBuffersWithoutSplittingACharacter)
{
    // The name alone has 600 characters, so the formatted notice must be cut: 511 remain, which
    // with the closing zero fill 512 bytes.
    ASSERT_EQ(Dispatch(GateMessage(CMD_SC_NOTICE_FORMAT_B).Long(0).String("").String(std::string(600, 'a')).Long(7)), 1);
    ASSERT_EQ(Notices().size(), 1u);
    EXPECT_EQ(Notices()[0].size(), 511u);

    // The two bytes B0 A1 form one character at offsets 1022 and 1023. A cut at 1023 would keep
    // only its first half, so the whole character goes and 1022 bytes stay.
    const std::string wide = std::string(1022, 'b') + "\xB0\xA1" + "tail";
    EXPECT_EQ(CutText(wide, 1023), std::string(1022, 'b'));
    // Here the limit falls between two one-byte characters, so all 1023 bytes before it are kept.
    EXPECT_EQ(CutText(std::string(1023, 'c') + "d", 1023), std::string(1023, 'c'));
    EXPECT_EQ(CutText("short", 1023), "short");
}

TEST_F(TextMessagesTest, AMessageBoxShowsItsTextLiterally)
{
    // The text holds printf directives on purpose. Used as a format it would make %s read and %n
    // write through arguments that were not passed.
    ASSERT_EQ(Dispatch(GateMessage(CMD_SC_MESSAGE).String("100%s%n done")), 1);
    EXPECT_TRUE(MsgBoxShown("100%s%n done"));
    EXPECT_EQ(Dispatch(GateMessage(CMD_SC_MESSAGE)), 1) << "a message without its text shows nothing";
}

TEST_F(TextMessagesTest, EachNotifyModeShowsItsNoticeWhereItBelongs)
{
    GUI::CStartMgr::SetAreaTitle("");
    for (uint32_t id : {1u, 2u, 3u, 4u, 50u})
        ASSERT_EQ(Dispatch(GateMessage(CMD_SC_NOTIFY).Long(0).Long(id)), 1);

    // Comparing the whole list also proves that the other three ids add no chat line. The storm
    // notice appears twice, in the chat and as the centre text, while the restart notice goes to a
    // box.
    EXPECT_EQ(Notices(), (std::vector<std::string>{"Welcome aboard.", "A storm is coming."}));
    EXPECT_STREQ(m_App.GetCenterText(), "A storm is coming.");
    EXPECT_TRUE(MsgBoxShown("The server restarts in five minutes."));
}

TEST_F(TextMessagesTest, TheCentreTextOfTheServerIsShownAsItStands)
{
    ASSERT_EQ(Dispatch(GateMessage(CMD_SC_SCREEN_TEXT).String("land %d ahead")), 1);
    EXPECT_STREQ(m_App.GetCenterText(), "land %d ahead");
    // Only the result counts here: a text of 3000 characters must still be taken as a handled
    // message.
    EXPECT_EQ(Dispatch(GateMessage(CMD_SC_SCREEN_TEXT).String(std::string(3000, 'x'))), 1);
}

TEST_F(TextMessagesTest, AnNpcSayIsLoggedOnRoadsayAndShown)
{
    m_pWolf->SetName("Grey");
    // The length 3 leaves out the closing zero, so the spoken text is bounded by its count. The
    // chat entry is compared without the speaker's name.
    ASSERT_EQ(Dispatch(GateMessage(CMD_SC_SAY).Long(kWolfID).Sequence("grr", 3)), 1);
    EXPECT_TRUE(LogHas("roadsay", "grr"));
    EXPECT_EQ(testsupport::ChatTexts(kChannelLocal), std::vector<std::string>{"grr"});
}

TEST_F(TextMessagesTest, TheReliveQuestionIsReadWholeOrDropped)
{
    ASSERT_EQ(Dispatch(GateMessage(CMD_SC_HUD_NOTICE).Long(42).String("Rise again?").Byte(2)), 1);
    // Only the first of three fields is sent. The result is 0, unlike a message box without its
    // text, which counts as handled and gives 1.
    EXPECT_EQ(Dispatch(GateMessage(CMD_SC_HUD_NOTICE).Long(42)), 0) << "a short question is dropped";
    EXPECT_TRUE(LogHas("protocol", "SC_HudNotice: the packet is short"));
}

TEST_F(TextMessagesTest, ThePingValueAndTheDroppedMessagesAreRead)
{
    ASSERT_EQ(Dispatch(GateMessage(CMD_SC_PING_STAT).Long(123)), 1);
    EXPECT_EQ(g_nLastPing, 123);
    EXPECT_EQ(Dispatch(GateMessage(CMD_SC_IGNORED).Long(5)), 1);
}

// A mask block: its header words at 32, 36 and 44 (little-endian), then
// the cell bits.
std::string MaskBlock(uint32_t width, uint32_t height, uint32_t count, size_t size)
{
    // The size must be at least 47. At 47 the top byte of the count lands on the string's own
    // terminator, where only a zero may be written, so the count must then stay below 0x1000000.
    std::string block(size, '\0');
    const auto put = [&](size_t at, uint32_t value) {
        // Lowest byte first: 5000 is 0x1388 and is stored as 88 13 00 00.
        for (int i = 0; i < 4; ++i)
            block[at + static_cast<size_t>(i)] = static_cast<char>(value >> (8 * i));
    };
    put(32, width);
    put(36, height);
    put(44, count);
    // 0x05 sets bits 0 and 2. Cell (0, 0) is the lowest bit and reads as explored, cell (1, 0) is
    // the next and does not.
    if (size > 48)
        block[48] = '\x05';
    return block;
}

TEST_F(TextMessagesTest, TheMaskTakesTheBlockAndNeverReadsPastIt)
{
    g_pMapMask = std::make_unique<CMapMask>();
    // 50 bytes are a header of 48 and 2 bytes of cells, just the 16 bits that 8 x 2 cells need.
    const std::string block = MaskBlock(8, 2, 50, 50);
    ASSERT_EQ(Dispatch(GateMessage(CMD_SC_MAP_MASK).Long(0).Byte(1).Sequence(block.data(), block.size())), 1);
    EXPECT_EQ(g_pMapMask->m_nWidth, 8);
    EXPECT_EQ(g_pMapMask->m_nHeight, 2);
    EXPECT_EQ(g_pMapMask->m_nDataCount, 50u);
    EXPECT_TRUE(g_pMapMask->IsExplored(0, 0));
    EXPECT_FALSE(g_pMapMask->IsExplored(1, 0));

    // The header claims 5000 bytes but 56 arrive; the stored data must follow what arrived, or the
    // copy would run past the block.
    const std::string overstated = MaskBlock(8, 2, 5000, 56);
    ASSERT_EQ(Dispatch(GateMessage(CMD_SC_MAP_MASK).Long(0).Byte(1).Sequence(overstated.data(), overstated.size())), 1);
    EXPECT_EQ(g_pMapMask->m_Data.size(), 56u);

    // One byte less than the header of 48. The message still counts as handled, and the mask keeps
    // the width of the block before it.
    const std::string shortBlock = MaskBlock(3, 3, 40, 47);
    ASSERT_EQ(Dispatch(GateMessage(CMD_SC_MAP_MASK).Long(0).Byte(1).Sequence(shortBlock.data(), shortBlock.size())), 1);
    EXPECT_EQ(g_pMapMask->m_nWidth, 8) << "a block under its header is refused";
    EXPECT_TRUE(LogHas("protocol", "map mask of 47 bytes"));

    // More cells than the bytes after the header hold bits, or a size that is
    // no count: refused, the mask stays as it was.
    const struct {
        // 5 x 4 needs 20 bits where 16 are there. The square of 0x7FFFFFFF is 1 in 32 bits, so a
        // product of that width would let it pass. With a height of 0 the product is 0 and fits,
        // so each side has to be checked by itself.
        uint32_t width;
        uint32_t height;
        const char* logged;
    } kRefused[] = {{5, 4, "map mask of 5 x 4 cells in 16 bits; refused"},
                    {0x7FFFFFFF, 0x7FFFFFFF, "map mask of 2147483647 x 2147483647 cells in 16 bits"},
                    {0xFFFFFFFF, 0, "map mask of 4294967295 x 0 cells"}};
    for (const auto& c : kRefused) {
        SCOPED_TRACE(c.logged);
        const std::string refused = MaskBlock(c.width, c.height, 50, 50);
        const GateMessage message = GateMessage(CMD_SC_MAP_MASK).Long(0).Byte(1).Sequence(refused.data(), refused.size());
        ASSERT_EQ(Dispatch(message), 1);
        EXPECT_TRUE(LogHas("protocol", c.logged));
        EXPECT_EQ(g_pMapMask->m_nWidth, 8);
        EXPECT_EQ(g_pMapMask->m_nHeight, 2);
    }
    // The mask is a global and would outlive the test.
    g_pMapMask.reset();
}

TEST_F(TextMessagesTest, NoMaskTellsThePlayer)
{
    // The byte after the number says whether a block follows; with 0 the player gets text 277
    // instead.
    ASSERT_EQ(Dispatch(GateMessage(CMD_SC_MAP_MASK).Long(0).Byte(0)), 1);
    EXPECT_EQ(Notices(), std::vector<std::string>{Text(277)});
}

TEST_F(TextMessagesTest, TextMessagesCutOrWithAFlippedBitAreSafe)
{
    g_pMapMask = std::make_unique<CMapMask>();
    const std::string block = MaskBlock(8, 2, 50, 50);
    const GateMessage messages[] = {
        GateMessage(CMD_SC_NOTICE_FORMAT_A).Long(0).String("Anna").String("Wolf").Long(1).Long(2).Long(3),
        GateMessage(CMD_SC_MAP_MASK).Long(0).Byte(1).Sequence(block.data(), block.size()),
        GateMessage(CMD_SC_HUD_NOTICE).Long(42).String("Rise again?").Byte(2),
        GateMessage(CMD_SC_MESSAGE).String("hello"),
    };
    // Decides what a damaged copy may do. A copy of the question must give 0 exactly when the log
    // says that it ended before its fields, and 1 otherwise; the other messages follow the common
    // rule for cut copies.
    const auto rule = [](const damaged::Copy& copy) {
        if (copy.id != CMD_SC_HUD_NOTICE)
            return damaged::ReadAsZerosWhenCut(copy);
        // A question whose fields a copy lacks is not asked.
        const bool readShort = copy.said.find("ends before its fields") != std::string::npos;
        EXPECT_EQ(copy.result, readShort ? 0 : 1);
        if (readShort) {
            EXPECT_NE(copy.said.find("the question is dropped"), std::string::npos) << copy.said;
        }
    };
    for (const GateMessage& message : messages) {
        damaged::ExpectEveryDamagedCopyHandled(
            Bytes(message), [&](std::string_view copy) { return DispatchBytes(std::string(copy)); }, rule);
    }
    g_pMapMask.reset();
}

} // namespace
