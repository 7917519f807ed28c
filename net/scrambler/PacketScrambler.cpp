/*
 * Passes packet bytes in place through Lua scripts and the noise step. The constructor loads the
 * scripts into both states, Seed sets the noise keys, and SetLoginKey hands over the login key and
 * switches the cipher on; Encrypt and Decrypt leave the bytes alone until then. Each packet step
 * is a ScriptState::Call of a global function, made under that state's lock while PacketInHand
 * tells the natives which bytes they may touch. The noise keys roll on with the packets, so
 * neither end may skip or reorder one.
 */
#include "net/scrambler/PacketScrambler.h"

#include "net/scrambler/ScriptState.h"
#include "platform/LogSink.h"

#include <lua.hpp>

#include <cstdio>
#include <cstring>

namespace {

constexpr const char* kScriptFiles[] = {"apple.luc", "pear.luc"};
// The functions the cipher calls by name; the constructor checks that both states have them.
constexpr const char* kScriptFunctions[] = {"apple_allot", "apple_eat2"};

void OpenLibraries(lua_State* L)
{
    // The base library brings the coroutines, io brings os's companion.
    static const luaL_Reg kLibraries[] = {
        {"", luaopen_base}, {LUA_IOLIBNAME, luaopen_io}, {LUA_OSLIBNAME, luaopen_os},
        {LUA_STRLIBNAME, luaopen_string}, {LUA_MATHLIBNAME, luaopen_math},
    };
    for (const luaL_Reg& library : kLibraries) {
        // Each opener runs as a Lua call with the library's name as its argument and its results
        // dropped, so the stack ends as it began. The table and debug libraries are not opened
        // here.
        lua_pushcfunction(L, library.func);
        lua_pushstring(L, library.name);
        lua_call(L, 1, 0);
    }
}

// The packet bytes a state works on, for the time of one use.
class PacketInHand {
public:
    PacketInHand(ScriptState& state, uint8_t* data, uint32_t length) : m_state(state)
    {
        m_state.packet = data;
        m_state.length = length;
    }
    ~PacketInHand()
    {
        m_state.packet = nullptr;
        m_state.length = 0;
    }
    PacketInHand(const PacketInHand&) = delete;
    PacketInHand& operator=(const PacketInHand&) = delete;

private:
    ScriptState& m_state;
};

// Joins the last four characters with the lowest byte first: a challenge ending in "1234" gives
// 0x34333231. The caller must have checked that there are four.
int32_t ChallengeTail(const char* challenge)
{
    const size_t length = std::strlen(challenge);
    const auto* tail = reinterpret_cast<const uint8_t*>(challenge + length - 4);
    return static_cast<int32_t>(uint32_t{tail[0]} | uint32_t{tail[1]} << 8 | uint32_t{tail[2]} << 16 |
                                uint32_t{tail[3]} << 24);
}

} // namespace

ScriptState::ScriptState(PacketScrambler& owner, const char* name) : owner(owner), name(name), L(luaL_newstate())
{
    OpenLibraries(L);
    // The natives are registered before any script is loaded, so a script's top-level code can
    // already use them.
    RegisterScramblerNatives(*this);
}

ScriptState::~ScriptState() { lua_close(L); }

bool ScriptState::HasFunction(const char* function)
{
    lua_getglobal(L, function);
    const bool found = lua_isfunction(L, -1);
    lua_pop(L, 1);
    return found;
}

// Calls a global function, a script's or a native, with the arguments that push leaves on the
// stack; push returns their count, and results are discarded. A missing function or a script error
// is logged and gives false. The stack is emptied on every way out. Once the state is shared
// between threads, the caller must hold its lock.
bool ScriptState::Call(const char* function, const std::function<int(lua_State*)>& push)
{
    lua_settop(L, 0);
    lua_getglobal(L, function);
    if (!lua_isfunction(L, -1)) {
        platform::LogLine("dec", "script state %s has no function %s\n", name, function);
        lua_settop(L, 0);
        return false;
    }
    const int args = push(L);
    const bool done = lua_pcall(L, args, 0, 0) == 0;
    if (!done) {
        const char* message = lua_tostring(L, -1);
        // The message belongs to the Lua stack, so it is logged before the stack is cleared.
        platform::LogLine("dec", "script state %s, %s: %s\n", name, function, message ? message : "error");
    }
    lua_settop(L, 0);
    return done;
}

// Only the packet's own start address is accepted, with the offset in index: for 10 bytes the
// indexes 0 to 9 pass. With no packet in hand everything is refused.
bool ScriptState::IsInPacket(const void* data, int64_t index) const
{
    return packet && data == packet && index >= 0 && index < int64_t{length};
}

// Gives back the pointer only when it is one of the owner's two noise keys, so a script cannot
// have other memory treated as a key.
uint8_t* ScriptState::KeyAt(void* key) const
{
    return owner._IsKey(key) ? static_cast<uint8_t*>(key) : nullptr;
}

// Runs in the middle of a script call. During Encrypt or Decrypt the state's lock is held and is
// not recursive, so the hook must not call back into anything that takes the same lock.
void ScriptState::Dispatch(void* socket, void* packet) const
{
    if (owner.m_dispatch)
        owner.m_dispatch(socket, packet);
}

bool LoadLucFile(lua_State* L, const char* path)
{
    if (luaL_loadfile(L, path) != 0) {
        // A failed load leaves its error message on the stack; it is removed so that the stack
        // stays balanced.
        lua_pop(L, 1);
        std::printf("load luc file %s error\n", path);
        std::fflush(stdout);
        return false;
    }
    if (lua_pcall(L, 0, 0, 0) != 0) {
        const char* message = lua_tostring(L, -1);
        // The message is still on the stack while it is reported and is popped only afterwards,
        // which keeps the pointer valid.
        NetScriptError(L, message ? message : "error");
        lua_pop(L, 1);
        return false;
    }
    return true;
}

void NetScriptError(lua_State* L, const char* message)
{
    lua_getglobal(L, "_ALERT");
    if (lua_isfunction(L, -1)) {
        lua_pushstring(L, message);
        // A successful call leaves nothing behind; a failing "_ALERT" leaves its own error, which
        // is dropped and not reported again.
        if (lua_pcall(L, 1, 0, 0) != 0)
            lua_pop(L, 1);
        return;
    }
    lua_pop(L, 1);
    std::fprintf(stderr, "%s\n", message);
}

PacketScrambler::PacketScrambler(const std::string& scriptFolder, const ScramblerSettings& settings)
    : m_settings(settings), m_a(std::make_unique<ScriptState>(*this, "A")),
      m_b(std::make_unique<ScriptState>(*this, "B"))
{
    bool loaded = true;
    for (const char* file : kScriptFiles) {
        const std::string path = scriptFolder + "/" + file;
        // The load stands left of the && so that it runs even after an earlier failure; each file
        // is tried in both states.
        loaded = LoadLucFile(m_a->L, path.c_str()) && loaded;
        loaded = LoadLucFile(m_b->L, path.c_str()) && loaded;
    }
    for (ScriptState* state : {m_a.get(), m_b.get()})
        for (const char* function : kScriptFunctions)
            if (!state->HasFunction(function)) {
                platform::LogLine("dec", "script state %s lacks %s\n", state->name, function);
                loaded = false;
            }
    m_bLoaded = loaded;
}

PacketScrambler::~PacketScrambler() { m_bOn.store(false); }

bool PacketScrambler::Seed(const char* challenge)
{
    if (!challenge || std::strlen(challenge) < 4) {
        platform::LogLine("dec", "a challenge of fewer than four characters seeds nothing\n");
        return false;
    }
    // Multiplied as unsigned, so an overflow wraps: 0x34333231 times 3 is 0x9C999693, a negative
    // seed. A negative handshake constant is sign-extended to 32 bits first.
    const int32_t seed = static_cast<int32_t>(static_cast<uint32_t>(ChallengeTail(challenge)) *
                                              static_cast<uint32_t>(int32_t{m_settings.HandshakeConstant()}));
    std::lock_guard<std::mutex> hold(m_b->lock);
    // Both directions start from the same seed, and their keys part as packets flow each way.
    for (NoiseKey* key : {&m_sendKey, &m_recvKey})
        m_b->Call("initNoise", [&](lua_State* L) {
            lua_pushnumber(L, seed);
            lua_pushlightuserdata(L, *key);
            return 2;
        });
    return true;
}

void PacketScrambler::SetLoginKey(int32_t level, const uint8_t (&key)[kLoginKeyBytes])
{
    m_nLevel.store(level);
    for (uint32_t i = 0; i < kLoginKeyBytes; ++i) {
        for (ScriptState* state : {m_a.get(), m_b.get()}) {
            std::lock_guard<std::mutex> hold(state->lock);
            state->Call("apple_allot", [&](lua_State* L) {
                // The scripts receive the byte as signed, so 0xFF arrives as -1, followed by its
                // position 0 to 5.
                lua_pushnumber(L, static_cast<int8_t>(key[i]));
                lua_pushnumber(L, i);
                return 2;
            });
        }
    }
    // Switched on last: if the cipher was off, no packet is scrambled before both states have the
    // whole login key.
    m_bOn.store(true);
}

// While the cipher is inactive the bytes stay plain and the result is true. The script step runs
// only if the noise step's call succeeded, and one lock covers both, so packets of two threads
// cannot interleave between them.
bool PacketScrambler::Encrypt(uint8_t* data, uint32_t length)
{
    if (!_IsActive())
        return true;
    std::lock_guard<std::mutex> hold(m_b->lock);
    PacketInHand inHand(*m_b, data, length);
    return m_b->Call("encryptNoise",
                     [&](lua_State* L) {
                         lua_pushlightuserdata(L, m_sendKey);
                         lua_pushlightuserdata(L, data);
                         lua_pushnumber(L, length);
                         return 3;
                     }) &&
           m_b->Call("apple_eat2", [&](lua_State* L) {
               lua_pushlightuserdata(L, data);
               lua_pushnumber(L, length);
               lua_pushboolean(L, 1);
               return 3;
           });
}

// Undoes Encrypt in reverse order: script step first, then noise. The next receive key comes from
// the noise-scrambled bytes, which exist only after the script step has been undone.
void PacketScrambler::Decrypt(uint8_t* data, uint32_t length)
{
    if (!_IsActive())
        return;
    bool scripted = false;
    {
        // The inner scope releases state A before state B is locked, so the two locks are never
        // held together.
        std::lock_guard<std::mutex> hold(m_a->lock);
        PacketInHand inHand(*m_a, data, length);
        scripted = m_a->Call("apple_eat2", [&](lua_State* L) {
            lua_pushlightuserdata(L, data);
            lua_pushnumber(L, length);
            lua_pushboolean(L, 0);
            return 3;
        });
    }
    if (!scripted)
        platform::LogLine("dec", "Exception raised from OnDecrypt()\n");
    // The noise step runs even so, keeping the receive key in step with the
    // peer's send key for the packets that follow.
    std::lock_guard<std::mutex> hold(m_b->lock);
    PacketInHand inHand(*m_b, data, length);
    m_b->Call("decryptNoise", [&](lua_State* L) {
        lua_pushlightuserdata(L, m_recvKey);
        lua_pushlightuserdata(L, data);
        lua_pushnumber(L, length);
        return 3;
    });
}

void PacketScrambler::SetDispatchHook(DispatchHook hook) { m_dispatch = std::move(hook); }
