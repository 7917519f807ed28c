/*
 * Plays both sides of a challenge login: ClientProof computes the answer a client would send, and
 * CChallengeAuth has to accept or refuse it. A successful Verify draws a session key, which the
 * getters then hand out plain or enciphered, so the tests that read a key verify first. The
 * ciphers are called directly here, which checks the class against the expected byte layout.
 */
#include "base/CChallengeAuth.h"

#include "base/Des.h"
#include "base/Md5Text.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// What the client answers: the zero-padded challenge under three-key triple
// DES keyed by the first 24 characters of the password's MD5 text.
std::vector<uint8_t> ClientProof(const char* challenge, const char* keyText)
{
    // RunPad takes the buffer's capacity in length and returns the padded size in it: 20
    // characters become 24 bytes, whole 8-byte blocks as DES in ECB mode needs.
    std::vector<uint8_t> padded(200);
    size_t length = padded.size();
    EXPECT_TRUE(RunPad(kPadZero, challenge, std::strlen(challenge), padded.data(), length));
    padded.resize(length);
    std::vector<uint8_t> proof(length);
    EXPECT_TRUE(RunDes(kDesEncrypt, kDesEcb, padded.data(), proof.data(), length, keyText, 24));
    return proof;
}

// The same MD5 text keys the client's proof, the constructor and Verify, so a refusal in a test
// comes from what that test changes.
struct ChallengeAuthTest : ::testing::Test {
    ChallengeAuthTest() { GetMD5Hex("password", keyText); }
    char keyText[kMd5HexSize];
};

} // namespace

TEST_F(ChallengeAuthTest, VerifyAcceptsTheRightProofAndRefusesAWrongOne)
{
    CChallengeAuth auth(keyText);
    const char* challenge = "challenge-0123456789";
    auto proof = ClientProof(challenge, keyText);
    EXPECT_TRUE(auth.Verify("user", challenge, proof.data(), proof.size(), keyText));

    proof.back() ^= 1;
    EXPECT_FALSE(auth.Verify("user", challenge, proof.data(), proof.size(), keyText));
    // The second flip restores the proof, so the next call fails for its missing last byte and not
    // for the altered bit.
    proof.back() ^= 1;
    EXPECT_FALSE(auth.Verify("user", challenge, proof.data(), proof.size() - 1, keyText));
    EXPECT_FALSE(auth.Verify("user", "another challenge", proof.data(), proof.size(), keyText));
    EXPECT_FALSE(auth.Verify("user", challenge, nullptr, 0, keyText));
}

TEST_F(ChallengeAuthTest, VerifyRefusesOverlongChallengesAndShortKeys)
{
    CChallengeAuth auth(keyText);
    // With zero padding 199 characters fill 200 bytes, 25 blocks of 8; this is the longest
    // challenge accepted.
    const std::string longest(199, 'c');
    const auto proof = ClientProof(longest.c_str(), keyText);
    EXPECT_TRUE(auth.Verify("user", longest.c_str(), proof.data(), proof.size(), keyText));
    const std::string tooLong(200, 'c');
    EXPECT_FALSE(auth.Verify("user", tooLong.c_str(), proof.data(), proof.size(), keyText));
    EXPECT_FALSE(auth.Verify("user", "abc", proof.data(), proof.size(), "short"));
}

TEST_F(ChallengeAuthTest, EachSuccessDrawsANewSessionKeyOfBytesFromOneTo127)
{
    CChallengeAuth auth(keyText);
    const auto proof = ClientProof("abc", keyText);
    std::vector<std::vector<uint8_t>> keys;
    for (int i = 0; i < 4; ++i) {
        // The challenge and proof stay the same in each round, so a key that differs can only come
        // from a new draw.
        ASSERT_TRUE(auth.Verify("user", "abc", proof.data(), proof.size(), keyText));
        std::vector<uint8_t> key(CChallengeAuth::kSessionKeySize);
        size_t length = 0;
        ASSERT_TRUE(auth.GetSessionKey(key.data(), key.size(), length));
        EXPECT_EQ(length, CChallengeAuth::kSessionKeySize);
        // Since no key byte is zero, the zeros that pad the enciphered key cannot be mistaken for
        // part of it.
        for (uint8_t b : key) {
            EXPECT_GE(b, 1);
            EXPECT_LE(b, 127);
        }
        keys.push_back(key);
    }
    // Four draws of 42 random bits: equal neighbours would mean no new draw.
    for (size_t i = 1; i < keys.size(); ++i)
        EXPECT_NE(keys[i], keys[i - 1]);
}

TEST_F(ChallengeAuthTest, EncipheredSessionKeyDeciphersToTheKeyAndTwoZeros)
{
    CChallengeAuth auth(keyText);
    const auto proof = ClientProof("abc", keyText);
    ASSERT_TRUE(auth.Verify("user", "abc", proof.data(), proof.size(), keyText));
    uint8_t key[CChallengeAuth::kSessionKeySize];
    uint8_t enciphered[CChallengeAuth::kEncSessionKeySize];
    size_t length = 0;
    ASSERT_TRUE(auth.GetSessionKey(key, sizeof(key), length));
    ASSERT_TRUE(auth.GetSessionEncKey(enciphered, sizeof(enciphered), length));
    EXPECT_EQ(length, 8u);
    uint8_t plain[8];
    // The six key bytes and two zeros make one 8-byte block, so a single ECB decryption under the
    // password's MD5 text brings back both.
    ASSERT_TRUE(RunDes(kDesDecrypt, kDesEcb, enciphered, plain, 8, keyText, 32));
    EXPECT_EQ(std::memcmp(plain, key, sizeof(key)), 0);
    EXPECT_EQ(plain[6], 0);
    EXPECT_EQ(plain[7], 0);
}

TEST_F(ChallengeAuthTest, SessionKeyGettersRefuseTooSmallOutput)
{
    CChallengeAuth auth(keyText);
    // Each buffer is one byte short: 5 for the six-byte key, 7 for the eight-byte block. A refused
    // call must not report a length.
    uint8_t out[7];
    size_t length = 0;
    EXPECT_FALSE(auth.GetSessionKey(out, 5, length));
    EXPECT_FALSE(auth.GetSessionEncKey(out, sizeof(out), length));
    EXPECT_EQ(length, 0u);
}
