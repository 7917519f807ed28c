#pragma once
// One frame of a GUI picture: a rectangle of a texture with its own scale and
// colour. A plain record, copied by value.
#include <cstdint>

namespace GUI {

struct stGuiFrame {
    // The rectangle in the texture, texels.
    int nX = 0;
    int nY = 0;
    int nWidth = 0;
    int nHeight = 0;
    // Drawn nWidth x fScaleX by nHeight x fScaleY pixels.
    float fScaleX = 1.0f;
    float fScaleY = 1.0f;
    // ARGB tint and alpha.
    uint32_t dwColor = 0xFFFFFFFF;
    // Id in the engine's texture set; -1 draws nothing.
    int nTexture = -1;
};

} // namespace GUI
