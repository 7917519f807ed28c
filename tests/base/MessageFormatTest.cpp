/*
 * Checks that a message text is formatted only when its printf conversions match the arguments in
 * number and kind. FormatMessageText hands back the raw text on a mismatch, and
 * FormatConversionsMatch answers the same question for an explicit list of argument kinds.
 */
#include "base/MessageFormat.h"

#include <gtest/gtest.h>

#include <string>

TEST(FormatMessageText, FormatsWhenConversionsMatchTheArguments)
{
    EXPECT_EQ(FormatMessageText("Client V%.2f%s", 1.234, std::string("  ")), "Client V1.23  ");
    EXPECT_EQ(FormatMessageText("scene [%s]: %s", "login", "clear failed"), "scene [login]: clear failed");
    EXPECT_EQ(FormatMessageText("size %dx%d full=%d", 800, 600, true), "size 800x600 full=1");
    EXPECT_EQ(FormatMessageText("%lld ms, %u left", 5LL, 7u), "5 ms, 7 left");
    EXPECT_EQ(FormatMessageText("100%% done"), "100% done");
    EXPECT_EQ(FormatMessageText("%-5s|%05.1f|%c", "ab", 2.5, 'z'), "ab   |002.5|z");
}

TEST(FormatMessageText, ReturnsTheRawTextWhenConversionsDoNotMatch)
{
    // Each text meets a single text argument, so getting it back unchanged shows that no
    // conversion was carried out.
    const char* kTexts[] = {
        "%s %s",        // too few arguments
        "%d",           // wrong kind
        "%n",           // writes through a pointer
        "%*d",          // takes a hidden argument
        "%1$d",         // positional
        "%Lf",          // long double
        "%ls",          // wide text
        "%p",
        "ends in %",
    };
    for (const char* text : kTexts) {
        SCOPED_TRACE(text);
        EXPECT_EQ(FormatMessageText(text, "one"), text);
    }
    EXPECT_EQ(FormatMessageText("%d and %d", 1), "%d and %d");
    EXPECT_EQ(FormatMessageText("no conversion", 1), "no conversion");
    EXPECT_EQ(FormatMessageText(nullptr, 1), "");
}

TEST(FormatConversionsMatch, TellsIntegerWidths)
{
    const FormatArgKind kLong[] = {FormatArgKind::kLong};
    const FormatArgKind kInt[] = {FormatArgKind::kInt};
    EXPECT_TRUE(FormatConversionsMatch("%ld", kLong, 1));
    // %zu counts as kLong, which holds where size_t is as wide as long.
    EXPECT_TRUE(FormatConversionsMatch("%zu", kLong, 1));
    EXPECT_FALSE(FormatConversionsMatch("%ld", kInt, 1));
    // Variadic arguments narrower than int are promoted, so %hhx still takes an int.
    EXPECT_TRUE(FormatConversionsMatch("%hhx", kInt, 1));
}
