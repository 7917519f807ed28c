/*
 * Creates scenes and switches between them through the integer handles that scripts use.
 * SN_CreateScene registers a scene in the script object table and returns its handle; GP_GotoScene
 * looks the handle up, makes that scene current and deletes the one before. The table's free count
 * shows whether a refused call left anything behind.
 */
#include "support/SceneRoad.h"
#include "support/SceneTestDir.h"

#include "app/CGameApp.h"
#include "gui/core/CFormMgr.h"
#include "scene/CGameScene.h"
#include "scene/SceneScriptFunctions.h"
#include "support/SavedValue.h"

namespace {

// An application object that scenes are built by and switched in; the
// current scene is dropped before the handle table goes. A switch turns the
// GUI on and to the scene's template, so the GUI is cleared as the
// application's end clears it, back on the default list.
class SceneScriptFunctionsTest : public SceneTestDir {
protected:
    void TearDown() override
    {
        GUI::CFormMgr::I().Clear();
        apptest::LeaveScene();
        SceneTestDir::TearDown();
    }

    CGameApp m_app;
    testsupport::SavedValue<CGameApp*> m_savedApp{g_pGameApp, &m_app};
};

// Gives null both for a handle without an object and for an object that is not a scene.
CGameScene* SceneOf(int handle) { return dynamic_cast<CGameScene*>(CScript::GetScriptObj(static_cast<uint32_t>(handle))); }

} // namespace

TEST_F(SceneScriptFunctionsTest, CreateSceneRefusesUnknownTypesAndBuildsNothing)
{
    for (int type : {-1, 4, 1000}) {
        SCOPED_TRACE(type);
        EXPECT_EQ(SN_CreateScene(type, "bad", "", 0, 1, 1, 1, 1), -1);
        // Every handle being free means that no half-built scene was left registered.
        EXPECT_EQ(CScript::GetFreeCount(), CScript::GetCount());
    }
}

TEST_F(SceneScriptFunctionsTest, CreatedSceneKeepsItsDescriptorAndIsNotCurrent)
{
    const int handle = SN_CreateScene(2, "selectcha", "garner", 5, 3, 20, 7, 50);
    ASSERT_GE(handle, 0);
    // A scene that was not made current has no other owner here, so the test deletes it.
    std::unique_ptr<CGameScene> scene(SceneOf(handle));
    ASSERT_NE(scene, nullptr);
    const SceneDesc& desc = scene->GetSceneDesc();
    EXPECT_EQ(desc.strName, "selectcha");
    EXPECT_EQ(desc.nType, 2);
    EXPECT_EQ(desc.strMapName, "garner");
    EXPECT_EQ(desc.nUITemplete, 5);
    EXPECT_EQ(desc.nMaxCha, 3);
    EXPECT_EQ(desc.nMaxObj, 20);
    EXPECT_EQ(desc.nMaxItem, 7);
    EXPECT_EQ(desc.nMaxEff, 50);
    EXPECT_EQ(CGameApp::GetCurScene(), nullptr);
}

TEST_F(SceneScriptFunctionsTest, GotoSceneNeedsTheHandleOfAScene)
{
    const int first = SN_CreateScene(0, "login", "", 0, 0, 0, 0, 0);
    ASSERT_EQ(GP_GotoScene(first), 1);
    EXPECT_EQ(CGameApp::GetCurScene(), SceneOf(first));

    // A plain script object has a valid handle but is no scene; the other three handles find no
    // object.
    CScript other;
    const int kBadHandles[] = {static_cast<int>(other.GetScriptID()), -1, 1023, 5000};
    for (int handle : kBadHandles) {
        SCOPED_TRACE(handle);
        EXPECT_EQ(GP_GotoScene(handle), -1);
        EXPECT_EQ(CGameApp::GetCurScene(), SceneOf(first)) << "nothing changes";
    }

    const int second = SN_CreateScene(1, "world", "", 1, 0, 0, 0, 0);
    ASSERT_EQ(GP_GotoScene(second), 1);
    EXPECT_EQ(CGameApp::GetCurScene(), SceneOf(second));
    EXPECT_EQ(CScript::GetScriptObj(static_cast<uint32_t>(first)), nullptr) << "the old scene is deleted";
}

TEST_F(SceneScriptFunctionsTest, WithoutTheApplicationNothingIsBuilt)
{
    // Hides the application set by the member above until the test ends.
    testsupport::SavedValue<CGameApp*> noApp(g_pGameApp, nullptr);
    EXPECT_EQ(SN_CreateScene(0, "login", "", 0, 0, 0, 0, 0), -1);
    EXPECT_EQ(CScript::GetFreeCount(), CScript::GetCount());
}
