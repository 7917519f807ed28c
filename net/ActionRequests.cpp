/*
 * Passes connect, chat and action requests to the sender that the network interface holds at that
 * moment, looked up afresh on each call since CS_Connect replaces it, and drops a request when
 * there is no sender.
 */
#include "net/ActionRequests.h"

#include "base/LG.h"
#include "base/MessageFormat.h"
#include "base/StringSet.h"
#include "net/CProCirculate.h"
#include "net/NetIF.h"

#include <memory>

namespace {

constexpr int kTextConnect = 294;

} // namespace

bool CS_Connect(const char* host, uint16_t port, uint32_t timeOutMs)
{
    if (!g_pNetIF)
        return false;
    LG("connect", "%s", FormatMessageText(Text(kTextConnect), host ? host : "").c_str());
    // The interface takes ownership of the new sender, so the next line must fetch it back through
    // GetCurSender.
    g_pNetIF->SetCurSender(std::make_unique<CProCirculateCS>(g_pNetIF));
    return g_pNetIF->GetCurSender()->Connect(host, port, timeOutMs);
}

void CS_Disconnect(int reason)
{
    if (CProCirculate* sender = CurSender())
        sender->Disconnect(reason);
}

void CS_Say(const char* text)
{
    if (CProCirculate* sender = CurSender())
        sender->Say(text);
}

void CS_BeginAction(CCharacter* cha, int kind, void* param, CActionState* state)
{
    if (CProCirculate* sender = CurSender())
        sender->BeginAction(cha, kind, param, state);
}

void CS_EndAction(CActionState* state)
{
    if (CProCirculate* sender = CurSender())
        sender->EndAction(state);
}

void CS_Tick() {}
