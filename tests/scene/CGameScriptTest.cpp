/*
 * Runs the script layer of a CGameApp inside a test folder and checks what start-up and the scene
 * scripts leave behind. The folder holds either the sample scripts, no scripts, or tiny ones
 * written by the test. Init() has to come before a script function is registered or called and
 * before a scene script is loaded. Results are read from lua_err.txt, from the CScript slot
 * counts, from the current scene and from g_marks. The application pointer, forms and templates
 * are global, so the fixture puts them back after each test.
 */
#include "support/SceneRoad.h"
#include "support/SceneTestDir.h"

#include "app/CGameApp.h"
#include "gui/core/CFormMgr.h"
#include "gui/core/CGuiData.h"
#include "scene/CGameScene.h"
#include "scene/CGameScript.h"
#include "support/SavedValue.h"
#include "tulua/TuLua.h"

#include <algorithm>
#include <vector>

using testsupport::ReadFile;
using testsupport::WriteFile;

namespace {

// Filled by Mark() in call order, so a test can compare both which scripts ran and in what
// sequence. SetUp() empties it, because it outlives the single test.
std::vector<int> g_marks;

int Mark(int value)
{
    g_marks.push_back(value);
    return 1;
}

// The script layer of an application object, started in the test's folder.
class CGameScriptTest : public SceneTestDir {
protected:
    void SetUp() override
    {
        SceneTestDir::SetUp();
        g_marks.clear();
    }
    void TearDown() override
    {
        apptest::LeaveScene();
        m_app.GetLuaCaller()->Exit();
        // The sample scripts build forms and switch templates: the next test
        // starts on the default list with none of them.
        GUI::CFormMgr::I().Clear();
        GUI::CGuiData::ClearAllGui();
        SceneTestDir::TearDown();
    }

    CGameApp m_app;
    // Declared after m_app, so it is built after and destroyed before the object whose address it
    // holds.
    testsupport::SavedValue<CGameApp*> m_savedApp{g_pGameApp, &m_app};
};

// Laid over the raw record that GetMisData returns, so the fields must keep the order and sizes of
// the type string "uchar,uchar,char*". Change the two together.
struct MisData {
    uint8_t ok;
    uint8_t kind;
    const char* name;
};

} // namespace

TEST_F(CGameScriptTest, StartsTheTableAndRunsTheSampleStartUpScriptsCleanly)
{
    CopySampleScripts();
    // With old text in place, an empty file after Init() means that it was cleared, not merely
    // that nothing was added.
    WriteFile("lua_err.txt", "left from the last run\n");
    ASSERT_TRUE(m_app.GetLuaCaller()->Init());
    EXPECT_EQ(CScript::GetCount(), 1024u);
    EXPECT_EQ(ReadFile("lua_err.txt"), "") << "every start-up script loads";

    void* record = TLU_CallScriptFunction("GetMisData", "uchar,uchar,char*", "ushort", static_cast<unsigned short>(1));
    ASSERT_NE(record, nullptr);
    const auto* data = static_cast<const MisData*>(record);
    EXPECT_EQ(data->ok, 1);
    EXPECT_EQ(data->kind, 1) << "a main mission";
    EXPECT_STREQ(data->name, "Harbour Letter");
    EXPECT_LE(std::string(data->name).size(), 31u) << "the mission log keeps 31 characters";
    // data is the same pointer as record, so the checks on it have to come before this call.
    TLU_DllFree(record);

    EXPECT_TRUE(m_app.GetLuaCaller()->Exit());
    EXPECT_EQ(CScript::GetCount(), 0u);
}

TEST_F(CGameScriptTest, MissingStartUpScriptsAreReportedAndStartUpGoesOn)
{
    ASSERT_TRUE(m_app.GetLuaCaller()->Init());
    const std::string errors = ReadFile("lua_err.txt");
    for (const char* name : {"scene.tlu", "face.tlu", "CharacterConf.tlu", "CameraConf.tlu", "mission.lua",
                             "missioninfo.lua"}) {
        SCOPED_TRACE(name);
        EXPECT_NE(errors.find(name), std::string::npos);
    }
    // One line for each of the six names above; a script reported twice or a further report would
    // raise the count.
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 6);
}

TEST_F(CGameScriptTest, SampleSceneScriptsBuildAndSwitchToTheirScenes)
{
    CopySampleScripts();
    ASSERT_TRUE(m_app.GetLuaCaller()->Init());
    // The kind and the template are separate numbers: createcha is kind 3 but uses template 5.
    const struct {
        int kind;
        const char* name;
        int templete;
        int maxCha;
        const char* map;
    } kCases[] = {
        {0, "login", 0, 0, ""}, {2, "selectcha", 2, 4, ""}, {3, "createcha", 5, 4, ""}, {1, "world", 1, 300, "harbor"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        CGameApp::LoadSceneScript(c.kind);
        // A cast of a null pointer gives null, so the next check covers both a missing scene and
        // one of another type.
        auto* scene = dynamic_cast<CGameScene*>(CGameApp::GetCurScene());
        ASSERT_NE(scene, nullptr);
        EXPECT_EQ(scene->GetSceneDesc().nType, c.kind);
        EXPECT_EQ(scene->GetSceneDesc().strName, c.name);
        EXPECT_EQ(scene->GetSceneDesc().strMapName, c.map);
        EXPECT_EQ(scene->GetSceneDesc().nUITemplete, c.templete);
        EXPECT_EQ(scene->GetSceneDesc().nMaxCha, c.maxCha);
        const int nodes = scene->GetChaCnt() + scene->GetSceneObjCnt() + scene->GetSceneItemCnt() +
                          scene->GetEffectCnt() + scene->GetShadeCnt();
        // The scene takes one slot and each of its nodes another. With 1024 slots and 10 nodes,
        // 1013 must be free; a leftover from the scene before would make it fewer.
        EXPECT_EQ(CScript::GetFreeCount(), CScript::GetCount() - 1 - nodes) << "the old scene and its nodes are gone";
    }
    EXPECT_EQ(ReadFile("lua_err.txt"), "");
}

TEST_F(CGameScriptTest, LoadSceneScriptRunsTheFileOfEachKindOnly)
{
    ASSERT_TRUE(m_app.GetLuaCaller()->Init());
    ASSERT_TRUE(TLU_RegisterFunction("Mark", "int", "int", 0, Mark));
    const char* const kFiles[] = {"loginscene", "mainscene", "selectchascene", "createchascene"};
    // Each file only reports its own kind, for example mainscene.tlu holds Mark(1).
    for (int kind = 0; kind < 4; ++kind)
        WriteFile(std::string("scripts/lua/scene/") + kFiles[kind] + ".tlu", "Mark(" + std::to_string(kind) + ")\n");
    // -1, 4 and 5 lie outside the four kinds and must add no mark.
    for (int kind : {-1, 0, 1, 2, 3, 4, 5})
        CGameApp::LoadSceneScript(kind);
    EXPECT_EQ(g_marks, (std::vector<int>{0, 1, 2, 3}));
}
