/*
 * Turns a packet's command id into a call of the one parser that reads it. A table pairs ids with
 * parser functions, and at compile time it is folded into a byte for each possible 16-bit id, so a
 * lookup is a single array read with no search. DispatchPacket reads the command, looks up its
 * slot, runs the parser and passes its result back; HasParser asks the same table without touching
 * a packet. Both tables are constants, so no call order or lock is needed to read them. A new
 * command needs only one new row.
 */
#include "net/NetCommands.h"
#include "net/NetIF.h"
#include "net/NetParsers.h"

#include "base/LG.h"

#include <array>
#include <iterator>

namespace {

// One row of the table. The parser gets the packet alone, neither the id nor the socket, so a
// function listed under two ids, as SC_GuildEmpty is, is not told which of them chose it.
struct ParserEntry {
    uint16_t cmd;
    int (*parse)(RPacket& packet);
};

// The keep-alive and ping commands never get here: the transport's threads
// answer them. Sub-command words have no entry, so a packet that starts with
// one is dropped like any unknown id.
constexpr ParserEntry kParsers[] = {
    {CMD_SC_SAY, SC_Say},
    {CMD_SC_MESSAGE, SC_Message},
    {CMD_SC_ACTOR_CREATE, SC_ActorCreate},
    {CMD_SC_ACTOR_DESTROY, SC_ActorDestroy},
    {CMD_SC_ITEM_CREATE, SC_ItemCreate},
    {CMD_SC_ITEM_DESTROY, SC_ItemDestroy},
    {CMD_SC_ACTION, SC_CharacterAction},
    {CMD_SC_SYN_ATTR, SC_SynAttr},
    {CMD_SC_SYN_SKILLBAG, SC_SynSkillBag},
    {CMD_SC_SYN_SKILLSTATE, SC_SynSkillState},
    {CMD_SC_ENTER_MAP, SC_EnterMap},
    {CMD_SC_SYSTEM_TEXT, SC_SystemText},
    {CMD_SC_TEAM_MEMBER_STATE, SC_TeamMemberState},
    {CMD_SC_FAILED_ACTION, SC_FailedAction},
    {CMD_SC_NOTIFY, SC_Notify},
    {CMD_SC_TILE_OBJECTS, SC_TileObjects},
    {CMD_SC_TILE_OBJECTS_CLEAR, SC_TileObjectsClear},
    {CMD_SC_CHA_VALUE, SC_ChaValue},
    {CMD_SC_CHA_EMOTION, SC_ChaEmotion},
    {CMD_SC_NOTICE_FORMAT_A, SC_NoticeFormatA},
    {CMD_SC_SKILL_NOTICE, SC_SkillNotice},
    {CMD_SC_ACTOR_REFRESH, SC_ActorRefresh},
    {CMD_SC_ACTOR_REMOVE, SC_ActorRemove},
    {CMD_SC_NOTICE_FORMAT_B, SC_NoticeFormatB},
    {CMD_SC_HUD_NOTICE, SC_HudNotice},
    {CMD_SC_PING_STAT, SC_PingStat},
    {CMD_SC_MAP_MASK, SC_MapMask},
    {CMD_SC_OPEN_BARBER, SC_OpenBarber},
    {CMD_SC_UPDATE_HAIR_RESULT, SC_UpdateHairResult},
    {CMD_SC_EVENT_ENTITY, SC_EventEntity},
    {CMD_SC_CHA_SIDE_INFO, SC_ChaSideInfo},
    {CMD_SC_TEAM_PK_INVITE, SC_TeamPKInvite},
    {CMD_SC_CONFIRM_QUESTION, SC_ConfirmQuestion},
    {CMD_SC_BEGIN_REPAIR, SC_BeginRepair},
    {CMD_SC_APPEND_LOOK, SC_AppendLook},
    {CMD_SC_FORGE_RESULT, SC_ForgeResult},
    {CMD_SC_FORGE_UPDATE, SC_ForgeUpdate},
    {CMD_SC_ITEM_EFFECT, SC_ItemEffect},
    {CMD_SC_KITBAG_CAPACITY, SC_KitbagCapacity},
    {CMD_SC_ITEM_UPDATE, SC_ItemUpdate},
    {CMD_SC_KITBAG_LOCK_STATE, SC_KitbagLockState},
    {CMD_SC_NPC_TALK, SC_NpcTalk},
    {CMD_SC_NPC_FUNCTIONS, SC_NpcFunctions},
    {CMD_SC_NPC_CLOSE, SC_NpcClose},
    {CMD_SC_NPC_TEXT, SC_NpcText},
    {CMD_SC_NPC_TRADE_PAGE, SC_NpcTradePage},
    {CMD_SC_NPC_TRADE_RESULT, SC_NpcTradeResult},
    {CMD_SC_NPC_TRADE_ITEM_UPDATE, SC_NpcTradeItemUpdate},
    {CMD_SC_NPC_TRADE_PAGE_UPDATE, SC_NpcTradePageUpdate},
    {CMD_SC_TRADE, SC_Trade},
    {CMD_SC_NPC_UNUSED, SC_NpcUnused},
    {CMD_SC_NPC_STATE_CHANGE, SC_NpcStateChange},
    {CMD_SC_MISSION_TRIGGER, SC_MissionTrigger},
    {CMD_SC_MISSION_PAGE, SC_MissionPage},
    {CMD_SC_MISLOG_LIST, SC_MisLogList},
    {CMD_SC_MISLOG_INFO, SC_MisLogInfo},
    {CMD_SC_MISLOG_STATE, SC_MisLogState},
    {CMD_SC_MISLOG_CLEAR, SC_MisLogClear},
    {CMD_SC_MISLOG_ADD, SC_MisLogAdd},
    {CMD_SC_MAKE_EQUIP_OPEN_KIND4, SC_MakeEquipOpenKind4},
    {CMD_SC_MAKE_EQUIP_OPEN_KIND5, SC_MakeEquipOpenKind5},
    {CMD_SC_FORGE_OPEN, SC_ForgeOpen},
    {CMD_SC_MAKE_EQUIP_OPEN_KIND2, SC_MakeEquipOpenKind2},
    {CMD_SC_MILLING_OPEN, SC_MillingOpen},
    {CMD_SC_SHIP_FORM_OPEN, SC_ShipFormOpen},
    {CMD_SC_SHIP_FORM_REFRESH, SC_ShipFormRefresh},
    {CMD_SC_SHIP_UNUSED, SC_ShipUnused},
    {CMD_SC_NPC_SHIP_LIST, SC_NpcShipList},
    {CMD_SC_SHIP_FORM_OPEN_MODE1, SC_ShipFormOpenMode1},
    {CMD_SC_MAKE_EQUIP_OPEN_KIND6, SC_MakeEquipOpenKind6},
    {CMD_SC_BOOTH_INFO, SC_BoothInfo},
    {CMD_SC_BOOTH_UPDATE, SC_BoothUpdate},
    {CMD_SC_BOOTH_NOTICE_A, SC_BoothNoticeA},
    {CMD_SC_BOOTH_NOTICE_B, SC_BoothNoticeB},
    {CMD_SC_BOOTH_NAME, SC_BoothName},
    {CMD_SC_SCREEN_TEXT, SC_ScreenText},
    {CMD_SC_GUILD_CREATE_FORM, SC_GuildCreateForm},
    {CMD_SC_GUILD_LIST, SC_GuildList},
    {CMD_SC_GUILD_APPLY_ANSWER, SC_GuildApplyAnswer},
    {CMD_SC_GUILD_INFO, SC_GuildInfo},
    {CMD_SC_GUILD_CHALLENGE_LIST, SC_GuildChallengeList},
    {CMD_SC_GUILD_MOTTO, SC_GuildMotto},
    {CMD_SC_GUILD_EMPTY_A, SC_GuildEmpty},
    {CMD_SC_GUILD_EMPTY_B, SC_GuildEmpty},
    {CMD_SC_GUILD_CHA_INFO, SC_GuildChaInfo},
    {CMD_SC_LOGIN, SC_Login},
    {CMD_SC_BEGIN_PLAY, SC_BeginPlay},
    {CMD_SC_END_PLAY, SC_EndPlay},
    {CMD_SC_NEW_CHA, SC_NewCha},
    {CMD_SC_DEL_CHA, SC_DelCha},
    {CMD_SC_EXIT_COUNTDOWN, SC_ExitCountdown},
    {CMD_SC_EXIT_CANCELLED, SC_ExitCancelled},
    {CMD_SC_CHALLENGE, SC_Challenge},
    {CMD_SC_DOUBLEPWD_CREATE_RESULT, SC_DoublePwdCreate},
    {CMD_SC_DOUBLEPWD_ALTER_RESULT, SC_DoublePwdAlter},
    {CMD_SC_IGNORED, SC_Ignored},
    {CMD_PC_TEAM_INVITE, PC_TeamInvite},
    {CMD_PC_TEAM, PC_Team},
    {CMD_PC_TEAM_CANCEL, PC_TeamCancel},
    {CMD_PC_FRIEND_INVITE, PC_FriendInvite},
    {CMD_PC_FRIEND, PC_Friend},
    {CMD_PC_FRIEND_CANCEL, PC_FriendCancel},
    {CMD_PC_FRIEND_UNUSED, PC_FriendUnused},
    {CMD_PC_FRIEND_INFO, PC_FriendInfo},
    {CMD_PC_PERSONAL_INFO, PC_PersonalInfo},
    {CMD_PC_REFRESH_LISTS, PC_RefreshLists},
    {CMD_PC_GM_SAY, PC_GmSay},
    {CMD_PC_TRADE_SAY, PC_TradeSay},
    {CMD_PC_WORLD_SAY, PC_WorldSay},
    {CMD_PC_PRIVATE_SAY, PC_PrivateSay},
    {CMD_PC_TEAM_SAY, PC_TeamSay},
    {CMD_PC_GUILD_SAY, PC_GuildSay},
    {CMD_PC_CHAT_SESSION_CREATE, PC_ChatSessionCreate},
    {CMD_PC_CHAT_SESSION_SAY, PC_ChatSessionSay},
    {CMD_PC_CHAT_SESSION_INVITE, PC_ChatSessionInvite},
    {CMD_PC_CHAT_SESSION_LEAVE, PC_ChatSessionLeave},
};

// A slot is one byte and holds the index plus one, with 0 kept for no parser. The limit allows 254
// rows, whose last slot is 254. Without it, a row at index 255 would store 256, which wraps to 0
// and would make its command look unknown.
static_assert(std::size(kParsers) < 0xFF);

// The entry of every id: its place in kParsers plus one, 0 for none. An id
// listed twice stops the build.
constexpr auto kParserSlots = [] {
    // One slot for each value a uint16_t can take, so an id from the wire indexes the array
    // without a range check. The braces zero it all, which is what marks the unlisted ids as
    // having no parser.
    std::array<uint8_t, 0x10000> slots{};
    for (size_t i = 0; i < std::size(kParsers); ++i) {
        // This runs during compilation, where reaching the throw is an error. The test has to come
        // before the write, or the later row would silently replace the earlier one.
        if (slots[kParsers[i].cmd] != 0)
            throw "a command id has two parsers";
        // The first row, CMD_SC_SAY at index 0, gets slot 1, and the row at index 9 gets slot 10.
        slots[kParsers[i].cmd] = static_cast<uint8_t>(i + 1);
    }
    return slots;
}();

} // namespace

// Needs no NetIF object and reads no packet, only the constant table, so the answer for an id is
// the same for the whole run.
bool NetIF::HasParser(uint16_t cmd) { return kParserSlots[cmd] != 0; }

// A packet without a whole command, or with one no parser reads, is dropped;
// one that ends before the fields its parser reads is read with the missing
// fields as zeros. Each says so on the protocol channel with the command and
// the packet's length.
int NetIF::DispatchPacket(jzr::DataSocket* /*datasock*/, RPacket& packet)
{
    // Tested before any read: a packet without a buffer is what SyncRequest returns when refused
    // or timed out, and it is passed over without a log line.
    if (!packet.HasBuffer())
        return 0;
    // The command has to come off first, as the parsers take the packet from its fields on. The
    // length is taken before the parser runs, for the log lines below.
    const uint16_t cmd = packet.ReadCmd();
    const unsigned length = packet.GetPacketLength();
    // A failed read leaves no id worth looking up, so the packet must be dropped before cmd is
    // used as an index.
    if (packet.IsBad()) {
        LG("protocol", "a packet of %u bytes holds no whole command; dropped\n", length);
        return 0;
    }
    const uint8_t slot = kParserSlots[cmd];
    if (slot == 0) {
        LG("protocol", "packet %u of %u bytes: no reader takes this command; dropped\n", unsigned{cmd}, length);
        return 0;
    }
    // The minus one undoes the offset stored in the slot. Slot 0 has already returned above, so
    // the index cannot fall below zero.
    const int result = kParsers[slot - 1].parse(packet);
    if (packet.IsBad())
        LG("protocol", "packet %u of %u bytes ends before its fields; the missing ones read as zero\n", unsigned{cmd},
           length);
    // A packet that ended early still counts as handled: the log line does not change the parser's
    // result, and what the parser did with the zero fields stays done.
    return result;
}
