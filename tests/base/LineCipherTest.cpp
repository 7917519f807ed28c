/*
 * Runs lines through the hex cipher and back, and checks sizes, truncation and damaged input.
 * EncryptLine and DecryptLine take no key argument: LineCipherInit installs the key beforehand, so
 * each test that uses them calls it first. The last test reads such a line through a key schedule
 * of its own instead.
 */
#include "base/LineCipher.h"

#include "support/DamagedCopies.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <string_view>

namespace {

const uint8_t kKey[8] = {0xA7, 0x3C, 0xE1, 0x09, 0x5B, 0xD4, 0x62, 0xF8};

// Passes size() + 1 so that the terminator is enciphered too; the deciphered bytes can then be
// read as a C string.
std::string Encrypt(const std::string& text)
{
    char out[2048];
    const size_t written = EncryptLine(out, sizeof(out), text.c_str(), text.size() + 1);
    EXPECT_EQ(written, std::strlen(out) + 1);
    return out;
}

} // namespace

TEST(LineCipher, EncipheredLineIsLowercaseHexOfWholeBlocksAndReadsBack)
{
    LineCipherInit(kKey);
    const struct {
        std::string text;
        // The expected digits fit two per byte of text, terminator and 4 more bytes, rounded up to
        // blocks of 8: "abc" gives 3 + 1 + 4 = 8 bytes, so 16 digits, while "abcd" gives 9, so 16
        // bytes and 32 digits.
        size_t digits;
    } kCases[] = {{"", 16},  {"abc", 16}, {"abcd", 32}, {"[1]\t\"Hello\"", 32},
                  {std::string(499, 'x'), 1008}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.text.size());
        const std::string hex = Encrypt(c.text);
        EXPECT_EQ(hex.size(), c.digits);
        EXPECT_EQ(hex.find_first_not_of("0123456789abcdef"), std::string::npos);
        char plain[1024];
        const size_t count = DecryptLine(plain, sizeof(plain), hex.data(), hex.size());
        EXPECT_EQ(count, c.digits / 2);
        ASSERT_LT(c.text.size(), count);
        EXPECT_EQ(std::string(plain), c.text);
    }
}

TEST(LineCipher, SameLineEnciphersDifferentlyEachTime)
{
    LineCipherInit(kKey);
    const std::string first = Encrypt("[5]\t\"mask\"");
    bool differs = false;
    // A chance repeat is tolerated; the test fails only when eight further results all equal the
    // first.
    for (int i = 0; i < 8 && !differs; ++i)
        differs = Encrypt("[5]\t\"mask\"") != first;
    EXPECT_TRUE(differs);
}

TEST(LineCipher, EncryptLineRefusesTooSmallOutput)
{
    LineCipherInit(kKey);
    // One block needs 16 digits and a terminator, so 17 is the smallest size that works. The 'x'
    // makes it visible that a refusal empties the output.
    char out[17] = {'x'};
    EXPECT_EQ(EncryptLine(out, 16, "abc", 4), 0u);
    EXPECT_EQ(out[0], '\0');
    EXPECT_EQ(EncryptLine(out, 17, "abc", 4), 17u);
}

TEST(LineCipher, DecryptLineCutsItsOutputToTheGivenSize)
{
    LineCipherInit(kKey);
    const std::string hex = Encrypt(std::string(40, 'y'));
    char plain[10];
    EXPECT_EQ(DecryptLine(plain, sizeof(plain), hex.data(), hex.size()), sizeof(plain));
    // The cut result carries no terminator, so the text is taken by length.
    EXPECT_EQ(std::string(plain, sizeof(plain)), std::string(10, 'y'));
}

TEST(HexToBytes, ReadsPairsCountsOtherCharactersAsZeroAndKeepsAnOddLastCharacter)
{
    const struct {
        const char* hex;
        std::string bytes;
    } kCases[] = {{"4a4B", "JK"}, {"zz41", std::string("\0A", 2)}, {"415", "A5"}, {"", ""}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.hex);
        uint8_t out[8];
        const size_t count = HexToBytes(out, sizeof(out), c.hex, std::strlen(c.hex));
        EXPECT_EQ(std::string(reinterpret_cast<char*>(out), count), c.bytes);
    }
    uint8_t small[1];
    EXPECT_EQ(HexToBytes(small, sizeof(small), "414243", 6), 1u);
}

TEST(LineCipher, DecryptLineAndHexToBytesSurviveDamagedLines)
{
    LineCipherInit(kKey);
    const std::string valid = Encrypt("[77]\t\"caption %.2f%s\"");
    testsupport::ForEachDamagedCopy(valid, [](std::string_view sample) {
        char plain[32];
        EXPECT_LE(DecryptLine(plain, sizeof(plain), sample.data(), sample.size()), sizeof(plain));
        uint8_t bytes[32];
        EXPECT_LE(HexToBytes(bytes, sizeof(bytes), sample.data(), sample.size()), sizeof(bytes));
    });
}

TEST(LineCipher, DecryptMaskedHexReadsLinesOfAnyKey)
{
    const uint8_t loginKey[8] = {0x7e, 0x93, 0xb2, 0x0f, 0xc1, 0x5d, 0xa6, 0x68};
    LineCipherInit(loginKey);
    const std::string hex = Encrypt("account password");
    DesKeySchedule schedule;
    DesMakeSchedule(loginKey, schedule);
    char plain[64];
    ASSERT_EQ(DecryptMaskedHex(schedule, plain, sizeof(plain), hex.data(), hex.size()), hex.size() / 2);
    EXPECT_STREQ(plain, "account password");
}
