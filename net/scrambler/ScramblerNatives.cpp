/*
 * Gives a script state the global functions that its scripts and PacketScrambler call: XOR and
 * rotation of a packet byte, division, the noise step and message dispatch. Each closure carries
 * its ScriptState as an upvalue, which StateOf reads back, so the states do not mix up their
 * packets. Byte and key pointers coming from a script are compared with the packet in hand and the
 * owner's keys before use. A call with wrong arguments does nothing and returns no values; it
 * raises no script error.
 */
#include "net/scrambler/ScriptState.h"

#include "platform/LogSink.h"

#include <lua.hpp>

#include <cmath>

namespace {

ScriptState& StateOf(lua_State* L) { return *static_cast<ScriptState*>(lua_touserdata(L, lua_upvalueindex(1))); }

// A script number as an integer: truncated toward zero and wrapped to
// 32 bits; 0 for what no integer stands for.
int32_t ToInt(lua_State* L, int index)
{
    const double value = lua_tonumber(L, index);
    // The bound lies just under 2^63, beyond which the cast to int64_t would be undefined; NaN and
    // infinity are caught as well.
    if (!std::isfinite(value) || std::fabs(value) >= 9.2e18)
        return 0;
    // 4294967295 becomes -1 and -1.9 becomes -1.
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<int64_t>(value)));
}

// Demands the exact count and exact types. lua_type does not convert, so the string "5" is not
// accepted as a number.
bool Arguments(lua_State* L, std::initializer_list<int> kinds)
{
    if (lua_gettop(L) != static_cast<int>(kinds.size()))
        return false;
    int index = 1;
    for (int kind : kinds) {
        if (lua_type(L, index) != kind)
            return false;
        ++index;
    }
    return true;
}

// The byte of the packet in hand at (data, index), or null (logged).
uint8_t* PacketByte(lua_State* L, const char* native)
{
    // Wrong arguments end here without a log line; only an index outside the packet is logged. The
    // third argument is the operand, which the caller reads itself.
    if (!Arguments(L, {LUA_TLIGHTUSERDATA, LUA_TNUMBER, LUA_TNUMBER}))
        return nullptr;
    ScriptState& state = StateOf(L);
    void* data = lua_touserdata(L, 1);
    const int32_t index = ToInt(L, 2);
    if (!state.IsInPacket(data, index)) {
        platform::LogLine("dec", "%s: index %d outside the packet of %u bytes refused\n", native, index, state.length);
        return nullptr;
    }
    return static_cast<uint8_t*>(data) + index;
}

uint8_t Rotated(uint8_t byte, int32_t n, bool left)
{
    // The count is taken modulo 8, so 9 rotates by 1 and -1 by 7.
    const uint32_t bits = static_cast<uint32_t>(n) & 7u;
    if (bits == 0)
        return byte;
    // A left turn is done as a right turn by the rest of 8: 0x81 left by 3 becomes right by 5, and
    // 0x04 | 0x08 gives 0x0C.
    const uint32_t right = left ? 8 - bits : bits;
    return static_cast<uint8_t>((byte >> right) | (byte << (8 - right)));
}

int FoxBoff(lua_State* L)
{
    if (uint8_t* byte = PacketByte(L, "lua_fox_boff"))
        *byte ^= static_cast<uint8_t>(ToInt(L, 3));
    return 0;
}

int DogBlog(lua_State* L)
{
    if (uint8_t* byte = PacketByte(L, "lua_dog_blog"))
        *byte = Rotated(*byte, ToInt(L, 3), true);
    return 0;
}

int DogBrog(lua_State* L)
{
    if (uint8_t* byte = PacketByte(L, "lua_dog_brog"))
        *byte = Rotated(*byte, ToInt(L, 3), false);
    return 0;
}

// Returns quotient and remainder as unsigned 32-bit values: 17 and 5 give 3 and 2, while -1 and 2
// give 2147483647 and 1. A zero divisor returns nothing, so the script sees nil.
int CatFish(lua_State* L)
{
    if (!Arguments(L, {LUA_TNUMBER, LUA_TNUMBER}))
        return 0;
    const uint32_t a = static_cast<uint32_t>(ToInt(L, 1));
    const uint32_t b = static_cast<uint32_t>(ToInt(L, 2));
    if (b == 0)
        return 0;
    lua_pushnumber(L, a / b);
    lua_pushnumber(L, a % b);
    return 2;
}

int InitNoiseNative(lua_State* L)
{
    if (!Arguments(L, {LUA_TNUMBER, LUA_TLIGHTUSERDATA}))
        return 0;
    ScriptState& state = StateOf(L);
    // A pointer that is not one of the two noise keys is ignored.
    if (uint8_t* key = state.KeyAt(lua_touserdata(L, 2)))
        InitNoise(ToInt(L, 1), *reinterpret_cast<NoiseKey*>(key), state.Noise());
    return 0;
}

// (key, data, length): the noise step over the packet in hand.
int NoiseStep(lua_State* L, void (*step)(NoiseKey&, uint8_t*, uint32_t, const NoiseSettings&))
{
    if (!Arguments(L, {LUA_TLIGHTUSERDATA, LUA_TLIGHTUSERDATA, LUA_TNUMBER}))
        return 0;
    ScriptState& state = StateOf(L);
    uint8_t* key = state.KeyAt(lua_touserdata(L, 1));
    void* data = lua_touserdata(L, 2);
    const int32_t length = ToInt(L, 3);
    // Checking the last byte covers the whole range, since data must be the packet's start. A
    // length of 0 has no last byte, so there the pointer alone is compared. A length below the
    // packet's is accepted.
    if (!key || length < 0 || (length > 0 && !state.IsInPacket(data, length - 1)) || (length == 0 && data != state.packet))
        return 0;
    step(*reinterpret_cast<NoiseKey*>(key), static_cast<uint8_t*>(data), static_cast<uint32_t>(length), state.Noise());
    return 0;
}

int EncryptNoiseNative(lua_State* L) { return NoiseStep(L, EncryptNoise); }
int DecryptNoiseNative(lua_State* L) { return NoiseStep(L, DecryptNoise); }

int HandleNetMessage(lua_State* L)
{
    if (!Arguments(L, {LUA_TLIGHTUSERDATA, LUA_TLIGHTUSERDATA}))
        return 0;
    void* socket = lua_touserdata(L, 1);
    void* packet = lua_touserdata(L, 2);
    // The two pointers are only tested for null and handed on as the script gave them.
    if (socket && packet)
        StateOf(L).Dispatch(socket, packet);
    return 0;
}

} // namespace

void RegisterScramblerNatives(ScriptState& state)
{
    static const luaL_Reg kNatives[] = {
        {"lua_fox_boff", FoxBoff},
        {"lua_dog_blog", DogBlog},
        {"lua_dog_brog", DogBrog},
        {"lua_cat_fish", CatFish},
        {"initNoise", InitNoiseNative},
        {"encryptNoise", EncryptNoiseNative},
        {"decryptNoise", DecryptNoiseNative},
        {"HandleNetMessage", HandleNetMessage},
    };
    for (const luaL_Reg& native : kNatives) {
        // The closure keeps the bare address, so the ScriptState must stay where it is for as long
        // as its Lua state lives.
        lua_pushlightuserdata(state.L, &state);
        lua_pushcclosure(state.L, native.func, 1);
        lua_setglobal(state.L, native.name);
    }
}
