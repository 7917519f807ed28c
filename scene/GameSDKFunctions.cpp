// The [util], [app] and [scene] functions of the built-in Lua state.
#include "scene/GameSDKFunctions.h"

#include "app/CGameApp.h"
#include "base/LG.h"
#include "net/NetGroundItems.h"
#include "platform/MessageBox.h"
#include "platform/Random.h"
#include "platform/Tick.h"
#include "scene/CGameScene.h"
#include "scene/GameSDKArgs.h"
#include "world/CCharacter.h"
#include "world/CEffectObj.h"
#include "world/CSceneItem.h"

#include <lua.hpp>

#include <string>

using namespace gamesdk;

namespace {

// The joined texts of LG and SysInfo are cut as a 2048-byte buffer cuts them.
constexpr size_t kMaxJoined = 2047;

// Scripts pass these values as plain numbers to sceAddObj and sceGetObj, so renumbering them
// breaks existing scripts.
enum ObjKind { kObjCharacter = 0, kObjItem = 1, kObjEffect = 2 };

// Joins the arguments from first to the top of the stack; before is written even when there are
// none. With first 1 and a space for both texts, the arguments 12 and "a" give " 12 a". ToText
// leaves the stack as it found it, so lua_gettop stays the same throughout the loop.
std::string JoinArgs(lua_State* L, int first, const char* before, const char* between)
{
    std::string text = before;
    for (int i = first; i <= lua_gettop(L); ++i) {
        if (i > first)
            text += between;
        text += ToText(L, i);
    }
    // The limit applies to the whole text, prefix included, and counts bytes.
    if (text.size() > kMaxJoined)
        text.resize(kMaxJoined);
    return text;
}

// Characters and effects are added through the scene given; an item goes through NetCreateItem
// with a record in which only the ID is set here. An unknown kind gives null.
CScript* AddObject(CGameScene* scene, int kind, int id)
{
    switch (kind) {
    case kObjCharacter:
        return scene->AddCharacter(id);
    case kObjItem: {
        stNetItemCreate item;
        item.lID = id;
        return NetCreateItem(item);
    }
    case kObjEffect:
        return scene->AddEffect(id);
    default:
        return nullptr;
    }
}

} // namespace

int lua_MsgBox(lua_State* L)
{
    // There is no argument check here: extra arguments are ignored, and a value without text shows
    // an empty box.
    const char* text = lua_tostring(L, 1);
    platform::MessageBox(text ? text : "", "msg", platform::MB_OK);
    return 0;
}

int lua_GetTickCount(lua_State* L)
{
    lua_pushnumber(L, platform::GetTickCount());
    return 1;
}

// A modulus of 0 has no answer: it is refused like a wrong argument.
int lua_Rand(lua_State* L)
{
    // IntArg is read only once the check has passed. The test is on the truncated value, so 0.5 is
    // refused as 0 is, which keeps the division below defined.
    if (!ArgsAre(L, "n") || IntArg(L, 1) == 0)
        return RefuseArgs("Rand");
    lua_pushnumber(L, platform::Rand() % IntArg(L, 1));
    return 1;
}

// Written as it stands: a percent sign in a script's text is no format.
int lua_LG(lua_State* L)
{
    // A channel and at least one value are needed; values may be of any type, since ToText turns
    // each into text.
    if (lua_gettop(L) < 2)
        return RefuseArgs("LG");
    const std::string channel = ToText(L, 1);
    LG(channel.c_str(), "%s", JoinArgs(L, 2, "", ", ").c_str());
    return 0;
}

int lua_SysInfo(lua_State* L)
{
    // A call without arguments is logged as refused but still goes on, showing "luaSysInfo:" with
    // nothing after it. With 12 and "a" the line reads "luaSysInfo: 12 a".
    const bool none = lua_gettop(L) < 1;
    if (none)
        RefuseArgs("SysInfo");
    const std::string text = none ? "" : JoinArgs(L, 1, " ", " ");
    if (g_pGameApp)
        g_pGameApp->SysInfo("luaSysInfo:%s", text.c_str());
    return 0;
}

int lua_appGetCurScene(lua_State* L)
{
    if (!ArgsAre(L, ""))
        return RefuseArgs("appGetCurScene");
    // Without a current scene this is a null light userdata, not nil. Lua counts it as true, so a
    // script cannot test it with a plain "if"; handed back to sceAddObj it brings the no-scene
    // message.
    return PushObject(L, CGameApp::GetCurScene());
}

int lua_appSetCaption(lua_State* L)
{
    if (!ArgsAre(L, "s"))
        return RefuseArgs("appSetCaption");
    // The 's' check has passed, so lua_tostring cannot return null here.
    if (g_pGameApp)
        g_pGameApp->SetCaption(lua_tostring(L, 1));
    return 0;
}

int lua_appPlaySound(lua_State* L)
{
    if (!ArgsAre(L, "n"))
        return RefuseArgs("appPlaySound");
    if (g_pGameApp)
        g_pGameApp->PlaySound(IntArg(L, 1));
    return 0;
}

int lua_appUpdateRender(lua_State*)
{
    CGameScene* scene = CGameApp::GetCurScene();
    // Without a scene or terrain the call quietly does nothing; arguments are not looked at.
    if (scene && scene->GetTerrain())
        scene->GetTerrain()->UpdateRender(0);
    return 0;
}

int lua_sceAddObj(lua_State* L)
{
    if (!ArgsAre(L, "onn"))
        return RefuseArgs("sceAddObj");
    CGameScene* scene = SceneArg(L, 1);
    if (!scene)
        return RefuseNoScene("sceAddObj");
    // A failed creation or unknown kind also answers one value, the null light userdata.
    return PushObject(L, AddObject(scene, IntArg(L, 2), IntArg(L, 3)));
}

int lua_sceRemoveObj(lua_State* L)
{
    if (!ArgsAre(L, "o"))
        return RefuseArgs("sceRemoveObj");
    // The node is only marked invalid, not deleted here, and its pointer still resolves for as
    // long as the handle table holds it.
    if (CSceneNode* node = NodeArg(L, 1))
        node->SetValid(false);
    return 0;
}

int lua_sceGetObj(lua_State* L)
{
    if (!ArgsAre(L, "onn"))
        return RefuseArgs("sceGetObj");
    CGameScene* scene = SceneArg(L, 1);
    if (!scene)
        return RefuseNoScene("sceGetObj");
    const int kind = IntArg(L, 2);
    const int index = IntArg(L, 3);
    if (kind == kObjCharacter)
        return PushObject(L, scene->GetCha(index));
    if (kind == kObjItem)
        return PushObject(L, scene->GetSceneItem(index));
    // Effects can be added but not fetched by index: kind 2 and unknown kinds answer a null
    // object.
    return PushObject(L, nullptr);
}

int lua_sceSetMainCha(lua_State* L)
{
    if (!ArgsAre(L, "oo"))
        return RefuseArgs("sceSetMainCha");
    CGameScene* scene = SceneArg(L, 1);
    if (!scene)
        return RefuseNoScene("sceSetMainCha");
    // The scene takes the character's ID, not its pointer. If the second argument names no live
    // character, the main character stays as it was and nothing is logged.
    if (CCharacter* cha = ChaArg(L, 2))
        scene->SetMainCha(cha->GetID());
    return 0;
}

// The main character belongs to the current scene, whichever scene is named.
int lua_sceGetMainCha(lua_State* L)
{
    if (!ArgsAre(L, "o"))
        return RefuseArgs("sceGetMainCha");
    if (!SceneArg(L, 1))
        return RefuseNoScene("sceGetMainCha");
    CCharacter* cha = CGameScene::GetMainCha();
    // No character means no result, which a script reads as nil, whereas sceGetObj answers a null
    // object.
    return cha ? PushObject(L, cha) : 0;
}

int lua_sceGetHoverCha(lua_State* L)
{
    if (!ArgsAre(L, "o"))
        return RefuseArgs("sceGetHoverCha");
    CGameScene* scene = SceneArg(L, 1);
    if (!scene)
        return RefuseNoScene("sceGetHoverCha");
    CCharacter* cha = scene->GetMouseCha();
    return cha ? PushObject(L, cha) : 0;
}

int lua_sceEnableDefaultMouse(lua_State* L)
{
    if (!ArgsAre(L, "on"))
        return RefuseArgs("sceEnableDefaultMouse");
    CGameScene* scene = SceneArg(L, 1);
    if (!scene)
        return RefuseNoScene("sceEnableDefaultMouse");
    // The switch is a number because ArgsAre has no kind for booleans: a script passes 1 or 0, and
    // true is refused. The value is compared untruncated, so 0.5 switches on.
    if (lua_tonumber(L, 2) != 0)
        scene->GetControlFlag().Set(CGameScene::kFlagDefaultMouse);
    else
        scene->GetControlFlag().Reset(CGameScene::kFlagDefaultMouse);
    return 0;
}
