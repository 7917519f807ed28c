#include "scene/CMapMask.h"

bool CMapMask::IsExplored(int x, int y) const
{
    if (x < 0 || y < 0 || x >= m_nWidth || y >= m_nHeight)
        return false;
    const uint64_t cell = static_cast<uint64_t>(y) * static_cast<uint64_t>(m_nWidth) + static_cast<uint64_t>(x);
    const uint64_t byte = kBitsOffset + cell / 8;
    if (byte >= m_nDataCount || byte >= m_Data.size())
        return false;
    return (m_Data[static_cast<size_t>(byte)] >> (cell % 8)) & 1;
}
