/*
 * Checks the text helpers for web requests: splitting an address into host and port, and
 * percent-encoding raw bytes.
 */
#include "krv/WebText.h"

#include <gtest/gtest.h>

TEST(WebText, SplitsHostAndPortWithTheDefaultPort)
{
    // A port must be plain digits from 1 to 65535. 65536 is one more than uint16_t holds, and
    // "0000080" is refused although its value is 80.
    const struct {
        const char* text;
        bool ok;
        const char* host;
        uint16_t port;
    } kCases[] = {
        {"127.0.0.1", true, "127.0.0.1", 8080},
        {"127.0.0.1:7000", true, "127.0.0.1", 7000},
        {"accounts.example.org:65535", true, "accounts.example.org", 65535},
        {"", false, "", 0},
        {":80", false, "", 0},
        {"127.0.0.1:", false, "", 0},
        {"127.0.0.1:0", false, "", 0},
        {"127.0.0.1:65536", false, "", 0},
        {"127.0.0.1:80x", false, "", 0},
        {"127.0.0.1:+80", false, "", 0},
        {"127.0.0.1:0000080", false, "", 0},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.text);
        std::string host = "old";
        uint16_t port = 1;
        ASSERT_EQ(krv::SplitServiceAddress(c.text, 8080, host, port), c.ok);
        EXPECT_EQ(host, c.ok ? c.host : "old");
        EXPECT_EQ(port, c.ok ? c.port : 1);
    }
}

TEST(WebText, PercentEncodesEveryByteButTheUnreservedOnes)
{
    EXPECT_EQ(krv::PercentEncode("Az09-_.~"), "Az09-_.~");
    EXPECT_EQ(krv::PercentEncode("a b&c=d%\r\n"), "a%20b%26c%3Dd%25%0D%0A");
    EXPECT_EQ(krv::PercentEncode("\xC4\xE3"), "%C4%E3") << "GBK bytes";
    // The length is passed because a string built from the bare literal would end at the zero
    // byte.
    EXPECT_EQ(krv::PercentEncode(std::string("a\0b", 3)), "a%00b");
}
