/*
 * Checks the table that turns a character's id and name into the log channel its lines go to. Add
 * stores an entry and hands back the name+id text, Get looks it up again, and a failed lookup gets
 * a fallback text. The tests share the global table, so each starts from an emptied one.
 */
#include "NetFixture.h"

#include "base/LG.h"
#include "net/CChaLogTable.h"

#include "support/SavedValue.h"

#include <filesystem>
#include <string>

namespace fs = std::filesystem;

class CChaLogTableTest : public NetFixture {
protected:
    void SetUp() override
    {
        NetFixture::SetUp();
        g_ChaLogTable.Clear();
    }

    // Built with the fixture, before SetUp runs, so it is handed the table before Clear empties
    // it.
    testsupport::SavedValue<CChaLogTable> m_saved{g_ChaLogTable};
};

TEST_F(CChaLogTableTest, NamesAreNameAndIdAndMissingIdsGetTheirOwnAnswers)
{
    EXPECT_STREQ(g_ChaLogTable.Add(42, "Ann"), "Ann+42");
    EXPECT_STREQ(g_ChaLogTable.Add(42, "Other"), "Other+42") << "an id may take a second slot";
    EXPECT_STREQ(g_ChaLogTable.Get(42), "Ann+42") << "the first slot of the id answers";
    EXPECT_STREQ(g_ChaLogTable.Get(7), "nofind(g)-7");
    EXPECT_STREQ(g_ChaLogTable.Get(0), "nofind(g)-0") << "free slots are no character's";
    EXPECT_STREQ(g_ChaLogTable.GetMain(), "nofind(m)");
    EXPECT_FALSE(g_ChaLogTable.IsMain(42));
    g_ChaLogTable.Clear();
    EXPECT_STREQ(g_ChaLogTable.Get(42), "nofind(g)-42");
}

TEST_F(CChaLogTableTest, AFullTableAnswersWithTheSpareText)
{
    // Ids start at 1, since 0 is no character's id. One Add per slot fills the table of 1000, so
    // id 5000 finds no room.
    for (uint32_t id = 1; id <= CChaLogTable::kSlots; ++id)
        g_ChaLogTable.Add(id, "c");
    EXPECT_STREQ(g_ChaLogTable.Add(5000, "late"), "nofind(s)-5000");
    EXPECT_STREQ(g_ChaLogTable.Get(CChaLogTable::kSlots), "c+1000");
}

TEST_F(CChaLogTableTest, WithLoggingOffEveryAnswerIsNolog)
{
    SetLogging(false);
    EXPECT_STREQ(g_ChaLogTable.Add(3, "Ann"), "nolog");
    EXPECT_STREQ(g_ChaLogTable.Get(3), "nolog");
    EXPECT_STREQ(g_ChaLogTable.GetMain(), "nolog");
    SetLogging(true);
    EXPECT_STREQ(g_ChaLogTable.Get(3), "nofind(g)-3") << "nothing was kept while off";
}

TEST_F(CChaLogTableTest, ANameFromTheServerKeepsItsChannelInTheLogFolder)
{
    // A leading dot and the slashes of both kinds become %XX, while other dots stay: ..\..\y turns
    // into %2E.%5C..%5Cy.
    const struct {
        const char* name;
        const char* file;
    } kCases[] = {{"../x", "%2E.%2Fx+7.log"}, {"..\\..\\y", "%2E.%5C..%5Cy+7.log"}, {"/tmp/z", "%2Ftmp%2Fz+7.log"}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        g_ChaLogTable.Clear();
        const std::string channel = g_ChaLogTable.Add(7, c.name);
        LG(channel.c_str(), "line\n");
        EXPECT_TRUE(fs::exists(fs::path("log") / c.file));
    }
    // Unescaped, log/../x+7.log would land in the working directory and ..\..\y one level above
    // it; /tmp/z is an absolute path.
    EXPECT_FALSE(fs::exists("x+7.log"));
    EXPECT_FALSE(fs::exists("../y+7.log"));
    EXPECT_FALSE(fs::exists("/tmp/z+7.log"));
}
