#pragma once
// The light part of a scene object: a point light (SL_LIGHT) that the scene
// hands to the device for nearby lit models, or an ambient colour only.
// The scene fills the light position from the object before it uses it.
#include "engine/VLD3DTypes.h"
#include "engine/VLMath.h"

class CLightAnim;

struct SceneLight {
    static constexpr int kNone = -1;
    static constexpr int kAmbientOnly = 0;
    static constexpr int SL_LIGHT = 1;

    int type = kNone;
    D3DCOLORVALUE dif{0.0f, 0.0f, 0.0f, 0.0f};
    D3DCOLORVALUE amb{0.0f, 0.0f, 0.0f, 0.0f};
    D3DXVECTOR3 pos{0.0f, 0.0f, 0.0f};
    float range = 0.0f;
    float attenuation0 = 0.0f;
    float attenuation1 = 0.0f;
    float attenuation2 = 0.0f;
    // The light's animation, owned by the world scene; null for a still
    // light.
    CLightAnim* pAnim = nullptr;

    void Reset() { *this = SceneLight(); }
};
