/*
 * Fills ship and part records from numbered table columns, bounds the texts and counts of records
 * taken from an image, and joins the records into the model numbers of a ship's look.
 * AssembleShipLook goes from the ship to its hull, then to the given header and engine, and from
 * the engine to its sub-parts, so both sets must be filled before it is called.
 */
#include "tables/xShipSet.h"

#include "base/LG.h"
#include "base/MessageFormat.h"
#include "base/StringSet.h"

#include <algorithm>
#include <iterator>

namespace {

// A list cell of at most 16 numbers; the count is the number of parts the cell holds.
int16_t ReadList16(CRawColumns& cols, int column, int16_t (&values)[xShipInfo::kListSize])
{
    return static_cast<int16_t>(cols.IntArray(column, values, int16_t{0}));
}

// Keeps the low 16 bits: a cell of 70000 is stored as 4464.
int16_t Int16(CRawColumns& cols, int column) { return static_cast<int16_t>(cols.Int(column)); }

int16_t ClampCount(int16_t count, int size) { return static_cast<int16_t>(std::clamp<int>(count, 0, size)); }

// Message texts 20 to 23 name what the ship assembly missed.
enum ShipLookError { kNoShip = 20, kNoHull = 21, kNoHeader = 22, kNoEngine = 23 };

// The enum value is itself the message text's number. The null result lets a caller log and leave
// in one return.
xShipInfo* LogMissing(ShipLookError error, int nID)
{
    LG("boat_error", "%s\n", FormatMessageText(g_StringSet.GetString(error), nID).c_str());
    return nullptr;
}

} // namespace

void xShipInfo::RepairImage()
{
    szName[sizeof(szName) - 1] = '\0';
    szDesc[sizeof(szDesc) - 1] = '\0';
    // A count from an image may be any 16-bit value; 20 becomes 16 and -3 becomes 0, so a loop up
    // to the count stays inside its list.
    for (int16_t* count : {&sList1Num, &sList2Num, &sList3Num, &sList4Num, &sJobNum})
        *count = ClampCount(*count, kListSize);
}

void xShipPartInfo::RepairImage()
{
    szName[sizeof(szName) - 1] = '\0';
    szDesc[sizeof(szDesc) - 1] = '\0';
}

bool xShipSet::_ReadRawDataInfo(CRawDataInfo* pInfo, CRawColumns& cols)
{
    auto* pShip = static_cast<xShipInfo*>(pInfo);
    cols.CopyPart(1, pShip->szDataName, pShip->szName);
    pShip->sColumn2 = Int16(cols, 2);
    pShip->sColumn3 = Int16(cols, 3);
    pShip->sColumn4 = Int16(cols, 4);
    pShip->chAssembled = 1;
    pShip->sBodyPart = Int16(cols, 5);
    pShip->sList1Num = ReadList16(cols, 6, pShip->sList1);
    pShip->sList2Num = ReadList16(cols, 7, pShip->sList2);
    pShip->sList3Num = ReadList16(cols, 8, pShip->sList3);
    pShip->sList4Num = ReadList16(cols, 9, pShip->sList4);
    pShip->sLvLimit = Int16(cols, 10);
    pShip->sJobNum = ReadList16(cols, 11, pShip->sJob);
    // The fourteen values take columns 12 to 25, which is why the description follows at 26.
    int column = 12;
    for (int16_t& value : pShip->sColumns12To25)
        value = Int16(cols, column++);
    cols.CopyText(26, pShip->szDesc);
    pShip->sColumn27 = Int16(cols, 27);
    return true;
}

bool xShipPartSet::_ReadRawDataInfo(CRawDataInfo* pInfo, CRawColumns& cols)
{
    auto* pPart = static_cast<xShipPartInfo*>(pInfo);
    cols.CopyPart(1, pPart->szDataName, pPart->szName);
    pPart->nModel = cols.Int(2);
    // Four sub-parts take columns 3 to 6; the counter is set anew at 8 because column 7 is read by
    // its number.
    int column = 3;
    for (int16_t& subPart : pPart->sSubPart)
        subPart = Int16(cols, column++);
    pPart->nColumn7 = cols.Int(7);
    column = 8;
    for (int16_t& value : pPart->sColumns8To21)
        value = Int16(cols, column++);
    cols.CopyText(22, pPart->szDesc);
    pPart->sColumn23 = Int16(cols, 23);
    return true;
}

xShipInfo* AssembleShipLook(int nShipID, int nHeaderID, int nEngineID, int32_t (&nModels)[kShipLookSlots])
{
    // Cleared first, so slots that an early return does not reach read 0, as does slot 3, which
    // nothing below writes.
    std::fill(std::begin(nModels), std::end(nModels), 0);
    xShipInfo* pShip = GetShipInfo(nShipID);
    if (!pShip)
        return LogMissing(kNoShip, nShipID);
    const xShipPartInfo* pHull = GetShipPartInfo(pShip->sBodyPart);
    // The ID logged here is the hull part's, not the ship's.
    if (!pHull)
        return LogMissing(kNoHull, pShip->sBodyPart);
    nModels[0] = pHull->nModel;
    if (!pShip->chAssembled)
        return pShip;

    const xShipPartInfo* pHeader = GetShipPartInfo(nHeaderID);
    // Slot 0 is already filled when this fails, so a caller must judge by the returned pointer and
    // not by the slots.
    if (!pHeader)
        return LogMissing(kNoHeader, nHeaderID);
    nModels[1] = pHeader->nModel;
    const xShipPartInfo* pEngine = GetShipPartInfo(nEngineID);
    if (!pEngine)
        return LogMissing(kNoEngine, nEngineID);
    nModels[2] = pEngine->nModel;
    // Sub-parts 0 to 3 go to slots 4 to 7. A missing one is not logged and does not fail the look,
    // unlike a missing header or engine.
    for (int i = 0; i < xShipPartInfo::kSubParts; ++i) {
        const xShipPartInfo* pSub = GetShipPartInfo(pEngine->sSubPart[i]);
        nModels[4 + i] = pSub ? pSub->nModel : 0;
    }
    return pShip;
}
