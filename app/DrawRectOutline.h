#pragma once
// A one-pixel rectangle outline in screen pixels, drawn as a line strip
// through the four corners and back to the first. True when drawn (false
// without a screen).
#include <cstdint>

bool DrawRectOutline(int left, int top, int right, int bottom, uint32_t argb);
