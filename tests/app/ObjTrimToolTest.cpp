/*
 * Runs the -objtrim tool through WinMain on a copy of the sample maps and checks that a Yes
 * compacts the object file while a No leaves it byte for byte as it was. SetUp empties one section
 * and keeps the resulting file in m_Before, which both tests compare against. Each test calls
 * Answer before RunObjTrim, since the tool's question goes to the presenter set there.
 */
#include "support/AppFixture.h"
#include "support/ScopedWorkDir.h"

#include "app/WinMain.h"
#include "base/StringSet.h"
#include "platform/MessageBox.h"
#include "world/CSceneObjFile.h"

#include <filesystem>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

int RunObjTrim()
{
    char a0[] = "gix";
    char a1[] = "-objtrim";
    char a2[] = "editor";
    char* argv[] = {a0, a1, a2};
    WinMainOptions options;
    // The process id gives each test process its own counter name; TearDown builds the same name
    // again to remove it, so the two must stay alike.
    options.counterName = "GixObjTrimTest" + std::to_string(::getpid());
    return WinMain(3, argv, options);
}

// The sample maps' folder in the test's copy of the working folder; the
// harbour's objects get one section emptied, which compaction drops.
class ObjTrimToolTest : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        fs::copy(fs::path(GIX_SOURCE_DIR) / "gamedata/map", "map", fs::copy_options::recursive);
        const testsupport::SavedValue<int> editor(g_Config.m_bEditor, 1);
        CSceneObjFile file;
        ASSERT_TRUE(file.Open("map/harbor.obj", true));
        const SceneObjInfo stray{};
        const int emptied = 0;
        ASSERT_TRUE(file.WriteSection(emptied, &stray, 1));
        // One record and then none: the section ends up empty, yet its block stays in the file,
        // the 500 bytes the Yes test expects to go.
        ASSERT_TRUE(file.WriteSection(emptied, &stray, 0));
        file.Close();
        m_Before = testsupport::ReadFile("map/harbor.obj");
    }
    void TearDown() override
    {
        platform::SetMessageBoxPresenter(nullptr);
        RemoveInstanceCounter("GixObjTrimTest" + std::to_string(::getpid()));
        AppFixture::TearDown();
    }
    void Answer(int answer)
    {
        // The answer is captured by value, so the presenter can still use it after Answer returns.
        // Only a box whose style is exactly MB_YESNO gets it; other boxes get 1.
        platform::SetMessageBoxPresenter(
            [answer](const char*, const char*, uint32_t style) { return style == platform::MB_YESNO ? answer : 1; });
    }

    std::string m_Before;
};

TEST_F(ObjTrimToolTest, AnsweredYesTheToolCompactsTheHarbourAndKeepsItsObjects)
{
    Answer(platform::IDYES);
    ASSERT_EQ(RunObjTrim(), 0);
    const std::string after = testsupport::ReadFile("map/harbor.obj");
    EXPECT_EQ(after.size() + 500, m_Before.size()) << "the emptied section's block is gone";
    const std::string record = testsupport::ReadFile("map/TrimRecord.txt");
    EXPECT_NE(record.find("map/harbor.obj:\n" + std::string(Text(369))), std::string::npos) << record;
    EXPECT_FALSE(fs::exists("map/harbor.obj.bak")) << "-objtrim keeps no backup";

    const testsupport::SavedValue<int> editor(g_Config.m_bEditor, 0);
    CSceneObjFile file;
    ASSERT_TRUE(file.Open("map/harbor.obj", true));
    SceneObjInfo records[CSceneObjFile::kMaxSectionObjs];
    int count = 0;
    // The town square's section (27, 22) of the 32 x 32 sections.
    ASSERT_TRUE(file.ReadSection(27 + 22 * 32, records, &count));
    ASSERT_EQ(count, 3);
    EXPECT_EQ(records[0].GetTypeID(), 1);
    EXPECT_EQ(records[0].nX, 21700);
    EXPECT_EQ(records[2].GetKind(), SceneObjInfo::kEffect);
    EXPECT_EQ(records[2].sHeightOff, 50);
}

TEST_F(ObjTrimToolTest, AnsweredNoNothingChanges)
{
    Answer(platform::IDNO);
    ASSERT_EQ(RunObjTrim(), 0);
    EXPECT_EQ(testsupport::ReadFile("map/harbor.obj"), m_Before);
    EXPECT_FALSE(fs::exists("map/TrimRecord.txt"));
}

} // namespace
