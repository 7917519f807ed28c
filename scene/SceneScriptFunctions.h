#pragma once
#include <cstdint>

// The script functions that build scenes and switch between them. Like every
// registered function they answer 1 for success, -1 for a bad argument or a
// handle that names no object of the right class, else the value asked for.

// Builds a scene of type 0 to 3 (not yet current); its handle, or -1.
int SN_CreateScene(int type, const char* name, const char* map, int uiTemplate, int maxCha, int maxObj,
                   int maxItem, int maxEff);

// Makes the scene of the handle current; 1 once the switch was asked for, -1
// for a handle that names no scene.
int GP_GotoScene(int scene);

// ---- scene, character and camera functions ----
// Table setters answer 0, or -1 for a type outside their table; the others
// answer 1, a handle or id, or -1.

// What the character preview places its camera by, per character type.
struct ChaClientAttr {
    int16_t sAngle = 0;  // degrees about the vertical axis
    float fDistance = 0.0f;
    float fHeight = 0.0f;
};
constexpr int kChaClientAttrCount = 450;
// The record of a character type; null outside 0..449.
const ChaClientAttr* GetChaClientAttr(int chaType);
// The tint of the characters within reach of the skill being aimed.
struct AttackChaColor {
    uint8_t r = 100;
    uint8_t g = 100;
    uint8_t b = 100;
};
const AttackChaColor& GetAttackChaColor();

int GP_SetCameraPos(float eyeX, float eyeY, float eyeZ, float refX, float refY, float refZ);
int SN_SetTerrainShowCenter(int scene, int x, int y);
int SN_SetIsShow3DCursor(int show);
int SN_SetIsShowMinimap(int show);
int SN_SetAttackChaColor(int r, int g, int b);
int CHA_SetClientAttr(int chaType, int angle, float distance, float height);
int CameraRangeXY(int type, float minimum, float maximum);
int CameraRangeZ(int type, float minimum, float maximum);
int CameraRangeFOV(int type, float minimum, float maximum);
int CameraEnableRotate(int type, int on);
int CameraShowSize(int type, int width, int height);
int CH_Create(int scene, int chaType);
int CH_SetPos(int cha, int x, int y);
int CH_SetYaw(int cha, int yaw);
int CH_PlayPos(int cha, int pose, int playType);
// Picture texture ids: 0 (type -1) when the record is missing.
int GetChaPhotoTexID(int chaType);
int GetEffectPhotoTexID(int effectId);
int GetSceneObjPhotoTexID(int typeId);
int GetSceneObjPhotoTexType(int typeId);
int GetTerrainTextureID(int terrainId);
int GetTerrainTextureType(int terrainId);
