/*
 * Checks the store of chat lines and what works on it or beside it: the channel table, the readers
 * and the input histories. AddChatLine puts the lines of different channels into the one list
 * g_ChatLines, while the entries of g_ChatChannel count their own lines and point at the oldest. A
 * CChatReader walks the list through a channel mask and has to survive the removal of the line it
 * stands on. The store is global, so the fixture empties it before and after a test.
 */
#include "base/StringSet.h"
#include "scene/GuiScriptFunctions.h"
#include "ui/social/ChatChannels.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class ChatChannelsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(g_StringSet.LoadTxt((GIX_SOURCE_DIR + "/gamedata/scripts/table/StringSet.txt").c_str()));
        ClearChatLines();
    }
    void TearDown() override { ClearChatLines(); }

    static std::vector<std::string> Texts()
    {
        std::vector<std::string> texts;
        for (const stChatLine& line : g_ChatLines)
            texts.push_back(line.strText);
        return texts;
    }
    // The table is indexed by position, not by bit, so the channel bit goes through
    // GetChannelIndex first.
    static int Count(int channel) { return g_ChatChannel[static_cast<size_t>(GetChannelIndex(channel))].nLines; }
};

} // namespace

TEST_F(ChatChannelsTest, TheLowestOfTheNineBitsNamesTheChannel)
{
    // The index is the place of the lowest set bit, counted from 1: 0x180 holds 0x80 and 0x100,
    // and 0x80 is the eighth bit, hence 8. The tenth bit, 0x200, lies beyond the nine and gives 0,
    // as no bit at all does.
    const struct {
        int bit;
        int index;
    } kCases[] = {{0, 0}, {0x1, 1}, {0x100, 9}, {0x180, 8}, {0x200, 0}, {0x6, 2}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.bit);
        EXPECT_EQ(GetChannelIndex(c.bit), c.index);
    }
    EXPECT_EQ(GetChannelName(0), "") << "channel 0 is nameless";
    EXPECT_EQ(GetChannelPrefix(0), "");
    EXPECT_EQ(GetChannelTitle(kChannelWorld), std::string("[") + Text(496) + "]");
    // The prefix is looked up by index, while the title above takes the channel bit.
    EXPECT_EQ(GetChannelPrefix(GetChannelIndex(kChannelGuild)), "%");
    EXPECT_EQ(GetChannelCount(), 10);
}

TEST_F(ChatChannelsTest, DisplayLinesCarryTitleSpeakerAndDirection)
{
    // The last argument marks an outgoing line: on the private channel true gives "<To Bob>" and
    // false "<From Ann>". The notice has no speaker and so gets no colon either.
    AddChatLine(kChannelWorld, "Bob", "hi", false);
    AddChatLine(kChannelPrivate, "Bob", "psst", true);
    AddChatLine(kChannelPrivate, "Ann", "yes", false);
    AddChatLine(kChannelNotice, "", "saved", false);
    std::vector<std::string> shown;
    for (const stChatLine& line : g_ChatLines)
        shown.push_back(line.strDisplay);
    const std::string priv = GetChannelTitle(kChannelPrivate);
    EXPECT_EQ(shown, (std::vector<std::string>{GetChannelTitle(kChannelWorld) + "Bob:hi", priv + "<To Bob>:psst",
                                               priv + "<From Ann>:yes", GetChannelTitle(kChannelNotice) + "saved"}));
}

TEST_F(ChatChannelsTest, TheHundredAndFirstWorldLineDropsOnlyTheOldestWorldLine)
{
    AddChatLine(kChannelLocal, "a", "local first", false);
    for (int i = 0; i < kMaxChannelLines; ++i)
        AddChatLine(kChannelWorld, "w", "world " + std::to_string(i), false);
    AddChatLine(kChannelTrade, "t", "trade", false);
    AddChatLine(kChannelWorld, "w", "world 100", false);

    EXPECT_EQ(Count(kChannelWorld), 100);
    EXPECT_EQ(Count(kChannelLocal), 1);
    EXPECT_EQ(Count(kChannelTrade), 1);
    const std::vector<std::string> texts = Texts();
    // One local, one hundred world and one trade line make 102; the next world line adds one and
    // takes "world 0" away, which leaves 102.
    ASSERT_EQ(texts.size(), 102u);
    EXPECT_EQ(texts.front(), "local first");
    EXPECT_EQ(texts[1], "world 1");
    EXPECT_EQ(texts.back(), "world 100");
    // The pointer to the oldest line has to move on with the removal, or it would refer to an
    // erased element.
    EXPECT_EQ(g_ChatChannel[static_cast<size_t>(GetChannelIndex(kChannelWorld))].itOldest->strText, "world 1");
}

TEST_F(ChatChannelsTest, AReaderOnADroppedLineDeliversTheRightNextLine)
{
    // The dropped line first in the store: the reader starts over from the
    // new first matching line.
    for (int i = 0; i < kMaxChannelLines; ++i)
        AddChatLine(kChannelWorld, "w", "w" + std::to_string(i), false);
    CChatReader first;
    ASSERT_TRUE(first.MoveFirst());
    EXPECT_EQ(first.GetLine().strText, "w0");
    AddChatLine(kChannelWorld, "w", "w100", false);
    EXPECT_EQ(first.GetLine().nChannel, kChannelNoSender) << "standing on nothing until it moves";
    ASSERT_TRUE(first.MoveNext());
    EXPECT_EQ(first.GetLine().strText, "w1");

    // The dropped line further in: the reader steps back to a line it has
    // delivered and goes on after the dropped one.
    ClearChatLines();
    AddChatLine(kChannelLocal, "a", "local", false);
    for (int i = 0; i < kMaxChannelLines; ++i)
        AddChatLine(kChannelWorld, "w", "w" + std::to_string(i), false);
    CChatReader inner;
    ASSERT_TRUE(inner.MoveFirst());
    ASSERT_TRUE(inner.MoveNext());
    EXPECT_EQ(inner.GetLine().strText, "w0");
    AddChatLine(kChannelWorld, "w", "w100", false);
    // The reader fell back to "local" when w0 went, so this move gives w1: "local" does not come
    // twice and nothing is skipped.
    ASSERT_TRUE(inner.MoveNext());
    EXPECT_EQ(inner.GetLine().strText, "w1");
}

TEST_F(ChatChannelsTest, ReadersFollowTheirMaskAndAFreshOneGivesThePlaceholder)
{
    CChatReader reader;
    const stChatLine placeholder = reader.GetLine();
    EXPECT_EQ(placeholder.nChannel, kChannelNoSender);
    EXPECT_EQ(placeholder.strSpeaker, Text(2));
    EXPECT_EQ(placeholder.strText, Text(502));
    EXPECT_FALSE(reader.MoveFirst()) << "an empty store";

    AddChatLine(kChannelWorld, "w", "one", false);
    AddChatLine(kChannelLocal, "l", "two", false);
    AddChatLine(kChannelWorld, "w", "three", false);
    reader.SetMask(kChannelWorld);
    std::vector<std::string> seen;
    // On a reader without a position MoveNext gives the first matching line, so no MoveFirst is
    // needed; "two" is local and is passed over.
    while (reader.MoveNext())
        seen.push_back(reader.GetLine().strText);
    EXPECT_EQ(seen, (std::vector<std::string>{"one", "three"}));
    EXPECT_EQ(reader.GetLine().strText, "three") << "a failed move keeps the position";
    // The reader still stands on "three", so a line added after it reached the end is found by the
    // next move.
    AddChatLine(kChannelWorld, "w", "four", false);
    ASSERT_TRUE(reader.MoveNext());
    EXPECT_EQ(reader.GetLine().strText, "four");

    reader.SetMask(kChannelLocal);
    ASSERT_TRUE(reader.MoveFirst()) << "the first matching line after a non-matching first";
    EXPECT_EQ(reader.GetLine().strText, "two");
}

TEST_F(ChatChannelsTest, SwitchingAChannelTellsOnlyARealChange)
{
    CChatReader reader;
    reader.SetMask(kChannelWorld | kChannelNotice);
    EXPECT_FALSE(reader.SetChannel(kChannelWorld, true, true));
    EXPECT_TRUE(Texts().empty()) << "no notice without a change";
    EXPECT_TRUE(reader.SetChannel(kChannelWorld, false, true));
    EXPECT_FALSE(reader.IsChannel(kChannelWorld));
    // A real change, but the third argument keeps it silent, so the store holds the closing notice
    // alone.
    EXPECT_TRUE(reader.SetChannel(kChannelWorld, true, false));
    ASSERT_EQ(Texts(), std::vector<std::string>{Text(496) + std::string(Text(501))});
    EXPECT_EQ(g_ChatLines.back().nChannel, kChannelNotice);
}

// The notice joins the channel's name and the table's text with nothing
// between them, so the text brings its own blank.
TEST_F(ChatChannelsTest, TheSwitchNoticeReadsAsWords)
{
    CChatReader reader;
    reader.SetMask(kChannelWorld | kChannelTrade | kChannelNotice);
    const struct {
        int channel;
        bool on;
        const char* notice;
    } kCases[] = {{kChannelWorld, false, "World channel closed"},
                  {kChannelTrade, false, "Trade channel closed"},
                  {kChannelWorld, true, "World channel opened"}};
    // Each case has to be a real change, or SetChannel returns false: the third can open the world
    // channel only because the first closed it.
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.notice);
        ASSERT_TRUE(reader.SetChannel(c.channel, c.on, true));
        EXPECT_EQ(Texts().back(), c.notice);
    }
}

TEST_F(ChatChannelsTest, HistoriesMoveARepeatToTheEndAndHoldTen)
{
    CChatHistory history(10);
    EXPECT_EQ(history.GetCurrent(), "");
    EXPECT_FALSE(history.MoveLast());
    history.Add("first");
    history.Add("second");
    history.Add("first");
    history.Add("");
    EXPECT_EQ(history.GetTexts(), (std::deque<std::string>{"second", "first"}));
    // Two entries and ten new ones make twelve, two over the limit of 10, so "second" and "first"
    // fall out at the front.
    for (int i = 0; i < 10; ++i)
        history.Add("n" + std::to_string(i));
    EXPECT_EQ(history.GetCount(), 10);
    EXPECT_EQ(history.GetTexts().front(), "n0") << "the two oldest went";

    ASSERT_TRUE(history.MoveLast());
    EXPECT_EQ(history.GetCurrent(), "n9");
    // A failed move keeps the position on n9, which is why the MovePrev below gives n8.
    EXPECT_FALSE(history.MoveNext()) << "already the newest";
    ASSERT_TRUE(history.MovePrev());
    EXPECT_EQ(history.GetCurrent(), "n8");
    ASSERT_TRUE(history.MoveFirst());
    EXPECT_FALSE(history.MovePrev()) << "already the oldest";
    EXPECT_EQ(history.GetCurrent(), "n0");
    history.Clear();
    EXPECT_EQ(history.GetCurrent(), "");
}

TEST_F(ChatChannelsTest, TheScriptColoursWorldFirstAndPrivateEighth)
{
    // The colours are global, so the table is copied first and its colours are written back at the
    // end. The checks between are EXPECTs, since a failed ASSERT would return before that.
    const std::vector<stChatChannel> saved = g_ChatChannel;
    (void)UI_SetChatColor(0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88);
    EXPECT_EQ(GetChannelColor(kChannelWorld), 0x11u);
    EXPECT_EQ(GetChannelColor(kChannelPrivate), 0x88u);
    for (const stChatChannel& channel : saved)
        SetChannelColor(channel.nBit, channel.dwColor);
}
