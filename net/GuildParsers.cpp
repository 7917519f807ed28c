// The parsers of the game server's guild messages (901-913) and of the
// group service's guild roster (5030). Counts at the end are read from the
// back first; entries are read while the message still holds bytes, so a
// count larger than what was sent never runs on.
#include "net/GuildTransfer.h"
#include "net/NetGuild.h"
#include "net/NetParsers.h"

#include "base/LG.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

// The first byte of a PC_RefreshLists message; it selects the fields that follow.
enum RosterKind : uint8_t {
    kRosterChunk = 1,
    kRosterAdd = 2,
    kRosterDel = 3,
    kRosterOnline = 4,
    kRosterOffline = 5,
    kRosterClear = 6,
};

// A full chunk. A smaller count ends the transfer: 45 entries come as 20, 20 and 5, while 40 need
// a closing chunk of 0.
constexpr int kChunkEntries = 20;
constexpr uint16_t kLeaderFlag = 0x0001;

// Whether the message holds another entry before its count at the end: a
// read past the end consumes nothing, so a bad packet would never run dry.
bool HasEntryBefore(const RPacket& packet, uint32_t countBytes)
{
    // The count at the end still belongs to the remaining length. With a one-byte count, 1 byte
    // left means that no entry follows.
    return !packet.IsBad() && packet.RemainLength() > countBytes;
}

// Two longs, the low half first.
int64_t ReadLongLong(RPacket& packet)
{
    // Two statements fix the order of the reads. Low 1 and high 2 give 8589934593; the halves are
    // joined unsigned and cast last.
    const uint64_t low = packet.ReadLong();
    const uint64_t high = packet.ReadLong();
    return static_cast<int64_t>(low | high << 32);
}

template <size_t N>
void CopyCut(char (&field)[N], const char* text)
{
    // N includes the zero, so a field of 8 keeps at most 7 bytes of text.
    const size_t kept = std::min(std::strlen(text), N - 1);
    std::memcpy(field, text, kept);
    field[kept] = '\0';
}

stGuildEntry ReadGuildEntry(RPacket& packet)
{
    stGuildEntry entry;
    entry.nID = packet.ReadLong();
    entry.strName = packet.ReadString();
    entry.strText2 = packet.ReadString();
    entry.strText3 = packet.ReadString();
    entry.nNum = packet.ReadShort();
    entry.llExp = ReadLongLong(packet);
    return entry;
}

stGuildMember ReadRosterEntry(RPacket& packet)
{
    stGuildMember member;
    // Any value other than zero is stored as 1.
    member.chOnline = packet.ReadChar() != 0 ? 1 : 0;
    member.nCommID = packet.ReadLong();
    member.strName = packet.ReadString();
    member.SetMotto(packet.ReadString());
    member.strJob = packet.ReadString();
    member.nLevel = packet.ReadShort();
    member.nIcon = packet.ReadShort();
    // Only the lowest bit counts: 0x0003 marks a leader, 0x0002 does not.
    member.chLeader = (packet.ReadShort() & kLeaderFlag) ? 1 : 0;
    return member;
}

void ReadRosterChunk(RPacket& packet)
{
    const uint8_t count = packet.ReverseReadChar();
    // The guild's id, name and a long are present only in the first chunk. The flag lives across
    // messages and tells whether they are still to be read; a wrong state would shift all later
    // fields.
    if (!g_bGuildRosterTransfer) {
        g_bGuildRosterTransfer = true;
        const uint32_t guildId = packet.ReadLong();
        const std::string guildName = packet.ReadString();
        packet.ReadLong();
        NetPCGuildListBegin(guildId, guildName.c_str());
    }
    for (int i = 0; i < count && HasEntryBefore(packet, sizeof(count)); ++i)
        NetPCGuildMember(ReadRosterEntry(packet));
    // An empty first chunk runs both begin and end, which leaves an empty roster.
    if (count < kChunkEntries) {
        NetPCGuildListEnd();
        g_bGuildRosterTransfer = false;
    }
}

} // namespace

int SC_GuildCreateForm(RPacket& packet)
{
    NetGuildCreateForm(packet.ReadChar());
    return 1;
}

int SC_GuildList(RPacket& packet)
{
    const uint8_t count = packet.ReverseReadChar();
    // Every chunk carries the mode, so it must be read each time, though only the first one is
    // used.
    const uint8_t mode = packet.ReadChar();
    if (!g_bGuildListTransfer) {
        g_bGuildListTransfer = true;
        NetGuildListBegin(mode);
    }
    for (int i = 0; i < count && HasEntryBefore(packet, sizeof(count)); ++i)
        NetGuildListEntry(ReadGuildEntry(packet));
    // The same rule as for the roster: the list stays open until a chunk has fewer than 20
    // entries.
    if (count < kChunkEntries) {
        NetGuildListEnd();
        g_bGuildListTransfer = false;
    }
    return 1;
}

int SC_GuildApplyAnswer(RPacket& packet)
{
    const std::string text = packet.ReadString();
    NetGuildApplyAnswer(text.c_str());
    return 1;
}

int SC_GuildInfo(RPacket& packet)
{
    // Taken from the end first, because its four bytes must be known before the applicants are
    // read.
    const uint32_t applicants = packet.ReverseReadLong();
    stGuildInfo info;
    info.nID = packet.ReadLong();
    info.strName = packet.ReadString();
    info.strMotto = packet.ReadString();
    info.chKind = packet.ReadChar() != 0 ? 1 : 0;
    info.chState = packet.ReadChar();
    info.strPeople = packet.ReadString();
    info.sMemberNum = packet.ReadShort();
    info.sMemberMax = packet.ReadShort();
    info.llMen = ReadLongLong(packet);
    info.llExp = ReadLongLong(packet);
    info.nRemain = packet.ReadLong();
    // The guild goes out before its applicants, and NetGuildInfoEnd closes the sequence even when
    // there are none.
    NetGuildInfo(info);
    for (uint32_t i = 0; i < applicants && HasEntryBefore(packet, sizeof(applicants)); ++i) {
        stGuildApplicant applicant;
        applicant.nCommID = packet.ReadLong();
        applicant.strName = packet.ReadString();
        applicant.strJob = packet.ReadString();
        applicant.nLevel = packet.ReadShort();
        NetGuildApplicant(applicant);
    }
    NetGuildInfoEnd();
    return 1;
}

int SC_GuildChallengeList(RPacket& packet)
{
    stGuildChallengeBoard board;
    board.chOpen = packet.ReadChar();
    for (stGuildChallengeBoard::Slot& slot : board.slots) {
        slot.chUsed = packet.ReadChar();
        // An unused slot is a single byte in the message; reading on would take the bytes of the
        // next slot.
        if (!slot.chUsed)
            continue;
        slot.chClosed = packet.ReadChar();
        CopyCut(slot.szGuild, packet.ReadString());
        CopyCut(slot.szChallenger, packet.ReadString());
        slot.nMoney = packet.ReadLong();
    }
    NetGuildChallengeList(board);
    return 1;
}

int SC_GuildMotto(RPacket& packet)
{
    const std::string motto = packet.ReadString();
    NetGuildMotto(motto.c_str());
    return 1;
}

// Accepts the message without reading it.
int SC_GuildEmpty(RPacket& /*packet*/) { return 1; }

int SC_GuildChaInfo(RPacket& packet)
{
    const uint32_t commId = packet.ReadLong();
    const uint32_t guildId = packet.ReadLong();
    const std::string name = packet.ReadString();
    const std::string motto = packet.ReadString();
    NetGuildChaInfo(commId, guildId, name.c_str(), motto.c_str());
    return 1;
}

int PC_RefreshLists(RPacket& packet)
{
    const uint8_t kind = packet.ReadChar();
    switch (kind) {
    case kRosterChunk:
        ReadRosterChunk(packet);
        break;
    // A single change uses the chunk's entry layout but has no count and leaves the transfer flag
    // alone.
    case kRosterAdd:
        NetPCGuildAdd(ReadRosterEntry(packet));
        break;
    case kRosterDel:
        NetPCGuildDel(packet.ReadLong());
        break;
    case kRosterOnline:
        NetPCGuildOnline(packet.ReadLong());
        break;
    case kRosterOffline:
        NetPCGuildOffline(packet.ReadLong());
        break;
    case kRosterClear:
        NetPCGuildClear();
        break;
    default:
        LG("protocol", "guild roster message of kind %u dropped\n", kind);
        break;
    }
    return 1;
}
