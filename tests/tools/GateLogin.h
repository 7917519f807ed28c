#pragma once
// The client's road into the gate's world for the gate's own tests: the
// login request with its proof of the gate's challenge, and the begin play.
#include "RawClient.h"

#include "base/Des.h"
#include "base/Md5Text.h"
#include "tools/gate/Gate.h"

#include <string>

namespace gatetest {

// Logs in at the gate with the account of cipher level 0 and asks to begin
// play with the character, whose entry the client reads next; false when
// the login is refused.
inline bool LogInAndPlay(RawClient& client, gixgate::Gate& gate, const std::string& account,
                         const std::string& password, const std::string& character)
{
    constexpr uint16_t kLogin = 431;
    constexpr uint16_t kBeginPlay = 433;
    constexpr size_t kTripleDesKey = 24;
    if (gixgate::GatePacket(client.NextFrame()).Cmd() != 940)
        return false;
    char digest[kMd5HexSize] = {};
    GetMD5Hex(password.c_str(), digest);
    const std::string challenge = gate.Challenge();
    uint8_t padded[256] = {};
    size_t length = sizeof(padded);
    uint8_t proof[256] = {};
    if (!RunPad(kPadZero, challenge.data(), challenge.size(), padded, length) ||
        !RunDes(kDesEncrypt, kDesEcb, padded, proof, length, digest, kTripleDesKey))
        return false;
    client.Send(gixgate::GateMessage(kLogin).String("gknjhk").String(account).Sequence(proof, length).Frame());
    gixgate::GatePacket reply(client.NextFrame());
    if (reply.Cmd() != 931 || reply.Short() != 0)
        return false;
    client.Send(gixgate::GateMessage(kBeginPlay).String(character).Frame());
    return true;
}

} // namespace gatetest
