#include "tools/gate/GateWorld.h"

#include "tools/gate/GateBroadcast.h"
#include "net/NetCommands.h"
#include "tools/gate/GateLua.h"
#include "tools/gate/GatePeople.h"
#include "tools/gate/GateSkills.h"
#include "tools/gate/GateWorldFacts.h"

#include "base/Md5Text.h"
#include "tables/GameRules.h"

extern "C" {
#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>
}

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace gixgate {
namespace {

struct LuaCloser {
    void operator()(lua_State* L) const { lua_close(L); }
};

// One entry of an account's "characters": { name, job, level, type, hair,
// gm, motto, icon }; the job is one of the game's job table, an Explorer
// when left out.
bool ReadCharacter(GateEntry& entry, GateCharacter& cha)
{
    int16_t type = 1;
    int16_t hair = 0;
    cha.job = GetJobName(kGateJob);
    if (!entry.Text("name", cha.name, true) || !entry.Text("job", cha.job) ||
        !entry.Whole("level", cha.level, 1, kShortMax) || !entry.Whole("type", type, 1, kSignedShortMax) ||
        !entry.Whole("hair", hair, 0, kSignedShortMax) || !entry.Whole("gm", cha.gmLevel, 0, kByteMax) ||
        !entry.Text("motto", cha.motto) || !entry.Whole("icon", cha.icon, 0, kShortMax))
        return false;
    if (!GateJobNumber(cha.job))
        return entry.Fail("job", "a job of the game's job table");
    cha.look = MakeGateLook(type, hair);
    return true;
}

// An account: its password text, or a table { password, second_password,
// cipher_level, refusal, characters }.
bool ReadAccount(lua_State* L, GateEntry& entry, GateAccount& account, std::string& error)
{
    if (lua_type(L, -1) == LUA_TSTRING) {
        account.password = lua_tostring(L, -1);
        return true;
    }
    if (!lua_istable(L, -1))
        return entry.Fail("a password or an account table { password, second_password, cipher_level, refusal, "
                          "characters }");
    std::string second;
    if (!entry.Text("password", account.password) || !entry.Text("second_password", second) ||
        !entry.Whole("cipher_level", account.cipherLevel, 0, kIntMax) ||
        !entry.Whole("refusal", account.refusal, 0, kShortMax) ||
        !ReadEntries(L, "characters", entry.Where(), account.characters, error, ReadCharacter))
        return false;
    if (!second.empty()) {
        char digest[kMd5HexSize] = {};
        GetMD5Hex(second.c_str(), digest);
        account.doublePwdDigest = digest;
    }
    return true;
}

// The commands a chat trigger's line may be: 501, 517, one of 5400-5405,
// 5407 or 5409 (the mate in the newest private chat session,
// GateSession.cpp), or a server text or broadcast of GateItems.h (503,
// 521, 525, 550, 860) or GateBroadcast.h.
bool IsChatLineCommand(uint16_t cmd)
{
    return cmd == CMD_SC_SAY || cmd == CMD_SC_SYSTEM_TEXT || (cmd >= CMD_PC_GM_SAY && cmd <= CMD_PC_GUILD_SAY) ||
           cmd == CMD_PC_CHAT_SESSION_SAY || cmd == CMD_PC_CHAT_SESSION_LEAVE || cmd == CMD_SC_MESSAGE ||
           cmd == CMD_SC_NOTIFY || cmd == CMD_SC_CHA_EMOTION || cmd == CMD_SC_ITEM_EFFECT ||
           cmd == CMD_SC_SCREEN_TEXT || IsBroadcastLine(cmd);
}

// A line that shows a character in sight names one of the map, or the
// player with no speaker; a GM line and a fight notice carry any name.
bool SpeakerIsKnown(const GateChatLine& line, const GateMap& map)
{
    const bool freeSpeaker = line.cmd == CMD_PC_GM_SAY || line.cmd == CMD_SC_NOTICE_FORMAT_A;
    return freeSpeaker || line.speaker.empty() || WorldIdInSight(map, line.speaker) != 0;
}

// One line of a chat trigger: { cmd = 501, speaker = "Marco", text = "...",
// value = 0, values = { ... } }.
bool ReadChatLine(GateEntry& entry, const GateMap& map, GateChatLine& line)
{
    if (!entry.Whole("cmd", line.cmd, 0, kShortMax, true) || !entry.Text("speaker", line.speaker) ||
        !entry.Text("text", line.text) || !entry.Whole("value", line.value, kIntMin, kIntMax) ||
        !entry.Wholes("values", line.values))
        return false;
    if (!IsChatLineCommand(line.cmd))
        return entry.Fail("cmd", "a command the gate sends on a chat trigger");
    if (!SpeakerIsKnown(line, map))
        return entry.Fail("speaker", "the name of one in sight of world.map, or left out for the player");
    return true;
}

using LuaState = std::unique_ptr<lua_State, LuaCloser>;

// The script run in a state of its own; nothing when it does not load or run.
LuaState RunScript(const std::string& path, std::string& error)
{
    LuaState state(luaL_newstate());
    lua_State* L = state.get();
    if (!L) {
        error = "no memory for the world script";
        return nullptr;
    }
    luaL_openlibs(L);
    if (luaL_loadfile(L, path.c_str()) != 0 || lua_pcall(L, 0, 0, 0) != 0) {
        error = lua_isstring(L, -1) ? lua_tostring(L, -1) : "world script failed";
        return nullptr;
    }
    return state;
}

// Reads the global table gate when present; its chat lines' speakers are
// checked against the map read before.
bool ReadGateTable(lua_State* L, GateOptions& options, std::string& error)
{
    lua_getglobal(L, "gate");
    if (lua_isnil(L, -1))
        return true;
    if (!lua_istable(L, -1)) {
        error = "gate must be a table";
        return false;
    }
    GateEntry gate(L, "gate", error);
    return gate.Milliseconds("keepalive_ms", options.keepAliveMs) &&
           gate.Milliseconds("schedule_ms", options.scheduleMs) && gate.Flag("challenge", options.sendChallenge) &&
           ReadNamed(L, "accounts", "gate", options.accounts, error,
                     [&](GateEntry& entry, GateAccount& account) { return ReadAccount(L, entry, account, error); }) &&
           ReadNamed(L, "chat_triggers", "gate", options.chatTriggers, error,
                     [&](GateEntry& said, std::vector<GateChatLine>& lines) {
                         return ReadEntriesOnTop(L, said.Where(), lines, error,
                                                 [&](GateEntry& entry, GateChatLine& line) {
                                                     return ReadChatLine(entry, options.map, line);
                                                 });
                     });
}

// The script's world table, and its gate table when asked, into the
// options; they stay as they were when either is broken.
bool LoadTables(const std::string& path, GateOptions& options, std::string& error, bool withGate)
{
    const LuaState state = RunScript(path, error);
    if (!state)
        return false;
    GateOptions read = options;
    if (!ReadWorldFacts(state.get(), read, error))
        return false;
    lua_settop(state.get(), 0);
    if (withGate && !ReadGateTable(state.get(), read, error))
        return false;
    options = std::move(read);
    return true;
}

} // namespace

bool LoadGateWorld(const std::string& path, GateOptions& options, std::string& error)
{
    return LoadTables(path, options, error, true);
}

bool LoadGateWorldFacts(const std::string& path, GateOptions& options, std::string& error)
{
    return LoadTables(path, options, error, false);
}

} // namespace gixgate
