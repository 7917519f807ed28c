// The login road's requests: the login with its proof, the logout and the
// account requests.
#include "net/CProCirculate.h"

#include "app/CommandLine.h"
#include "base/LG.h"
#include "base/Utils.h"
#include "net/CChallengeLogin.h"
#include "net/LoginRequests.h"
#include "net/NetCommands.h"
#include "net/NetIF.h"
#include "tables/LookRecord.h"

#include <cstring>
#include <string.h>

namespace {

// This and the next number close the login packet, in this order.
constexpr uint16_t kLoginTag = 911;
constexpr uint16_t kClientVersion = 133;
// In bytes, without the closing zero: 99 pass and 100 are refused.
constexpr size_t kMaxLoginText = 99;
constexpr size_t kProofCapacity = 1024;
constexpr uint32_t kLogoutWaitMs = 3000;
// Fills the ticket field when the caller has no ticket, because the field is written in every
// login.
constexpr const char* kNoTicket = "gknjhk";

} // namespace

// The challenge must already be in NetIF, since the proof is computed from it. The packet holds
// the ticket, the account, the proof or password, the adapter text and two shorts, in that order.
void CProCirculate::Login(const char* account, const char* password, const char* ticket)
{
    account = account ? account : "";
    password = password ? password : "";
    if (std::strlen(account) > kMaxLoginText || std::strlen(password) > kMaxLoginText) {
        LG("protocol", "the login is not sent: an account or password of more than %zu bytes\n", kMaxLoginText);
        return;
    }
    CChallengeLogin login(account, password);
    login.SetChallenge(m_pNetIF->GetChallenge());
    // Done before the proof is made, so NetIF has the account and digest by the time the request
    // is sent.
    m_pNetIF->SetLoginAccount(account, login.GetDigest().c_str());
    WPacket packet = m_pNetIF->GetWPacket();
    packet.WriteCmd(CMD_CS_LOGIN);
    packet.WriteString(ticket && *ticket ? ticket : kNoTicket);
    packet.WriteString(account);
    if (DirectLoginInfo.given) {
        // The direct login's server takes the password itself in place of
        // the proof.
        LG("connect", "the direct login sends its password in place of the proof\n");
        // Unlike in Say, no closing zero is counted: eight characters go out as eight bytes.
        packet.WriteSequence(password, static_cast<uint16_t>(std::strlen(password)));
    } else {
        uint8_t proof[kProofCapacity];
        size_t length = 0;
        // Without a proof the login ends here and the packet begun above is not sent.
        if (!login.GetChallengeResponse(proof, sizeof(proof), length))
            return;
        packet.WriteSequence(proof, static_cast<uint16_t>(length));
        // A plain memset on a buffer about to go out of scope may be optimised away; this call is
        // not.
        explicit_bzero(proof, sizeof(proof));
    }
    // The field is always present: a machine that yields no adapter text sends a fixed word.
    const std::string adapter = GetAdapterMacText();
    packet.WriteString(adapter.empty() ? "Unknown" : adapter.c_str());
    packet.WriteShort(kLoginTag);
    packet.WriteShort(kClientVersion);
    m_pNetIF->SendData(packet);
}

// The result of the wait is dropped, so a reply and a timeout look the same to the caller.
void CProCirculate::Logout()
{
    WPacket packet = m_pNetIF->GetWPacket();
    packet.WriteCmd(CMD_CS_LOGOUT);
    (void)m_pNetIF->SyncRequest(packet, kLogoutWaitMs);
}

void CProCirculate::BeginPlay(const char* name)
{
    WPacket packet = m_pNetIF->GetWPacket();
    packet.WriteCmd(CMD_CS_BEGIN_PLAY);
    packet.WriteString(name ? name : "");
    m_pNetIF->SendData(packet);
}

void CProCirculate::EndPlay()
{
    WPacket packet = m_pNetIF->GetWPacket();
    packet.WriteCmd(CMD_CS_END_PLAY);
    m_pNetIF->SendData(packet);
}

// The size of the look struct is the length on the wire, so a new or resized member of
// stNetChangeChaPart changes the packet.
void CProCirculate::NewCha(const char* name, const char* city, const stNetChangeChaPart& look)
{
    WPacket packet = m_pNetIF->GetWPacket();
    packet.WriteCmd(CMD_CS_NEW_CHA);
    packet.WriteString(name ? name : "");
    packet.WriteString(city ? city : "");
    // The raw look body, as it lies in memory: little-endian.
    packet.WriteSequence(&look, static_cast<uint16_t>(sizeof(look)));
    m_pNetIF->SendData(packet);
}

void CProCirculate::DelCha(const char* name, const char* digest)
{
    WPacket packet = m_pNetIF->GetWPacket();
    packet.WriteCmd(CMD_CS_DEL_CHA);
    // Null becomes an empty string, which keeps both fields in place for the reader.
    packet.WriteString(name ? name : "");
    packet.WriteString(digest ? digest : "");
    m_pNetIF->SendData(packet);
}

// This and the functions below pass the call to whichever sender is current at that moment; with
// no sender they do nothing.
void CS_Login(const char* account, const char* password, const char* ticket)
{
    if (CProCirculate* sender = CurSender())
        sender->Login(account, password, ticket);
}

// Blocks the calling thread for as long as Logout waits.
void CS_Logout()
{
    if (CProCirculate* sender = CurSender())
        sender->Logout();
}

void CS_BeginPlay(const char* name)
{
    if (CProCirculate* sender = CurSender())
        sender->BeginPlay(name);
}

void CS_EndPlay()
{
    if (CProCirculate* sender = CurSender())
        sender->EndPlay();
}

void CS_NewCha(const char* name, const char* city, const stNetChangeChaPart& look)
{
    if (CProCirculate* sender = CurSender())
        sender->NewCha(name, city, look);
}

void CS_DelCha(const char* name, const char* digest)
{
    if (CProCirculate* sender = CurSender())
        sender->DelCha(name, digest);
}
