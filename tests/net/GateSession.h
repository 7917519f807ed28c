#pragma once
// The client's side of a session with the test gate in the sample program:
// a message dispatched as if received, the connection, the pump that takes
// the gate's answers until a condition holds, and a login that begins play.
#include "DispatcherInput.h"

#include "base/GameConfig.h"
#include "net/ActionRequests.h"
#include "net/LoginRequests.h"
#include "net/NetCommands.h"
#include "net/NetIF.h"
#include "tools/gate/Gate.h"
#include "tools/gate/GateMessage.h"

#include "support/GateLink.h"
#include "support/ScopedLogDir.h"
#include "support/WaitFor.h"

#include <string>

namespace gatesession {

inline int Dispatch(const gixgate::GateMessage& message)
{
    const gixgate::Bytes frame = message.Frame();
    return DispatchFuzzInput(*g_pNetIF, frame.data() + gixgate::kFrameHead, frame.size() - gixgate::kFrameHead);
}

// The gate's options with one account, "cook" (password "pot"), whose one
// character "Anna" is of that level, has a motto of her own and plays as the
// world's own character: she leads its guild and has its friends on shore.
inline gixgate::GateOptions CookWorld(uint16_t level)
{
    gixgate::GateAccount cook("pot");
    cook.characters.push_back({"Anna", "Newbie", level, gixgate::MakeGateLook(1, 2000)});
    cook.characters.back().motto = "Pots and pans";
    gixgate::GateOptions options = testsupport::SampleGateOptions();
    options.accounts = {{"cook", cook}};
    options.guild.own.leader = "Anna";
    options.shoreFriendsOf = {"Anna"};
    return options;
}

// Connects and logs in with the account of testsupport::WithGateAccount.
inline bool Connect(const gixgate::Gate& gate) { return testsupport::LogInAtGate(gate.Port()); }

// Logs in with the account and begins play with the character; the gate's
// answers to the begin play are still to be pumped.
inline bool LogInAndBeginPlay(gixgate::Gate& gate, const char* account, const char* password, const char* character)
{
    if (!testsupport::ConnectToGate(gate.Port()))
        return false;
    g_Config.m_szMD5Pass[0] = '\0';
    CS_Login(account, password, "");
    if (!gate.WaitForCommand(CMD_CS_LOGIN))
        return false;
    if (!testsupport::PumpLinkUntil(
            [] { return testsupport::ReadLog("select").find("NetLoginSuccess") != std::string::npos; }))
        return false;
    CS_BeginPlay(character);
    return true;
}

} // namespace gatesession
