// The parsers of the login road: the challenge, the login reply with the
// account's characters and the key of the scrambler, and the account
// replies.
#include "net/CChallengeLogin.h"
#include "net/LoginHandlers.h"
#include "net/LoginRequests.h"
#include "net/NetIF.h"
#include "net/NetParsers.h"
#include "base/LG.h"
#include "net/ActionRequests.h"

#include <cstring>
#include <string.h>
#include <vector>

namespace {

constexpr size_t kMinChallenge = 4;
constexpr size_t kMaxChallenge = 99;
constexpr int kDisconnectReason = 65534;

// A character list: a signed count byte (128 or more reads as none), then
// per entry a present byte and, when present, name, job, level and the raw
// look. Absent entries and looks of another size are dropped; entries past
// the list's capacity are read and dropped.
std::vector<NetChaListEntry> ReadChaList(RPacket& packet)
{
    std::vector<NetChaListEntry> list;
    const int count = static_cast<int8_t>(packet.ReadChar());
    for (int i = 0; i < count; ++i) {
        if (packet.ReadChar() == 0)
            continue;
        NetChaListEntry entry;
        entry.strName = packet.ReadString();
        entry.strJob = packet.ReadString();
        entry.sLevel = packet.ReadShort();
        uint16_t length = 0;
        const char* look = packet.ReadSequence(length);
        if (!look || length != sizeof(stNetChangeChaPart) || list.size() >= size_t(kMaxChaList))
            continue;
        std::memcpy(&entry.look, look, sizeof(entry.look));
        list.push_back(std::move(entry));
    }
    return list;
}

// The receiver holds the packets behind a successful login reply until
// this reply's parser has finished, whichever way it ends.
struct ReceiveHoldRelease {
    ~ReceiveHoldRelease() { g_pNetIF->ReleaseReceiveHold(); }
};

} // namespace

int SC_Challenge(RPacket& packet)
{
    uint16_t length = 0;
    const char* challenge = packet.ReadString(&length);
    const size_t size = challenge ? std::strlen(challenge) : 0;
    if (size < kMinChallenge || size > kMaxChallenge) {
        LG("protocol", "a login challenge of %zu characters is refused; the link is closed\n", size);
        CS_Disconnect(kDisconnectReason);
        return 1;
    }
    g_pNetIF->SetChallenge(challenge);
    g_pNetIF->SeedScrambler(g_pNetIF->GetChallenge());
    g_pNetIF->GetConnection().OnHandshake();
    return 1;
}

int SC_Login(RPacket& packet)
{
    const uint16_t code = packet.ReadShort();
    if (code != 0) {
        (void)packet.ReadString();
        g_pNetIF->WipeLoginDigest();
        NetLoginFailure(code);
        return 1;
    }
    const ReceiveHoldRelease release;
    uint16_t length = 0;
    const char* data = packet.ReadSequence(length);
    uint8_t key[PacketScrambler::kLoginKeyBytes] = {};
    size_t keyLength = 0;
    bool keyRead = false;
    {
        CChallengeLogin login(g_pNetIF->GetAccount(), g_pNetIF->GetLoginDigest(), CChallengeLogin::Secret::kDigest);
        keyRead = login.GetLoginKey(reinterpret_cast<const uint8_t*>(data), data ? length : 0, key, sizeof(key),
                                    keyLength);
    }
    g_pNetIF->WipeLoginSecrets();
    if (!keyRead) {
        LG("protocol", "a login reply without a usable login key; the link is closed\n");
        CS_Disconnect(kDisconnectReason);
        return 1;
    }
    const std::vector<NetChaListEntry> list = ReadChaList(packet);
    const uint8_t doublePwd = packet.ReadChar();
    NetLoginSuccess(doublePwd, static_cast<int>(list.size()), list.data());
    const auto level = static_cast<int32_t>(packet.ReadLong());
    (void)packet.ReadLong();
    g_pNetIF->SetLoginCipher(level, key);
    explicit_bzero(key, sizeof(key));
    return 1;
}

int SC_BeginPlay(RPacket& packet)
{
    NetBeginPlay(packet.ReadShort());
    return 1;
}

int SC_EndPlay(RPacket& packet)
{
    (void)packet.ReadShort();
    const std::vector<NetChaListEntry> list = ReadChaList(packet);
    NetEndPlay(static_cast<int>(list.size()), list.data());
    return 1;
}

int SC_NewCha(RPacket& packet)
{
    NetNewCha(packet.ReadShort());
    return 1;
}

int SC_DelCha(RPacket& packet)
{
    NetDelCha(packet.ReadShort());
    return 1;
}

int SC_DoublePwdCreate(RPacket& packet)
{
    NetDoublePwdCreate(packet.ReadShort());
    return 1;
}

int SC_DoublePwdAlter(RPacket& packet)
{
    NetDoublePwdAlter(packet.ReadShort());
    return 1;
}
