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

TEST(LoginPassword, MalformedFieldsGiveAnEmptyPassword)
{
    const std::string good = EncodeField("secret", 2);
    const std::string kFields[] = {"", "1", "123456", good.substr(0, 20), good + "0",
                                   std::string(272, '0'), EncodeField("x", 17)};
    for (const auto& field : kFields) {
        SCOPED_TRACE(field.size());
        uint8_t out[128];
        std::memset(out, 0x55, sizeof(out));
        EXPECT_EQ(DecodeLoginPassword(out, sizeof(out), field.data(), field.size(), kKey), 0);
        EXPECT_EQ(out[0], 0);
    }
    EXPECT_EQ(DecodeLoginPasswordText(std::string(256, 'z'), kKey).size() <= 124, true)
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

    const SWebLoginInfo broken = ParseWebLogin("1002&t&acc&" + field + " trailing words", kKey);
    EXPECT_EQ(broken.account, "acc");
    EXPECT_EQ(broken.password, "") << "words after the field make it malformed";
}
