/*
 * Gives scripts control of scenes, characters and cameras through integer handles, and answers
 * picture queries by table id. A handle from SN_CreateScene or CH_Create is turned back into an
 * object by ObjectOf on each later call, with a class check. The character attributes and the
 * attack tint are kept in two tables of this file: scripts write them, and other code reads them
 * through GetChaClientAttr and GetAttackChaColor. Scene functions need the running application, so
 * a missing one is either reported as a failure or passed over, depending on the function.
 */
#include "scene/SceneScriptFunctions.h"

#include "app/CGameApp.h"
#include "app/CCameraCtrl.h"
#include "engine/VLGameApp.h"
#include "engine/VLTableSets.h"
#include "scene/C3DCursorMgr.h"
#include "scene/CGameScene.h"
#include "tables/CChaRecordSet.h"
#include "tables/CMagicSet.h"
#include "tables/CRawDataSet.h"
#include "tables/CSceneObjSet.h"
#include "world/CCharacter.h"

#include <array>

namespace {

// Success has two values: the table setters answer 0 and the other actions 1. A caller that tests
// for 1 would take a successful CameraRangeXY for a failure.
constexpr int kSet = 0;
constexpr int kOk = 1;
constexpr int kFail = -1;
// The frame rate CH_PlayPos plays its pose at.
constexpr int kScriptPoseFrameRate = 30;

// Starts with zero angle, distance and height for each type, so a type no script has set reads as
// zeros, not as missing.
std::array<ChaClientAttr, kChaClientAttrCount> g_ChaClientAttrs{};
AttackChaColor g_AttackChaColor;

// The cast gives null both for a handle that names nothing and for an object of another class, so
// passing a character's handle where a scene is expected fails cleanly.
template <class T>
T* ObjectOf(int handle)
{
    return dynamic_cast<T*>(CScript::GetScriptObj(static_cast<uint32_t>(handle)));
}

// Runs fn on the character of the handle: 1, or -1 for no character.
template <class Fn>
int WithCha(int handle, Fn fn)
{
    CCharacter* cha = ObjectOf<CCharacter>(handle);
    if (!cha)
        return kFail;
    fn(*cha);
    return kOk;
}

// Runs fn on the camera type's entry: 0, or -1 outside the four types.
template <class Fn>
int WithCameraType(int type, Fn fn)
{
    CameraTypeEntry* entry = GetCameraTypeEntry(type);
    if (!entry)
        return kFail;
    fn(*entry);
    return kSet;
}

// The terrain set may not exist yet. That case and an unknown id both end in null, so callers need
// a single check.
const Vexlor::VLTerrainInfo* TerrainInfo(int terrainId)
{
    const Vexlor::VLTerrainSet* set = Vexlor::VLTerrainSet::I();
    return set ? set->GetInfo(terrainId) : nullptr;
}

} // namespace

// Type and application are checked before the description is filled. The scene is only created
// here; its handle has to go to GP_GotoScene to make it current.
int SN_CreateScene(int type, const char* name, const char* map, int uiTemplate, int maxCha, int maxObj,
                   int maxItem, int maxEff)
{
    if (type < 0 || type > 3 || !g_pGameApp)
        return -1;
    SceneDesc desc;
    desc.nType = type;
    desc.strName = name;
    desc.strMapName = map;
    desc.nUITemplete = uiTemplate;
    desc.nMaxCha = maxCha;
    desc.nMaxObj = maxObj;
    desc.nMaxItem = maxItem;
    desc.nMaxEff = maxEff;
    CGameScene* scene = g_pGameApp->CreateScene(&desc);
    return scene ? static_cast<int>(scene->GetScriptID()) : -1;
}

int GP_GotoScene(int handle)
{
    auto* scene = ObjectOf<CGameScene>(handle);
    if (!scene || !g_pGameApp)
        return -1;
    // A failed switch ends the program inside GotoScene; the script goes on either way.
    g_pGameApp->GotoScene(scene, true, true);
    return 1;
}

// Type 449 is the last valid one; 450 and negative types give null. The pointer leads into the
// table itself, so a later CHA_SetClientAttr for that type shows through it.
const ChaClientAttr* GetChaClientAttr(int chaType)
{
    return chaType >= 0 && chaType < kChaClientAttrCount ? &g_ChaClientAttrs[static_cast<size_t>(chaType)] : nullptr;
}

const AttackChaColor& GetAttackChaColor() { return g_AttackChaColor; }

// Answers 1 even when there is no application or main camera, in which case nothing is moved.
int GP_SetCameraPos(float eyeX, float eyeY, float eyeZ, float refX, float refY, float refZ)
{
    if (CCameraCtrl* camera = g_pGameApp ? g_pGameApp->GetMainCam() : nullptr) {
        camera->m_EyePos = D3DXVECTOR3(eyeX, eyeY, eyeZ);
        camera->m_RefPos = D3DXVECTOR3(refX, refY, refZ);
    }
    return kOk;
}

// Needs a scene that already has its terrain; without one the centre cannot be stored and the
// answer is -1.
int SN_SetTerrainShowCenter(int handle, int x, int y)
{
    CGameScene* scene = ObjectOf<CGameScene>(handle);
    if (!scene || !scene->GetTerrain())
        return kFail;
    scene->GetTerrain()->SetShowCenter(static_cast<float>(x), static_cast<float>(y));
    return kOk;
}

// Only exactly 1 shows the cursor; 0, 2 or -1 all hide it.
int SN_SetIsShow3DCursor(int show)
{
    if (g_pGameApp)
        g_pGameApp->GetCursor3D()->SetIsShow(show == 1);
    return kOk;
}

// Acts on the current scene rather than on a handle, and hands the value on unchanged. With no
// current scene it does nothing and still answers 1.
int SN_SetIsShowMinimap(int show)
{
    if (CGameScene* scene = CGameApp::GetCurScene())
        scene->ShowMinimap(show);
    return kOk;
}

// Each channel keeps its low eight bits, so 256 turns into 0 and 300 into 44. Scripts should stay
// within 0 to 255.
int SN_SetAttackChaColor(int r, int g, int b)
{
    g_AttackChaColor = {static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b)};
    return kOk;
}

// Replaces the whole record, so angle, distance and height must be passed together even to change
// one of them.
int CHA_SetClientAttr(int chaType, int angle, float distance, float height)
{
    if (chaType < 0 || chaType >= kChaClientAttrCount)
        return kFail;
    g_ChaClientAttrs[static_cast<size_t>(chaType)] = {static_cast<int16_t>(angle), distance, height};
    return kSet;
}

// The smaller bound comes first, and both are stored as passed. The Z and FOV setters follow the
// same pattern on their own pair of fields, leaving the rest of the entry alone.
int CameraRangeXY(int type, float minimum, float maximum)
{
    return WithCameraType(type, [&](CameraTypeEntry& e) {
        e.fXYNear = minimum;
        e.fXYFar = maximum;
    });
}

int CameraRangeZ(int type, float minimum, float maximum)
{
    return WithCameraType(type, [&](CameraTypeEntry& e) {
        e.fZNear = minimum;
        e.fZFar = maximum;
    });
}

int CameraRangeFOV(int type, float minimum, float maximum)
{
    return WithCameraType(type, [&](CameraTypeEntry& e) {
        e.fFovNear = minimum;
        e.fFovFar = maximum;
    });
}

int CameraEnableRotate(int type, int on)
{
    return WithCameraType(type, [&](CameraTypeEntry& e) { e.bEnableRotate = on; });
}

int CameraShowSize(int type, int width, int height)
{
    return WithCameraType(type, [&](CameraTypeEntry& e) {
        e.nShowWidth = width;
        e.nShowHeight = height;
    });
}

// The scene comes first and the character is added to it. The handle returned is what CH_SetPos,
// CH_SetYaw and CH_PlayPos take; -1 means a bad scene handle or that no character was added.
int CH_Create(int handle, int chaType)
{
    CGameScene* scene = ObjectOf<CGameScene>(handle);
    CCharacter* cha = scene ? scene->AddCharacter(chaType) : nullptr;
    return cha ? static_cast<int>(cha->GetScriptID()) : kFail;
}

int CH_SetPos(int handle, int x, int y)
{
    return WithCha(handle, [&](CCharacter& cha) { cha.SetPos(x, y); });
}

int CH_SetYaw(int handle, int yaw)
{
    return WithCha(handle, [&](CCharacter& cha) { cha.SetYaw(yaw); });
}

int CH_PlayPos(int handle, int pose, int playType)
{
    return WithCha(handle, [&](CCharacter& cha) {
        cha.PlayPose(pose, static_cast<uint32_t>(playType), -1, kScriptPoseFrameRate, false);
    });
}

// The record holds a file name, so the texture id is looked up on each call. Effects and scene
// objects have the id stored in their records and just return it.
int GetChaPhotoTexID(int chaType)
{
    const CChaRecord* record = GetChaRecordInfo(chaType);
    return record ? GetTextureID(record->GetPhotoFile().c_str()) : 0;
}

int GetEffectPhotoTexID(int effectId)
{
    const CMagicInfo* info = GetMagicInfo(effectId);
    return info ? info->nPhotoTexID : 0;
}

int GetSceneObjPhotoTexID(int typeId)
{
    const CSceneObjInfo* info = GetSceneObjInfo(typeId);
    return info ? info->nPhotoTexID : 0;
}

// A missing record answers -1 here, while the id queries answer 0, so the two kinds of result need
// different tests.
int GetSceneObjPhotoTexType(int typeId)
{
    const CSceneObjInfo* info = GetSceneObjInfo(typeId);
    return info ? info->nStype : kFail;
}

int GetTerrainTextureID(int terrainId)
{
    const Vexlor::VLTerrainInfo* info = TerrainInfo(terrainId);
    return info ? GetTextureID(info->szTexture.c_str()) : 0;
}

int GetTerrainTextureType(int terrainId)
{
    const Vexlor::VLTerrainInfo* info = TerrainInfo(terrainId);
    return info ? static_cast<int>(info->btKind) : kFail;
}
