#pragma once
// The chat box's sample program as the group and game servers' messages
// find it: "Me" is the player's human and the own entry of the group
// service; the client's connection to a test gate ends with the test.
#include "support/ChatBoxFixture.h"

#include "net/ActionRequests.h"
#include "net/NetIF.h"
#include "ui/CBoatMgr.h"
#include "ui/social/UIChat.h"

#include <cstdint>

namespace gatesession {

// The CommIDs of the chat box fixture's "Me" and "Bob".
inline constexpr uint32_t kMe = 1;
inline constexpr uint32_t kBob = 2;

} // namespace gatesession

class GateChatFixture : public ChatBoxFixture {
protected:
    void SetUp() override
    {
        ChatBoxFixture::SetUp();
        g_stBoatMgr.Reset();
        g_stBoatMgr.SetHuman(m_pMe);
        g_nOwnCommID = gatesession::kMe;
    }
    void TearDown() override
    {
        g_nOwnCommID = 0;
        g_stBoatMgr.Reset();
        if (g_pNetIF)
            CS_Disconnect(0);
        ChatBoxFixture::TearDown();
    }
};
