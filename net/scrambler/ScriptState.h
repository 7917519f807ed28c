#pragma once
// One of the scrambler's two script states: its Lua state, its lock and the
// packet bytes it is working on, which bound what its natives may touch.
#include "net/scrambler/PacketScrambler.h"

#include <cstdint>
#include <functional>
#include <mutex>

struct ScriptState {
    ScriptState(PacketScrambler& owner, const char* name);
    ~ScriptState();
    ScriptState(const ScriptState&) = delete;
    ScriptState& operator=(const ScriptState&) = delete;

    // Under the lock: calls the global function with the arguments that
    // `push` leaves on the stack (it returns their count) and empties the
    // stack. False, logged on "dec", when it is missing or fails.
    bool Call(const char* function, const std::function<int(lua_State*)>& push);
    bool HasFunction(const char* function);

    // Whether `data` is the packet in hand and index lies within it.
    bool IsInPacket(const void* data, int64_t index) const;
    // The noise key at that address, or null.
    uint8_t* KeyAt(void* key) const;
    const NoiseSettings& Noise() const { return owner.m_settings.noise; }
    void Dispatch(void* socket, void* packet) const;

    PacketScrambler& owner;
    const char* const name;
    lua_State* const L;
    std::mutex lock;
    // The bytes of the packet in hand, set for the time of one use.
    uint8_t* packet = nullptr;
    uint32_t length = 0;
};

// Registers the eight natives as globals of the state.
void RegisterScramblerNatives(ScriptState& state);
