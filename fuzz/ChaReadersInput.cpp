/*
 * Runs one character-block reader on the input, chosen by the packet's command id. The readers sit
 * in a table of plain functions with one signature, indexed in step with ChaBlock.
 */
#include "ChaReadersInput.h"

#include "FuzzPacket.h"
#include "net/NetChaReaders.h"

#include <iterator>

namespace {

constexpr const char* kChannel = "fuzz+1";

template <typename Record, auto Reader>
void ReadInto(RPacket& packet)
{
    Record record{};
    Reader(packet, record, kChannel);
}

// Stands apart from the template because this reader takes no channel.
void ReadBaseInfo(RPacket& packet)
{
    stNetActorCreate cha;
    ReadChaBaseInfo(packet, cha);
}

using BlockReader = void (*)(RPacket&);

// In the order of ChaBlock.
constexpr BlockReader kReaders[] = {
    ReadBaseInfo,
    ReadInto<stNetLookInfo, ReadChaLookInfo>,
    ReadInto<stNetPKCtrl, ReadChaPKCtrl>,
    ReadInto<stNetChaSideInfo, ReadChaSideInfo>,
    ReadInto<stNetAppendLook, ReadChaAppendLook>,
    ReadInto<stNetEvent, ReadEntityEvent>,
    ReadInto<stNetChaAttr, ReadChaAttr>,
    ReadInto<stNetSkillBag, ReadChaSkillBag>,
    ReadInto<stNetSkillState, ReadChaSkillState>,
    ReadInto<stNetKitbag, ReadChaKitbag>,
    ReadInto<stNetShortCut, ReadChaShortcut>,
    ReadInto<stNetEquipEnergy, ReadChaEquipEnergy>,
};
// Only the count is checked; two swapped entries would still compile.
static_assert(std::size(kReaders) == static_cast<size_t>(ChaBlock::kCount));

} // namespace

RPacket ReadChaBlockFuzzInput(NetIF& net, const uint8_t* data, size_t size)
{
    RPacket packet = ExactPacket(net, data, size);
    const uint16_t selector = packet.ReadCmd();
    // The remainder keeps every id inside the table: with twelve readers, id 14 gives 2,
    // ReadChaPKCtrl.
    kReaders[selector % std::size(kReaders)](packet);
    return packet;
}
