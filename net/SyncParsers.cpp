// The parsers of the attribute, skill and team updates of one character.
#include "net/CChaLogTable.h"
#include "net/NetChaReaders.h"
#include "net/NetChaSync.h"
#include "net/NetParsers.h"

#include "base/LG.h"
#include "base/MessageFormat.h"
#include "base/StringSet.h"

namespace {

constexpr int kTeamIDText = 300;

// A character's world id, then its block, read with the character's log
// channel and handed on.
template <typename Record, typename Read, typename Apply>
int ReadAndApply(RPacket& packet, Read read, Apply apply)
{
    const uint32_t worldId = packet.ReadLong();
    Record record{};
    read(packet, record, g_ChaLogTable.Get(worldId));
    apply(worldId, record);
    return 1;
}

} // namespace

int SC_SynAttr(RPacket& packet) { return ReadAndApply<stNetChaAttr>(packet, ReadChaAttr, NetChaAttr); }

int SC_SynSkillBag(RPacket& packet) { return ReadAndApply<stNetSkillBag>(packet, ReadChaSkillBag, NetSkillBag); }

int SC_SynSkillState(RPacket& packet)
{
    return ReadAndApply<stNetSkillState>(packet, ReadChaSkillState, NetChaSkillState);
}

int SC_SkillNotice(RPacket& packet)
{
    packet.ReadLong();
    NetDefaultSkill(packet.ReadShort());
    return 1;
}

int SC_ChaValue(RPacket& packet)
{
    const uint32_t worldId = packet.ReadLong();
    const uint32_t teamId = packet.ReadLong();
    NetChaTeamID(worldId, teamId);
    LG(g_ChaLogTable.Get(worldId), "%s", FormatMessageText(Text(kTeamIDText), teamId, worldId).c_str());
    return 1;
}
