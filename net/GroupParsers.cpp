// The parsers of the group service's messages (5001-5017, 5400-5409), of
// the team member refresh (519), the local say (501) and the system line
// (517).
#include "net/ChatHandlers.h"
#include "net/GroupHandlers.h"
#include "net/NetChaReaders.h"
#include "net/NetParsers.h"

#include "base/LG.h"
#include "base/StringSet.h"
#include "platform/Gbk.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

// The first byte of a PC_Friend message; it decides which fields follow.
enum FriendKind : uint8_t { kWholeList = 1, kAdded = 2, kRemoved = 3, kOnline = 4, kOffline = 5 };

constexpr int kTeamLogText = 299;
// The most members PC_ChatSessionCreate accepts: 100 pass, 101 drop the message.
constexpr uint16_t kMaxSessionMembers = 100;

// A sequence's bytes as a text, up to its first zero: read where they lie
// when the sequence holds its zero (as the server sends it), else copied
// into `spare` and terminated there.
const char* ReadSequenceText(RPacket& packet, std::string& spare)
{
    // The result points into the packet or into `spare`, so both must stay alive and unchanged
    // while it is used.
    uint16_t count = 0;
    const char* bytes = packet.ReadSequence(count);
    if (!bytes)
        return "";
    // A sequence of 4 bytes holding "abc" and its zero gives length 3, below 4, and is returned in
    // place. The 3 bytes "abc" alone give 3, not below 3, and are copied.
    const size_t length = strnlen(bytes, count);
    if (length < count)
        return bytes;
    spare.assign(bytes, length);
    return spare.c_str();
}

// The text in a field of kTextBytes and its zero, cut before a two-byte
// character that would not fit whole.
void CopyCut(const char* text, char (&field)[stNetPCTeam::kTextBytes + 1], const char* what)
{
    const size_t length = std::strlen(text);
    size_t kept = length;
    if (length > stNetPCTeam::kTextBytes) {
        // Walks from the start because in GBK the second byte of a character can look like a first
        // byte, so the cut cannot be found from the end. With one byte of room left, a two-byte
        // character would pass the limit by one and ends the walk.
        kept = 0;
        while (kept < length) {
            const size_t step = platform::IsLeadByte(text[kept]) ? 2 : 1;
            if (kept + step > stNetPCTeam::kTextBytes)
                break;
            kept += step;
        }
        LG("protocol", "team message: %s of %zu bytes cut to %zu\n", what, length, kept);
    }
    std::memcpy(field, text, kept);
    field[kept] = '\0';
}

stNetSessionMember ReadSessionMember(RPacket& packet)
{
    // One read per statement keeps the reads in the order of the fields in the message.
    stNetSessionMember member;
    member.ulCommID = packet.ReadLong();
    member.strName = packet.ReadString();
    member.strMotto = packet.ReadString();
    member.sIconID = packet.ReadShort();
    return member;
}

// Entries while the packet holds any; a list past the record's room is read
// to its end and the rest dropped.
void ReadFriendList(RPacket& packet)
{
    const uint32_t ownId = packet.ReadLong();
    // The string is not used, but it must be read to reach the motto behind it.
    packet.ReadString();
    const std::string ownMotto = packet.ReadString();
    const uint16_t ownIcon = packet.ReadShort();
    const uint16_t groups = packet.ReadShort();
    // Collected in full first, so the handler is called once with the whole list.
    std::vector<stNetFriendEntry> friends;
    size_t dropped = 0;
    // Both loops also stop when the packet is used up: a count of 5 groups with data for 2 ends
    // after the second.
    for (uint16_t g = 0; g < groups && packet.RemainLength() > 0; ++g) {
        const std::string group = packet.ReadString();
        const uint16_t count = packet.ReadShort();
        for (uint16_t i = 0; i < count && packet.RemainLength() > 0; ++i) {
            stNetFriendEntry entry;
            entry.strGroup = group;
            entry.ulCommID = packet.ReadLong();
            entry.strName = packet.ReadString();
            entry.strMotto = packet.ReadString();
            entry.sIconID = packet.ReadShort();
            entry.chOnline = packet.ReadChar();
            // Entries past the limit are still read, so that the count in the log line is
            // complete.
            if (friends.size() < stNetFriendEntry::kMaxEntries)
                friends.push_back(std::move(entry));
            else
                ++dropped;
        }
    }
    if (dropped)
        LG("protocol", "friend list: %zu entries beyond %d dropped\n", dropped, stNetFriendEntry::kMaxEntries);
    NetPCFriendList(ownId, ownMotto.c_str(), ownIcon, friends);
}

// The inviter's name and CommID, and a short nobody reads.
template <void (*Handler)(const char*, uint32_t)>
int ReadInvitation(RPacket& packet)
{
    // Copied into a string of its own before the next reads; the handler gets a pointer that is
    // valid until it returns.
    const std::string name = packet.ReadString();
    const uint32_t inviterId = packet.ReadLong();
    packet.ReadShort();
    Handler(name.c_str(), inviterId);
    return 1;
}

} // namespace

int SC_Say(RPacket& packet)
{
    const uint32_t worldId = packet.ReadLong();
    // Declared here because the text may lie in it until NetSay returns.
    std::string spare;
    NetSay(worldId, ReadSequenceText(packet, spare));
    return 1;
}

int SC_SystemText(RPacket& packet)
{
    std::string spare;
    NetSysInfo(ReadSequenceText(packet, spare));
    return 1;
}

int SC_TeamMemberState(RPacket& packet)
{
    stNetTeamRefresh refresh{};
    refresh.ulCommID = packet.ReadLong();
    // Each maximum follows its current value in the message, so HP, MaxHP, SP, MaxSP and level
    // must be read in this order.
    refresh.lHP = static_cast<int32_t>(packet.ReadLong());
    refresh.lMaxHP = static_cast<int32_t>(packet.ReadLong());
    refresh.lSP = static_cast<int32_t>(packet.ReadLong());
    refresh.lMaxSP = static_cast<int32_t>(packet.ReadLong());
    refresh.lLevel = static_cast<int32_t>(packet.ReadLong());
    LG("Team", "Refresh, ID[%u], HP[%d], MaxHP[%d], SP[%d], MaxSP[%d], LV[%d]\n", refresh.ulCommID, refresh.lHP,
       refresh.lMaxHP, refresh.lSP, refresh.lMaxSP, refresh.lLevel);
    // The look is read into a full record, of which only SLook is passed on in its compact form.
    stNetLookInfo look{};
    ReadChaLookInfo(packet, look, Text(kTeamLogText));
    refresh.SLook.Assign(look.SLook);
    NetTeamRefresh(refresh);
    return 1;
}

// Gives the template instance a plain function name with the same signature as the other parsers.
int PC_TeamInvite(RPacket& packet) { return ReadInvitation<NetPCTeamInvite>(packet); }

int PC_Team(RPacket& packet)
{
    stNetPCTeam team{};
    team.chType = packet.ReadChar();
    // The count the message claims; team.chCount counts the entries kept and never passes
    // kMaxMembers.
    const uint8_t count = packet.ReadChar();
    LG("Team", "Kind:[%u], Count[%u]\n", team.chType, count);
    for (int i = 0; i < count; ++i) {
        const uint32_t id = packet.ReadLong();
        const char* name = packet.ReadString();
        const char* motto = packet.ReadString();
        const uint16_t icon = packet.ReadShort();
        LG("Team", "    DB_ID:[%u], Name[%s]\n", id, name);
        // Skips rather than stops, so the entries beyond the room are still read and logged. With
        // two too many, both are logged and chCount stays at kMaxMembers.
        if (i >= stNetPCTeam::kMaxMembers)
            continue;
        stNetPCTeam::Member& member = team.SMember[team.chCount++];
        member.ulID = id;
        // Name and motto are cut separately to the record's fixed fields, each with its own log
        // line when it is too long.
        CopyCut(name, member.szName, "name");
        CopyCut(motto, member.szMotto, "motto");
        member.sIconID = icon;
    }
    if (count > stNetPCTeam::kMaxMembers)
        LG("protocol", "team message of %u members: the %d beyond %d are dropped\n", count,
           count - stNetPCTeam::kMaxMembers, stNetPCTeam::kMaxMembers);
    NetPCTeam(team);
    return 1;
}

int PC_TeamCancel(RPacket& packet)
{
    // Read in a statement of its own: C++ does not fix the order in which arguments are evaluated,
    // so two reads inside one call could swap the fields. The other parsers keep to this too.
    const uint8_t kind = packet.ReadChar();
    NetPCTeamCancel(kind, packet.ReadLong());
    return 1;
}

int PC_FriendInvite(RPacket& packet) { return ReadInvitation<NetPCFriendInvite>(packet); }

int PC_Friend(RPacket& packet)
{
    const uint8_t kind = packet.ReadChar();
    switch (kind) {
    case kWholeList:
        ReadFriendList(packet);
        break;
    case kAdded: {
        // Skipped to reach the id; an added friend is passed on without it.
        packet.ReadString();
        const uint32_t id = packet.ReadLong();
        const std::string name = packet.ReadString();
        const std::string motto = packet.ReadString();
        // The icon is the last field and the only read inside the call.
        NetPCFriendAdd(id, name.c_str(), motto.c_str(), packet.ReadShort());
        break;
    }
    case kRemoved:
        NetPCFriendDel(packet.ReadLong());
        break;
    case kOnline:
        NetPCFriendOnline(packet.ReadLong());
        break;
    case kOffline:
        NetPCFriendOffline(packet.ReadLong());
        break;
    // An unknown kind is logged and the rest of the packet left unread.
    default:
        LG("protocol", "friend message of kind %u dropped\n", kind);
        break;
    }
    return 1;
}

int PC_FriendCancel(RPacket& packet)
{
    const uint8_t kind = packet.ReadChar();
    NetPCFriendCancel(kind, packet.ReadLong());
    return 1;
}

// Reads the two fields and changes nothing.
int PC_FriendUnused(RPacket& packet)
{
    packet.ReadLong();
    packet.ReadString();
    return 1;
}

int PC_FriendInfo(RPacket& packet)
{
    // Level follows icon, and both are shorts, so swapping these reads would go unnoticed by the
    // compiler.
    const uint32_t id = packet.ReadLong();
    const std::string motto = packet.ReadString();
    const uint16_t icon = packet.ReadShort();
    const uint16_t level = packet.ReadShort();
    const std::string job = packet.ReadString();
    const std::string guild = packet.ReadString();
    NetPCFriendInfo(id, motto.c_str(), icon, level, job.c_str(), guild.c_str());
    return 1;
}

int PC_PersonalInfo(RPacket& packet)
{
    const std::string motto = packet.ReadString();
    const uint16_t icon = packet.ReadShort();
    NetPCPersonalInfo(motto.c_str(), icon, packet.ReadChar());
    return 1;
}

// Four chat channels send the same two strings and differ only in the handler, which is fixed at
// compile time.
template <void (*Handler)(const char*, const char*)>
int PC_NameAndText(RPacket& packet)
{
    const std::string name = packet.ReadString();
    const std::string text = packet.ReadString();
    Handler(name.c_str(), text.c_str());
    return 1;
}

int PC_GmSay(RPacket& packet) { return PC_NameAndText<NetPCGmSay>(packet); }
int PC_TradeSay(RPacket& packet) { return PC_NameAndText<NetPCTradeSay>(packet); }
int PC_WorldSay(RPacket& packet) { return PC_NameAndText<NetPCWorldSay>(packet); }
int PC_GuildSay(RPacket& packet) { return PC_NameAndText<NetPCGuildSay>(packet); }

// Carries both sender and receiver, so it cannot use the two-string template.
int PC_PrivateSay(RPacket& packet)
{
    const std::string from = packet.ReadString();
    const std::string to = packet.ReadString();
    const std::string text = packet.ReadString();
    NetPCPrivateSay(from.c_str(), to.c_str(), text.c_str());
    return 1;
}

int PC_TeamSay(RPacket& packet)
{
    // The speaker is given by id, not by name as in the channels above.
    const uint32_t speaker = packet.ReadLong();
    const std::string text = packet.ReadString();
    NetPCTeamSay(speaker, text.c_str());
    return 1;
}

int PC_ChatSessionCreate(RPacket& packet)
{
    const uint32_t sessionId = packet.ReadLong();
    // Session id 0 reports a failure: a text follows in place of the member list.
    if (sessionId == 0) {
        const std::string name = packet.ReadString();
        NetPCChatSessionFail(name.c_str());
        return 1;
    }
    // The member count stands at the end of the packet and is taken from there before the entries
    // are read from the front.
    const uint16_t count = packet.ReverseReadShort();
    // Checked before the reserve and the loop, so neither works with more than 100; an empty
    // session is dropped as well.
    if (count == 0 || count > kMaxSessionMembers) {
        LG("protocol", "chat session %u with %u members dropped\n", sessionId, count);
        return 1;
    }
    std::vector<stNetSessionMember> members;
    members.reserve(count);
    for (uint16_t i = 0; i < count; ++i)
        members.push_back(ReadSessionMember(packet));
    NetPCChatSessionCreate(sessionId, members);
    return 1;
}

int PC_ChatSessionSay(RPacket& packet)
{
    const uint32_t sessionId = packet.ReadLong();
    const uint32_t speaker = packet.ReadLong();
    const std::string text = packet.ReadString();
    NetPCChatSessionSay(sessionId, speaker, text.c_str());
    return 1;
}

int PC_ChatSessionInvite(RPacket& packet)
{
    const uint32_t sessionId = packet.ReadLong();
    // The new member has the same layout as an entry of the create message, so both use one
    // reader.
    NetPCChatSessionInvite(sessionId, ReadSessionMember(packet));
    return 1;
}

int PC_ChatSessionLeave(RPacket& packet)
{
    const uint32_t sessionId = packet.ReadLong();
    NetPCChatSessionLeave(sessionId, packet.ReadLong());
    return 1;
}
