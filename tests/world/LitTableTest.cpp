#include "support/SceneTestDir.h"

#include "support/DamagedCopies.h"
#include "support/ScopedWorkDir.h"
#include "world/LitTable.h"

#include <string>

namespace {

class LitTableTest : public SceneTestDir {
protected:
    bool Load(const std::string& text)
    {
        testsupport::WriteFile("lit.tx", text);
        return m_Table.Load("lit.tx");
    }

    LitTable m_Table;
};

} // namespace

TEST_F(LitTableTest, EntriesOfEachKindReadTheirOwnFields)
{
    ASSERT_TRUE(Load("count 3\n"
                     "e 0 1 Hair01.lgo hair.tga 2 glow_a.tga glow_b.tga\n"
                     "e 2 4 hair01.lgo 7 8 1 shine.tga\n"
                     "e 5\n"));
    EXPECT_EQ(m_Table.GetCount(), 3u);
    const LitEntry* part = m_Table.Find(0, 3, "hair01.lgo");
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->nMode, 1);
    EXPECT_STREQ(part->szTexture, "hair.tga");
    EXPECT_EQ(part->nLitNum, 2);
    EXPECT_STREQ(part->szLit[1], "glow_b.tga");
    const LitEntry* item = m_Table.Find(2, 0, "HAIR01.LGO");
    ASSERT_NE(item, nullptr) << "two kinds of one file are both found";
    EXPECT_EQ(item->nMode, 4);
    EXPECT_EQ(item->nValueA, 7);
    EXPECT_EQ(item->nValueB, 8);
    EXPECT_STREQ(item->szLit[0], "shine.tga");
    EXPECT_EQ(m_Table.Find(1, 0, "hair01.lgo"), nullptr);
    EXPECT_EQ(m_Table.Find(0, 0, nullptr), nullptr);
}

TEST_F(LitTableTest, FindIgnoresLetterCaseOnlyInSingleByteCharacters)
{
    // 0xB4 0xAC is one character; 0x81 0x41 and 0x81 0x61 are two different
    // characters whose trail bytes happen to be the letters A and a.
    ASSERT_TRUE(Load("count 2\ne 0 0 \xB4\xAC" "Mast.lgo t.tga 0\ne 0 0 \x81\x41.lgo t.tga 0\n"));
    const struct {
        const char* file;
        bool found;
    } kCases[] = {{"\xB4\xAC" "mast.lgo", true},
                  {"\xB4\xAC" "MAST.LGO", true},
                  {"\xB4\xAD" "mast.lgo", false},
                  {"\x81\x41.LGO", true},
                  {"\x81\x61.lgo", false},
                  {"\xB4", false},
                  {"", false}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.file);
        EXPECT_EQ(m_Table.Find(0, 0, c.file) != nullptr, c.found);
    }
}

TEST_F(LitTableTest, ABrokenFileKeepsTheEntriesReadBeforeWithALogLine)
{
    const struct {
        const char* text;
        size_t kept;
        const char* log;
    } kCases[] = {
        {"count 3\ne 0 0 a.lgo t.tga 0\ne 1 0 b.lgo 1 2 0\n", 2, "entry 3 of 3 is cut short; 2 entries kept"},
        {"count 2\ne 0 0 a.lgo t.tga 9 1 2 3 4 5 6 7 8 9\ne 1 0 b.lgo 1 2 0\n", 0, "has 9 lit textures, 0..8 allowed"},
        {"count 1\ne 0 0 a.lgo t.tga -1\n", 0, "has -1 lit textures"},
        {"count x\n", 0, "no entry count at the head"},
        {"", 0, "no entry count at the head"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.text);
        EXPECT_TRUE(Load(c.text));
        EXPECT_EQ(m_Table.GetCount(), c.kept);
        EXPECT_NE(ReadLogText("error").find(c.log), std::string::npos);
    }
}

TEST_F(LitTableTest, ALongNameIsCutToTheFieldAndAMissingFileLeavesTheTableEmpty)
{
    const std::string longName(300, 'n');
    ASSERT_TRUE(Load("count 1\ne 0 0 " + longName + " t.tga 0\n"));
    ASSERT_EQ(m_Table.GetCount(), 1u);
    EXPECT_NE(m_Table.Find(0, 0, longName.substr(0, LitEntry::kNameSize - 1).c_str()), nullptr);
    EXPECT_NE(ReadLogText("error").find("longer than 127 bytes; cut"), std::string::npos);

    EXPECT_FALSE(m_Table.Load("missing.tx"));
    EXPECT_EQ(m_Table.GetCount(), 0u);
}

TEST_F(LitTableTest, DamagedFilesGiveEntriesWithinTheirFields)
{
    const std::string valid = "count 2\ne 0 1 a.lgo t.tga 2 g.tga h.tga\ne 2 0 b.lgo 1 2 1 s.tga\n";
    testsupport::ForEachDamagedCopy(valid, [this](std::string_view bytes) {
        Load(std::string(bytes));
        ASSERT_LE(m_Table.GetCount(), 2u);
        for (int kind : {0, 1, 2})
            if (const LitEntry* entry = m_Table.Find(kind, 0, "a.lgo")) {
                ASSERT_GE(entry->nLitNum, 0);
                ASSERT_LE(entry->nLitNum, LitEntry::kMaxLit);
            }
    });
}
