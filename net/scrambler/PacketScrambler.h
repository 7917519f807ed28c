#pragma once
// The packet scrambler of a connection's two ends. Two script states, A and
// B, each load "apple.luc" then "pear.luc" of the script folder (A apple,
// B apple, A pear, B pear) beside the byte primitives and the noise step as
// natives. While the cipher is on at a level above 0:
//   outgoing bytes: in B the noise step with the send key, then
//                   apple_eat2(bytes, length, true);
//   incoming bytes: in A apple_eat2(bytes, length, false), then in B the
//                   noise step back with the receive key.
// The login challenge seeds both noise keys; the login key feeds the
// scripts through apple_allot. The scrambler never changes a length.
//
// The sender, the receiver and the main thread all use state B: one lock
// per state guards every use. A native only touches the bytes of the packet
// its state is working on, and only within them.
#include "net/scrambler/PacketNoise.h"
#include "net/scrambler/ScramblerSettings.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

struct lua_State;
struct ScriptState;

class PacketScrambler {
public:
    static constexpr uint32_t kLoginKeyBytes = 6;
    // A script asks for a packet to be dispatched (HandleNetMessage).
    using DispatchHook = std::function<void(void* socket, void* packet)>;

    PacketScrambler(const std::string& scriptFolder, const ScramblerSettings& settings);
    ~PacketScrambler();
    PacketScrambler(const PacketScrambler&) = delete;
    PacketScrambler& operator=(const PacketScrambler&) = delete;

    // Seeds both noise keys from the challenge's last four characters;
    // false (logged, keys kept) for a challenge shorter than four.
    bool Seed(const char* challenge);
    // Level and login key of a successful login: the scripts of both states
    // take the key, then the cipher goes on.
    void SetLoginKey(int32_t level, const uint8_t (&key)[kLoginKeyBytes]);
    // Both script files loaded into both states with the functions the
    // cipher calls; without them no level above 0 can be served.
    bool IsLoaded() const { return m_bLoaded; }
    void SetOn(bool on) { m_bOn.store(on); }
    bool IsOn() const { return m_bOn.load(); }
    int32_t GetLevel() const { return m_nLevel.load(); }

    // Outgoing bytes in place; false when the script step failed and the
    // stream can no longer be read by the peer.
    bool Encrypt(uint8_t* data, uint32_t length);
    // Incoming bytes in place; a failing script step is logged and the
    // bytes go on as they stand.
    void Decrypt(uint8_t* data, uint32_t length);

    void SetDispatchHook(DispatchHook hook);

private:
    friend struct ScriptState;

    bool _IsActive() const { return m_bOn.load() && m_nLevel.load() > 0; }
    bool _IsKey(const void* key) const { return key == m_sendKey || key == m_recvKey; }

    ScramblerSettings m_settings;
    std::unique_ptr<ScriptState> m_a;
    std::unique_ptr<ScriptState> m_b;
    // Both keys are used under state B's lock only.
    NoiseKey m_sendKey = {};
    NoiseKey m_recvKey = {};
    bool m_bLoaded = false;
    std::atomic<bool> m_bOn{false};
    std::atomic<int32_t> m_nLevel{0};
    DispatchHook m_dispatch;
};

// Loads a script file into the state and runs it: "load luc file %s error\n"
// on standard output when it does not load; a run-time error goes to
// NetScriptError. False on either.
bool LoadLucFile(lua_State* L, const char* path);
// The script's "_ALERT" when it is a function, otherwise standard error.
void NetScriptError(lua_State* L, const char* message);
