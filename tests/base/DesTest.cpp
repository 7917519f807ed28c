/*
 * Checks DES and its padding against published examples and against each other. The block
 * functions work in two ways, through a global key schedule set by DesSetKey and through a
 * schedule the caller owns. RunDes handles whole buffers and chooses single or triple DES by the
 * key's length. It adds no padding, so its input must already be a multiple of 8 bytes; RunPad is
 * what brings data to that length.
 */
#include "base/Des.h"

#include "HexText.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Hexadecimal text throughout. The key's length decides the cipher: 16 digits are 8 bytes for
// single DES, 48 digits are 24 bytes for triple DES.
struct KnownAnswer {
    const char* key;
    const char* plain;
    const char* cipher;
};

// FIPS 46 / FIPS 81 single DES and the triple DES example of NIST SP 800-67.
const KnownAnswer kSingleDes[] = {
    {"133457799bbcdff1", "0123456789abcdef", "85e813540f0ab405"},
    {"0e329232ea6d0d73", "8787878787878787", "0000000000000000"},
    {"0123456789abcdef", "4e6f77206973207468652074696d6520666f7220616c6c20",
     "3fa40e8a984d48156a271787ab8883f9893d51ec4b563b53"},
};

// The adjacent literals join into one string; each piece of 16 digits is one 8-byte block.
const KnownAnswer kTripleDes = {"0123456789abcdef23456789abcdef01456789abcdef0123",
                                "5468652071756663" "6b2062726f776e20" "666f78206a756d70",
                                "a826fd8ce53b855f" "cce21c8112256fe6" "68d5c05dd9b6b900"};

// The output is as long as the input, since nothing is padded. A refusal is recorded as a test
// failure, but the zero-filled buffer is still returned, so the caller's own comparison runs too.
std::vector<uint8_t> RunDesOver(uint8_t direction, const std::vector<uint8_t>& in, const std::vector<uint8_t>& key)
{
    std::vector<uint8_t> out(in.size());
    EXPECT_TRUE(RunDes(direction, kDesEcb, in.data(), out.data(), in.size(), key.data(),
                       static_cast<uint8_t>(key.size())));
    return out;
}

} // namespace

TEST(Des, GlobalKeyScheduleEnciphersAndDeciphersKnownAnswers)
{
    for (const KnownAnswer& v : kSingleDes) {
        SCOPED_TRACE(v.plain);
        const auto key = FromHex(v.key);
        auto block = FromHex(v.plain);
        // The second argument is 0 to encipher and 1 to decipher. The schedule is global: it must
        // be set before DesBlock, and the later call replaces this one.
        DesSetKey(key.data(), 0);
        for (size_t at = 0; at < block.size(); at += 8)
            DesBlock(&block[at], &block[at]);
        EXPECT_EQ(ToHex(block), v.cipher);
        DesSetKey(key.data(), 1);
        for (size_t at = 0; at < block.size(); at += 8)
            DesBlock(&block[at], &block[at]);
        EXPECT_EQ(ToHex(block), v.plain);
    }
}

TEST(Des, KeyParityBitsAreIgnored)
{
    auto key = FromHex("133457799bbcdff1");
    // DES uses 56 of the 64 key bits and leaves out the lowest of each byte. Flipping it turns
    // 0x13 into 0x12, yet the cipher text must stay that of the unchanged key.
    for (uint8_t& b : key)
        b ^= 1;
    DesKeySchedule schedule;
    DesMakeSchedule(key.data(), schedule);
    uint8_t block[8];
    const auto plain = FromHex("0123456789abcdef");
    DesCryptBlock(schedule, kDesEncrypt, plain.data(), block);
    EXPECT_EQ(ToHex(block, 8), "85e813540f0ab405");
}

TEST(RunDes, SingleAndTripleDesMatchKnownAnswersBothWays)
{
    // One 8-byte and one 24-byte key, both over three blocks.
    for (const KnownAnswer& v : {kSingleDes[2], kTripleDes}) {
        SCOPED_TRACE(v.key);
        const auto key = FromHex(v.key);
        const auto cipher = RunDesOver(kDesEncrypt, FromHex(v.plain), key);
        EXPECT_EQ(ToHex(cipher), v.cipher);
        EXPECT_EQ(ToHex(RunDesOver(kDesDecrypt, cipher, key)), v.plain);
    }
}

TEST(RunDes, TwoKeyTripleDesWithEqualHalvesEqualsSingleDes)
{
    const auto half = FromHex("133457799bbcdff1");
    // Triple DES enciphers, deciphers, then enciphers. With equal halves the second step undoes
    // the first, and a single encipherment is left.
    std::vector<uint8_t> doubled = half;
    doubled.insert(doubled.end(), half.begin(), half.end());
    const auto plain = FromHex("0123456789abcdef0011223344556677");
    EXPECT_EQ(RunDesOver(kDesEncrypt, plain, doubled), RunDesOver(kDesEncrypt, plain, half));
}

TEST(RunDes, TwoKeysRunKeyOneTwoOne)
{
    const auto key = FromHex("0123456789abcdef23456789abcdef01");
    // The first 8 bytes again as the third key, which spells out what a 16-byte key stands for.
    std::vector<uint8_t> threeKeys = key;
    threeKeys.insert(threeKeys.end(), key.begin(), key.begin() + 8);
    const auto plain = FromHex("5468652071756663");
    EXPECT_EQ(RunDesOver(kDesEncrypt, plain, key), RunDesOver(kDesEncrypt, plain, threeKeys));
}

TEST(RunDes, AThirtyTwoCharacterTextKeyUsesItsFirstTwentyFour)
{
    // The digits serve as key bytes just as they are, as characters and not as hexadecimal
    // numbers, which makes 32 bytes. The last 8 must have no effect.
    const char* md5Text = "900150983CD24FB0D6963F7D28E17F72";
    const std::vector<uint8_t> full(md5Text, md5Text + 32);
    const std::vector<uint8_t> first24(md5Text, md5Text + 24);
    const auto plain = FromHex("0011223344556677");
    EXPECT_EQ(RunDesOver(kDesEncrypt, plain, full), RunDesOver(kDesEncrypt, plain, first24));
}

TEST(RunDes, RefusesBadArgumentsWithoutWriting)
{
    const auto key = FromHex("133457799bbcdff1");
    uint8_t in[16] = {};
    uint8_t out[16];
    // A fill value, so that a single byte written by a refused call would show.
    std::memset(out, 0xAB, sizeof(out));
    // In turn: a length that is no multiple of 8, a length of zero, a key of 7 bytes, a null
    // input, a null key and a mode other than ECB. Each call has just one thing wrong.
    EXPECT_FALSE(RunDes(kDesEncrypt, kDesEcb, in, out, 12, key.data(), 8));
    EXPECT_FALSE(RunDes(kDesEncrypt, kDesEcb, in, out, 0, key.data(), 8));
    EXPECT_FALSE(RunDes(kDesEncrypt, kDesEcb, in, out, 8, key.data(), 7));
    EXPECT_FALSE(RunDes(kDesEncrypt, kDesEcb, nullptr, out, 8, key.data(), 8));
    EXPECT_FALSE(RunDes(kDesEncrypt, kDesEcb, in, out, 8, nullptr, 8));
    EXPECT_FALSE(RunDes(kDesEncrypt, 1, in, out, 8, key.data(), 8));
    for (uint8_t b : out)
        EXPECT_EQ(b, 0xAB);
}

TEST(RunPad, AddsOneToEightBytes)
{
    // Data that already fills its block still gets a whole block more, 8 to 16, so there is always
    // padding. With PKCS5 each added byte holds their number: 5 bytes of data get three bytes of
    // 3.
    const struct {
        int kind;
        size_t length;
        size_t padded;
        uint8_t padByte;
    } kCases[] = {{kPadZero, 8, 16, 0}, {kPadZero, 5, 8, 0}, {kPadZero, 0, 8, 0}, {kPadPkcs5, 5, 8, 3},
                  {kPadPkcs5, 8, 16, 8}};
    const uint8_t data[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.length);
        uint8_t out[32];
        // Goes in as the room in out and comes back as the padded length.
        size_t capacity = sizeof(out);
        ASSERT_TRUE(RunPad(c.kind, data, c.length, out, capacity));
        EXPECT_EQ(capacity, c.padded);
        EXPECT_EQ(std::memcmp(out, data, c.length), 0);
        for (size_t i = c.length; i < c.padded; ++i)
            EXPECT_EQ(out[i], c.padByte);
    }
}

TEST(RunPad, RefusesSmallOutputAndUnknownKinds)
{
    const uint8_t data[8] = {};
    uint8_t out[16];
    // Eight bytes of data need 16, so 15 is one too few; the refusal leaves the value as it was.
    size_t capacity = 15;
    EXPECT_FALSE(RunPad(kPadZero, data, 8, out, capacity));
    EXPECT_EQ(capacity, 15u);
    // Enough room again, so only the unknown kind can be the reason for the refusal.
    capacity = sizeof(out);
    EXPECT_FALSE(RunPad(7, data, 8, out, capacity));
}
