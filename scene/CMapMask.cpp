/*
 * Answers questions about the explored cells from a byte buffer, checking each index against both
 * the announced count and the bytes really held, so a short mask reads as unexplored.
 */
#include "scene/CMapMask.h"

#include <algorithm>
#include <bit>

bool CMapMask::IsExplored(int x, int y) const
{
    if (x < 0 || y < 0 || x >= m_nWidth || y >= m_nHeight)
        return false;
    // With width 10, cell (3, 2) is 23: byte 48 + 2, bit 7.
    const uint64_t cell = static_cast<uint64_t>(y) * static_cast<uint64_t>(m_nWidth) + static_cast<uint64_t>(x);
    const uint64_t byte = kBitsOffset + cell / 8;
    if (byte >= m_nDataCount || byte >= m_Data.size())
        return false;
    return (m_Data[static_cast<size_t>(byte)] >> (cell % 8)) & 1;
}

uint64_t CMapMask::GetCellCount() const
{
    if (m_nWidth <= 0 || m_nHeight <= 0)
        return 0;
    return static_cast<uint64_t>(m_nWidth) * static_cast<uint64_t>(m_nHeight);
}

uint64_t CMapMask::CountExplored() const
{
    const uint64_t cells = GetCellCount();
    const size_t end = std::min<size_t>(m_nDataCount, m_Data.size());
    uint64_t explored = 0;
    for (size_t byte = kBitsOffset; byte < end; ++byte) {
        const uint64_t first = static_cast<uint64_t>(byte - kBitsOffset) * 8;
        if (first >= cells)
            break;
        unsigned bits = m_Data[byte];
        // The last byte may run past the final cell: with 10 cells the second byte starts at cell
        // 8 and keeps bits (1 << 2) - 1 = 3.
        if (cells - first < 8)
            bits &= (1u << (cells - first)) - 1;
        explored += static_cast<uint64_t>(std::popcount(bits));
    }
    return explored;
}
