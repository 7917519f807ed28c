/*
 * Loads the notice, chat-icon and item-prefix tables from text and checks the stored fields
 * through the global lookups. The cases cover a kind narrowed to a byte, texts cut to their
 * fields, a name column used twice and surplus columns.
 */
#include "TableTestDir.h"

#include "tables/CChatIconSet.h"
#include "tables/CItemPreSet.h"
#include "tables/CNotifySet.h"

#include <cstring>

namespace {

class CNotifySetTest : public TableTestDir {};

} // namespace

TEST_F(CNotifySetTest, NoticeKeepsItsKindAndACutText)
{
    // Kind 263 keeps its low byte, 7, and the 80-character text is cut to 63. The percent sign
    // must come through unchanged, as plain text.
    WriteFile("n.txt", "2\thud\t2\tYou enter 100% new waters.\n7\tbox\t263\t" + std::string(80, 'x') + "\n");
    CNotifySet set(0, 100);
    ASSERT_TRUE(set.LoadRawDataInfo("n", false));
    EXPECT_EQ(GetNotifyInfo(2)->chType, 2);
    EXPECT_STREQ(GetNotifyInfo(2)->szInfo, "You enter 100% new waters.");
    EXPECT_EQ(GetNotifyInfo(7)->chType, 263 & 0xFF);
    EXPECT_EQ(std::strlen(GetNotifyInfo(7)->szInfo), 63u);
    EXPECT_EQ(GetNotifyInfo(3), nullptr);
}

TEST_F(CNotifySetTest, ChatIconNameIsAlsoItsFirstPicture)
{
    // The name column also supplies szSmall, so the two numbers after it are that picture's
    // position. The second row's name is cut to 15 characters.
    WriteFile("c.txt", "1\thead01.tga\t1\t2\tgrey.tga\t3\t4\tbig.tga\t5\t6\tSailor\n"
                       "2\tan_overlong_head_name.tga\t0\t0\tg\t0\t0\tb\t0\t0\tx\n");
    CChatIconSet set(0, 100);
    ASSERT_TRUE(set.LoadRawDataInfo("c", false));
    const CChatIconInfo* icon = GetChatIconInfo(1);
    EXPECT_STREQ(icon->szSmall, "head01.tga");
    EXPECT_EQ(icon->nSmallX, 1);
    EXPECT_EQ(icon->nSmallY, 2);
    EXPECT_STREQ(icon->szSmallOff, "grey.tga");
    EXPECT_EQ(icon->nSmallOffY, 4);
    EXPECT_STREQ(icon->szBig, "big.tga");
    EXPECT_EQ(icon->nBigY, 6);
    EXPECT_STREQ(icon->szHint, "Sailor");
    EXPECT_STREQ(GetChatIconInfo(2)->szSmall, "an_overlong_hea");
}

TEST_F(CNotifySetTest, ItemPrefixRowsIgnoreFurtherColumns)
{
    // ID 0 is an ordinary row in this table, and a name of 0 stays the text 0.
    WriteFile("p.txt", "0\t0\tignored\n1\tFine\tignored\n");
    CItemPreSet set(0, 100);
    ASSERT_TRUE(set.LoadRawDataInfo("p", false));
    EXPECT_STREQ(GetItemPreInfo(0)->szDataName, "0");
    EXPECT_STREQ(GetItemPreInfo(1)->szDataName, "Fine");
}
