/*
 * Checks the password cipher, the base64 password encoding built around the configured key, and
 * the in-place byte scrambler. The cipher works on whole 8-byte blocks and picks its form by key
 * length, using 16 key bytes at most. EncodePassword and DecodePassword read their key from
 * g_Config, so the test that changes it must put the old configuration back.
 */
#include "base/PasswordHelpers.h"

#include "base/GameConfig.h"

#include "HexText.h"
#include "support/DamagedCopies.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

std::vector<uint8_t> VariantEncrypt(const std::vector<uint8_t>& in, const std::string& key)
{
    // Output is whole blocks: 27 bytes of input become (27 + 7) / 8 * 8 = 32.
    std::vector<uint8_t> out((in.size() + 7) / 8 * 8);
    C3Des des;
    EXPECT_EQ(des.Encrypt(out.data(), in.data(), in.size(), key.data(), key.size()), out.size());
    return out;
}

} // namespace

TEST(C3Des, EncryptThenDecryptRestoresTheTextForOneAndTwoKeys)
{
    const std::string text = "a password of 27 characters";
    // The keys cover one full key, two full keys and one shorter than 8 bytes.
    for (const std::string key : {"8bytekey", "sixteen byte key", "abc"}) {
        SCOPED_TRACE(key);
        const auto cipher = VariantEncrypt({text.begin(), text.end()}, key);
        EXPECT_NE(std::string(cipher.begin(), cipher.begin() + text.size()), text);
        // The extra zero byte keeps the buffer terminated even when the text fills its last block.
        std::vector<char> plain(cipher.size() + 1);
        C3Des des;
        ASSERT_TRUE(des.Decrypt(plain.data(), cipher.data(), cipher.size(), key.data(), key.size()));
        EXPECT_EQ(std::string(plain.data()), text);
    }
}

TEST(C3Des, KeyLengthChoosesSingleOrTwoKeyFormAndIgnoresBytesAfterSixteen)
{
    const auto plain = FromHex("0123456789abcdef");
    // A short key behaves as if padded with zero bytes to 8; the explicit length 8 keeps those
    // zeros in the std::string.
    EXPECT_EQ(VariantEncrypt(plain, "abc"), VariantEncrypt(plain, std::string("abc\0\0\0\0\0", 8)));
    // Two equal halves must give the single-key result, as encrypt-decrypt-encrypt does when both
    // keys are the same.
    EXPECT_EQ(VariantEncrypt(plain, "1234567812345678"), VariantEncrypt(plain, "12345678"));
    EXPECT_EQ(VariantEncrypt(plain, "abcdefghijklmnopqrst"), VariantEncrypt(plain, "abcdefghijklmnop"));
    EXPECT_NE(VariantEncrypt(plain, "abcdefghijklmnop"), VariantEncrypt(plain, "abcdefgh"));
}

TEST(C3Des, VariantDiffersFromStandardDesOnTheFips46Example)
{
    const auto key = FromHex("133457799bbcdff1");
    const auto cipher = VariantEncrypt(FromHex("0123456789abcdef"), std::string(key.begin(), key.end()));
    // The digits are the standard DES result for this key and block, so swapping in a standard
    // implementation fails here.
    EXPECT_NE(ToHex(cipher), "85e813540f0ab405");
}

TEST(C3Des, RefusesNullBuffersAndEmptyInput)
{
    uint8_t out[8];
    C3Des des;
    EXPECT_FALSE(des.Run(out, "x", 0, "key", 3, true));
    EXPECT_FALSE(des.Run(nullptr, "x", 1, "key", 3, true));
    EXPECT_FALSE(des.Run(out, "x", 1, nullptr, 3, true));
    EXPECT_FALSE(DesVariantRun(out, nullptr, 1, "key", 3, true));
    // The accepted call proves that the refusals above come from the null or empty argument alone;
    // its one input byte still needs a full 8-byte output block.
    EXPECT_TRUE(DesVariantRun(out, "x", 1, "key", 3, true));
}

TEST(PasswordEncoding, RoundTripsUnderTheConfiguredKey)
{
    for (const std::string& text : {std::string("secret"), std::string("exactly8"), std::string(kMaxPasswordText, 'p')}) {
        SCOPED_TRACE(text.size());
        std::string encoded;
        ASSERT_TRUE(EncodePassword(text.data(), text.size(), encoded));
        EXPECT_EQ(encoded.size() % 4, 0u);
        std::string decoded;
        ASSERT_TRUE(DecodePassword(encoded.data(), encoded.size(), decoded));
        EXPECT_EQ(decoded, text);
    }
}

TEST(PasswordEncoding, DependsOnTheFirstSixteenKeyCharacters)
{
    std::string withDefault;
    ASSERT_TRUE(EncodePassword("secret", 6, withDefault));
    const GameConfig saved = g_Config;
    // Keeps at most the first 16 characters and replaces whatever follows, so an equal result
    // shows that the tail plays no part.
    std::snprintf(g_Config.m_szPasswordKey, sizeof(g_Config.m_szPasswordKey), "%.16sother tail", saved.m_szPasswordKey);
    std::string sameHead;
    // These checks are EXPECT, not ASSERT: an early return here would leave the changed key in
    // g_Config for later tests.
    EXPECT_TRUE(EncodePassword("secret", 6, sameHead));
    g_Config.m_szPasswordKey[0] ^= 1;
    std::string otherHead;
    EXPECT_TRUE(EncodePassword("secret", 6, otherHead));
    g_Config = saved;
    EXPECT_EQ(sameHead, withDefault);
    EXPECT_NE(otherHead, withDefault);
}

TEST(PasswordEncoding, RefusesTooLongTextsAndInvalidBase64)
{
    const std::string tooLong(kMaxPasswordText + 1, 'p');
    // The old content makes it visible that a refusal clears the output string.
    std::string out = "old";
    EXPECT_FALSE(EncodePassword(tooLong.data(), tooLong.size(), out));
    EXPECT_EQ(out, "");
    out = "old";
    EXPECT_FALSE(DecodePassword("not base64!", 11, out));
    EXPECT_EQ(out, "");
    // 2000 letters 'A' are well-formed base64 for 1500 bytes, so the size is what gets this text
    // refused, not its characters.
    const std::string huge(2000, 'A');
    EXPECT_FALSE(DecodePassword(huge.data(), huge.size(), out));
}

TEST(PasswordEncoding, DecodeSurvivesEveryCutAndFlippedByte)
{
    std::string encoded;
    ASSERT_TRUE(EncodePassword("hostile", 7, encoded));
    testsupport::ForEachDamagedCopy(encoded, [](std::string_view sample) {
        std::string out;
        // The result is ignored because a damaged copy may still decode to something; only the
        // size bound has to hold.
        DecodePassword(sample.data(), sample.size(), out);
        EXPECT_LE(out.size(), sample.size());
    });
}

TEST(ByteScramble, DecodeRestoresWhatEncodeChanged)
{
    const uint8_t key[] = {0x11, 0x82, 0xff, 0x07, 0x30};
    // 23 bytes under a 5-byte key end in the middle of a key round, so the last, partial round is
    // covered too.
    std::vector<uint8_t> buffer(23);
    for (size_t i = 0; i < buffer.size(); ++i)
        buffer[i] = static_cast<uint8_t>(i * 37);
    const auto original = buffer;
    ASSERT_TRUE(ByteScramble(buffer.data(), buffer.size(), key, sizeof(key), true));
    EXPECT_NE(buffer, original);
    ASSERT_TRUE(ByteScramble(buffer.data(), buffer.size(), key, sizeof(key), false));
    EXPECT_EQ(buffer, original);
}

TEST(ByteScramble, OneByteKeyXorsAndRotatesLeftByOne)
{
    const uint8_t key = 0x0f;
    uint8_t buffer[] = {0x00, 0xf0, 0x81};
    ASSERT_TRUE(ByteScramble(buffer, sizeof(buffer), &key, 1, true));
    EXPECT_EQ(buffer[0], 0x1e);  // 0x0f rotated
    EXPECT_EQ(buffer[1], 0xff);  // 0xff rotated
    EXPECT_EQ(buffer[2], 0x1d);  // 0x8e rotated
}

TEST(ByteScramble, RotationFollowsTheKeyByteAndStopsAtEight)
{
    // Key length 10: the byte 9 gives r = 10, no rotation; the byte 2 gives r = 3.
    const uint8_t key[10] = {9, 2, 0, 0, 0, 0, 0, 0, 0, 0};
    // The expected values fit a rotation of key byte modulo key length, plus one: 9 % 10 + 1 = 10
    // is too far to rotate, 2 % 10 + 1 = 3 turns 0x03 into 0x18. The one-byte key above gives 1 by
    // the same rule.
    uint8_t buffer[2] = {0x01, 0x01};
    ASSERT_TRUE(ByteScramble(buffer, sizeof(buffer), key, sizeof(key), true));
    EXPECT_EQ(buffer[0], 0x08);  // 0x01 ^ 9
    EXPECT_EQ(buffer[1], 0x18);  // (0x01 ^ 2) rotated left by 3
    EXPECT_FALSE(ByteScramble(buffer, sizeof(buffer), key, 0, true));
}
