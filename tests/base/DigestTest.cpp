/*
 * Checks the MD5 text and the SHA-1 digest against the examples of their standards. MD5 comes back
 * as upper-case digits in a caller's buffer, SHA-1 as raw bytes that ToHex turns into lower-case
 * text.
 */
#include "base/Md5Text.h"
#include "base/Sha1.h"

#include "HexText.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(GetMD5Hex, GivesUpperCaseDigitsOfRfc1321Examples)
{
    const struct {
        const char* text;
        const char* hex;
    } kCases[] = {{"", "D41D8CD98F00B204E9800998ECF8427E"},
                  {"abc", "900150983CD24FB0D6963F7D28E17F72"},
                  {"message digest", "F96B697D7CB7938D525A2F31AAF161D0"}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.text);
        char out[kMd5HexSize];
        // With no zero byte left in the buffer, the comparison holds only if the call ends the
        // text itself.
        std::memset(out, 'x', sizeof(out));
        GetMD5Hex(c.text, out);
        EXPECT_STREQ(out, c.hex);
    }
}

TEST(Sha1Digest, GivesFips180Examples)
{
    // The last text has 56 bytes. With the marker byte and the 8-byte length it passes 64, so a
    // second block is needed.
    const struct {
        const char* text;
        const char* hex;
    } kCases[] = {{"abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
                  {"", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
                  {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
                   "84983e441c3bd26ebaae4aa1f95129e5e54670f1"}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.text);
        uint8_t digest[kSha1DigestSize];
        Sha1Digest(c.text, std::strlen(c.text), digest);
        EXPECT_EQ(ToHex(digest, sizeof(digest)), c.hex);
        CSha1Digest().Digest(c.text, std::strlen(c.text), digest);
        EXPECT_EQ(ToHex(digest, sizeof(digest)), c.hex);
    }
}
