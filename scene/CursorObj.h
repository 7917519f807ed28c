#pragma once
// A marker on the terrain that follows the mouse in the world: the
// selection cursor or the skill-area circle (C3DCursorMgr holds both). A
// cursor is bound to a scene by Init and lets go of what it took from the
// scene in Clear. Every operation does nothing here; each cursor overrides
// what it does.
#include "engine/VLMath.h"

#include <cstdint>

class CGameScene;

class CursorObj {
public:
    virtual ~CursorObj() = default;
    virtual void Init(CGameScene*) {}
    virtual void Clear() {}
    virtual void PlayEffect(int) {}
    // Holds its place among the cursor operations; nothing calls it.
    virtual void _Reserved(int) {}
    // metres
    virtual void SetPos(const D3DXVECTOR3&) {}
    virtual void FrameMove(uint32_t) {}
    virtual void Render() {}
    // centimetres
    virtual void SetSize(int) {}
    virtual void SetIsShow(bool) {}
};
