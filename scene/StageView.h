#pragma once
// The fixed view of the account scenes' stages (selection and creation): a
// camera that stays where it is put, and the stage lights 1 and 2, which a
// stage switches off while it is current and gives back when it leaves.
#include "engine/VLMath.h"

#include <cstdint>

class CRenderStateSet;

struct StageCamera {
    D3DXVECTOR3 eye;
    D3DXVECTOR3 ref;
    float fovDegrees;
    float aspect;
    float nearPlane;
    float farPlane;
};

// The main camera and the world view (view 1) look from eye to ref.
void SetStageCamera(const StageCamera& camera);
// Keeps the enable state of lights 1 and 2 and switches both off.
void SwitchOffStageLights(uint8_t (&saved)[2]);
void RestoreStageLights(const uint8_t (&saved)[2]);
// Ends a stage's drawing inside the render-state set's alpha and characters
// blocks: the transparent pass, then both blocks closed. Null states draw
// the transparent pass alone.
void EndStageRender(CRenderStateSet* states);
