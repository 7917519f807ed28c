#pragma once
// A filled rectangle in screen pixels, drawn through the 3D device as one
// fan of two triangles in the colour given (its alpha blends when the
// device blends). Lighting is off for the draw and put back afterwards, so
// the colour shows as given whatever lights the scene set. True when drawn
// (false without a screen).
#include <cstdint>

bool DrawFillRect(int left, int top, int right, int bottom, uint32_t argb);
