/*
 * Decides which services take part in a client command and in what order, and collects what they
 * reply. The rows are built once, on the first call that asks for them, and stay unchanged until
 * the program ends, so a row found by its command number can be kept by pointer. A command without
 * a row gives null, which the caller has to check before it runs any steps. While the steps run,
 * they append to the turn's one list of replies, so the order of a row is also the order of the
 * messages its steps add.
 */
#include "tools/gate/GateCommandTable.h"

#include "net/NetCommands.h"

#include <algorithm>

namespace gixgate {
namespace {

// Where several services take part in a command, the row is their order.
// The team's watch stands around the requests that may change the team; the
// sea's and the shop's own cases come before the services ashore; the fight
// goes last, after everything that may have felled or entered the player,
// but for the missions, which count the monsters the fight fells.
std::vector<GateCommandRow> MakeTable()
{
    using enum GateStep;
    // A command may stand in one row only, because the lookup stops at the first match and a
    // second row would never run. Moving a step within its row changes who gets to answer: a begin
    // action of a kind the fight does not take leaves the fight's step unanswered, and so can
    // still reach kShop, kBag, kSkills and kNpc behind it.
    return {
        {CMD_CS_SAY, {kTeamBefore, kChat, kMateSessions, kInvite, kTeamIds, kFight}},
        {CMD_CS_BEGIN_ACTION, {kSea, kFight, kShop, kBag, kSkills, kNpc}},
        {CMD_CS_SYN_ATTR, {kOptions}},
        {CMD_CS_DIE_RETURN, {kHud, kFight}},
        {CMD_CS_SKILL_UPGRADE, {kSkills}},
        {CMD_CS_MAP_MASK, {kItems}},
        {CMD_CS_UPDATE_HAIR, {kMapWindows}},
        {CMD_CS_PLAYER_MENU_ACTION, {kMapWindows}},
        {CMD_CS_CONFIRM_ANSWER, {kBag}},
        {CMD_CS_FORGE_ITEMS, {kShip}},
        {CMD_CS_FORGE_CONFIRM, {kShip}},
        {CMD_CS_KITBAG_LOCK, {kBag}},
        {CMD_CS_KITBAG_UNLOCK, {kBag}},
        {CMD_CS_NPC_REQUEST, {kShop, kNpc}},
        {CMD_CS_NPC_ITEM, {kShop, kNpc}},
        {CMD_CS_TRADE_REQUEST, {kSea, kTrade}},
        {CMD_CS_TRADE_ACCEPT, {kTrade}},
        {CMD_CS_TRADE_CANCEL, {kSea, kTrade}},
        {CMD_CS_TRADE_ITEM, {kSea, kTrade}},
        {CMD_CS_TRADE_VALIDATE, {kSea, kTrade}},
        {CMD_CS_TRADE_CONFIRM, {kSea, kTrade}},
        {CMD_CS_TRADE_MONEY, {kTrade}},
        {CMD_CS_MISLOG_INFO, {kNpc}},
        {CMD_CS_MISLOG_CLEAR, {kNpc}},
        {CMD_CS_BOOTH_SETUP, {kTrade}},
        {CMD_CS_BOOTH_OPEN, {kShip}},
        {CMD_CS_BOOTH_BUY, {kShip}},
        {CMD_CS_BOOTH_CLOSE, {kTrade}},
        {CMD_CS_SHIP_BUILD, {kShip}},
        {CMD_CS_SHIP_SELECT_PARTS, {kShip}},
        {CMD_CS_NPC_SHIP_PICK_A, {kShip}},
        {CMD_CS_NPC_SHIP_PICK_B, {kShip}},
        {CMD_CS_NPC_SHIP_PICK_C, {kShip}},
        {CMD_CS_SHIP_FORM_REQUEST, {kShip}},
        {CMD_CS_DOUBLEPWD_CREATE, {kAccounts}},
        {CMD_CS_DOUBLEPWD_ALTER, {kAccounts}},
        {CMD_CS_GUILD_CREATE, {kGuild}},
        {CMD_CS_GUILD_APPLY, {kGuild}},
        {CMD_CS_GUILD_APPLY_REPLACE, {kGuild}},
        {CMD_CS_GUILD_INFO, {kGuild}},
        {CMD_CS_GUILD_APPROVE, {kGuild}},
        {CMD_CS_GUILD_REJECT, {kGuild}},
        {CMD_CS_GUILD_KICK, {kGuild}},
        {CMD_CS_GUILD_LEAVE, {kGuild}},
        {CMD_CS_GUILD_DISBAND, {kGuild}},
        {CMD_CS_GUILD_MOTTO, {kGuild}},
        {CMD_CS_GUILD_CHALLENGE_RAISE, {kGuild}},
        {CMD_CS_GUILD_CHALLENGE, {kGuild}},
        {CMD_CS_LOGIN, {kAccounts}},
        {CMD_CS_LOGOUT, {kAccounts}},
        {CMD_CS_BEGIN_PLAY,
         {kSea, kTeamBefore, kEntry, kGroup, kNpc, kShoreFriends, kInvite, kTeamIds, kSkills, kGuild, kFight}},
        {CMD_CS_END_PLAY, {kAccounts}},
        {CMD_CS_NEW_CHA, {kAccounts}},
        {CMD_CS_DEL_CHA, {kAccounts}},

        {CMD_CP_TEAM_INVITE, {kTeamBefore, kDeckhand, kGroup, kTeamIds}},
        {CMD_CP_TEAM_ACCEPT, {kTeamBefore, kDeckhand, kGroup, kTeamIds}},
        {CMD_CP_TEAM_REFUSE, {kGroup}},
        {CMD_CP_TEAM_LEAVE, {kTeamBefore, kGroup, kInvite, kTeamIds}},
        {CMD_CP_TEAM_KICK, {kTeamBefore, kDeckhand, kGroup, kTeamIds}},
        {CMD_CP_FRIEND_INVITE, {kDeckhand, kShoreFriends, kGroup}},
        {CMD_CP_FRIEND_ACCEPT, {kDeckhand, kGroup}},
        {CMD_CP_FRIEND_REFUSE, {kGroup}},
        {CMD_CP_FRIEND_DELETE, {kShoreFriends, kGroup}},
        {CMD_CP_FRIEND_QUERY_INFO, {kShoreFriends}},
        {CMD_CP_CHANGE_PERSONAL_INFO, {kGroup}},
        // Only a GM speaks on the GM channel.
        {CMD_CP_GM_SAY, {kChat, kGroup}},
        {CMD_CP_TRADE_SAY, {kGroup}},
        {CMD_CP_WORLD_SAY, {kGroup}},
        {CMD_CP_PRIVATE_SAY, {kShoreFriends, kGroup}},
        {CMD_CP_TEAM_SAY, {kGroup}},
        {CMD_CP_GUILD_SAY, {kGroup}},
        {CMD_CP_CHAT_SESSION_CREATE, {kShoreFriends, kGroup, kMateSessions}},
        {CMD_CP_CHAT_SESSION_SAY, {kGroup}},
        {CMD_CP_CHAT_SESSION_INVITE, {kGroup}},
        {CMD_CP_CHAT_SESSION_LEAVE, {kMateSessions, kGroup}},
    };
}

} // namespace

// The turn counts as answered even when the list is empty, so a step can take a command and send
// nothing back. Replies that earlier steps added stay in front of these.
void GateTurn::Answer(const std::vector<GateMessage>& messages)
{
    Add(messages);
    answered = true;
}

// Leaves the answered mark alone, so a serving step later in the row can still answer the command.
void GateTurn::Add(const std::vector<GateMessage>& messages)
{
    // The messages must be another list than the turn's own replies, since a vector cannot insert
    // a range of itself.
    replies.insert(replies.end(), messages.begin(), messages.end());
}

const char* GateStepName(GateStep step)
{
    using enum GateStep;
    // Without a default case the compiler can warn when a new step has no name here. The names are
    // string literals, so the caller may keep the pointer and frees nothing.
    switch (step) {
    case kAccounts: return "accounts";
    case kEntry: return "entry";
    case kGroup: return "group";
    case kChat: return "chat";
    case kMateSessions: return "mate sessions";
    case kShoreFriends: return "shore friends";
    case kNpc: return "npc";
    case kShip: return "ship";
    case kItems: return "items";
    case kMapWindows: return "map windows";
    case kDeckhand: return "deckhand";
    case kInvite: return "invite";
    case kTeamBefore: return "team before";
    case kTeamIds: return "team ids";
    case kOptions: return "options";
    case kSkills: return "skills";
    case kHud: return "hud";
    case kGuild: return "guild";
    case kTrade: return "trade";
    case kBag: return "bag";
    case kShop: return "shop";
    case kFight: return "fight";
    case kSea: return "sea";
    }
    // Reached by a value that is none of the enumerators, such as a number cast to GateStep.
    return "unknown";
}

const std::vector<GateCommandRow>& GateCommandTable()
{
    // A local static is initialised once even when several threads make the first call together,
    // and later calls just return it.
    static const std::vector<GateCommandRow> table = MakeTable();
    return table;
}

// Searches the rows from the top, so their order in the table does not matter for correctness.
const GateCommandRow* FindGateCommandRow(uint16_t cmd)
{
    const std::vector<GateCommandRow>& table = GateCommandTable();
    const auto found =
        std::find_if(table.begin(), table.end(), [cmd](const GateCommandRow& row) { return row.cmd == cmd; });
    // Points into the static table, whose vector never grows after it is built, so the pointer
    // does not go stale.
    return found == table.end() ? nullptr : &*found;
}

} // namespace gixgate
