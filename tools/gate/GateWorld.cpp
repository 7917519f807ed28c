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
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace gixgate {
namespace {

struct LuaCloser {
    void operator()(lua_State* L) const { lua_close(L); }
};

// Reads gate[name] when present; false when it is there but not a number
// from 0 to 2^32 - 1.
bool ReadMs(lua_State* L, const char* name, uint32_t& value, std::string& error)
{
    lua_getfield(L, -1, name);
    bool ok = true;
    if (lua_isnumber(L, -1)) {
        const lua_Number number = lua_tonumber(L, -1);
        if (number >= 0 && number <= 4294967295.0)
            value = static_cast<uint32_t>(number);
        else
            ok = false;
    } else if (!lua_isnil(L, -1)) {
        ok = false;
    }
    if (!ok)
        error = std::string("gate.") + name + " must be a number of milliseconds";
    lua_pop(L, 1);
    return ok;
}

bool ReadFlag(lua_State* L, const char* name, bool& value, std::string& error)
{
    lua_getfield(L, -1, name);
    bool ok = true;
    if (lua_isboolean(L, -1))
        value = lua_toboolean(L, -1) != 0;
    else if (!lua_isnil(L, -1))
        ok = false;
    if (!ok)
        error = std::string("gate.") + name + " must be true or false";
    lua_pop(L, 1);
    return ok;
}

// One entry of an account's "characters": { name, job, level, type, hair,
// gm }.
bool ReadCharacter(lua_State* L, GateCharacter& cha)
{
    if (!lua_istable(L, -1))
        return false;
    int16_t type = 1;
    int16_t hair = 0;
    cha.job = GetJobName(kGateJob);
    if (!ReadText(L, "name", cha.name) || cha.name.empty() || !ReadText(L, "job", cha.job) ||
        !ReadInt(L, "level", cha.level, 1, 65535) || !ReadInt(L, "type", type, 1, 32767) ||
        !ReadInt(L, "hair", hair, 0, 32767) || !ReadInt(L, "gm", cha.gmLevel, 0, 255))
        return false;
    cha.look = MakeGateLook(type, hair);
    return true;
}

bool ReadCharacters(lua_State* L, std::vector<GateCharacter>& characters)
{
    return ReadList(L, "characters", [&] {
        GateCharacter cha;
        if (!ReadCharacter(L, cha))
            return false;
        characters.push_back(std::move(cha));
        return true;
    });
}

// An account: its password text, or a table { password, second_password,
// cipher_level, refusal, characters }.
bool ReadAccount(lua_State* L, GateAccount& account)
{
    if (lua_type(L, -1) == LUA_TSTRING) {
        account.password = lua_tostring(L, -1);
        return true;
    }
    if (!lua_istable(L, -1))
        return false;
    std::string second;
    if (!ReadText(L, "password", account.password) || !ReadText(L, "second_password", second) ||
        !ReadInt(L, "cipher_level", account.cipherLevel, 0, 2147483647) ||
        !ReadInt(L, "refusal", account.refusal, 0, 65535) || !ReadCharacters(L, account.characters))
        return false;
    if (!second.empty()) {
        char digest[kMd5HexSize] = {};
        GetMD5Hex(second.c_str(), digest);
        account.doublePwdDigest = digest;
    }
    return true;
}

// Reads gate.accounts when present: a table of account names to accounts.
bool ReadAccounts(lua_State* L, std::map<std::string, GateAccount>& accounts, std::string& error)
{
    lua_getfield(L, -1, "accounts");
    bool ok = lua_isnil(L, -1) || lua_istable(L, -1);
    if (lua_istable(L, -1)) {
        std::map<std::string, GateAccount> read;
        lua_pushnil(L);
        while (ok && lua_next(L, -2) != 0) {
            // lua_tostring would turn a number key into a string in place
            // and confuse lua_next.
            GateAccount account;
            ok = lua_type(L, -2) == LUA_TSTRING && ReadAccount(L, account);
            if (ok)
                read[lua_tostring(L, -2)] = std::move(account);
            else
                error = "gate.accounts" + EntryName(L) +
                        " must be a password or an account table { password, second_password, cipher_level, "
                        "refusal, characters = { { name, job, level, type, hair, gm } } }";
            lua_pop(L, ok ? 1 : 2);
        }
        if (ok)
            accounts = read;
    }
    if (!ok && error.empty())
        error = "gate.accounts must map account names to passwords or account tables";
    lua_pop(L, 1);
    return ok;
}

// One line of a chat trigger: { cmd = 501, speaker = "Marco", text = "...",
// value = 0, values = { ... } }; cmd is 501, 517, one of 5400-5405, 5407 or
// 5409 (the mate in the newest private chat session, GateSession.cpp), or a
// server text or broadcast of GateItems.h (503, 521, 525, 550, 860) or
// GateBroadcast.h.
bool ReadChatLine(lua_State* L, GateChatLine& line)
{
    if (!lua_istable(L, -1))
        return false;
    lua_getfield(L, -1, "cmd");
    const bool hasCmd = lua_type(L, -1) == LUA_TNUMBER;
    lua_pop(L, 1);
    if (!hasCmd || !ReadInt(L, "cmd", line.cmd, 0, 65535) || !ReadText(L, "speaker", line.speaker) ||
        !ReadText(L, "text", line.text) || !ReadInt(L, "value", line.value, INT32_MIN, INT32_MAX) ||
        !ReadInts(L, "values", line.values))
        return false;
    return line.cmd == CMD_SC_SAY || line.cmd == CMD_SC_SYSTEM_TEXT ||
           (line.cmd >= CMD_PC_GM_SAY && line.cmd <= CMD_PC_GUILD_SAY) || line.cmd == CMD_PC_CHAT_SESSION_SAY ||
           line.cmd == CMD_PC_CHAT_SESSION_LEAVE || line.cmd == CMD_SC_MESSAGE || line.cmd == CMD_SC_NOTIFY ||
           line.cmd == CMD_SC_CHA_EMOTION || line.cmd == CMD_SC_ITEM_EFFECT || line.cmd == CMD_SC_SCREEN_TEXT ||
           IsBroadcastLine(line.cmd);
}

// Reads gate.chat_triggers when present: a table of said texts to lists of
// lines.
bool ReadChatTriggers(lua_State* L, std::map<std::string, std::vector<GateChatLine>>& triggers, std::string& error)
{
    lua_getfield(L, -1, "chat_triggers");
    bool ok = lua_isnil(L, -1) || lua_istable(L, -1);
    if (lua_istable(L, -1)) {
        std::map<std::string, std::vector<GateChatLine>> read;
        lua_pushnil(L);
        while (ok && lua_next(L, -2) != 0) {
            ok = lua_type(L, -2) == LUA_TSTRING && lua_istable(L, -1);
            if (!ok)
                error = "gate.chat_triggers" + EntryName(L) + " must be a list of lines";
            std::vector<GateChatLine> lines;
            for (int i = 1; ok; ++i) {
                lua_rawgeti(L, -1, i);
                if (lua_isnil(L, -1)) {
                    lua_pop(L, 1);
                    break;
                }
                GateChatLine line;
                ok = ReadChatLine(L, line);
                if (ok)
                    lines.push_back(std::move(line));
                lua_pop(L, 1);
                if (!ok)
                    error = "gate.chat_triggers" + EntryName(L) + " line " + std::to_string(i) +
                            " must be { cmd, speaker, text, value, values } of a command the gate sends";
            }
            if (ok)
                read[lua_tostring(L, -2)] = std::move(lines);
            lua_pop(L, ok ? 1 : 2);
        }
        if (ok)
            triggers = read;
    }
    if (!ok && error.empty())
        error = "gate.chat_triggers must map said texts to lists of { cmd, speaker, text }";
    lua_pop(L, 1);
    return ok;
}

// Every character's job is a job of the game's job table, which gives its
// number at the entry.
bool CheckJobs(const std::map<std::string, GateAccount>& accounts, std::string& error)
{
    for (const auto& [name, account] : accounts)
        for (const GateCharacter& cha : account.characters)
            if (!GateJobNumber(cha.job)) {
                error = "gate.accounts." + name + ": the job \"" + cha.job + "\" of " + cha.name +
                        " is not in the game's job table";
                return false;
            }
    return true;
}

// A line that shows a character in sight names one of the map, or the
// player with no speaker; a GM line and a fight notice carry any name.
bool CheckSpeakers(const GateOptions& options, std::string& error)
{
    for (const auto& [said, lines] : options.chatTriggers)
        for (size_t i = 0; i < lines.size(); ++i) {
            const GateChatLine& line = lines[i];
            const bool freeSpeaker = line.cmd == CMD_PC_GM_SAY || line.cmd == CMD_SC_NOTICE_FORMAT_A;
            if (freeSpeaker || line.speaker.empty() || WorldIdInSight(options.map, line.speaker) != 0)
                continue;
            error = "gate.chat_triggers." + said + " line " + std::to_string(i + 1) + ": the speaker \"" +
                    line.speaker + "\" is no one in the map";
            return false;
        }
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

// Reads the global table gate when present.
bool ReadGateTable(lua_State* L, GateOptions& options, std::string& error)
{
    lua_getglobal(L, "gate");
    if (lua_isnil(L, -1))
        return true;
    if (!lua_istable(L, -1)) {
        error = "gate must be a table";
        return false;
    }
    return ReadMs(L, "keepalive_ms", options.keepAliveMs, error) &&
           ReadMs(L, "schedule_ms", options.scheduleMs, error) &&
           ReadFlag(L, "challenge", options.sendChallenge, error) && ReadAccounts(L, options.accounts, error) &&
           ReadChatTriggers(L, options.chatTriggers, error);
}

// The script's world table, and its gate table when asked, into the
// options; they stay as they were when either is broken.
bool LoadTables(const std::string& path, GateOptions& options, std::string& error, bool withGate)
{
    const LuaState state = RunScript(path, error);
    if (!state)
        return false;
    GateOptions read = options;
    if (withGate && !ReadGateTable(state.get(), read, error))
        return false;
    lua_settop(state.get(), 0);
    if (!ReadWorldFacts(state.get(), read, error))
        return false;
    // The accounts and the chat lines are checked against the world's facts.
    if (withGate && (!CheckJobs(read.accounts, error) || !CheckSpeakers(read, error)))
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
