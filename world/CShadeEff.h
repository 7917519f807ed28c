#pragma once
// A decal laid on the ground: a character's shadow or side circle, a target
// marker, the circle of a 3D cursor. The scene owns a fixed array of them.
#include "world/CSceneNode.h"

class CShadeEff : public CSceneNode {
public:
    CShadeEff() = default;

    // Filled by the kind's own loading.
    bool Create(int, int) override { return false; }

protected:
    // A decal lies flat where it is put.
    void _UpdateYaw() override {}
    void _UpdatePitch() override {}
    void _UpdateRoll() override {}
    void _UpdatePos() override { _PlaceOnGround(); }
    void _UpdateXY() override { _PlaceOnGround(); }
};
