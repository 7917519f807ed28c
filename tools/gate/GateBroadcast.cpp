/*
 * Turns one chat trigger line into the server message it stands for, or into nothing when the line
 * names a character who is not in sight. BroadcastLineMessage picks the path by command: cell
 * commands first look up the cell someone stands on, notices and windows need only the line's own
 * text and numbers, and the rest need a world id before CharacterLineMessage handles them. The
 * public builders below only lay out fields, in the order they go into the message. Nothing here
 * keeps state between calls, so the result depends on the line, the map and the people passed in.
 */
#include "tools/gate/GateBroadcast.h"

#include "tools/gate/Gate.h"
#include "net/NetCommands.h"
#include "tools/gate/GateHud.h"
#include "tools/gate/GateMapWindows.h"
#include "tools/gate/GateWire.h"

namespace gixgate {
namespace {

// Map positions are divided by this to get a cell, and the division drops the remainder: x 1250
// lies in cell 6, and so does 1399.
constexpr int32_t kCellCm = 200;
constexpr uint8_t kCellStateLevel = 1;
constexpr size_t kAppendLooks = 4;
constexpr uint8_t kUnnamedEventType = 0;
// The relive question's value only reaches the client's log.
constexpr uint32_t kReliveValue = 0;

struct GateCell {
    int16_t x = 0;
    int16_t y = 0;
};

// The cell of the named character in sight, or the player's.
std::optional<GateCell> CellInSight(const GateMap& map, const std::string& name)
{
    // Only the quotient has to fit 16 bits, so the division comes before the cast.
    auto cellOf = [](int32_t x, int32_t y) {
        return GateCell{static_cast<int16_t>(x / kCellCm), static_cast<int16_t>(y / kCellCm)};
    };
    if (name.empty())
        return cellOf(map.x, map.y);
    // The first match wins when names repeat. Only the others are searched here; the player is
    // reached through the empty name above.
    for (const GateActor& actor : map.others)
        if (actor.name == name)
            return cellOf(actor.x, actor.y);
    return std::nullopt;
}

// A missing number reads as 0, so a fight notice given only two values still goes out complete,
// with Z as 0.
int32_t ValueAt(const std::vector<int32_t>& values, size_t at) { return at < values.size() ? values[at] : 0; }

std::optional<GateMessage> CellLineMessage(const GateChatLine& line, const GateMap& map)
{
    const std::optional<GateCell> cell = CellInSight(map, line.speaker);
    if (!cell)
        return std::nullopt;
    if (line.cmd == CMD_SC_TILE_OBJECTS_CLEAR)
        return CellClearMessage(cell->x, cell->y);
    // The value is cut to one byte before it becomes the state's id: 5 stays 5, while 256 becomes
    // 0, an entry without a state.
    return CellStatesMessage(cell->x, cell->y, {{static_cast<uint8_t>(line.value), kCellStateLevel}});
}

// The lines about one character in sight.
std::optional<GateMessage> CharacterLineMessage(const GateChatLine& line, uint32_t worldId)
{
    switch (line.cmd) {
    case CMD_SC_SYN_ATTR: return HudAttrMessage(worldId, kKindChange, {{kAttrHP, line.value}});
    case CMD_SC_HUD_NOTICE: return HudReliveAskMessage(kReliveValue, static_cast<uint8_t>(line.value), line.text);
    case CMD_SC_EVENT_ENTITY: return EventNameMessage(worldId, static_cast<uint16_t>(line.value), line.text);
    case CMD_SC_CHA_SIDE_INFO: return SideMessage(worldId, static_cast<uint8_t>(line.value));
    // Only the first look is given; AppendLookMessage fills the other three places with 0.
    case CMD_SC_APPEND_LOOK: return AppendLookMessage(worldId, {static_cast<int16_t>(line.value)});
    default: return std::nullopt;
    }
}

} // namespace

GateMessage CellStatesMessage(int16_t cellX, int16_t cellY, const std::vector<GateCellState>& states)
{
    GateMessage message(CMD_SC_TILE_OBJECTS);
    message.Short(static_cast<uint16_t>(cellX)).Short(static_cast<uint16_t>(cellY));
    // The count is a single byte, so callers must pass at most 255 states.
    message.Byte(static_cast<uint8_t>(states.size()));
    for (const GateCellState& state : states) {
        message.Byte(state.id);
        // An entry with id 0 ends after its id but still counts. States {5, 1} and {0, 0} give
        // count 2, then 5, 1, a long 0 and a byte 0, then a lone 0.
        if (state.id != 0)
            message.Byte(state.level).Long(0).Byte(0);
    }
    return message;
}

GateMessage CellClearMessage(int16_t cellX, int16_t cellY)
{
    return GateMessage(CMD_SC_TILE_OBJECTS_CLEAR)
        .Short(static_cast<uint16_t>(cellX))
        .Short(static_cast<uint16_t>(cellY));
}

GateMessage FightNoticeMessage(const std::string& a, const std::string& b, int32_t x, int32_t y, int32_t z)
{
    GateMessage message(CMD_SC_NOTICE_FORMAT_A);
    message.Long(0).String(a).String(b);
    message.Long(static_cast<uint32_t>(x)).Long(static_cast<uint32_t>(y)).Long(static_cast<uint32_t>(z));
    return message;
}

GateMessage GainNoticeMessage(const std::string& b, int32_t x)
{
    return GateMessage(CMD_SC_NOTICE_FORMAT_B).Long(0).String("").String(b).Long(static_cast<uint32_t>(x));
}

GateMessage PingStatMessage(uint32_t ms) { return GateMessage(CMD_SC_PING_STAT).Long(ms); }

GateMessage EventNameMessage(uint32_t entityId, uint16_t eventId, const std::string& name)
{
    return GateMessage(CMD_SC_EVENT_ENTITY).Long(entityId).Byte(kUnnamedEventType).Short(eventId).String(name);
}

GateMessage SideMessage(uint32_t worldId, uint8_t side)
{
    return GateMessage(CMD_SC_CHA_SIDE_INFO).Long(worldId).Byte(side);
}

GateMessage QuestionMessage(const std::string& name, uint32_t value)
{
    return GateMessage(CMD_SC_CONFIRM_QUESTION).String(name).Long(value);
}

GateMessage BeginRepairMessage() { return GateMessage(CMD_SC_BEGIN_REPAIR); }

GateMessage AppendLookMessage(uint32_t worldId, const std::vector<int16_t>& looks)
{
    GateMessage message(CMD_SC_APPEND_LOOK);
    message.Long(worldId);
    // Four looks are written whatever the list's length; later ones are ignored. A 0 look carries
    // no flag byte after it, so {7} is written as 7, 1, 0, 0, 0.
    for (size_t part = 0; part < kAppendLooks; ++part) {
        const int16_t look = part < looks.size() ? looks[part] : 0;
        message.Short(static_cast<uint16_t>(look));
        if (look != 0)
            message.Byte(1);
    }
    return message;
}

bool IsBroadcastLine(uint16_t cmd)
{
    // Keep these cases in step with BroadcastLineMessage and CharacterLineMessage: a command
    // listed here but handled in neither yields no message.
    switch (cmd) {
    case CMD_SC_SYN_ATTR:
    case CMD_SC_TILE_OBJECTS:
    case CMD_SC_TILE_OBJECTS_CLEAR:
    case CMD_SC_NOTICE_FORMAT_A:
    case CMD_SC_NOTICE_FORMAT_B:
    case CMD_SC_HUD_NOTICE:
    case CMD_SC_PING_STAT:
    case CMD_SC_OPEN_BARBER:
    case CMD_SC_EVENT_ENTITY:
    case CMD_SC_CHA_SIDE_INFO:
    case CMD_SC_TEAM_PK_INVITE:
    case CMD_SC_CONFIRM_QUESTION:
    case CMD_SC_BEGIN_REPAIR:
    case CMD_SC_APPEND_LOOK: return true;
    default: return false;
    }
}

std::optional<GateMessage> BroadcastLineMessage(const GateChatLine& line, const GateMap& map,
                                                const GatePeople& people)
{
    switch (line.cmd) {
    case CMD_SC_TILE_OBJECTS:
    case CMD_SC_TILE_OBJECTS_CLEAR: return CellLineMessage(line, map);
    case CMD_SC_NOTICE_FORMAT_A:
        return FightNoticeMessage(line.speaker, line.text, ValueAt(line.values, 0), ValueAt(line.values, 1),
                                  ValueAt(line.values, 2));
    case CMD_SC_NOTICE_FORMAT_B: return GainNoticeMessage(line.text, line.value);
    case CMD_SC_PING_STAT: return PingStatMessage(static_cast<uint32_t>(line.value));
    case CMD_SC_OPEN_BARBER: return OpenBarberMessage();
    case CMD_SC_TEAM_PK_INVITE: return SampleTeamPkInvite(people);
    case CMD_SC_CONFIRM_QUESTION: return QuestionMessage(line.text, static_cast<uint32_t>(line.value));
    case CMD_SC_BEGIN_REPAIR: return BeginRepairMessage();
    default: break;
    }
    // A world id of 0 means the name is not in sight. The relive question passes this check too,
    // although its message does not carry the id.
    const uint32_t worldId = WorldIdInSight(map, line.speaker);
    return worldId ? CharacterLineMessage(line, worldId) : std::nullopt;
}

} // namespace gixgate
