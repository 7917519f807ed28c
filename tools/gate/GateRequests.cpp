/*
 * Turns a client packet into one line of text for reading. The command selects the fields: most
 * commands have a fixed layout string in a table, while those with counts, paths or sub-commands
 * are walked by code of their own. Both ways read through one Reader, which advances the packet
 * and appends each value to the text. What remains or was lacking in the packet is judged only
 * after that.
 */
#include "tools/gate/GateRequests.h"

#include "net/NetCommands.h"

#include <cstdint>
#include <map>

namespace gixgate {

namespace {

// Field layouts by letter: b byte, s short, l long, t string.
const std::map<uint16_t, const char*>& PlainLayouts()
{
    // An empty layout is a known command without fields, while a command missing here that
    // DecodeRequest does not handle itself is recorded as "unknown". Layouts that depend on a
    // count or an earlier field cannot be written as a string and belong in DecodeRequest.
    static const std::map<uint16_t, const char*> layouts = {
        {CMD_CS_END_ACTION, ""},
        {CMD_CS_DIE_RETURN, "b"},
        {CMD_CS_SKILL_UPGRADE, "sb"},
        {CMD_CS_MAP_MASK, "t"},
        {CMD_CS_UPDATE_HAIR, "sssss"},
        {CMD_CS_PLAYER_MENU_ACTION, "bll"},
        {CMD_CS_TEAM_PK_ANSWER, "b"},
        {CMD_CS_ITEM_REPAIR, "llbb"},
        {CMD_CS_CONFIRM_ANSWER, "b"},
        {CMD_CS_FORGE_CONFIRM, "b"},
        {CMD_CS_KITBAG_LOCK, ""},
        {CMD_CS_KITBAG_UNLOCK, "t"},
        {CMD_CS_GAME_OPTION, "b"},
        {CMD_CS_TRADE_REQUEST, "bl"},
        {CMD_CS_TRADE_ACCEPT, "bl"},
        {CMD_CS_TRADE_CANCEL, "bl"},
        {CMD_CS_TRADE_ITEM, "blbbbb"},
        {CMD_CS_TRADE_VALIDATE, "bl"},
        {CMD_CS_TRADE_CONFIRM, "bl"},
        {CMD_CS_TRADE_MONEY, "blbl"},
        {CMD_CS_MISLOG_INFO, "s"},
        {CMD_CS_MISLOG_CLEAR, "s"},
        {CMD_CS_BOOTH_OPEN, "l"},
        {CMD_CS_BOOTH_BUY, "lbb"},
        {CMD_CS_BOOTH_CLOSE, ""},
        {CMD_CS_SHIP_BUILD, "tbbbb"},
        {CMD_CS_SHIP_SELECT_PARTS, "bbbb"},
        {CMD_CS_SHIP_BUILD_CANCEL, ""},
        {CMD_CS_NPC_SHIP_PICK_A, "lb"},
        {CMD_CS_NPC_SHIP_PICK_B, "lb"},
        {CMD_CS_NPC_SHIP_PICK_C, "lbb"},
        {CMD_CS_SHIP_FORM_REQUEST, ""},
        {CMD_CS_EVENT_ENTITY, "l"},
        {CMD_CS_DOUBLEPWD_CREATE, "t"},
        {CMD_CS_DOUBLEPWD_ALTER, "tt"},
        {CMD_CS_CANCEL_EXIT, ""},
        // The guild requests.
        {CMD_CS_GUILD_CREATE, "btt"},
        {CMD_CS_GUILD_APPLY, "l"},
        {CMD_CS_GUILD_APPLY_REPLACE, "b"},
        {CMD_CS_GUILD_INFO, ""},
        {CMD_CS_GUILD_APPROVE, "l"},
        {CMD_CS_GUILD_REJECT, "l"},
        {CMD_CS_GUILD_KICK, "l"},
        {CMD_CS_GUILD_LEAVE, ""},
        {CMD_CS_GUILD_DISBAND, "t"},
        {CMD_CS_GUILD_MOTTO, "t"},
        {CMD_CS_GUILD_CHALLENGE_RAISE, "bl"},
        {CMD_CS_GUILD_CHALLENGE, "bl"},
        // The group service's team, friend and chat requests.
        {CMD_CP_TEAM_INVITE, "t"},
        {CMD_CP_TEAM_ACCEPT, "l"},
        {CMD_CP_TEAM_REFUSE, "l"},
        {CMD_CP_TEAM_LEAVE, ""},
        {CMD_CP_TEAM_KICK, "l"},
        {CMD_CP_FRIEND_INVITE, "t"},
        {CMD_CP_FRIEND_ACCEPT, "l"},
        {CMD_CP_FRIEND_REFUSE, "l"},
        {CMD_CP_FRIEND_DELETE, "l"},
        {CMD_CP_FRIEND_QUERY_INFO, "l"},
        {CMD_CP_CHANGE_PERSONAL_INFO, "tsb"},
        {CMD_CP_GM_SAY, "t"},
        {CMD_CP_TRADE_SAY, "t"},
        {CMD_CP_WORLD_SAY, "t"},
        {CMD_CP_PRIVATE_SAY, "tt"},
        {CMD_CP_TEAM_SAY, "t"},
        {CMD_CP_GUILD_SAY, "t"},
        {CMD_CP_CHAT_SESSION_SAY, "lt"},
        {CMD_CP_CHAT_SESSION_INVITE, "lt"},
        {CMD_CP_CHAT_SESSION_LEAVE, "l"},
    };
    return layouts;
}

// The layout after the kind byte of an action request; null for the kinds
// with a layout of their own.
const char* ActionLayout(int kind)
{
    static const std::map<int, const char*> layouts = {
        {5, "sssssssssss"}, {8, "ll"},  {9, "ssll"}, {11, "ss"}, {12, "sss"}, {13, "s"},   {14, "bs"},
        {16, "lllll"},      {18, "lls"}, {19, "ss"},  {20, "s"},  {21, "ss"},  {24, "ll"},  {25, "bbs"},
        {26, "bssbs"},      {27, ""},
    };
    const auto found = layouts.find(kind);
    // On null DecodeAction reads nothing more, so the rest of such a request shows up in the
    // record as left-over bytes.
    return found == layouts.end() ? nullptr : found->second;
}

// The layout after the sub-command word of 301 and 308, by operation.
const char* NpcLayout(uint16_t sub, int operation)
{
    // The operation byte is already read when this is called, so the layouts cover only what
    // follows it. Talk and function requests have the same layout whatever the operation is.
    if (sub == CMD_CS_NPC_SUB_TALK)
        return "";
    if (sub == CMD_CS_NPC_SUB_FUNCTION)
        return "b";
    if (sub == CMD_CS_NPC_SUB_ITEM) {
        static const char* const kItemLayouts[] = {"bb", "bbbb", "lbb", "lbbbb", "b"};
        // The operation is the index into the table: 2 gives "lbb", a long and two bytes. The
        // range test keeps other operations, such as 5, from reading past its end.
        return operation >= 0 && operation < 5 ? kItemLayouts[operation] : nullptr;
    }
    if (sub == CMD_CS_NPC_SUB_MISSION)
        return operation == 4 ? "b" : operation == 5 ? "sbb" : "bb";
    return nullptr;
}

// Collects the record while it reads. It holds the caller's packet by reference, so DecodeRequest
// can ask that same packet afterwards whether it ran short and how much was consumed.
class Reader {
public:
    explicit Reader(GatePacket& packet) : m_packet(packet) {}

    void Fields(const char* layout)
    {
        for (const char* field = layout; *field; ++field) {
            switch (*field) {
            case 'b': Put(std::to_string(m_packet.Byte())); break;
            // Shorts and longs are shown signed, so a short of 65535 is written as -1. Bytes stay
            // unsigned.
            case 's': Put(std::to_string(static_cast<int16_t>(m_packet.Short()))); break;
            case 'l': Put(std::to_string(static_cast<int32_t>(m_packet.Long()))); break;
            case 't': Put("\"" + m_packet.String() + "\""); break;
            }
        }
    }
    // Named fields are written as "name:value" and also returned, because the caller chooses the
    // next fields by them.
    int Byte(const char* name)
    {
        const int value = m_packet.Byte();
        Put(std::string(name) + ":" + std::to_string(value));
        return value;
    }
    int Short(const char* name)
    {
        const int value = static_cast<int16_t>(m_packet.Short());
        Put(std::string(name) + ":" + std::to_string(value));
        return value;
    }
    // A sequence of little-endian (x, y) pairs.
    void Path()
    {
        // The length counts bytes, not points; a point takes eight, four for each coordinate.
        const int length = m_packet.Short();
        std::string text = "path:[";
        for (int i = 0; i + 8 <= length; i += 8) {
            int32_t xy[2] = {};
            for (int32_t& value : xy) {
                uint32_t bits = 0;
                for (int b = 0; b < 4; ++b)
                    bits |= uint32_t{m_packet.Byte()} << (8 * b);
                value = static_cast<int32_t>(bits);
            }
            text += (i ? " " : "") + std::to_string(xy[0]) + "," + std::to_string(xy[1]);
        }
        // Bytes that do not fill a pair are read and dropped, so that the fields after the path
        // stay aligned. A length of 20 gives two pairs and drops four bytes.
        for (int rest = length % 8; rest > 0; --rest)
            m_packet.Byte();
        Put(text + "]");
    }
    // The bytes of a sequence.
    void Sequence()
    {
        const int length = m_packet.Short();
        std::string text = "seq:[";
        for (int i = 0; i < length; ++i)
            text += (i ? " " : "") + std::to_string(m_packet.Byte());
        Put(text + "]");
    }
    // Each piece brings its own leading space, so the command number can be joined to the text
    // without a separator.
    void Put(const std::string& text) { m_text += " " + text; }
    std::string Text() const { return m_text; }

private:
    GatePacket& m_packet;
    std::string m_text;
};

void DecodeAction(Reader& read)
{
    // Two longs stand before the kind in every action request; the kind then decides the rest.
    read.Fields("ll");
    const int kind = read.Byte("kind");
    if (kind == 1) {
        read.Path();
    } else if (kind == 2) {
        const int approach = read.Byte("approach");
        read.Fields("b");
        // Only approach 2 carries a path, which lies between the byte and the three longs, so it
        // has to be read here to reach them.
        if (approach == 2)
            read.Path();
        read.Fields("lll");
    } else if (kind == 10) {
        read.Fields("b");
        // A negative grid, such as -1, is followed by two more longs; with a grid of 0 or more the
        // request ends here.
        if (read.Short("grid") < 0)
            read.Fields("ll");
    } else if (const char* layout = ActionLayout(kind)) {
        read.Fields(layout);
    }
}

void DecodeForge(Reader& read)
{
    // Operation 0 has no groups, so reading on would mark a complete packet as short.
    if (read.Byte("op") == 0)
        return;
    read.Fields("b");
    for (int group = 0; group < 5; ++group) {
        // Each of the five groups has its own count, and an empty group still sends its 0. The
        // count is signed, so a negative one reads no pairs, and at most 256 pairs are read for a
        // group.
        const int count = read.Short("n");
        for (int i = 0; i < count && i < 256; ++i)
            read.Fields("ss");
    }
}

} // namespace

// The packet is taken by value, since decoding moves its reading position.
std::string DecodeRequest(GatePacket packet)
{
    Reader read(packet);
    const uint16_t cmd = packet.Cmd();
    if (cmd == CMD_CS_BEGIN_ACTION) {
        DecodeAction(read);
    } else if (cmd == CMD_CS_SAY) {
        read.Sequence();
    } else if (cmd == CMD_CS_SYN_ATTR) {
        const int count = read.Byte("n");
        for (int i = 0; i < count; ++i)
            read.Fields("sl");
    } else if (cmd == CMD_CS_FORGE_ITEMS) {
        DecodeForge(read);
    } else if (cmd == CMD_CS_BOOTH_SETUP) {
        read.Fields("t");
        const int count = read.Byte("n");
        for (int i = 0; i < count; ++i)
            read.Fields("blbb");
    } else if (cmd == CMD_CP_CHAT_SESSION_CREATE) {
        const int count = read.Byte("n");
        for (int i = 0; i < count; ++i)
            read.Fields("t");
    } else if (cmd == CMD_CS_NPC_REQUEST || cmd == CMD_CS_NPC_ITEM) {
        read.Fields("l");
        // Short returns a signed number; the cast restores the unsigned word that the sub-command
        // constants are compared with.
        const uint16_t sub = static_cast<uint16_t>(read.Short("sub"));
        const int operation = read.Byte("op");
        if (const char* layout = NpcLayout(sub, operation))
            read.Fields(layout);
    } else if (const auto found = PlainLayouts().find(cmd); found != PlainLayouts().end()) {
        read.Fields(found->second);
    } else {
        read.Put("unknown");
    }
    std::string text = std::to_string(cmd) + read.Text();
    // A short packet is marked only as short; left-over bytes are counted only when every read was
    // satisfied. A command with an empty layout and three bytes of content ends in "+3 bytes".
    if (packet.IsShort())
        text += " short";
    else if (const size_t left = packet.Fields().size() - packet.Consumed(); left > 0)
        text += " +" + std::to_string(left) + " bytes";
    return text;
}

} // namespace gixgate
