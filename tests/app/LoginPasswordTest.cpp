#include "app/CommandLine.h"
#include "app/LoginPassword.h"
#include "base/Des.h"
#include "tables/ServerGroup.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

const uint8_t kKey[8] = {0x7e, 0x93, 0xb2, 0x0f, 0xc1, 0x5d, 0xa6, 0x68};

// What the launcher writes: four mask bytes, the masked password and its
// NUL, zeros up to whole blocks, enciphered, as hexadecimal digits.
std::string EncodeField(const std::string& password, size_t blocks, bool upper = false)
{
    std::vector<uint8_t> plain(blocks * 8, 0);
    const uint8_t mask[4] = {0x12, 0xab, 0x5c, 0xe7};
    std::memcpy(plain.data(), mask, 4);
    for (size_t i = 0; i <= password.size() && 4 + i < plain.size(); ++i) {
        const uint8_t c = i < password.size() ? static_cast<uint8_t>(password[i]) : 0;
        plain[4 + i] = c ^ mask[i % 4];
    }
    DesKeySchedule schedule;
    DesMakeSchedule(kKey, schedule);
    std::string hex;
    char digits[3];
    for (size_t b = 0; b < blocks; ++b) {
        uint8_t out[8];
        DesCryptBlock(schedule, kDesEncrypt, plain.data() + b * 8, out);
        for (uint8_t byte : out) {
            std::snprintf(digits, sizeof(digits), upper ? "%02X" : "%02x", byte);
            hex += digits;
        }
    }
    return hex;
}

uint8_t Nibble(char c)
{
    if (c >= '0' && c <= '9')
        return static_cast<uint8_t>(c - '0');
    if (c >= 'a' && c <= 'f')
        return static_cast<uint8_t>(c - 'a' + 10);
    if (c >= 'A' && c <= 'F')
        return static_cast<uint8_t>(c - 'A' + 10);
    return 0;
}

// The decoding step by step as the launcher's field is defined: bytes from
// digit pairs, zero padding to whole blocks, DES per block, the padding taken
// off the count, the first four bytes unmasking the rest four at a time. A
// count of 0 or less gives no text.
std::string DecodeAsTheBlockArithmetic(const std::string& hex)
{
    const size_t m = hex.size() / 2 + hex.size() % 2;
    const size_t n = (m + 7) / 8 * 8;
    const long pad = static_cast<long>(n - m);
    std::vector<uint8_t> work(n, 0);
    for (size_t i = 0; i < m; ++i)
        work[i] = 2 * i + 1 < hex.size() ? static_cast<uint8_t>(Nibble(hex[2 * i]) << 4 | Nibble(hex[2 * i + 1]))
                                         : static_cast<uint8_t>(hex[2 * i]);
    DesKeySchedule schedule;
    DesMakeSchedule(kKey, schedule);
    std::vector<uint8_t> out(n, 0);
    for (size_t offset = 0; offset < m; offset += 8)
        DesCryptBlock(schedule, kDesDecrypt, work.data() + offset, out.data() + offset);
    std::fill(work.begin(), work.end(), 0);
    const long count = static_cast<long>(m) - pad;
    if (count <= 0)
        return "";
    for (long k = 4; k < count; k += 4)
        for (long j = 0; j < 4; ++j)
            work[static_cast<size_t>(k - 4 + j)] = out[static_cast<size_t>(k + j)] ^ out[static_cast<size_t>(j)];
    std::string text;
    for (long i = 0; i < count && work[static_cast<size_t>(i)] != 0; ++i)
        text += static_cast<char>(work[static_cast<size_t>(i)]);
    return text;
}

} // namespace

TEST(LoginPassword, DecodesWholeBlocksUpToTheirCapacity)
{
    const struct {
        std::string password;
        size_t blocks;
        bool upper;
        std::string expected;
    } kCases[] = {
        {"secret", 2, false, "secret"},
        {"secret", 2, true, "secret"},
        {"abcdefghijkl", 2, false, "abcdefghijkl"},
        {"abcdefghijklmnopqrstuvwxyz0123", 4, false, "abcdefghijklmnopqrstuvwxyz01"},
        {"", 1, false, ""},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.password);
        const std::string field = EncodeField(c.password, c.blocks, c.upper);
        EXPECT_EQ(DecodeLoginPasswordText(field, kKey), c.expected);
    }
}

TEST(LoginPassword, FieldsOfAnyLengthFromSevenTo256DigitsDecodeByTheBlockArithmetic)
{
    const std::string secret = EncodeField("secret", 2);
    const std::string full = EncodeField("abcdefghijkl", 2);
    const struct {
        std::string field;
        std::string expected;
    } kCases[] = {
        // Words after the field on the command line belong to it.
        {secret + " startgame", "secret"},
        {secret + "0", "secret"},
        {secret + "00", "secret"},
        // One more digit takes 7 bytes of padding off the count: 10 bytes.
        {full + "0", "abcdefgh"},
        {full + "00", "abcdefgh"},
        // 7 and 8 digits leave no byte after the padding.
        {"1234567", ""},
        {"12345678", ""},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.field);
        EXPECT_EQ(DecodeLoginPasswordText(c.field, kKey), c.expected);
        EXPECT_EQ(DecodeLoginPasswordText(c.field, kKey), DecodeAsTheBlockArithmetic(c.field));
    }
    // Every length the arithmetic covers, from a field of random digits and
    // other characters, which count as 0.
    std::string digits;
    for (int i = 0; i < 256; ++i)
        digits += "0123456789abcdefABCDEF g&"[(i * 7919) % 25];
    for (size_t length = kMinLoginPasswordDigits; length <= kMaxLoginPasswordDigits; ++length) {
        SCOPED_TRACE(length);
        const std::string field = digits.substr(0, length);
        EXPECT_EQ(DecodeLoginPasswordText(field, kKey), DecodeAsTheBlockArithmetic(field));
    }
}

TEST(LoginPassword, FieldsTooShortOrTooLongGiveAnEmptyPassword)
{
    const std::string kFields[] = {"", "1", "123456", std::string(257, '0'), std::string(272, '0'),
                                   EncodeField("x", 17)};
    for (const auto& field : kFields) {
        SCOPED_TRACE(field.size());
        uint8_t out[128];
        std::memset(out, 0x55, sizeof(out));
        EXPECT_EQ(DecodeLoginPassword(out, sizeof(out), field.data(), field.size(), kKey), 0);
        EXPECT_EQ(out[0], 0);
    }
    EXPECT_LE(DecodeLoginPasswordText(std::string(256, 'z'), kKey).size(), 124u)
        << "non-hex digits count as 0 and never overrun";
}

TEST(LoginPassword, LoginArgumentFillsTheWebLoginRecord)
{
    const std::string field = EncodeField("pass word", 2);
    const CommandLine cl = ParseCommandLine("startgame /login:1001&ticket&player&" + field);
    const SWebLoginInfo info = ParseWebLogin(cl.loginValue, kKey);
    EXPECT_EQ(info.kind, 1001);
    EXPECT_EQ(info.text, "ticket");
    EXPECT_EQ(info.account, "player");
    EXPECT_EQ(info.password, "pass word");
    EXPECT_STREQ(ServerListPathForGroup(info.kind), "scripts/txt/server2.tx");

    const SWebLoginInfo trailing = ParseWebLogin("1002&t&acc&" + field + " startgame", kKey);
    EXPECT_EQ(trailing.account, "acc");
    EXPECT_EQ(trailing.password, "pass word") << "words after the field still decode";
}
