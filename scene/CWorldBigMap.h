#pragma once
// The world big map: the whole world in 3 rows of 4 pictures over the full
// screen, which the player toggles with the M key. Its pictures exist
// between Load and Free. Main thread only.
#include "scene/CMapIcon.h"

#include <array>
#include <memory>

class CWorldBigMap {
public:
    static constexpr int kRows = 3;
    static constexpr int kColumns = 4;

    // "texture\\bigmap\\01.bmp" to "24.bmp" by row and column; nothing
    // without a scene map. A missing picture leaves its slot empty.
    void Load();
    void Free();
    // Each picture over its part of the screen; nothing while not loaded.
    void Render();
    bool IsLoaded() const { return m_pPictures != nullptr; }
    IDirect3DTexture8* GetPicture(int row, int column) const;
    int GetPictureWidth() const { return m_nPictureWidth; }
    int GetPictureHeight() const { return m_nPictureHeight; }

private:
    MapQuad m_Quad = MakeMapQuad(0.0f, 0.0f, 0.0f, 0.0f);
    int m_nPictureWidth = 0;
    int m_nPictureHeight = 0;
    int m_nScreenWidth = 0;
    int m_nScreenHeight = 0;
    uint32_t m_dwColour = 0xFFFFFFFF;
    std::unique_ptr<std::array<Vexlor::lwTexPtr, kRows * kColumns>> m_pPictures;
};
