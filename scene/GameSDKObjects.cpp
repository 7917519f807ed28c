// The [object], [camera], [input] and [UI] functions of the built-in Lua
// state.
#include "scene/GameSDKFunctions.h"

#include "app/CCameraCtrl.h"
#include "app/CGameApp.h"
#include "gui/core/CFormMgr.h"
#include "scene/CWorldScene.h"
#include "scene/GameSDKArgs.h"
#include "ui/social/CCozeForm.h"
#include "world/CActor.h"
#include "world/CCharacter.h"
#include "world/SChaAttr.h"

#include <lua.hpp>

using namespace gamesdk;

namespace {

// Callers test the full int before narrowing it to int16_t; tested afterwards, 65536 would pass as
// attribute 0.
bool IsAttrNumber(int number) { return number >= 0 && number < SChaAttr::kCount; }

// Null while there is no application object; the camera functions then do nothing and log nothing.
Vexlor::VLCamera* MainCamera() { return g_pGameApp ? g_pGameApp->GetMainCam() : nullptr; }

} // namespace

// The character cast is tried before the general node cast so that a character gets its own
// SetPos. Coordinates are truncated toward zero: 12.9 becomes 12. A pointer to no live node
// changes nothing.
int lua_objSetPos(lua_State* L)
{
    if (!ArgsAre(L, "onn"))
        return RefuseArgs("objSetPos");
    // A character places its model and motion its own way.
    if (CCharacter* cha = ChaArg(L, 1))
        cha->SetPos(IntArg(L, 2), IntArg(L, 3));
    else if (CSceneNode* node = NodeArg(L, 1))
        node->SetPos(IntArg(L, 2), IntArg(L, 3));
    return 0;
}

int lua_objGetPos(lua_State* L)
{
    // Only the count is checked, so nil or any other value gets past this line, resolves to no
    // node and answers nothing without a log message. A script can thus pass on the outcome of a
    // failed lookup.
    if (lua_gettop(L) != 1)
        return RefuseArgs("objGetPos");
    CSceneNode* node = NodeArg(L, 1);
    if (!node)
        return 0;
    // Two results, x and then y, so a script writes "x, y = objGetPos(o)".
    lua_pushnumber(L, node->GetCurX());
    lua_pushnumber(L, node->GetCurY());
    return 2;
}

int lua_objSetFaceAngle(lua_State* L)
{
    if (!ArgsAre(L, "on"))
        return RefuseArgs("objSetFaceAngle");
    // The angle is truncated to a whole number before it is set: 90.7 becomes 90.
    if (CSceneNode* node = NodeArg(L, 1))
        node->SetYaw(IntArg(L, 2));
    return 0;
}

int lua_objGetFaceAngle(lua_State* L)
{
    if (!ArgsAre(L, "o"))
        return RefuseArgs("objGetFaceAngle");
    CSceneNode* node = NodeArg(L, 1);
    if (!node)
        return 0;
    lua_pushnumber(L, node->GetYaw());
    return 1;
}

// An attribute number outside the block is refused like a wrong argument.
int lua_objSetAttr(lua_State* L)
{
    // The order matters: IntArg reads argument 2 only after ArgsAre has confirmed that it is there
    // and numeric.
    if (!ArgsAre(L, "onn") || !IsAttrNumber(IntArg(L, 2)))
        return RefuseArgs("objSetAttr");
    if (CSceneNode* node = NodeArg(L, 1)) {
        node->GetChaAttr().Set(static_cast<int16_t>(IntArg(L, 2)), IntArg(L, 3));
        // Refreshed after the value is stored, so that the interface reads the new one.
        node->RefreshUI();
    }
    return 0;
}

int lua_objGetAttr(lua_State* L)
{
    // A bad attribute number is logged, while a vanished object below gives no result and no
    // message.
    if (!ArgsAre(L, "on") || !IsAttrNumber(IntArg(L, 2)))
        return RefuseArgs("objGetAttr");
    CSceneNode* node = NodeArg(L, 1);
    if (!node)
        return 0;
    lua_pushnumber(L, node->GetChaAttr().Get(static_cast<int16_t>(IntArg(L, 2))));
    return 1;
}

int lua_objIsValid(lua_State* L)
{
    if (!ArgsAre(L, "o"))
        return RefuseArgs("objIsValid");
    CSceneNode* node = NodeArg(L, 1);
    if (!node)
        return 0;
    // Lua treats 0 as true, so scripts must compare the answer with 1. An object no longer in the
    // handle table gives nil instead of 0.
    lua_pushnumber(L, node->IsValid() ? 1 : 0);
    return 1;
}

int lua_objGetID(lua_State* L)
{
    if (!ArgsAre(L, "o"))
        return RefuseArgs("objGetID");
    CSceneNode* node = NodeArg(L, 1);
    if (!node)
        return 0;
    lua_pushnumber(L, node->GetID());
    return 1;
}

// Walks happen only in the world, through its mouse controller.
int lua_chaMoveTo(lua_State* L)
{
    if (!ArgsAre(L, "onn"))
        return RefuseArgs("chaMoveTo");
    CGameScene* scene = CGameApp::GetCurScene();
    if (!scene)
        return RefuseNoScene("chaMoveTo");
    // With no scene at all the call is refused with a message; in a scene that is not a
    // CWorldScene, or for a pointer to no live character, it ends quietly.
    auto* world = dynamic_cast<CWorldScene*>(scene);
    CCharacter* cha = ChaArg(L, 1);
    if (world && cha)
        world->GetMouseDownCtrl().MoveTo(cha, IntArg(L, 2), IntArg(L, 3), false, false, true);
    return 0;
}

int lua_chaSay(lua_State* L)
{
    if (!ArgsAre(L, "os"))
        return RefuseArgs("chaSay");
    // The scene is only tested for being there; the chat form receives the character and the text
    // alone.
    if (!CGameApp::GetCurScene())
        return RefuseNoScene("chaSay");
    if (CCharacter* cha = ChaArg(L, 1))
        GUI::CCozeForm::GetInstance()->OnRoadSay(cha, lua_tostring(L, 2));
    return 0;
}

int lua_chaChangePart(lua_State* L)
{
    if (!ArgsAre(L, "on"))
        return RefuseArgs("chaChangePart");
    CCharacter* cha = ChaArg(L, 1);
    if (!cha)
        return 0;
    // The outcome of EquipItem is turned into 1 or 0, both true in Lua; nil means there was no
    // such character.
    lua_pushnumber(L, cha->EquipItem(IntArg(L, 2)) ? 1 : 0);
    return 1;
}

// The pose is the client's own: it is not reported to the server.
int lua_chaPlayPose(lua_State* L)
{
    if (!ArgsAre(L, "onn"))
        return RefuseArgs("chaPlayPose");
    CCharacter* cha = ChaArg(L, 1);
    // A character may have no actor, so both are tested. The third argument is truncated before it
    // is compared with 0, so 0.5 counts as false here, unlike in sceEnableDefaultMouse.
    if (cha && cha->GetActor())
        cha->GetActor()->PlayPose(IntArg(L, 2), IntArg(L, 3) != 0, false);
    return 0;
}

int lua_chaStop(lua_State* L)
{
    if (!ArgsAre(L, "o"))
        return RefuseArgs("chaStop");
    CCharacter* cha = ChaArg(L, 1);
    // As in chaPlayPose, a character without an actor is left alone.
    if (cha && cha->GetActor())
        cha->GetActor()->CancelState();
    return 0;
}

int lua_camGetCenter(lua_State* L)
{
    Vexlor::VLCamera* camera = MainCamera();
    if (!camera)
        return 0;
    // Returns x and y of the point looked at; its z is left out, and camSetCenter does not change
    // it either.
    lua_pushnumber(L, camera->m_RefPos.x);
    lua_pushnumber(L, camera->m_RefPos.y);
    return 2;
}

// The eye moves with the point it looks at, so the view keeps its angle.
int lua_camSetCenter(lua_State* L)
{
    if (!ArgsAre(L, "nn"))
        return RefuseArgs("camSetCenter");
    if (Vexlor::VLCamera* camera = MainCamera()) {
        // Both differences are taken before anything moves, because the eye needs the same shift
        // as the point. With the point at x 100 and the eye at 80, a new centre of 130 gives dx 30
        // and moves the eye to 110, still 20 behind.
        const float dx = static_cast<float>(lua_tonumber(L, 1)) - camera->m_RefPos.x;
        const float dy = static_cast<float>(lua_tonumber(L, 2)) - camera->m_RefPos.y;
        camera->m_RefPos.x += dx;
        camera->m_RefPos.y += dy;
        camera->m_EyePos.x += dx;
        camera->m_EyePos.y += dy;
    }
    return 0;
}

int lua_camFollow(lua_State* L)
{
    if (!ArgsAre(L, "n"))
        return RefuseArgs("camFollow");
    // Any number other than 0 turns following on; a Lua boolean is refused by the check above.
    if (g_pGameApp)
        g_pGameApp->EnableCameraFollow(lua_tonumber(L, 1) != 0);
    return 0;
}

int lua_camMoveForward(lua_State* L)
{
    if (!ArgsAre(L, "nn"))
        return RefuseArgs("camMoveForward");
    // The first argument keeps its fraction while the second is truncated: 1.5 and 2.9 arrive as
    // 1.5 and 2.
    if (Vexlor::VLCamera* camera = MainCamera())
        camera->MoveForward(static_cast<float>(lua_tonumber(L, 1)), IntArg(L, 2));
    return 0;
}

// The distance goes to the right-hand move as it stands: a positive one
// moves the camera right, whatever the name says.
int lua_camMoveLeft(lua_State* L)
{
    if (!ArgsAre(L, "nn"))
        return RefuseArgs("camMoveLeft");
    if (Vexlor::VLCamera* camera = MainCamera())
        camera->MoveRight(static_cast<float>(lua_tonumber(L, 1)), IntArg(L, 2));
    return 0;
}

int lua_camMoveUp(lua_State* L)
{
    if (!ArgsAre(L, "n"))
        return RefuseArgs("camMoveUp");
    // Only the point looked at changes, by the amount subtracted from its z; the eye stays, so in
    // contrast to camSetCenter the angle of view changes.
    if (Vexlor::VLCamera* camera = MainCamera())
        camera->m_RefPos.z -= static_cast<float>(lua_tonumber(L, 1));
    return 0;
}

// The angle is checked and has no effect.
int lua_camSetAngle(lua_State* L)
{
    if (!ArgsAre(L, "n"))
        return RefuseArgs("camSetAngle");
    return 0;
}

int lua_IsKeyDown(lua_State* L)
{
    if (!ArgsAre(L, "n"))
        return RefuseArgs("IsKeyDown");
    // Only the low byte is kept, so 321 asks about key 65 and -1 about key 255.
    const auto key = static_cast<uint8_t>(IntArg(L, 1) & 0xff);
    // The && binds tighter than the conditional, so without an application the answer is 0. As
    // with objIsValid, a script must compare it with 1.
    lua_pushnumber(L, g_pGameApp && g_pGameApp->IsKeyContinue(key) ? 1 : 0);
    return 1;
}

int lua_uiHideAll(lua_State*)
{
    // Switches off the form manager as a whole instead of hiding forms one by one. Arguments are
    // ignored, so the call cannot be used to switch it back on.
    GUI::CFormMgr::I().SetEnabled(false);
    return 0;
}
