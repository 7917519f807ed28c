#pragma once
// What the client does with a damaged message from the gate, given to the
// dispatcher as received bytes (command id and fields):
// - bytes without a whole command id, or whose id no parser reads, are
//   dropped (the result 0) with a line on the protocol channel;
// - any other copy (cut short, or with a changed field) goes to its parser,
//   which takes it (1) or refuses it (0) and never reads past its bytes (the
//   copies are their own heap blocks, so the address sanitizer sees such a
//   read).
#include "base/LG.h"
#include "net/NetIF.h"
#include "support/DamagedCopies.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string_view>
#include <system_error>

namespace damaged {

inline uintmax_t ProtocolLogSize()
{
    std::error_code error;
    const uintmax_t size = std::filesystem::file_size(LG_GetChannelPath("protocol"), error);
    return error ? 0 : size;
}

template <typename Dispatch>
void ExpectHandled(std::string_view bytes, Dispatch dispatch)
{
    const uintmax_t logged = ProtocolLogSize();
    const int result = dispatch(bytes);
    const bool said = ProtocolLogSize() > logged;
    const bool wholeId = bytes.size() >= 2;
    const uint16_t id = wholeId ? static_cast<uint16_t>(uint8_t(bytes[0]) << 8 | uint8_t(bytes[1])) : 0;
    SCOPED_TRACE(::testing::Message() << bytes.size() << " bytes, command " << id);
    if (!wholeId || !NetIF::HasParser(id)) {
        EXPECT_EQ(result, 0) << "no command a parser reads";
        EXPECT_TRUE(said) << "a dropped packet is logged";
    } else {
        EXPECT_TRUE(result == 0 || result == 1) << result;
    }
}

// Every copy of the whole message cut at every length or with a flipped bit.
template <typename Dispatch>
void ExpectEveryDamagedCopyHandled(std::string_view whole, Dispatch dispatch)
{
    testsupport::ForEachDamagedCopy(whole, [&](std::string_view copy) { ExpectHandled(copy, dispatch); });
}

} // namespace damaged
