/*
 * Resets an item instance and moves its parameter words through memcpy, since the byte arrays
 * holding them need not lie on a 4-byte boundary.
 */
#include "tables/LookRecord.h"

#include <cstring>

int32_t stItemInstance::GetParam(int n) const
{
    if (n != 0 && n != 1)
        return 0;
    int32_t value;
    std::memcpy(&value, btParam[n], sizeof(value));
    return value;
}

void stItemInstance::Reset(int16_t id, int16_t num)
{
    // The other reserved bytes keep what they held.
    btReserved[kResetByte] = 0;
    sNum = num;
    sID = id;
    std::memset(sEndure, 0, sizeof(sEndure));
    std::memset(sEnergy, 0, sizeof(sEnergy));
    chForgeLv = 0;
    std::memset(btParam, 0, sizeof(btParam));
    std::memset(sInstAttr, 0, sizeof(sInstAttr));
    SetValid(true);
    // SetValid has just raised the change mark, so this clearing must come after it.
    bChange = 0;
}

void stItemInstance::SetParam(int n, int32_t value)
{
    if (n == 0 || n == 1)
        std::memcpy(btParam[n], &value, sizeof(value));
    else
        std::memset(btParam, 0, sizeof(btParam));
    bChange = 1;
}
