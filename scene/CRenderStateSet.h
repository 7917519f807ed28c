#pragma once
// The render states the scene's passes switch between. The transparent pass
// is bracketed by BeginTransparent and EndTransparent.
class CRenderStateSet {
public:
    static void BeginTransparent() {}
    static void EndTransparent() {}
};
