#pragma once
// The item instance, the character look and the shortcut bar as the whole
// game shares them: the network client fills them from the server, the
// windows and the world read them, and the look and shortcut texts of this
// library write and read them. Each is a plain memory image that travels
// byte for byte (the 1626-byte look body of the character lists and the
// new-character request), so the layouts are fixed here with their sizes.
// Every field is at most 2-byte aligned or kept as bytes, which gives the
// image's 2-byte packing without a pack pragma.
#include <cstddef>
#include <cstdint>

struct stItemInstance {
    static constexpr int kAttrNum = 5;
    static constexpr int kReservedSize = 118;
    // The reserved byte that a reset clears.
    static constexpr int kResetByte = 116;

    int16_t sID;
    int16_t sNum;
    // Current and maximum.
    int16_t sEndure[2];
    int16_t sEnergy[2];
    int8_t chForgeLv;
    uint8_t btUnused;
    // Two 32-bit parameter words; byte arrays keep them at their 2-byte
    // offsets. GetParam and SetParam read and write them.
    uint8_t btParam[2][4];
    // (attribute ID, value); an ID of 0 ends the list.
    int16_t sInstAttr[kAttrNum][2];
    uint8_t btReserved[kReservedSize];
    uint8_t bValid;
    uint8_t bChange;

    // An item of that id and count with nothing else: no durability,
    // energy, forge data or attributes; valid, and not marked changed.
    void Reset(int16_t id, int16_t num);
    bool IsValid() const { return bValid != 0; }
    // Stores the valid flag and marks the instance changed.
    void SetValid(bool valid)
    {
        bValid = valid ? 1 : 0;
        bChange = 1;
    }
    // Parameter word 0 or 1; 0 for any other number.
    int32_t GetParam(int n) const;
    // Stores word 0 or 1; any other number clears both. Either way the
    // instance is marked changed.
    void SetParam(int n, int32_t value);
    // Parameter 1 of the items that refer to another item record (making
    // materials, linked records): the referred record's id in its upper 16
    // bits, a level or byte value in its low byte.
    int GetRefItemID() const { return static_cast<int>(static_cast<uint32_t>(GetParam(1)) >> 16); }
    int GetParamByte() const { return GetParam(1) & 0xFF; }
    bool HasAttr() const { return sInstAttr[0][0] > 0; }
    void ClearAttr() { sInstAttr[0][0] = 0; }
    // The byte after the valid flag; the network reader sets it to 1.
    void SetFlag(uint8_t flag) { bChange = flag; }
};
static_assert(sizeof(stItemInstance) == 162);
static_assert(offsetof(stItemInstance, chForgeLv) == 12);
static_assert(offsetof(stItemInstance, btParam) == 14);
static_assert(offsetof(stItemInstance, sInstAttr) == 22);
static_assert(offsetof(stItemInstance, bValid) == 160);

// A character's look: its type, the item instances in its ten equipment
// slots and its hair. A ship's look keeps its seven part IDs (pose, boat,
// header, body, engine, cannon, equipment) over the start of slot 0.
struct stNetChangeChaPart {
    static constexpr int kEquipNum = 10;
    static constexpr int16_t kLookVersion = 111;

    int16_t sVer;
    int16_t sTypeID;
    stItemInstance SLink[kEquipNum];
    int16_t sHairID;

    // A body in place: type and hair 0, every slot an empty reset item. The
    // version is left as it is.
    void Init()
    {
        sTypeID = 0;
        sHairID = 0;
        for (stItemInstance& item : SLink)
            item.Reset(0, 0);
    }
};
static_assert(sizeof(stNetChangeChaPart) == 1626);
static_assert(offsetof(stNetChangeChaPart, SLink) == 4);
static_assert(offsetof(stNetChangeChaPart, sHairID) == 1624);

// The 36 slots of the fast bar: the types (0 empty, 1 an item of the bag,
// 2 and 3 entries of the skill lists), then the grid IDs.
struct stNetShortCut {
    static constexpr int kShortCutNum = 36;

    int8_t chType[kShortCutNum];
    int16_t byGridID[kShortCutNum];
};
static_assert(sizeof(stNetShortCut) == 108);
static_assert(offsetof(stNetShortCut, byGridID) == 36);
