#pragma once
// The header that begins every game-table record.
//
// A table's binary file is the memory image of its records in one layout for
// every build and machine, so this header and every record behind it hold
// fixed-width fields only: no pointers, no `long`, no enums, no containers,
// no virtual functions. The header is 108 bytes; its slot for
// the record's loaded data is four bytes and always 0 in memory and on disk,
// because the set keeps the real pointer beside the array (an eight-byte
// pointer here would shift every record of every file).
#include <cstddef>
#include <cstdint>

struct CRawDataInfo {
    static constexpr int kNameSize = 72;

    int32_t bExist;
    int32_t nIndex;
    char szDataName[kNameSize];
    uint32_t dwLastUseTick;
    int32_t bEnable;
    uint32_t dwLoadedDataSlot;
    int32_t nPackOffset;
    int32_t nDataSize;
    int32_t nID;
    int32_t nLoadCnt;

    // Everything 0 and the name empty, except bEnable (1); nID is left as it is.
    CRawDataInfo();
};
static_assert(sizeof(CRawDataInfo) == 108);
static_assert(alignof(CRawDataInfo) == 4);
static_assert(offsetof(CRawDataInfo, szDataName) == 8);
static_assert(offsetof(CRawDataInfo, dwLoadedDataSlot) == 88);
static_assert(offsetof(CRawDataInfo, nID) == 100);

// Pins a field of a record class to its byte offset in the binary image.
// Record classes derive from CRawDataInfo, which makes offsetof "conditionally
// supported" in the language; GCC gives the plain layout answer and only warns.
#define TABLE_RECORD_OFFSET(Type, field, offset)                                                   \
    _Pragma("GCC diagnostic push") _Pragma("GCC diagnostic ignored \"-Winvalid-offsetof\"")       \
        static_assert(offsetof(Type, field) == (offset), #Type "::" #field " must sit at byte " #offset); \
    _Pragma("GCC diagnostic pop")
