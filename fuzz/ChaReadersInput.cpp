#include "ChaReadersInput.h"

#include "FuzzPacket.h"
#include "net/NetChaReaders.h"

namespace {

constexpr const char* kChannel = "fuzz+1";

void ReadBlock(ChaBlock block, RPacket& packet)
{
    switch (block) {
    case ChaBlock::kBaseInfo: {
        stNetActorCreate cha;
        ReadChaBaseInfo(packet, cha);
        break;
    }
    case ChaBlock::kLookInfo: {
        stNetLookInfo look{};
        ReadChaLookInfo(packet, look, kChannel);
        break;
    }
    case ChaBlock::kPKCtrl: {
        stNetPKCtrl pk{};
        ReadChaPKCtrl(packet, pk, kChannel);
        break;
    }
    case ChaBlock::kSideInfo: {
        stNetChaSideInfo side{};
        ReadChaSideInfo(packet, side, kChannel);
        break;
    }
    case ChaBlock::kAppendLook: {
        stNetAppendLook look{};
        ReadChaAppendLook(packet, look, kChannel);
        break;
    }
    case ChaBlock::kEntityEvent: {
        stNetEvent event{};
        ReadEntityEvent(packet, event, kChannel);
        break;
    }
    case ChaBlock::kAttr: {
        stNetChaAttr attr{};
        ReadChaAttr(packet, attr, kChannel);
        break;
    }
    case ChaBlock::kSkillBag: {
        stNetSkillBag bag;
        ReadChaSkillBag(packet, bag, kChannel);
        break;
    }
    case ChaBlock::kSkillState: {
        stNetSkillState state;
        ReadChaSkillState(packet, state, kChannel);
        break;
    }
    case ChaBlock::kKitbag: {
        stNetKitbag bag{};
        ReadChaKitbag(packet, bag, kChannel);
        break;
    }
    case ChaBlock::kShortcut: {
        stNetShortCut shortcut{};
        ReadChaShortcut(packet, shortcut, kChannel);
        break;
    }
    case ChaBlock::kEquipEnergy: {
        stNetEquipEnergy energy{};
        ReadChaEquipEnergy(packet, energy, kChannel);
        break;
    }
    case ChaBlock::kCount:
        break;
    }
}

} // namespace

RPacket ReadChaBlockFuzzInput(NetIF& net, const uint8_t* data, size_t size)
{
    RPacket packet = ExactPacket(net, data, size);
    const uint16_t selector = packet.ReadCmd();
    ReadBlock(static_cast<ChaBlock>(selector % static_cast<uint16_t>(ChaBlock::kCount)), packet);
    return packet;
}
