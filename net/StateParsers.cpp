// The parsers of the broadcasts of one visible state of a character or of
// a map cell.
#include "net/CChaLogTable.h"
#include "net/NetChaReaders.h"
#include "net/NetChaSync.h"
#include "net/NetParsers.h"
#include "net/StateHandlers.h"

#include "base/LG.h"
#include "base/MessageFormat.h"
#include "base/StringSet.h"
#include "ui/CHaircutMgr.h"
#include "ui/CPkDialog.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Numbers of entries in the string table; Text turns them into the format texts of the log lines.
enum : int {
    kTextAreaState = 296,
    kTextEmotion = 297,
    kTextTeamPKLog = 305,
    kTextTeamPKCounts = 306,
    kTextTeamPKEntry = 307,
};

// A cell lists at most this many states; a count beyond what the packet
// holds ends at its end anyway.
constexpr int kMaxAreaStates = 255;

// The finished text is logged through "%s", so percent signs that came in with a player's name
// aren't taken for format marks.
template <typename... Args>
void LogText(const char* channel, int textId, const Args&... args)
{
    LG(channel, "%s", FormatMessageText(Text(textId), args...).c_str());
}

// Writes a heading with the cell and the number of states, then one line of id and level for each
// state kept.
void LogAreaState(int x, int y, const std::vector<stNetAreaState>& states)
{
    const char* log = g_ChaLogTable.GetMain();
    LogText(log, kTextAreaState, x, y, static_cast<int>(states.size()));
    for (const stNetAreaState& state : states)
        LG(log, "\t%d\t%d\n", state.chStateID, state.chStateLv);
    LG(log, "\n");
}

// A missing string becomes an empty one, since a std::string can't be built from a null pointer.
std::string ReadText(RPacket& packet)
{
    const char* text = packet.ReadString();
    return text ? text : "";
}

// Each field is read in its own statement, which fixes the order on the wire: name, byte, text and
// two signed 16-bit values.
GUI::stTeamPKInfo::Entry ReadPKEntry(RPacket& packet)
{
    GUI::stTeamPKInfo::Entry entry;
    entry.strName = ReadText(packet);
    entry.byValue = packet.ReadChar();
    entry.strText = ReadText(packet);
    entry.sValue1 = static_cast<int16_t>(packet.ReadShort());
    entry.sValue2 = static_cast<int16_t>(packet.ReadShort());
    return entry;
}

void LogTeamPK(const GUI::stTeamPKInfo& info)
{
    // The log channel's name is itself an entry of the string table.
    const char* log = Text(kTextTeamPKLog);
    LogText(log, kTextTeamPKCounts, info.byCountA, info.byCountB);
    // Relies on the two counts adding up to the entries filled, side A first and side B directly
    // after it. SC_TeamPKInvite keeps them so.
    for (int i = 0; i < info.byCountA + info.byCountB; ++i) {
        const GUI::stTeamPKInfo::Entry& entry = info.Entries[static_cast<size_t>(i)];
        LogText(log, kTextTeamPKEntry, entry.strName, entry.byValue, entry.strText);
    }
    LG(log, "\n");
}

} // namespace

int SC_TileObjects(RPacket& packet)
{
    // Coordinates are signed on the wire; without the cast a -1 would arrive as 65535.
    const int x = static_cast<int16_t>(packet.ReadShort());
    const int y = static_cast<int16_t>(packet.ReadShort());
    const int count = packet.ReadChar();
    std::vector<stNetAreaState> states;
    for (int i = 0; i < count && i < kMaxAreaStates; ++i) {
        stNetAreaState state{packet.ReadChar(), 0};
        // An id of 0 is an empty slot and consists of that byte alone. With ids 7, 0 and 9, a
        // count of 3 leaves two states. If all slots are empty, the list stays empty and
        // NetAreaState clears the cell.
        if (state.chStateID == 0)
            continue;
        state.chStateLv = packet.ReadChar();
        // These two values aren't used, but must be read to reach the next state.
        packet.ReadLong();
        packet.ReadChar();
        states.push_back(state);
    }
    NetAreaState(x, y, states);
    LogAreaState(x, y, states);
    return 1;
}

// The short form of an empty list: only the cell is sent, its effects end, and the log shows a
// count of 0.
int SC_TileObjectsClear(RPacket& packet)
{
    const int x = static_cast<int16_t>(packet.ReadShort());
    const int y = static_cast<int16_t>(packet.ReadShort());
    NetAreaState(x, y, {});
    LogText(g_ChaLogTable.GetMain(), kTextAreaState, x, y, 0);
    return 1;
}

int SC_ChaEmotion(RPacket& packet)
{
    const uint32_t worldId = packet.ReadLong();
    const int expression = static_cast<int16_t>(packet.ReadShort());
    NetChaEmotion(worldId, expression);
    // The line goes to the log of the character named in the packet, whether or not the expression
    // could be shown.
    LogText(g_ChaLogTable.Get(worldId), kTextEmotion, expression);
    return 1;
}

int SC_OpenBarber(RPacket& /*packet*/)
{
    g_stHaircutMgr.ShowHaircut();
    return 1;
}

int SC_UpdateHairResult(RPacket& packet)
{
    const uint32_t worldId = packet.ReadLong();
    // An unused value between the id and the text; it is read so that the text starts at the right
    // place.
    packet.ReadShort();
    NetHairResult(worldId, ReadText(packet).c_str());
    return 1;
}

// The whole event block is read, but only its id and name are used, to rename an event already in
// the scene.
int SC_EventEntity(RPacket& packet)
{
    stNetEvent event{};
    ReadEntityEvent(packet, event, nullptr);
    NetEventName(event.lEntityID, event.cszEventName);
    return 1;
}

// The reader gets the character's log channel; of the block it fills, only the side id is passed
// on.
int SC_ChaSideInfo(RPacket& packet)
{
    const uint32_t worldId = packet.ReadLong();
    stNetChaSideInfo side{};
    ReadChaSideInfo(packet, side, g_ChaLogTable.Get(worldId));
    NetChaSideInfo(worldId, side.chSideID);
    return 1;
}

// The two counts close the message; entries beyond five a side or ten in
// all are read and dropped.
int SC_TeamPKInvite(RPacket& packet)
{
    // Read backwards from the packet's end, so side B's count, the last byte, comes first. Both
    // are needed before the entries, as they tell where side A stops.
    const int countB = packet.ReverseReadChar();
    const int countA = packet.ReverseReadChar();
    GUI::stTeamPKInfo info;
    int kept = 0;
    for (int i = 0; i < countA + countB; ++i) {
        // The entry is read before the limits are tested, so that a dropped one still moves the
        // packet on to the next.
        GUI::stTeamPKInfo::Entry entry = ReadPKEntry(packet);
        // The sender's count decides the side, not the number kept. With 7 and 2 sent, entries 0
        // to 4 fill side A, 5 and 6 are dropped, and side B takes slots 5 and 6; the counts end at
        // 5 and 2.
        uint8_t& side = i < countA ? info.byCountA : info.byCountB;
        if (side >= GUI::CPkDialog::kRows || kept >= GUI::stTeamPKInfo::kMaxEntries)
            continue;
        // Slots are filled without gaps, and the side's count rises only for an entry that was
        // stored.
        info.Entries[static_cast<size_t>(kept++)] = std::move(entry);
        ++side;
    }
    if (countA > GUI::CPkDialog::kRows || countB > GUI::CPkDialog::kRows)
        LG("protocol", "team PK invitation of %d and %d entries; five a side are kept\n", countA, countB);
    LogTeamPK(info);
    NetTeamPKInvite(info);
    return 1;
}

int SC_BeginRepair(RPacket& /*packet*/)
{
    NetBeginRepair();
    return 1;
}

int SC_AppendLook(RPacket& packet)
{
    const uint32_t worldId = packet.ReadLong();
    stNetAppendLook look{};
    // The block is read before the character is looked up, so the packet is consumed even when
    // nobody is there to wear the look.
    ReadChaAppendLook(packet, look, g_ChaLogTable.Get(worldId));
    if (CCharacter* cha = FindCharacter(worldId, "stNetAppendLook"))
        look.Apply(cha);
    return 1;
}

int SC_ItemEffect(RPacket& packet)
{
    const uint32_t worldId = packet.ReadLong();
    // The item id is a signed 16-bit value; the handler finds the effect in the item's record.
    const int itemId = static_cast<int16_t>(packet.ReadShort());
    NetItemEffect(worldId, itemId);
    return 1;
}
