/*
 * Tests the loader of the text table that lists each character type's poses and their frames. A
 * line with a type id opens a character, and the indented lines below it give pose id, start
 * frame, end frame and key frames. Each test writes a small table to the working directory, loads
 * it and looks up entries by type id. Problems show up in the error log or, for one kind of bad
 * line, in a message box that the fixture catches.
 */
#include "support/SceneTestDir.h"

#include "platform/MessageBox.h"
#include "support/DamagedCopies.h"
#include "support/ScopedWorkDir.h"
#include "world/CharacterActionTable.h"

#include <string>
#include <vector>

namespace {

class CharacterActionTableTest : public SceneTestDir {
protected:
    void SetUp() override
    {
        SceneTestDir::SetUp();
        // Boxes are collected as text and given their default answer, so no window waits for a
        // user during the run.
        platform::SetMessageBoxPresenter([this](const char* text, const char* caption, uint32_t style) {
            m_Boxes.push_back(std::string(caption) + ": " + text);
            return platform::DefaultMessageBoxAnswer(style);
        });
    }
    void TearDown() override
    {
        // The presenter holds a pointer to this fixture, so it is removed before the fixture goes.
        platform::SetMessageBoxPresenter(nullptr);
        SceneTestDir::TearDown();
    }

    bool Load(const std::string& text)
    {
        testsupport::WriteFile("action.tx", text);
        return m_Table.Load("action.tx");
    }
    ChaActionInfo Entry(int typeId) const
    {
        ChaActionInfo info;
        EXPECT_TRUE(m_Table.Find(typeId, &info)) << "type " << typeId;
        return info;
    }

    CharacterActionTable m_Table;
    std::vector<std::string> m_Boxes;
};

} // namespace

TEST_F(CharacterActionTableTest, TypeIdsWithGapsLeaveEmptyEntriesThatFindRefuses)
{
    ASSERT_TRUE(Load("1\n\t1\t0\t10\n5\n\t2\t0\t10\n"));
    // The size is the highest type id and not the number of characters, so ids 2 to 4 have entries
    // that were never filled.
    EXPECT_EQ(m_Table.GetSize(), 5);
    EXPECT_EQ(m_Table.GetCharacterNum(), 2);
    ChaActionInfo info;
    for (int typeId : {0, 2, 3, 4, 6, -1})
        EXPECT_FALSE(m_Table.Find(typeId, &info)) << "type " << typeId;
    EXPECT_FALSE(m_Table.Find(1, nullptr));
    const ChaActionInfo five = Entry(5);
    EXPECT_EQ(five.sCharacterType, 5);
    // The pose array reaches up to the highest pose id and is indexed by id - 1. A pose without a
    // line keeps id 0, so that id has to be checked before its frames are used.
    EXPECT_EQ(five.sMaxPose, 2);
    ASSERT_NE(five.pPoses, nullptr);
    EXPECT_EQ(five.pPoses[0].sPoseID, 0) << "pose 1 of type 5 has no line";
    EXPECT_EQ(five.pPoses[1].sPoseID, 2);
}

TEST_F(CharacterActionTableTest, PoseLinesGiveFramesAndAtMostFourKeyFrames)
{
    // Tabs, commas and spaces all separate numbers. The last line has six key frames, of which 61
    // to 64 are kept.
    ASSERT_TRUE(Load("7\n"
                     "\t1\t0\t29\n"
                     "\t2,30,59,35,40\n"
                     "\t4 60 90 61 62 63 64 65 66\n"));
    const ChaActionInfo info = Entry(7);
    EXPECT_EQ(info.sMaxPose, 4);
    // Three lines were read, while the highest id makes the array four long.
    EXPECT_EQ(info.sPoseNum, 3);
    const struct {
        int pose;
        int start;
        int end;
        std::vector<int> keys;
    } kPoses[] = {{1, 0, 29, {}}, {2, 30, 59, {35, 40}}, {4, 60, 90, {61, 62, 63, 64}}};
    for (const auto& p : kPoses) {
        SCOPED_TRACE(p.pose);
        const ChaPoseInfo& pose = info.pPoses[p.pose - 1];
        EXPECT_EQ(pose.sPoseID, p.pose);
        EXPECT_EQ(pose.lStart, p.start);
        EXPECT_EQ(pose.lEnd, p.end);
        ASSERT_EQ(pose.lKeyFrameNum, static_cast<int>(p.keys.size()));
        for (size_t k = 0; k < p.keys.size(); ++k)
            EXPECT_EQ(pose.lKeyFrame[k], p.keys[k]);
    }
    EXPECT_EQ(info.pPoses[2].sPoseID, 0);
}

TEST_F(CharacterActionTableTest, ACharacterWithoutPosesIsKeptAndCommentsAndBlankLinesAreSkippedAnywhere)
{
    ASSERT_TRUE(Load("// the table\r\n"
                     "   \r\n"
                     "2\r\n"
                     "  // no poses for 2\r\n"
                     "3\r\n"
                     "\t1\t0\t9\r\n"
                     "\r\n"
                     "   // between poses\r\n"
                     "\t2\t10\t19\t15\r\n"));
    const ChaActionInfo two = Entry(2);
    EXPECT_EQ(two.sMaxPose, 0);
    EXPECT_EQ(two.sPoseNum, 0);
    // A character without poses is found all the same, so callers have to check the pointer before
    // they index it.
    EXPECT_EQ(two.pPoses, nullptr);
    const ChaActionInfo three = Entry(3);
    EXPECT_EQ(three.sPoseNum, 2);
    ASSERT_EQ(three.sMaxPose, 2);
    EXPECT_EQ(three.pPoses[1].lKeyFrame[0], 15);
    EXPECT_EQ(three.pPoses[1].lKeyFrameNum, 1) << "the line's CR is no key frame";
    EXPECT_EQ(m_Table.GetCharacterNum(), 2);
}

TEST_F(CharacterActionTableTest, APoseIdBelowOneShowsTheBoxAndEndsTheTableKeepingWhatWasRead)
{
    // A pose id of 0 stops the reading, yet Load still returns true.
    ASSERT_TRUE(Load("1\n\t1\t0\t9\n2\n\t1\t0\t9\n\t0\t10\t19\n3\n\t1\t0\t9\n"));
    EXPECT_EQ(m_Boxes.size(), 1u);
    EXPECT_EQ(Entry(1).sMaxPose, 1);
    const ChaActionInfo two = Entry(2);
    EXPECT_EQ(two.pPoses, nullptr) << "the character that held the bad line gets no poses";
    ChaActionInfo info;
    EXPECT_FALSE(m_Table.Find(3, &info)) << "nothing after the bad line is read";
    // The size still covers type 3, though its entry was never filled.
    EXPECT_EQ(m_Table.GetSize(), 3);
}

TEST_F(CharacterActionTableTest, IdsOutsideAShortAreSkippedWithALogLine)
{
    ASSERT_TRUE(Load("0\n\t1\t0\t9\n40000\n\t1\t0\t9\n4\n\t40000\t0\t9\n\t2\t0\t9\n\t3\n"));
    EXPECT_EQ(m_Table.GetSize(), 4) << "type 40000 would wrap a short";
    const ChaActionInfo four = Entry(4);
    // The skipped pose 3 still counts towards the array's length, while pose 40000 does not.
    ASSERT_EQ(four.sMaxPose, 3);
    EXPECT_EQ(four.pPoses[1].sPoseID, 2);
    EXPECT_EQ(four.pPoses[2].sPoseID, 0) << "pose 3 lacks its frames";
    const std::string log = ReadLogText("error");
    EXPECT_NE(log.find("action.tx line 1: character type id 0 outside 1..32767; line skipped"), std::string::npos);
    EXPECT_NE(log.find("action.tx line 3: character type id 40000 outside 1..32767; line skipped"),
              std::string::npos);
    EXPECT_NE(log.find("action.tx line 6: pose id 40000 outside 1..32767; line skipped"), std::string::npos);
    EXPECT_NE(log.find("action.tx line 8: pose 3 without its start and end frame; line skipped"), std::string::npos);
    EXPECT_TRUE(m_Boxes.empty());
}

TEST_F(CharacterActionTableTest, ALineLongerThanTheLimitIsCutWithALogLine)
{
    // The padding alone is as long as the limit, so the 7 falls beyond it while the 5 before it is
    // kept.
    const std::string longPose = "\t1\t0\t9\t5" + std::string(CharacterActionTable::kMaxLine, ' ') + "\t7\n";
    ASSERT_TRUE(Load("1\n" + longPose + "\t2\t10\t19\n"));
    const ChaActionInfo info = Entry(1);
    EXPECT_EQ(info.pPoses[0].lKeyFrameNum, 1) << "the key frame past the limit is cut off";
    // The rest of the long line has to be read and dropped, or it would be taken for a line of its
    // own.
    EXPECT_EQ(info.pPoses[1].sPoseID, 2) << "the next line is read as it stands";
    EXPECT_NE(ReadLogText("error").find("action.tx line 2: longer than 1023 bytes; the rest is ignored"),
              std::string::npos);
}

TEST_F(CharacterActionTableTest, AMissingFileFailsWithItsMessageAndLeavesTheTableEmpty)
{
    // A first load fills the table, so the checks below show that a failed load also removes the
    // old entries.
    ASSERT_TRUE(Load("1\n\t1\t0\t9\n"));
    EXPECT_FALSE(m_Table.Load("missing.tx"));
    EXPECT_EQ(m_Table.GetSize(), 0);
    ChaActionInfo info;
    EXPECT_FALSE(m_Table.Find(1, &info));
    EXPECT_NE(ReadLogText("error").find("[MSG]Load Raw Data Info Txt File [missing.tx] Fail!"), std::string::npos);
}

TEST_F(CharacterActionTableTest, DamagedFilesLoadWithoutReadingPastAnyPoseArray)
{
    const std::string valid = "// t\n1\n\t1\t0\t29\n\t3\t30\t59\t44\t50\n12\n\t2,5,9\n";
    testsupport::ForEachDamagedCopy(valid, [this](std::string_view bytes) {
        // The result is ignored because a damaged table may load or fail. Only what ends up in the
        // table is checked.
        Load(std::string(bytes));
        for (int typeId = 1; typeId <= m_Table.GetSize(); ++typeId) {
            ChaActionInfo info;
            // Find is called directly instead of through Entry, which would report each type the
            // damage removed as a failure.
            if (!m_Table.Find(typeId, &info) || !info.pPoses)
                continue;
            for (int i = 0; i < info.sMaxPose; ++i) {
                const ChaPoseInfo& pose = info.pPoses[i];
                // Each slot is either empty or holds the pose that belongs there, so no pose was
                // written to a wrong place.
                ASSERT_TRUE(pose.sPoseID == 0 || pose.sPoseID == i + 1);
                // Four is the most a pose keeps. A higher count would send readers past the end of
                // lKeyFrame.
                ASSERT_LE(pose.lKeyFrameNum, 4);
            }
        }
    });
}
