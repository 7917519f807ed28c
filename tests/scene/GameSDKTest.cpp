/*
 * Checks the functions that Lua scripts call to reach the game: which ones are registered, what
 * they do to scenes, characters and the camera, and what they log when called wrongly. Each test
 * starts the script state afresh, runs Lua text in it through Run and reads results back through
 * Eval as one comma-joined string. C++ objects and Lua share state through globals such as cha and
 * scene, which hold bare addresses. A scene must be made current before the functions that work on
 * the current one have anything to act on.
 */
#include "support/SceneRoad.h"
#include "support/SceneSamples.h"
#include "support/SceneTestDir.h"

#include "app/CGameApp.h"
#include "base/MessageFormat.h"
#include "base/StringSet.h"
#include "scene/CGameScript.h"
#include "scene/CTargetMark.h"
#include "scene/CWorldScene.h"
#include "scene/GameSDK.h"
#include "support/ChatLines.h"
#include "support/SavedValue.h"
#include "tulua/TuLua.h"
#include "world/CCharacter.h"

#include <lua.hpp>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

using testsupport::ReadFile;

namespace {

// The whole list is compared in order, so a new function needs its name here at its place in its
// group. A bracketed heading opens a group and "\r" closes it.
const std::vector<std::string> kHelpList = {
    "[util]", "MsgBox", "GetTickCount", "Rand", "LG", "SysInfo", "\r",
    "[app]", "appGetCurScene", "appSetCaption", "appPlaySound", "appUpdateRender", "\r",
    "[scene]", "sceAddObj", "sceRemoveObj", "sceGetObj", "sceSetMainCha", "sceGetMainCha", "sceGetHoverCha",
    "sceEnableDefaultMouse", "\r",
    "[object]", "objSetPos", "objGetPos", "objSetFaceAngle", "objGetFaceAngle", "objSetAttr", "objGetAttr",
    "objIsValid", "objGetID", "chaMoveTo", "chaSay", "chaChangePart", "chaPlayPose", "chaStop", "\r",
    "[camera]", "camGetCenter", "camSetCenter", "camFollow", "camMoveForward", "camMoveLeft", "camMoveUp",
    "camSetAngle", "\r",
    "[input]", "IsKeyDown", "\r",
    "[UI]", "uiHideAll", "\r",
};

// Builds the expected line from the loaded string table, so the wording may change without
// breaking a test. For 183 and "Rand" it is text 183 filled with "lua_Rand", plus a newline.
std::string CheckLine(int textId, const char* name)
{
    return FormatMessageText(Text(textId), std::string("lua_") + name) + "\n";
}

// The built-in state of a fresh start, an application object and, where a
// test makes one, a current scene; scripts run in the state as a console
// runs them.
class GameSDKTest : public SceneTestDir {
protected:
    void SetUp() override
    {
        SceneTestDir::SetUp();
        // CheckLine takes its wording from this table, so it is loaded before any script runs.
        g_StringSet.LoadTxt((GIX_SOURCE_DIR + "/gamedata/scripts/table/StringSet.txt").c_str());
        InitGameSDK();
        L = GetGameSDKState();
        ASSERT_NE(L, nullptr);
    }
    void TearDown() override
    {
        // The scene goes first, while the application object still exists: the fixture's members
        // are destroyed only after TearDown.
        apptest::LeaveScene();
        SceneTestDir::TearDown();
    }

    // Runs the text; a Lua error fails the test.
    void Run(const std::string& text)
    {
        // A failed chunk leaves its message on the stack; popping it keeps the stack level for the
        // next call. The failure is not fatal, so the test runs on.
        if (luaL_dostring(L, text.c_str()) != 0) {
            ADD_FAILURE() << lua_tostring(L, -1);
            lua_pop(L, 1);
        }
    }
    // The values of a Lua expression list, as tostring writes them, joined by ",".
    std::string Eval(const std::string& expressions)
    {
        // The count comes from select('#'), so nils in the middle or at the end still show: two
        // nils give "nil,nil", and a call without results gives "". If the chunk fails, answer
        // keeps its former value, but Run has already failed the test.
        Run("local function pack(...) return {n = select('#', ...), ...} end local t = pack(" + expressions +
            ") for i = 1, t.n do t[i] = tostring(t[i]) end answer = table.concat(t, ',', 1, t.n)");
        lua_getglobal(L, "answer");
        std::string text = lua_tostring(L, -1) ? lua_tostring(L, -1) : "?";
        lua_pop(L, 1);
        return text;
    }
    // Hands the scene over and returns a plain pointer to it, taken before the move empties the
    // unique_ptr. The pointer is good only until another scene takes its place.
    CGameScene* MakeCurrent(std::unique_ptr<CGameScene> scene)
    {
        CGameScene* raw = scene.get();
        apptest::EnterScene(std::move(scene));
        return raw;
    }

    CGameApp m_app;
    // Declared after m_app, so it is set up once the application object exists and is destroyed
    // before that object goes.
    testsupport::SavedValue<CGameApp*> m_savedApp{g_pGameApp, &m_app};
    lua_State* L = nullptr;
};

} // namespace

TEST_F(GameSDKTest, OpensSixLibrariesRegistersTheFunctionsAndFillsTheHelpListInOrder)
{
    EXPECT_EQ(Eval("type(coroutine), type(io), type(os), type(string), type(table), type(math)"),
              "table,table,table,table,table,table");
    EXPECT_EQ(Eval("require, package, debug, module"), "nil,nil,nil,nil");
    EXPECT_EQ(GetGameSDKHelpList(), kHelpList) << "without helper scripts the list is the functions' own";
    // Headings and group ends are not functions and are skipped; every other entry must be
    // callable under exactly the listed name.
    for (const std::string& name : kHelpList) {
        if (name[0] == '[' || name == "\r")
            continue;
        SCOPED_TRACE(name);
        EXPECT_EQ(Eval("type(" + name + ")"), "function");
    }
    EXPECT_EQ(Eval("type(sysAddHelpString)"), "function");
    // No helper scripts lie in the test's directory, so the start reports each one by name in the
    // error file.
    const std::string errors = ReadFile("lua_err.txt");
    for (const char* script : {"util.lua", "app.lua", "scene.lua", "object.lua", "input.lua"})
        EXPECT_NE(errors.find(script), std::string::npos) << script;

    Run("sysAddHelpString('later')");
    EXPECT_EQ(GetGameSDKHelpList().back(), "later");
}

TEST_F(GameSDKTest, TheSampleHelperScriptsRunCleanlyAndListTheirHelpersInTheirGroup)
{
    // The copy creates only the last directory of its target, so the parent must be there first.
    std::filesystem::create_directories("scripts");
    std::filesystem::copy((GIX_SOURCE_DIR + "/gamedata/scripts/gamesdk").c_str(), "scripts/gamesdk");
    // The start in SetUp found no scripts and left its errors in this file; the check for an empty
    // file is about the second start alone.
    TLU_SetErrorFile("lua_err.txt");
    InitGameSDK();
    // Run and Eval use L, so it has to follow the state of the second start.
    L = GetGameSDKState();
    EXPECT_EQ(ReadFile("lua_err.txt"), "");
    const std::vector<std::string>& help = GetGameSDKHelpList();
    // A name not in the list gives the list's size, which matches neither place expected below.
    const auto at = [&](const char* name) { return std::find(help.begin(), help.end(), name) - help.begin(); };
    // SysInfo is entry 5, the last function of its group, so the helper must be entry 6, ahead of
    // the group's "\r".
    EXPECT_EQ(at("RandRange(low, high)"), at("SysInfo") + 1);
    EXPECT_EQ(at("AreKeysDown(key, ...)"), at("IsKeyDown") + 1);
    // Equal bounds leave one possible result, which makes a random function checkable.
    EXPECT_EQ(Eval("RandRange(4, 4), KEY_W"), "4,17");
}

TEST_F(GameSDKTest, WrongArgumentsWriteTheCheckLineWithTheLogNameAndGiveNoResult)
{
    auto scene = scenetest::MakeScene(scenetest::MakeDesc("", 2, 0, 0, 0));
    // A light userdata is an address without a type, so the cast to CScript has to happen before
    // the pointer goes in.
    lua_pushlightuserdata(L, static_cast<CScript*>(scene->GetCha(0)));
    lua_setglobal(L, "cha");
    // Text 183 goes with arguments that are missing, too many, of the wrong kind or out of range;
    // 184 with calls that find no scene to work on, as none is current here.
    const struct {
        const char* call;
        int text;
        const char* name;
    } kCases[] = {
        {"appSetCaption()", 183, "appSetCaption"},
        {"appGetCurScene(1)", 183, "appGetCurScene"},
        {"Rand(0)", 183, "Rand"},
        {"Rand('x')", 183, "Rand"},
        {"LG('test')", 183, "LG"},
        {"objSetPos(nil, 1, 2)", 183, "objSetPos"},
        {"objSetAttr(cha, 74, 1)", 183, "objSetAttr"},
        {"objGetAttr(cha, -1)", 183, "objGetAttr"},
        {"sceGetMainCha(appGetCurScene())", 184, "sceGetMainCha"},
        {"sceAddObj(cha, 0, 1)", 184, "sceAddObj"},
        {"chaSay(cha, 'hello')", 184, "chaSay"},
        {"chaMoveTo(cha, 1, 2)", 184, "chaMoveTo"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.call);
        // The log grows from case to case, so each case must add exactly its one line to what was
        // there.
        const std::string before = ReadLogText("lua");
        // Counting the results tells no result from a nil: a returned nil would give "1".
        EXPECT_EQ(Eval(std::string("select('#', ") + c.call + ")"), "0");
        EXPECT_EQ(ReadLogText("lua"), before + CheckLine(c.text, c.name));
    }
    EXPECT_EQ(ReadLogText("test"), "") << "LG with a channel only writes nothing there";
    EXPECT_EQ(testsupport::ChatTexts(kChannelLocal), std::vector<std::string>{}) << "no scene, no say";
}

TEST_F(GameSDKTest, LogAndSystemLinesJoinEachValueAsTostringWritesIt)
{
    Run("LG('test', 'a', 'b')");
    EXPECT_EQ(ReadLogText("test"), "a, b\n");
    // The '%s%n' must come out as written, which shows that values are never used as a format.
    Run("LG('test2', nil, true, 12, 0.5, '%s%n')");
    EXPECT_EQ(ReadLogText("test2"), "nil, true, 12, 0.5, %s%n\n");

    ClearChatLines();
    // The call without values still writes its chat line and adds the check line as well.
    Run("SysInfo('x', 3, false) SysInfo()");
    EXPECT_EQ(testsupport::ChatTexts(), (std::vector<std::string>{"luaSysInfo: x 3 false", "luaSysInfo:"}));
    EXPECT_EQ(ReadLogText("lua"), CheckLine(183, "SysInfo"));
    ClearChatLines();
}

TEST_F(GameSDKTest, ObjectsCrossAsPointersAndOnlyLiveObjectsCount)
{
    CGameScene* scene = MakeCurrent(scenetest::MakeScene(scenetest::MakeDesc("", 3, 0, 2, 0)));
    scene->GetCha(1)->SetValid(true);
    Run("scene = appGetCurScene() cha = sceGetObj(scene, 0, 1)");
    EXPECT_EQ(Eval("objGetID(cha), objIsValid(cha)"), "1,1");
    Run("objSetPos(cha, 250, -40) objSetFaceAngle(cha, 90) objSetAttr(cha, 1, 77)");
    EXPECT_EQ(Eval("objGetPos(cha)"), "250,-40");
    EXPECT_EQ(Eval("objGetFaceAngle(cha), objGetAttr(cha, 1)"), "90,77");
    EXPECT_EQ(scene->GetCha(1)->GetChaAttr().Get(1), 77);
    EXPECT_EQ(Eval("objGetPos(nil)"), "") << "no object, no answer";
    EXPECT_EQ(ReadLogText("lua"), "") << "and no check line either";

    Run("item = sceGetObj(scene, 1, 0)");
    // A null object is a userdata, not nil, so a script's comparison with nil does not catch it.
    EXPECT_EQ(Eval("objGetID(item), sceGetObj(scene, 5, 0) == nil"), "0,false")
        << "an item crosses as its scene node; an unknown kind gives a null object";
    EXPECT_EQ(Eval("type(sceAddObj(scene, 1, 3001)), select('#', objGetID(sceAddObj(scene, 2, 1)))"),
              "userdata,0")
        << "no ground item and no effect come back here: null objects";
    EXPECT_NE(ReadLogText("item").find("Create - ID:3001, Angle:0, Pos:[0, 0]"), std::string::npos)
        << "the ground item asked for";

    // Removing only makes the character invalid; the scene still holds it at index 1.
    Run("sceRemoveObj(cha)");
    EXPECT_FALSE(scene->GetCha(1)->IsValid());
    // Fetched while its scene lives, so that the address is stale once the scene is replaced.
    Run("bogus = sceGetObj(scene, 0, 0)");
    // A scene without characters takes its place; the old one is deleted.
    MakeCurrent(scenetest::MakeScene(scenetest::MakeDesc("", 0, 0, 0, 0)));
    EXPECT_EQ(Eval("select('#', objGetID(bogus)), select('#', objGetPos(cha))"), "0,0")
        << "pointers of a deleted scene are never followed";
}

TEST_F(GameSDKTest, TheMainCharacterIsTheCurrentScenesWhicheverSceneIsNamed)
{
    CGameScene* current = MakeCurrent(scenetest::MakeScene(scenetest::MakeDesc("", 3, 0, 0, 0)));
    auto other = scenetest::MakeScene(scenetest::MakeDesc("", 3, 0, 0, 0));
    lua_pushlightuserdata(L, static_cast<CScript*>(other.get()));
    lua_setglobal(L, "other");
    EXPECT_EQ(Eval("sceGetMainCha(other)"), "") << "no main character, no answer";
    Run("sceSetMainCha(appGetCurScene(), sceGetObj(appGetCurScene(), 0, 2))");
    ASSERT_EQ(CGameScene::GetMainCha(), current->GetCha(2));
    // The scene named has no main character of its own; the answer 2 comes from the current scene.
    Run("main = sceGetMainCha(other)");
    EXPECT_EQ(Eval("objGetID(main)"), "2");
    // Unlike the main character, this setting belongs to the scene named, even though it is not
    // the current one.
    Run("sceEnableDefaultMouse(other, 0)");
    EXPECT_FALSE(other->GetControlFlag().IsSet(CGameScene::kFlagDefaultMouse));
}

TEST_F(GameSDKTest, WalksAndSaysGoThroughTheWorldOnly)
{
    ClearChatLines();
    CGameScene* plain = MakeCurrent(scenetest::MakeScene(scenetest::MakeDesc("", 2, 0, 0, 0)));
    Run("cha = sceGetObj(appGetCurScene(), 0, 1) chaMoveTo(cha, 300, 400) chaSay(cha, 'ahoy')");
    EXPECT_EQ(testsupport::ChatTexts(kChannelLocal), std::vector<std::string>{"ahoy"});
    ASSERT_NE(plain->GetCha(1)->GetHeadSay()->GetItem(), nullptr) << "the speaker's bubble";

    SceneDesc desc = scenetest::MakeDesc("", 2, 0, 0, 0);
    desc.nType = 1;
    auto world = std::make_unique<CWorldScene>(desc);
    ASSERT_TRUE(world->_InitScene());
    CWorldScene* raw = world.get();
    MakeCurrent(std::move(world));
    ASSERT_FALSE(raw->GetTargetMark()->IsPosMark());
    // The character is fetched again, since the earlier pointer belonged to the scene just
    // replaced.
    Run("cha = sceGetObj(appGetCurScene(), 0, 1) chaMoveTo(cha, 300, 400)");
    EXPECT_TRUE(raw->GetTargetMark()->IsPosMark()) << "the walk through the mouse controller marks its point";
    ClearChatLines();
}

TEST_F(GameSDKTest, CameraFunctionsMoveTheMainCameraAsAsked)
{
    CCameraCtrl& cam = *m_app.GetMainCam();
    cam.m_EyePos = D3DXVECTOR3(0, -10, 10);
    cam.m_RefPos = D3DXVECTOR3(1, 2, 3);
    // The eye keeps its offset from the centre, here -1 and -12: the new centre 5, 7 puts it at 4,
    // -5.
    Run("camSetCenter(5, 7)");
    EXPECT_EQ(Eval("camGetCenter()"), "5,7");
    EXPECT_FLOAT_EQ(cam.m_EyePos.x, 4);
    EXPECT_FLOAT_EQ(cam.m_EyePos.y, -5);

    // A copy of the camera, moved directly to the right, gives the position that camMoveLeft must
    // reach with the same values.
    Vexlor::VLCamera expected = cam;
    expected.MoveRight(2.5f, 1);
    Run("camMoveLeft(2.5, 1)");
    EXPECT_FLOAT_EQ(cam.m_RefPos.x, expected.m_RefPos.x) << "the values pass unchanged, not negated";
    EXPECT_FLOAT_EQ(cam.m_EyePos.y, expected.m_EyePos.y);
    Run("camMoveUp(1) camFollow(1) camSetAngle(3)");
    // The height was set to 3 above, so camMoveUp(1) lowers the centre by one.
    EXPECT_FLOAT_EQ(cam.m_RefPos.z, 2);
    EXPECT_TRUE(m_app.IsCameraFollow());
}
