/*
 * Checks the Base64 encoder and decoder against one shared table of vectors, then at their edges:
 * output exactly full or one byte short, and malformed, cut or flipped text. Result code, count
 * and buffer are checked apart, since a failed call still reports a count.
 */
#include "base/Base64.h"

#include "support/DamagedCopies.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <string_view>

namespace {

// RFC 4648 section 10.
const struct {
    const char* data;
    const char* text;
} kRfcVectors[] = {{"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},        {"foo", "Zm9v"},
                   {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"}};

} // namespace

TEST(Base64Encode, WritesRfc4648Vectors)
{
    for (const auto& v : kRfcVectors) {
        SCOPED_TRACE(v.data);
        char out[16];
        // No vector has length 99, so a call that leaves the count unset fails, even for the empty
        // vector.
        size_t length = 99;
        ASSERT_EQ(Base64Encode(v.data, std::strlen(v.data), out, sizeof(out), &length), kBase64Ok);
        EXPECT_EQ(length, std::strlen(v.text));
        EXPECT_STREQ(out, v.text);
    }
}

TEST(Base64Encode, AddsNulOnlyWhenThereIsRoomAndRefusesTooSmallOutput)
{
    // The fifth byte lies outside the capacity of 4 passed below: "foo" fills the four with Zm9v,
    // no room is left for a NUL, and the x must survive.
    char out[5] = {'x', 'x', 'x', 'x', 'x'};
    size_t length = 0;
    ASSERT_EQ(Base64Encode("foo", 3, out, 4, &length), kBase64Ok);
    EXPECT_EQ(std::string(out, 5), "Zm9vx");

    std::memset(out, 'x', sizeof(out));
    EXPECT_EQ(Base64Encode("foo", 3, out, 3, &length), kBase64NoRoom);
    // A refusal reports the size needed and leaves the buffer as it was.
    EXPECT_EQ(length, 4u);
    EXPECT_EQ(std::string(out, 5), "xxxxx");
}

TEST(Base64Decode, ReadsRfc4648Vectors)
{
    for (const auto& v : kRfcVectors) {
        SCOPED_TRACE(v.text);
        uint8_t out[8];
        size_t count = 99;
        ASSERT_EQ(Base64Decode(v.text, std::strlen(v.text), out, sizeof(out), &count), kBase64Ok);
        EXPECT_EQ(std::string(reinterpret_cast<char*>(out), count), v.data);
    }
}

TEST(Base64Decode, HandlesPrefixTrailingCharactersAndErrors)
{
    const struct {
        const char* text;
        int result;
        const char* data;
    } kCases[] = {
        {"+ Zm9v", kBase64Ok, "foo"},     // a leading "+ " is skipped
        {"Zm9vYm", kBase64Ok, "foo"},     // characters after the last whole group are ignored
        {"\rZm9v", kBase64Invalid, ""},   // a carriage return first is refused
        {"Zm9v!mFy", kBase64Invalid, "foo"}, // groups before the bad one stay decoded
        {"Z=9v", kBase64Invalid, ""},     // "=" only as third or fourth character
        {"Zm9\x80", kBase64Invalid, ""},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.text);
        uint8_t out[8] = {};
        size_t count = 99;
        EXPECT_EQ(Base64Decode(c.text, std::strlen(c.text), out, sizeof(out), &count), c.result);
        EXPECT_EQ(std::string(reinterpret_cast<char*>(out), count), c.data);
    }
    EXPECT_EQ(Base64Decode("Zm9v", 4, nullptr, 8), kBase64Invalid);
}

TEST(Base64Decode, StopsAtOutputCapacity)
{
    uint8_t out[4] = {};
    size_t count = 0;
    // Eight characters hold six bytes. The first group of three fits in 4, the second does not, so
    // the count ends at 3.
    EXPECT_EQ(Base64Decode("Zm9vYmFy", 8, out, 4, &count), kBase64NoRoom);
    EXPECT_EQ(count, 3u);
}

TEST(Base64Decode, SurvivesEveryCutAndFlippedByte)
{
    testsupport::ForEachDamagedCopy("+ Zm9vYmFyIGJheg==", [](std::string_view sample) {
        // The undamaged text decodes to the ten bytes "foobar baz", which fill this buffer
        // exactly. The result code goes unchecked because a damaged copy may still be valid
        // Base64.
        uint8_t out[10];
        size_t count = 0;
        Base64Decode(sample.data(), sample.size(), out, sizeof(out), &count);
        EXPECT_LE(count, sizeof(out));
    });
}
