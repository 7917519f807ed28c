#pragma once
// One fuzz input given to a reader of the character blocks: the first two
// bytes (where a packet has its command id) choose the reader, the rest is
// its block. The fuzz target and the test that replays the saved corpus
// under the address sanitizer share it.
#include "jzr/Packet.h"

#include <cstddef>
#include <cstdint>

class NetIF;

enum class ChaBlock : uint16_t {
    kBaseInfo,
    kLookInfo,
    kPKCtrl,
    kSideInfo,
    kAppendLook,
    kEntityEvent,
    kAttr,
    kSkillBag,
    kSkillState,
    kKitbag,
    kShortcut,
    kEquipEnergy,
    kCount
};

// Reads the block the input names and returns the packet after it.
RPacket ReadChaBlockFuzzInput(NetIF& net, const uint8_t* data, size_t size);
