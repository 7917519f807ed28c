// The gate's answers to the login and to the account requests, from the
// world's accounts.
#include "tools/gate/Gate.h"
#include "net/NetCommands.h"
#include "tools/gate/GateSkills.h"
#include "tools/gate/GateWire.h"

#include "base/CChallengeAuth.h"
#include "base/Md5Text.h"
#include "tables/GameRules.h"

#include <algorithm>
#include <cstring>

namespace gixgate {
namespace {

// AnswerLogin lets a ticket equal to this text through without asking m_web; any other ticket must
// be a passport m_web knows.
constexpr const char* kNoTicket = "gknjhk";

// The world's codes, as the game's error table names them.
constexpr uint16_t kCodeNotLoggedIn = 6;
constexpr uint16_t kCodeBadLook = 520;
constexpr uint16_t kCodeNoSuchCharacter = 524;
constexpr uint16_t kCodeTooManyCharacters = 525;
constexpr uint16_t kCodeNameTaken = 526;
constexpr uint16_t kCodeBadName = 531;
constexpr uint16_t kCodeSecurityCodeExists = 532;
constexpr uint16_t kCodeBadSecurityLength = 533;
// Also the answer to a wrong second password.
constexpr uint16_t kCodeNoSecurityCode = 534;
constexpr uint16_t kCodeLoginRefused = 1002;

// Tested before a character is added: with two held a third is accepted, with three held the next
// is refused.
constexpr size_t kMaxCharacters = 3;
// A new second password must have exactly this many characters; _DoublePwd stores it as sent and
// later requests must match it character for character.
constexpr size_t kDigestLength = 32;

// Writes the low byte first, at two positions the caller must know to exist. The step through
// uint16_t keeps the sign bits out of the shift: -2 is 0xFFFE and is stored as FE FF.
void PutLittle16(Bytes& bytes, size_t at, int16_t value)
{
    bytes[at] = static_cast<uint8_t>(value);
    bytes[at + 1] = static_cast<uint8_t>(static_cast<uint16_t>(value) >> 8);
}

// Starts each coded answer in these handlers, with 0 for success. Whatever else an answer carries
// is appended after the code.
GateMessage CodeReply(uint16_t cmd, uint16_t code)
{
    GateMessage reply(cmd);
    reply.Short(code);
    return reply;
}

// A refused login carries a text, which the client reads and drops.
GateMessage LoginRefusal(uint16_t code)
{
    GateMessage reply = CodeReply(CMD_SC_LOGIN, code);
    reply.String("refused");
    return reply;
}

// The character list of 931 and 934: a count, then per character the
// present byte and its entry.
void PutCharacters(GateMessage& message, const std::vector<GateCharacter>& characters)
{
    // The count is sent as one byte, so a list has to stay below 256 entries to be announced
    // correctly.
    message.Byte(static_cast<uint8_t>(characters.size()));
    for (const GateCharacter& cha : characters)
        message.Byte(1).String(cha.name).String(cha.job).Short(cha.level).Sequence(cha.look.data(), cha.look.size());
}

// Reads a 16-bit length and then that many bytes. The length is the sender's own, so a caller that
// needs a fixed size has to compare it, as _NewCha does.
Bytes ReadSequence(GatePacket& packet)
{
    Bytes bytes(packet.Short());
    for (uint8_t& byte : bytes)
        byte = packet.Byte();
    return bytes;
}

} // namespace

// Bytes other than the type and the hair stay zero. The result has kLookBytes bytes, the size
// _NewCha demands of a look sent by a client.
Bytes MakeGateLook(int16_t type, int16_t hair)
{
    Bytes look(kLookBytes, 0);
    PutLittle16(look, kLookTypeAt, type);
    PutLittle16(look, kLookHairAt, hair);
    return look;
}

// Checks name and ticket, then the proof against m_challenge, and only then an account's own
// refusal code. Success records the name in m_loggedIn, through which the other account requests
// find their account.
std::vector<GateMessage> Gate::AnswerLogin(GatePacket& packet)
{
    const std::string ticket = packet.String();
    const std::string name = packet.String();
    const Bytes proof = ReadSequence(packet);
    // One answer serves an unknown name, an unknown ticket and a failed proof, so the client sees
    // the same code for all three.
    const GateMessage refusal = LoginRefusal(kCodeLoginRefused);
    std::lock_guard<std::mutex> hold(m_lock);
    const auto found = m_options.accounts.find(name);
    // Set before the first check, so that the early returns below leave it true; it is cleared
    // once the proof has held.
    m_endAfterRefusal = true;
    if (found == m_options.accounts.end() || (ticket != kNoTicket && !m_web->IsPassport(ticket)))
        return {refusal};
    const GateAccount& account = found->second;
    char digest[kMd5HexSize] = {};
    GetMD5Hex(account.password.c_str(), digest);
    CChallengeAuth auth(digest);
    uint8_t encKey[CChallengeAuth::kEncSessionKeySize] = {};
    size_t encLength = 0;
    std::vector<uint8_t> key(CChallengeAuth::kSessionKeySize);
    size_t keyLength = 0;
    // The order matters: || stops at the first failure, so the session keys are asked for only
    // after Verify has accepted the proof.
    if (!auth.Verify(name.c_str(), m_challenge.c_str(), proof.data(), proof.size(), digest) ||
        !auth.GetSessionEncKey(encKey, sizeof(encKey), encLength) ||
        !auth.GetSessionKey(key.data(), key.size(), keyLength))
        return {refusal};
    m_endAfterRefusal = false;
    // This refusal comes from the account's own setting and leaves m_endAfterRefusal false, unlike
    // the refusals above. Nothing is logged in and no cipher is prepared.
    if (account.refusal != 0)
        return {LoginRefusal(account.refusal)};
    m_loggedIn = name;
    // The plain session key stays here with the account's level, while the reply carries the
    // encrypted form and, near its end, the same level.
    m_pendingCipher.emplace(account.cipherLevel, key);
    GateMessage reply = CodeReply(CMD_SC_LOGIN, 0);
    reply.Sequence(encKey, encLength);
    PutCharacters(reply, account.characters);
    reply.Byte(account.doublePwdDigest.empty() ? 0 : 1).Long(static_cast<uint32_t>(account.cipherLevel)).Long(0);
    return {reply};
}

// Returns a copy made under the lock, so the caller may walk it freely but changes nothing in the
// gate.
std::map<std::string, GateAccount> Gate::Accounts()
{
    std::lock_guard<std::mutex> hold(m_lock);
    return m_options.accounts;
}

// Gives a copy for the same reason as Accounts, and nullopt for a name that has no account.
std::optional<GateAccount> Gate::Account(const std::string& name)
{
    std::lock_guard<std::mutex> hold(m_lock);
    const auto found = m_options.accounts.find(name);
    if (found == m_options.accounts.end())
        return std::nullopt;
    return found->second;
}

void Gate::_InstallAccountHandlers()
{
    Serve(CMD_CS_LOGIN, GateStep::kAccounts, [this](GatePacket& packet) { return AnswerLogin(packet); });
    Serve(CMD_CS_LOGOUT, GateStep::kAccounts, [this](GatePacket&) {
        std::lock_guard<std::mutex> hold(m_lock);
        // With the name gone _LoggedIn finds nothing, so later character and password requests get
        // kCodeNotLoggedIn until the next login.
        m_loggedIn.clear();
        return std::vector<GateMessage>{GateMessage(CMD_CS_LOGOUT)};
    });
    Serve(CMD_CS_END_PLAY, GateStep::kAccounts, [this](GatePacket&) { return _EndPlay(); });
    Serve(CMD_CS_NEW_CHA, GateStep::kAccounts, [this](GatePacket& packet) { return _NewCha(packet); });
    Serve(CMD_CS_DEL_CHA, GateStep::kAccounts, [this](GatePacket& packet) { return _DelCha(packet); });
    // Both commands share one handler, which tells them apart by the packet's command number.
    for (const uint16_t cmd : {CMD_CS_DOUBLEPWD_CREATE, CMD_CS_DOUBLEPWD_ALTER})
        Serve(cmd, GateStep::kAccounts, [this](GatePacket& packet) { return _DoublePwd(packet); });
}

// Call with m_lock held and use the pointer only while it is held, since it points into
// m_options.accounts. It is null both when nobody is logged in and when the account no longer
// exists.
GateAccount* Gate::_LoggedIn()
{
    const auto found = m_loggedIn.empty() ? m_options.accounts.end() : m_options.accounts.find(m_loggedIn);
    return found == m_options.accounts.end() ? nullptr : &found->second;
}

std::vector<GateMessage> Gate::_BeginPlay(GatePacket& packet)
{
    const std::string name = packet.String();
    std::lock_guard<std::mutex> hold(m_lock);
    const GateAccount* account = _LoggedIn();
    if (!account)
        return {CodeReply(CMD_SC_BEGIN_PLAY, kCodeNotLoggedIn)};
    const bool held = std::any_of(account->characters.begin(), account->characters.end(),
                                  [&](const GateCharacter& cha) { return cha.name == name; });
    // A begin play that succeeds is answered by the character's map alone.
    if (held)
        return {};
    return {CodeReply(CMD_SC_BEGIN_PLAY, kCodeNoSuchCharacter)};
}

std::vector<GateMessage> Gate::_EndPlay()
{
    std::lock_guard<std::mutex> hold(m_lock);
    GateMessage reply = CodeReply(CMD_SC_END_PLAY, 0);
    const GateAccount* account = _LoggedIn();
    // Without a login the answer is still code 0, with an empty list.
    PutCharacters(reply, account ? account->characters : std::vector<GateCharacter>{});
    return {reply};
}

// Nothing is stored until each check has passed, and the first failing check decides the code. A
// taken name is therefore reported even when the account is also full.
std::vector<GateMessage> Gate::_NewCha(GatePacket& packet)
{
    GateCharacter cha;
    cha.name = packet.String();
    // The city only has to be non-empty; it is not kept with the character.
    const std::string city = packet.String();
    cha.look = ReadSequence(packet);
    cha.job = GetJobName(kGateJob);
    std::lock_guard<std::mutex> hold(m_lock);
    GateAccount* account = _LoggedIn();
    if (!account)
        return {CodeReply(CMD_SC_NEW_CHA, kCodeNotLoggedIn)};
    if (cha.name.empty() || city.empty())
        return {CodeReply(CMD_SC_NEW_CHA, kCodeBadName)};
    if (cha.look.size() != kLookBytes || packet.IsShort())
        return {CodeReply(CMD_SC_NEW_CHA, kCodeBadLook)};
    // Names are unique across all accounts, not just within the one logged in, and the comparison
    // is exact, so case counts.
    for (const auto& [accountName, other] : m_options.accounts)
        for (const GateCharacter& held : other.characters)
            if (held.name == cha.name)
                return {CodeReply(CMD_SC_NEW_CHA, kCodeNameTaken)};
    if (account->characters.size() >= kMaxCharacters)
        return {CodeReply(CMD_SC_NEW_CHA, kCodeTooManyCharacters)};
    account->characters.push_back(std::move(cha));
    return {CodeReply(CMD_SC_NEW_CHA, 0)};
}

// A character is erased only if it exists and the second password's digest matches. The name is
// checked first, so an unknown one is reported whatever the digest.
std::vector<GateMessage> Gate::_DelCha(GatePacket& packet)
{
    const std::string name = packet.String();
    const std::string digest = packet.String();
    std::lock_guard<std::mutex> hold(m_lock);
    GateAccount* account = _LoggedIn();
    if (!account)
        return {CodeReply(CMD_SC_DEL_CHA, kCodeNotLoggedIn)};
    auto& list = account->characters;
    const auto found = std::find_if(list.begin(), list.end(), [&](const GateCharacter& c) { return c.name == name; });
    if (found == list.end())
        return {CodeReply(CMD_SC_DEL_CHA, kCodeNoSuchCharacter)};
    // An account that never set a second password cannot delete: the empty digest is refused
    // before the comparison, so an empty string sent by the client does not match it.
    if (account->doublePwdDigest.empty() || digest != account->doublePwdDigest)
        return {CodeReply(CMD_SC_DEL_CHA, kCodeNoSecurityCode)};
    list.erase(found);
    return {CodeReply(CMD_SC_DEL_CHA, 0)};
}

// 346 sets the second password once; 347 changes it, given the old one.
std::vector<GateMessage> Gate::_DoublePwd(GatePacket& packet)
{
    const bool create = packet.Cmd() == CMD_CS_DOUBLEPWD_CREATE;
    const uint16_t replyCmd = create ? CMD_SC_DOUBLEPWD_CREATE_RESULT : CMD_SC_DOUBLEPWD_ALTER_RESULT;
    const std::string first = packet.String();
    // A create packet holds just the new digest; an alter packet holds the old one and then the
    // new one.
    const std::string digest = create ? first : packet.String();
    std::lock_guard<std::mutex> hold(m_lock);
    GateAccount* account = _LoggedIn();
    if (!account)
        return {CodeReply(replyCmd, kCodeNotLoggedIn)};
    if (create && !account->doublePwdDigest.empty())
        return {CodeReply(replyCmd, kCodeSecurityCodeExists)};
    if (!create && (account->doublePwdDigest.empty() || first != account->doublePwdDigest))
        return {CodeReply(replyCmd, kCodeNoSecurityCode)};
    // Checked after the old password, so a wrong old one is reported before a bad length. A
    // refusal leaves the stored digest as it was.
    if (digest.size() != kDigestLength)
        return {CodeReply(replyCmd, kCodeBadSecurityLength)};
    account->doublePwdDigest = digest;
    return {CodeReply(replyCmd, 0)};
}

} // namespace gixgate
