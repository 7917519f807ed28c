// The login road: the challenge's proof and the login key, the login request
// as the gate reads it, and the login reply's list, key and wipes.
#include "NetFixture.h"

#include "base/CChallengeAuth.h"
#include "base/Des.h"
#include "base/Md5Text.h"
#include "net/ActionRequests.h"
#include "net/CChallengeLogin.h"
#include "net/GameRequests.h"
#include "net/LoginRequests.h"
#include "net/NetCommands.h"
#include "tables/LookRecord.h"

#include "support/GateLink.h"
#include "support/ScopedLogDir.h"
#include "support/WaitFor.h"

#include <cstring>
#include <string>
#include <vector>

using gixgate::GateMessage;
using testsupport::ReadLog;

namespace {

// The hex text of the password's MD5. The buffer starts zeroed and is returned as a string, ready
// to serve as an expected value or as a cipher key.
std::string Digest(const char* password)
{
    char digest[kMd5HexSize] = {};
    GetMD5Hex(password, digest);
    return digest;
}

// The login data of a reply: the session key, zero-padded and enciphered
// under the digest, as the gate makes it.
std::vector<uint8_t> LoginData(const std::string& digest, const uint8_t (&key)[6])
{
    // DES works on blocks of eight bytes, so the six key bytes are followed by two zeros: 1 2 3 4
    // 5 127 becomes 1 2 3 4 5 127 0 0.
    uint8_t block[8] = {};
    std::memcpy(block, key, sizeof(key));
    std::vector<uint8_t> data(8);
    // The key is the first 24 of the digest's 32 characters. This is an EXPECT because an ASSERT
    // cannot be used in a function that returns a value.
    EXPECT_TRUE(RunDes(kDesEncrypt, kDesEcb, block, data.data(), 8, digest.data(), 24));
    return data;
}

// Appends one present character to a list: the byte 1, name, "Sailor", a level of 9 and the look.
// The type sits in bytes 2 and 3 of the look, low byte first, so 201 is stored as 201, 0. The
// default of 1626 bytes is the look size the list accepts.
GateMessage& ListEntry(GateMessage& message, const char* name, int16_t type, size_t lookBytes = 1626)
{
    std::vector<uint8_t> look(lookBytes, 0);
    // A look shorter than four bytes has no room for the type; the test with an empty look depends
    // on this check.
    if (lookBytes >= 4) {
        look[2] = static_cast<uint8_t>(type);
        look[3] = static_cast<uint8_t>(type >> 8);
    }
    return message.Byte(1).String(name).String("Sailor").Short(9).Sequence(look.data(), look.size());
}

using LoginRoadTest = NetFixture;

} // namespace

TEST(CChallengeLogin, TheProofIsTheZeroPaddedChallengeUnderTheDigestAndTheGateAcceptsIt)
{
    testsupport::SavedValue<GameConfig> config{g_Config};
    // A digest in the configuration would take the place of the password, so it is emptied first.
    // SavedValue puts the whole configuration back at the end.
    g_Config.m_szMD5Pass[0] = '\0';
    // The closing zero counts before the length is rounded up to blocks of eight: 7 + 1 gives 8, 8
    // + 1 gives 16 and 17 + 1 gives 24. A challenge of exactly eight characters therefore takes a
    // second block.
    const struct {
        const char* challenge;
        size_t length;
    } kCases[] = {{"Ab3dEf9", 8}, {"Ab3dEf9h", 16}, {"0123456789abcdef0", 24}};
    const std::string digest = Digest("secret");
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.challenge);
        CChallengeLogin login("sailor", "secret");
        EXPECT_EQ(login.GetDigest(), digest);
        login.SetChallenge(c.challenge);
        uint8_t proof[1024];
        size_t length = 0;
        ASSERT_TRUE(login.GetChallengeResponse(proof, sizeof(proof), length));
        EXPECT_EQ(length, c.length);
        // Checks the proof with the class that plays the gate's part, so both sides have to agree
        // on padding and key.
        CChallengeAuth auth(digest.c_str());
        EXPECT_TRUE(auth.Verify("sailor", c.challenge, proof, length, digest.c_str()));
    }
    CChallengeLogin tooLong("sailor", "secret");
    // The proof buffer has 1024 bytes, so it is the challenge of 200 characters that is refused
    // and not the space for its answer.
    tooLong.SetChallenge(std::string(200, 'x').c_str());
    uint8_t proof[1024];
    // Starts at 7 so that the 0 expected below shows that the failing call wrote the length.
    size_t length = 7;
    EXPECT_FALSE(tooLong.GetChallengeResponse(proof, sizeof(proof), length));
    EXPECT_EQ(length, 0u);
}

TEST(CChallengeLogin, Md5PassCountsOnlyAtExactlyThirtyTwoCharacters)
{
    testsupport::SavedValue<GameConfig> config{g_Config};
    const std::string other = Digest("other");
    // With 32 characters the configured digest wins and the password is ignored.
    std::strcpy(g_Config.m_szMD5Pass, other.c_str());
    EXPECT_EQ(CChallengeLogin("sailor", "secret").GetDigest(), other);
    // One character too few and one too many both fall back to the digest of the password given,
    // with no error.
    for (const std::string& wrong : {other.substr(0, 31), other + "0"}) {
        std::strcpy(g_Config.m_szMD5Pass, wrong.c_str());
        EXPECT_EQ(CChallengeLogin("sailor", "secret").GetDigest(), Digest("secret")) << wrong.size();
    }
}

TEST(CChallengeLogin, TheLoginKeyIsTheFirstSixDecipheredBytesOfWholeBlocks)
{
    const std::string digest = Digest("secret");
    const uint8_t key[6] = {1, 2, 3, 4, 5, 127};
    const std::vector<uint8_t> data = LoginData(digest, key);
    // kDigest tells the constructor that the secret is already a digest, so it is not hashed a
    // second time. The reply handling needs this form, as the password itself is no longer kept by
    // then.
    CChallengeLogin login("sailor", digest.c_str(), CChallengeLogin::Secret::kDigest);
    uint8_t out[8] = {};
    size_t length = 0;
    ASSERT_TRUE(login.GetLoginKey(data.data(), data.size(), out, sizeof(out), length));
    EXPECT_EQ(length, 6u);
    EXPECT_EQ(std::memcmp(out, key, 6), 0);
    const std::vector<uint8_t> big(104, 1);
    // 0 holds no block, and 7 and 12 are not whole blocks. 104 is exactly 13 blocks, so there it
    // is the length that is refused.
    for (size_t size : {size_t(0), size_t(7), size_t(12), size_t(104)}) {
        SCOPED_TRACE(size);
        EXPECT_FALSE(login.GetLoginKey(big.data(), size, out, sizeof(out), length));
    }
}

TEST_F(LoginRoadTest, TheLoginRequestCarriesTicketAccountProofAdapterAndVersion)
{
    gixgate::Gate gate{testsupport::SampleGateOptions()};
    ASSERT_TRUE(CS_Connect("127.0.0.1", gate.Port(), 5000) && WaitForState(Connection::kConnected));
    g_Config.m_szMD5Pass[0] = '\0';
    CS_Login("sailor", "secret", "");
    std::optional<gixgate::GatePacket> packet = gate.WaitForCommand(CMD_CS_LOGIN);
    ASSERT_TRUE(packet);
    EXPECT_EQ(packet->String(), "gknjhk") << "no ticket sends the default";
    EXPECT_EQ(packet->String(), "sailor");
    // The proof is sent as a two-byte length and then its bytes, so the vector takes its size from
    // the packet before the loop fills it.
    std::vector<uint8_t> proof(packet->Short());
    for (uint8_t& byte : proof)
        byte = packet->Byte();
    // The adapter text depends on the machine the test runs on, so it is only required to be
    // present.
    EXPECT_FALSE(packet->String().empty());
    EXPECT_EQ(packet->Short(), 911);
    EXPECT_EQ(packet->Short(), 133);
    EXPECT_FALSE(packet->IsShort());
    const std::string digest = Digest("secret");
    CChallengeAuth auth(digest.c_str());
    // Verified against the challenge this gate really issued, which shows that the client answered
    // the one it received.
    EXPECT_TRUE(auth.Verify("sailor", gate.Challenge().c_str(), proof.data(), proof.size(), digest.c_str()));
    EXPECT_STREQ(Net().GetAccount(), "sailor");
    EXPECT_EQ(Net().GetLoginDigest(), digest) << "the digest is kept, not the password";

    // 100 characters is one over the limit. The account and the password are each tried alone, as
    // either must stop the request.
    CS_Login(std::string(100, 'a').c_str(), "secret", "");
    CS_Login("sailor", std::string(100, 'p').c_str(), "");
    EXPECT_FALSE(gate.WaitForCommand(CMD_CS_LOGIN, 200)) << "over 99 bytes nothing is sent";
    EXPECT_NE(ReadLog("protocol").find("more than 99 bytes"), std::string::npos);
    // Neither the password nor its digest may appear in these channels, since the digest alone is
    // enough to log in with.
    for (const char* channel : {"protocol", "connect", "select"}) {
        EXPECT_EQ(ReadLog(channel).find("secret"), std::string::npos) << channel;
        EXPECT_EQ(ReadLog(channel).find(digest), std::string::npos) << channel;
    }
}

TEST_F(LoginRoadTest, ASuccessfulReplyListsTheCharactersTakesTheKeyAndWipesTheSecrets)
{
    // No gate takes part here. Challenge, account and digest are set by hand and the reply goes
    // straight to the dispatcher, which needs the digest to decipher the session key.
    Net().SetChallenge("Ab3dEf9h");
    const std::string digest = Digest("secret");
    Net().SetLoginAccount("sailor", digest.c_str());
    const uint8_t key[6] = {9, 8, 7, 6, 5, 4};
    const std::vector<uint8_t> data = LoginData(digest, key);
    GateMessage reply(CMD_SC_LOGIN);
    // Result 0, the enciphered key and a count of three. The count covers places in the list, so
    // the absent one in the middle is included.
    reply.Short(0).Sequence(data.data(), data.size()).Byte(3);
    ListEntry(reply, "Anna", 1);
    // A single 0 stands for an absent character and no fields follow it. Reading on as if they did
    // would misread Cid's entry.
    reply.Byte(0);
    ListEntry(reply, "Cid", 201);
    // The values after the list set the second-password flag and the cipher level, which are both
    // expected to be 1 below.
    reply.Byte(1).Long(1).Long(0);
    RPacket packet = ReceivedPacket(Net(), reply);
    EXPECT_EQ(Net().DispatchPacket(nullptr, packet), 1);
    EXPECT_NE(ReadLog("select").find("NetLoginSuccess - CharNum:2\n"), std::string::npos) << "the absent entry drops";
    EXPECT_NE(ReadLog("protocol"), "") << "no login scene: the handler only logs";
    EXPECT_EQ(Net().GetCipherLevel(), 1);
    EXPECT_EQ(std::memcmp(Net().GetLoginKey(), key, 6), 0);
    EXPECT_STREQ(Net().GetLoginDigest(), "");
    EXPECT_STREQ(Net().GetChallenge(), "");
    EXPECT_STREQ(Net().GetAccount(), "sailor") << "the account stays";
    EXPECT_EQ(g_Config.m_bDoublePwd, 1);
}

TEST_F(LoginRoadTest, ListsDropWrongLooksAndACountOf128OrMoreReadsAsNone)
{
    // Each case gives the count byte, the size of the second look and the number of characters
    // listed. A look one byte short drops just its own entry, while a count of 128 or more lists
    // nobody although two entries follow.
    const struct {
        int count;
        size_t secondLook;
        int expected;
    } kCases[] = {{2, 1626, 2}, {2, 1625, 1}, {2, 0, 1}, {128, 1626, 0}, {255, 1626, 0}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.count << " " << c.secondLook);
        // A new log directory for each case, so the search cannot find a line that an earlier case
        // wrote.
        testsupport::ScopedLogDir logs;
        GateMessage reply(CMD_SC_END_PLAY);
        reply.Short(0).Byte(static_cast<uint8_t>(c.count));
        ListEntry(reply, "Anna", 1);
        ListEntry(reply, "Bo", 201, c.secondLook);
        RPacket packet = ReceivedPacket(Net(), reply);
        EXPECT_EQ(Net().DispatchPacket(nullptr, packet), 1);
        EXPECT_NE(ReadLog("select").find("NetEndPlay - CharNum:" + std::to_string(c.expected) + "\n"),
                  std::string::npos);
    }
}

TEST_F(LoginRoadTest, ARefusalOrUnreadableLoginDataWipesTheDigestAndKeepsTheCipherOff)
{
    const std::string digest = Digest("secret");
    Net().SetChallenge("Ab3dEf9h");
    Net().SetLoginAccount("sailor", digest.c_str());
    RPacket refused = ReceivedPacket(Net(), GateMessage(CMD_SC_LOGIN).Short(1001).String("busy"));
    EXPECT_EQ(Net().DispatchPacket(nullptr, refused), 1);
    EXPECT_NE(ReadLog("select").find("NetLoginFailure - Errno:1001"), std::string::npos);
    EXPECT_STREQ(Net().GetLoginDigest(), "");
    EXPECT_STREQ(Net().GetChallenge(), "Ab3dEf9h") << "a later login on the link answers the same challenge";

    // The refusal has wiped the digest, so it is set again; otherwise the next reply would fail
    // for lack of a key and not for its length.
    Net().SetLoginAccount("sailor", digest.c_str());
    // Twelve bytes are one block and a half, which cannot be deciphered even though the reply's
    // result is 0.
    const uint8_t twelve[12] = {};
    RPacket cut = ReceivedPacket(Net(), GateMessage(CMD_SC_LOGIN).Short(0).Sequence(twelve, sizeof(twelve)).Byte(0));
    EXPECT_EQ(Net().DispatchPacket(nullptr, cut), 1);
    EXPECT_NE(ReadLog("protocol").find("the login data of 12 bytes cannot be deciphered"), std::string::npos);
    EXPECT_FALSE(Net().IsCipherOn());
    EXPECT_STREQ(Net().GetLoginDigest(), "");
    // Holds for both replies: a result of 0 is not logged as a success when the key cannot be
    // read.
    EXPECT_EQ(ReadLog("select").find("NetLoginSuccess"), std::string::npos);
}

namespace {

// A logged-in account of the gate: "cook" with a second password and one
// character.
class GateAccountTest : public NetFixture {
protected:
    // The digest the gate stores for the second password. Requests send the digest itself, so
    // deleting or altering has to repeat this exact text.
    static constexpr const char* kSecondDigest = "E10ADC3949BA59ABBE56E057F20F883E";

    // Takes the sample options and replaces their accounts with "cook" alone, whose password is
    // "pot" and who owns Anna. Tests can change the options before they start the gate.
    static gixgate::GateOptions CookWorld()
    {
        gixgate::GateAccount cook("pot");
        cook.doublePwdDigest = kSecondDigest;
        cook.characters.push_back({"Anna", "Newbie", 9, gixgate::MakeGateLook(1, 2000)});
        gixgate::GateOptions options = testsupport::SampleGateOptions();
        options.accounts = {{"cook", cook}};
        return options;
    }

    // Connects, logs in as "cook" and waits for the success line. That line names one character,
    // so this suits the world of CookWorld as built, not an account with more or fewer.
    bool LogIn(gixgate::Gate& gate)
    {
        if (!CS_Connect("127.0.0.1", gate.Port(), 5000) || !WaitForState(Connection::kConnected))
            return false;
        g_Config.m_szMD5Pass[0] = '\0';
        CS_Login("cook", "pot", "");
        return Logged("select", "NetLoginSuccess - CharNum:1\n");
    }

    // Runs the packet queue until the channel holds the text.
    bool Logged(const char* channel, const std::string& text)
    {
        // The whole channel is searched on each pass, so a text logged earlier in the same test
        // ends the wait at once. Each step has to wait for a line that no earlier step wrote.
        return testsupport::PumpLinkUntil(Net(), [&] { return ReadLog(channel).find(text) != std::string::npos; });
    }
};

} // namespace

// The gate lets the link of a wrong password go; the next try connects anew.
TEST_F(GateAccountTest, AWrongPasswordEndsTheLinkAndTheRightOneLogsInOnANewOne)
{
    gixgate::Gate gate(CookWorld());
    ASSERT_TRUE(CS_Connect("127.0.0.1", gate.Port(), 5000) && WaitForState(Connection::kConnected));
    g_Config.m_szMD5Pass[0] = '\0';
    CS_Login("cook", "pan", "");
    ASSERT_TRUE(Logged("select", "NetLoginFailure - Errno:1002"));
    // The client must notice the closed link first; connecting while the old link still counts as
    // connected would not test a new one.
    ASSERT_TRUE(testsupport::PumpLinkUntil(Net(), [&] { return !Net().IsConnected(); }));
    ASSERT_TRUE(CS_Connect("127.0.0.1", gate.Port(), 5000) && WaitForState(Connection::kConnected));
    CS_Login("cook", "pot", "");
    EXPECT_TRUE(Logged("select", "NetLoginSuccess - CharNum:1\n"));
    EXPECT_TRUE(Net().IsConnected());
}

TEST_F(GateAccountTest, TheGateAnswersTheAccountRequestsFromTheLoggedInAccount)
{
    gixgate::Gate gate(CookWorld());
    ASSERT_TRUE(LogIn(gate));
    EXPECT_EQ(g_Config.m_bDoublePwd, 1) << "the account has a second password";

    // A name the account does not hold is refused with 524, and the login stays usable for the
    // next request.
    CS_BeginPlay("Nobody");
    EXPECT_TRUE(Logged("select", "NetBeginPlay - Errno:524"));
    CS_BeginPlay("Anna");
    EXPECT_TRUE(Logged(Text(295), "harbor")) << "a character the account holds enters its map";
    EXPECT_EQ(ReadLog("select").find("NetBeginPlay - Errno:0"), std::string::npos) << "no refusal with code 0";

    stNetChangeChaPart look;
    // The type is the one field of the look the test sets, and it is found again in byte 2 of the
    // look the gate stored.
    look.sTypeID = 3;
    CS_NewCha("Cid", "Argent", look);
    EXPECT_TRUE(Logged("select", "NetNewCha - Errno:0"));
    CS_NewCha("Anna", "Argent", look);
    EXPECT_TRUE(Logged("select", "NetNewCha - Errno:526")) << "a name the world holds";
    // Anna and Cid: the refused second "Anna" has added nothing.
    ASSERT_EQ(gate.Account("cook")->characters.size(), 2u);
    EXPECT_EQ(gate.Account("cook")->characters[1].look[2], 3) << "the look as sent";

    CS_EndPlay();
    EXPECT_TRUE(Logged("select", "NetEndPlay - CharNum:2\n"));

    // The wrong digest must leave Cid in place, or the second deletion would have nobody to
    // delete.
    CS_DelCha("Cid", "00000000000000000000000000000000");
    EXPECT_TRUE(Logged("select", "NetDelCha - Errno:534")) << "the wrong second password";
    CS_DelCha("Cid", kSecondDigest);
    EXPECT_TRUE(Logged("select", "NetDelCha - Errno:0"));
    EXPECT_EQ(gate.Account("cook")->characters.size(), 1u);

    const std::string fresh = Digest("654321");
    CS_DoublePwdCreate(fresh.c_str());
    // The first alteration gives a wrong old digest and the second the right one. Both waits below
    // are needed, as each takes one packet.
    CS_DoublePwdAlter("00000000000000000000000000000000", fresh.c_str());
    CS_DoublePwdAlter(kSecondDigest, fresh.c_str());
    EXPECT_TRUE(gate.WaitForCommand(CMD_CS_DOUBLEPWD_ALTER) && gate.WaitForCommand(CMD_CS_DOUBLEPWD_ALTER));
    // Receiving the request and storing the new digest are separate steps at the gate, so the
    // account is polled and not read once.
    EXPECT_TRUE(testsupport::WaitFor([&] { return gate.Account("cook")->doublePwdDigest == fresh; }));

    // Writes the logout by hand because the test needs the answer itself, which SyncRequest
    // returns.
    WPacket logout = Net().GetWPacket();
    logout.WriteCmd(CMD_CS_LOGOUT);
    EXPECT_TRUE(Net().SyncRequest(logout, 3000).HasBuffer()) << "the gate answers the logout call";
}

TEST_F(GateAccountTest, ARefusingAccountAnswersWithItsCodeAndAWrongProofWith1002)
{
    gixgate::GateOptions options = CookWorld();
    // The refusal is set before the gate starts, as the gate is built from these options.
    options.accounts["cook"].refusal = 1006;
    gixgate::Gate gate(options);
    ASSERT_TRUE(CS_Connect("127.0.0.1", gate.Port(), 5000) && WaitForState(Connection::kConnected));
    CS_Login("cook", "pot", "");
    EXPECT_TRUE(Logged("select", "NetLoginFailure - Errno:1006"));
    // Goes out on the same link, which the refusal has left open. The code is 1002 and not 1006,
    // so a wrong proof is answered before the account's own refusal comes into play.
    CS_Login("cook", "wrong", "");
    EXPECT_TRUE(Logged("select", "NetLoginFailure - Errno:1002"));
    EXPECT_FALSE(Net().IsCipherOn());
}

// The logout is a call: it returns at the gate's answer, and with nothing
// once its 3000 ms have passed without one.
TEST_F(GateAccountTest, ALogoutToASilentGateReturnsWithoutAnAnswer)
{
    gixgate::Gate gate(CookWorld());
    ASSERT_TRUE(LogIn(gate));
    // Silence begins after the login. The gate still receives, as the waits below show, but it no
    // longer answers.
    gate.GoSilent();
    WPacket logout = Net().GetWPacket();
    logout.WriteCmd(CMD_CS_LOGOUT);
    EXPECT_FALSE(Net().SyncRequest(logout, 3000).HasBuffer());
    // Takes the first logout out of the gate's packets, so the wait after CS_Logout can be met
    // only by the second.
    EXPECT_TRUE(gate.WaitForCommand(CMD_CS_LOGOUT));
    CS_Logout();
    EXPECT_TRUE(gate.WaitForCommand(CMD_CS_LOGOUT)) << "CS_Logout returned after its own wait";
}
