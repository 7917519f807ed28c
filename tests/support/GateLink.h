// Connecting the program's network link to a test gate on this machine.
#pragma once

#include "base/GameConfig.h"
#include "net/ActionRequests.h"
#include "net/LoginRequests.h"
#include "net/NetIF.h"
#include "support/SampleGateWorld.h"
#include "support/WaitFor.h"
#include "tools/gate/Gate.h"

#include <chrono>
#include <cstdint>

namespace testsupport {

// Takes what the gate sent over the link, between checks of the condition,
// until it holds or the limit passes: the one wait of every test that talks
// to a gate.
template <class Pred>
bool PumpLinkUntil(NetIF& link, Pred pred, std::chrono::milliseconds limit = kWaitLimit)
{
    return WaitFor(
        [&] {
            link.PeekPacket(0);
            return pred();
        },
        limit);
}

// The same over the program's own link, while there is one.
template <class Pred>
bool PumpLinkUntil(Pred pred, std::chrono::milliseconds limit = kWaitLimit)
{
    return WaitFor(
        [&] {
            if (g_pNetIF)
                g_pNetIF->PeekPacket(0);
            return pred();
        },
        limit);
}

// The account a test's gate opens for LogInAtGate.
inline constexpr const char* kGateAccount = "deckhand";
inline constexpr const char* kGatePassword = "rope";

// The gate's options with the account of LogInAtGate in its world: a
// returning player's, with a character and a second password, so that the
// selection stage a login leads to asks the player nothing. Without options
// given, the sample world's.
inline gixgate::GateOptions WithGateAccount(gixgate::GateOptions options = SampleGateOptions())
{
    gixgate::GateAccount account(kGatePassword);
    account.characters.push_back({"Deckhand", "Newbie", 10, gixgate::MakeGateLook(1, 2000)});
    account.doublePwdDigest = "0123456789ABCDEF0123456789ABCDEF";
    options.accounts.emplace(kGateAccount, account);
    return options;
}

// Connects to the gate on 127.0.0.1 and takes packets until the link is up.
// Until a login succeeds the link takes only the login road's commands.
inline bool ConnectToGate(uint16_t port, uint32_t timeoutMs = 3000)
{
    return CS_Connect("127.0.0.1", port, timeoutMs) && PumpLinkUntil([] { return g_pNetIF->IsConnected(); });
}

// Connects and logs in with the account of WithGateAccount, as the login
// scene does, and takes packets until the login reply has switched the
// scrambler on: from then on the link takes the game's commands.
inline bool LogInAtGate(uint16_t port, uint32_t timeoutMs = 3000)
{
    if (!ConnectToGate(port, timeoutMs))
        return false;
    g_Config.m_szMD5Pass[0] = '\0';
    CS_Login(kGateAccount, kGatePassword, "");
    return PumpLinkUntil([] { return g_pNetIF->IsCipherOn(); });
}

} // namespace testsupport
