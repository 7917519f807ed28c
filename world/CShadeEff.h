#pragma once
// A decal laid on the ground: a character's shadow or side circle, a target
// marker, the circle of a 3D cursor. The scene owns a fixed array of them.
#include "world/CSceneNode.h"

class CShadeEff : public CSceneNode {
public:
    CShadeEff() = default;
};
