#pragma once
// What the application object needs of a scene. The scenes belong to a
// higher subsystem; each derives from this, so the application can drive the
// current scene without knowing its kind.
#include <cstdint>

class CAppScene {
public:
    virtual ~CAppScene() = default;
    virtual void FrameMove(uint32_t tick) = 0;
    virtual void Render() = 0;
};
