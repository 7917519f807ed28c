#pragma once
// The light part of a scene object: a point light (SL_LIGHT) that the scene
// hands to the device for nearby lit models and that colours the ground
// tiles around it, or an ambient colour only. The scene fills the light
// position from the object before it uses it.
//
// Reset gives the light its start values only; where the object stands, its
// category, map, followed node and tile colouring belong to the object and
// stay.
#include "engine/VLD3DTypes.h"
#include "engine/VLMath.h"

class CLightAnim;
namespace Vexlor {
class VLMap;
}

struct SceneLight {
    static constexpr int kNone = -1;
    static constexpr int kAmbientOnly = 0;
    static constexpr int SL_LIGHT = 1;
    // What a light follows (followKind).
    static constexpr int kFollowCha = 1;
    static constexpr int kFollowItem = 2;
    static constexpr int kFollowEffect = 3;

    int type = kNone;
    D3DCOLORVALUE dif{0.0f, 0.0f, 0.0f, 0.0f};
    D3DCOLORVALUE amb{0.0f, 0.0f, 0.0f, 0.0f};
    // Metres; where the device light stands.
    D3DXVECTOR3 pos{0.0f, 0.0f, 0.0f};
    float range = 0.0f;
    float attenuation0 = 0.0f;
    float attenuation1 = 0.0f;
    float attenuation2 = 0.0f;
    // The scene's light table entry: the light's animation, owned by the
    // scene; null for a still light.
    CLightAnim* pAnim = nullptr;

    // Metres; where the object and its light stand.
    D3DXVECTOR3 objPos{0.0f, 0.0f, 0.0f};
    // The object record's nFlag.
    int flag = 0;
    // Set for an SL_LIGHT light; null means no tile colouring.
    Vexlor::VLMap* pMap = nullptr;
    int followId = -1;
    int followKind = -1;
    // Metres: the radius of the tile colouring, and the area last coloured.
    float tileRange = 0.0f;
    D3DXCOLOR tileColour{0.0f, 0.0f, 0.0f, 0.0f};
    float tileX0 = 0.0f;
    float tileY0 = 0.0f;
    float tileX1 = 0.0f;
    float tileY1 = 0.0f;

    void Reset()
    {
        type = kNone;
        dif = {0.0f, 0.0f, 0.0f, 0.0f};
        amb = {0.0f, 0.0f, 0.0f, 0.0f};
        range = 0.0f;
        attenuation0 = attenuation1 = attenuation2 = 0.0f;
        pAnim = nullptr;
    }
};
