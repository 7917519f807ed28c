#pragma once
// What of the current map the player has explored, as the server sends it:
// one bit per mask cell, each cell 2 x 2 map pictures. The program holds at
// most one (g_pMapMask); the larger map makes it empty for a loaded map, the
// explored-area message fills it, and whichever of the minimap and the
// larger map is deleted first deletes it.
#include <cstdint>
#include <memory>
#include <vector>

class CMapMask {
public:
    // The cell bits begin this many bytes into the data.
    static constexpr uint32_t kBitsOffset = 48;

    // Cell (x, y) is bit (y x width + x) of the bits, least significant
    // first. False outside the mask and for a bit past the data.
    bool IsExplored(int x, int y) const;
    // Width x height, 0 for a mask without cells.
    uint64_t GetCellCount() const;
    // The explored cells: the set cell bits the data holds, in as many steps
    // as it has bytes, whatever the size announces.
    uint64_t CountExplored() const;

    uint32_t m_nDataCount = 0;
    int32_t m_nWidth = 0;
    int32_t m_nHeight = 0;
    std::vector<uint8_t> m_Data;
};

inline std::unique_ptr<CMapMask> g_pMapMask;
