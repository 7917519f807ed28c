/*
 * Turns one row of the area table into a CAreaInfo, with colours packed from three-number cells
 * and the light direction from a list of three floats.
 */
#include "tables/CAreaSet.h"

#include "base/Utils.h"

namespace {

constexpr int kColorParts = 3;

// The low bytes of the cell's three numbers; missing numbers read as 0.
void ReadColorBytes(CRawColumns& cols, int column, uint32_t (&bytes)[kColorParts])
{
    std::vector<std::string> parts;
    cols.List(column, parts, kColorParts);
    for (size_t i = 0; i < kColorParts; ++i)
        bytes[i] = static_cast<uint32_t>(Str2Int(ListPart(parts, i))) & 0xFFu;
}

// The first number lands in the lowest byte: 255, 128, 0 gives 0x000080FF, where ReadArgbColor
// gives 0xFFFF8000 for the same cell.
uint32_t ReadLowFirstColor(CRawColumns& cols, int column)
{
    uint32_t c[kColorParts];
    ReadColorBytes(cols, column, c);
    return c[0] | c[1] << 8 | c[2] << 16;
}

uint32_t ReadArgbColor(CRawColumns& cols, int column)
{
    uint32_t c[kColorParts];
    ReadColorBytes(cols, column, c);
    return 0xFF000000u | c[0] << 16 | c[1] << 8 | c[2];
}

} // namespace

bool CAreaSet::_ReadRawDataInfo(CRawDataInfo* pInfo, CRawColumns& cols)
{
    auto* pArea = static_cast<CAreaInfo*>(pInfo);
    pArea->dwColor = ReadLowFirstColor(cols, 2);
    pArea->nMusic = cols.Int(3);
    pArea->dwEnvColor = ReadArgbColor(cols, 4);
    pArea->dwLightColor = ReadArgbColor(cols, 5);
    // The direction is stored as written, not scaled to unit length. The vector starts empty and
    // is filled from column 6 alone.
    std::vector<std::string> direction;
    cols.List(6, direction, 3);
    for (size_t i = 0; i < 3; ++i)
        pArea->fLightDir[i] = Str2Float(ListPart(direction, i));
    pArea->btHudLabel = static_cast<uint8_t>(cols.Int(7));
    return true;
}
