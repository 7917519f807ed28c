/*
 * Covers small platform services: the tick counter, random numbers, GBK lead bytes, message boxes
 * and the colour dialog. The clock can be set by hand, and the two dialogs answer through a
 * replaceable presenter, so no test needs real time to pass or a user to click. Presenters are
 * global, so each dialog test resets its own at both ends.
 */
#include "platform/Gbk.h"
#include "platform/ColorDialog.h"
#include "platform/MessageBox.h"
#include "platform/Random.h"
#include "platform/Tick.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(Tick, ManualClockAdvancesAndNeverReadsZero)
{
    platform::ScopedManualTick tick(0xfffffff0u);
    EXPECT_EQ(platform::GetTickCount(), 0xfffffff0u);
    // 0xfffffff0 plus 0x10 wraps to 0, which is read as 1.
    tick.Advance(0x10);
    EXPECT_EQ(platform::GetTickCount(), 1u) << "a wrapped tick of 0 reads as 1";
    tick.Advance(5);
    // The clock itself stayed at 0, so the result is 5 and not 6.
    EXPECT_EQ(platform::GetTickCount(), 5u);
}

TEST(Tick, RealClockIsNonZeroAndMonotonic)
{
    const uint32_t a = platform::GetTickCount();
    const uint32_t b = platform::GetTickCount();
    EXPECT_NE(a, 0u);
    // Unsigned subtraction holds across a wrap, and a step backwards would show up as a huge
    // difference.
    EXPECT_LT(b - a, 1000u);
}

TEST(Random, RepeatsForASeedAndStaysInRange)
{
    platform::SRand(1);
    // The first rolls of the classic generator seeded with 1.
    EXPECT_EQ(platform::Rand(), 41);
    EXPECT_EQ(platform::Rand(), 18467);
    EXPECT_EQ(platform::Rand(), 6334);
    for (int i = 0; i < 1000; ++i) {
        const int r = platform::Rand();
        ASSERT_GE(r, 0);
        ASSERT_LE(r, platform::kRandMax);
    }
}

TEST(Random, SecureRandomFillsTheBuffer)
{
    unsigned char a[32] = {};
    unsigned char b[32] = {};
    ASSERT_TRUE(platform::SecureRandom(a, sizeof(a)));
    ASSERT_TRUE(platform::SecureRandom(b, sizeof(b)));
    // Both buffers start as zeros, so they would compare equal if neither was filled.
    EXPECT_NE(std::memcmp(a, b, sizeof(a)), 0);
}

TEST(Gbk, LeadBytesAreFoundFromTheStartOfTheText)
{
    // "\xb0\xa1" is one character; its trail byte lies in the lead range too.
    const char text[] = "a\xb0\xa1\xb0\xa1z";
    const size_t n = std::strlen(text);
    // Indices 1 and 3 start characters. 0xa1 at index 2 could be a lead byte by value, so only a
    // scan from the start shows that it is a trail byte. Index 9 lies beyond the 6 bytes and gives
    // false.
    EXPECT_FALSE(platform::IsLeadByteAt(text, n, 0));
    EXPECT_TRUE(platform::IsLeadByteAt(text, n, 1));
    EXPECT_FALSE(platform::IsLeadByteAt(text, n, 2));
    EXPECT_TRUE(platform::IsLeadByteAt(text, n, 3));
    EXPECT_FALSE(platform::IsLeadByteAt(text, n, 5));
    EXPECT_FALSE(platform::IsLeadByteAt(text, n, 9));
}

TEST(MessageBox, HeadlessBoxesAnswerTheirDefault)
{
    platform::SetMessageBoxPresenter(nullptr);
    EXPECT_EQ(platform::MessageBox("text", "caption", platform::MB_OK), platform::IDOK);
    // With no presenter, a yes/no question is answered with No.
    EXPECT_EQ(platform::MessageBox("sure?", "caption", platform::MB_YESNO), platform::IDNO);

    int shown = 0;
    platform::SetMessageBoxPresenter([&](const char*, const char* caption, uint32_t) {
        ++shown;
        EXPECT_STREQ(caption, "LOG");
        return platform::IDCANCEL;
    });
    EXPECT_EQ(platform::MessageBox("x", "LOG", platform::MB_OKCANCEL), platform::IDCANCEL);
    EXPECT_EQ(shown, 1);
    // The presenter holds a reference to the local shown, so it must be removed before the test
    // returns.
    platform::SetMessageBoxPresenter(nullptr);
}

TEST(ColorDialog, HeadlessDialogCancelsAndAPresenterAnswersWithTheRecord)
{
    platform::SetColorChooserPresenter(nullptr);
    platform::CHOOSECOLOR choice;
    choice.rgbResult = 0x123456;
    EXPECT_FALSE(platform::ChooseColorA(&choice));
    // A cancelled dialog must leave the caller's colour as it was.
    EXPECT_EQ(choice.rgbResult, 0x123456u);
    EXPECT_FALSE(platform::ChooseColorA(nullptr));

    platform::SetColorChooserPresenter([](platform::CHOOSECOLOR& c) {
        EXPECT_EQ(c.Flags, platform::CC_RGBINIT);
        // 0xff8000 has red in its high byte; swapping red and blue gives 0x0080ff.
        c.rgbResult = platform::RgbToColorRef(0x00ff8000);
        return true;
    });
    choice.Flags = platform::CC_RGBINIT;
    EXPECT_TRUE(platform::ChooseColorA(&choice));
    EXPECT_EQ(choice.rgbResult, 0x0080ffu) << "red in the low byte";
    EXPECT_EQ(platform::ColorRefToRgb(choice.rgbResult), 0xff8000u);
    EXPECT_EQ(platform::RgbToColorRef(0xAA123456), 0x563412u) << "the top byte is dropped";
    platform::SetColorChooserPresenter(nullptr);
}
