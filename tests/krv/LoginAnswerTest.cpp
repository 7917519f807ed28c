/*
 * Checks how an HTTP reply is split into a numeric code and one optional line of text. A table
 * covers accepted and refused shapes, a second test the length limit, and a third feeds in damaged
 * copies of a good reply.
 */
#include "krv/LoginAnswer.h"

#include "support/DamagedCopies.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr const char* kIssued = "HTTP/1.1 200 OK\r\nContent-Length: 20\r\n\r\n10000\r\nAB12CD34EF56GH78";

} // namespace

TEST(LoginAnswer, ReadsTheCodeAndTheOneText)
{
    // On refused rows `text` is at most a note on the reason; the loop compares it only when `ok`
    // is set. The line end after the code may be a bare "\n" or absent. 1234567890 would still fit
    // a 32-bit int, so it is the digit count that refuses it.
    const struct {
        const char* raw;
        bool ok;
        int code;
        const char* text;
    } kCases[] = {
        {kIssued, true, 10000, "AB12CD34EF56GH78"},
        {"HTTP/1.1 200 OK\r\n\r\n10001\r\n[Player_Missing]\r\n", true, 10001, "[Player_Missing]"},
        {"HTTP/1.0 200\r\n\r\n-5\n", true, -5, ""},
        {"HTTP/1.1 200 OK\r\n\r\n10002", true, 10002, ""},
        {"HTTP/1.1 404 Not Found\r\n\r\n10000\r\nX", false, 0, ""},
        {"HTTP/1.1 2000 OK\r\n\r\n10000\r\nX", false, 0, ""},
        {"HTTP/1.1 200 OK\r\n10000\r\nX", false, 0, "no blank line"},
        {"HTTP/1.1 200 OK\r\n\r\n", false, 0, "no code"},
        {"HTTP/1.1 200 OK\r\n\r\n1x\r\nX", false, 0, ""},
        {"HTTP/1.1 200 OK\r\n\r\n1234567890\r\nX", false, 0, "more digits than a code has"},
        {"HTTP/1.1 200 OK\r\n\r\n10000\r\nX\r\nY", false, 0, "a second text line"},
        {"HTTP/1.1 200 OK\r\n\r\n10000\r\nX\tY", false, 0, "a control byte"},
        {"FTP/1.1 200 OK\r\n\r\n10000\r\nX", false, 0, ""},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.raw);
        // Neither value is expected by an accepted row, so a result left unwritten shows up.
        int code = -77;
        std::string text = "old";
        ASSERT_EQ(krv::ReadLoginAnswer(c.raw, code, text), c.ok);
        if (c.ok) {
            EXPECT_EQ(code, c.code);
            EXPECT_EQ(text, c.text);
        } else {
            EXPECT_EQ(code, -77) << "a refused answer leaves the results alone";
            EXPECT_EQ(text, "old");
        }
    }
}

TEST(LoginAnswer, ATextLongerThanTheLibraryTakesIsRefused)
{
    const std::string head = "HTTP/1.1 200 OK\r\n\r\n10000\r\n";
    int code = 0;
    std::string text;
    EXPECT_TRUE(krv::ReadLoginAnswer(head + std::string(krv::kMaxAnswerText, 'P'), code, text));
    EXPECT_FALSE(krv::ReadLoginAnswer(head + std::string(krv::kMaxAnswerText + 1, 'P'), code, text));
}

TEST(LoginAnswer, DamagedAnswersAreReadOrRefusedWithoutHarm)
{
    // Some damage still leaves a readable answer, so either outcome passes and only the length
    // limit is checked.
    testsupport::ForEachDamagedCopy(kIssued, [](std::string_view raw) {
        int code = 0;
        std::string text;
        if (krv::ReadLoginAnswer(raw, code, text)) {
            EXPECT_LE(text.size(), krv::kMaxAnswerText);
        }
    });
}
