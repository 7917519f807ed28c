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

void stItemInstance::SetParam(int n, int32_t value)
{
    if (n == 0 || n == 1)
        std::memcpy(btParam[n], &value, sizeof(value));
    else
        std::memset(btParam, 0, sizeof(btParam));
    bChange = 1;
}
