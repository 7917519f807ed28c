#pragma once
// Loads a table from its text form, which writes its binary form, then loads
// that binary form into a second set: every record must come back byte for
// byte, so the record layout and the readers agree on the file format.
#include <gtest/gtest.h>

#include <cstring>

template <class TSet, class... Args>
void ExpectBinaryFormReloadsTheSame(const char* base, Args... args)
{
    TSet fromText(args...);
    ASSERT_TRUE(fromText.LoadRawDataInfo(base, false));
    TSet fromBinary(args...);
    ASSERT_TRUE(fromBinary.LoadRawDataInfo(base, true));
    int rows = 0;
    for (int id = fromText.GetIDStart(); id < fromText.GetIDStart() + fromText.GetIDCnt(); ++id) {
        SCOPED_TRACE(id);
        const auto* text = fromText.GetRecord(id);
        const auto* binary = fromBinary.GetRecord(id);
        ASSERT_EQ(text == nullptr, binary == nullptr);
        if (!text)
            continue;
        ++rows;
        EXPECT_EQ(std::memcmp(text, binary, sizeof(*text)), 0);
    }
    EXPECT_GT(rows, 0);
}
