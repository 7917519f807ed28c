#pragma once
// What the client does with a damaged message from the gate, given to the
// dispatcher as received bytes (command id and fields):
// - bytes without a whole command id, or whose id no parser reads, are
//   dropped (the result 0) with a line on the protocol channel;
// - any other copy goes to its parser; what the parser does with it (takes
//   it, refuses it, what it leaves behind) is the sample's own rule, which
//   the test gives (the rules below serve most); a copy whose id a flipped
//   bit turned into another command's is that command's business, taken or
//   refused;
// - no parser reads past its bytes (the copies are their own heap blocks, so
//   the address sanitizer sees such a read).
#include "base/LG.h"
#include "net/NetCommands.h"
#include "net/NetIF.h"
#include "support/DamagedCopies.h"
#include "ui/CBoatMgr.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <system_error>

namespace damaged {

// A damaged copy as its parser saw it, for the sample's own rule.
struct Copy {
    std::string_view bytes;
    uint16_t id = 0;
    // What the dispatcher returned: 1 taken, 0 refused or dropped.
    int result = 0;
    // The lines the protocol channel got meanwhile.
    std::string said;
    // Cut short of its sample.
    bool cut = false;
};

inline std::filesystem::path ProtocolLog() { return LG_GetChannelPath("protocol"); }

inline uintmax_t ProtocolLogSize()
{
    std::error_code error;
    const uintmax_t size = std::filesystem::file_size(ProtocolLog(), error);
    return error ? 0 : size;
}

inline std::string ProtocolLogSince(uintmax_t offset)
{
    std::ifstream file(ProtocolLog(), std::ios::binary);
    file.seekg(static_cast<std::streamoff>(offset));
    return std::string(std::istreambuf_iterator<char>(file), {});
}

// The big-endian field of `size` bytes at `at`, or 0 when the copy ends
// before it: a parser reads a field cut short as zero.
inline uint32_t FieldAt(std::string_view bytes, size_t at, size_t size)
{
    if (bytes.size() < at + size)
        return 0;
    uint32_t value = 0;
    for (size_t i = 0; i < size; ++i)
        value = value << 8 | uint8_t(bytes[at + i]);
    return value;
}

// The rule of a sample whose parser takes every copy, read as far as it
// goes: a message with counts at its end (read backwards) reads them from a
// cut copy's last bytes, and its entries only while bytes remain.
inline void Taken(const Copy& copy) { EXPECT_EQ(copy.result, 1) << "the parser takes the copy"; }

// The rule of a sample read from the front to its end: every copy is taken,
// and a cut one is read with its missing fields as zeros, which the protocol
// channel says with the command.
inline void ReadAsZerosWhenCut(const Copy& copy)
{
    Taken(copy);
    if (copy.cut) {
        EXPECT_NE(copy.said.find("packet " + std::to_string(copy.id) + " of "), std::string::npos) << copy.said;
        EXPECT_NE(copy.said.find("ends before its fields; the missing ones read as zero"), std::string::npos)
            << "a short packet is logged: " << copy.said;
    }
}

// A refusal said elsewhere than on the protocol channel: the refresh of the
// player's own character (see type 1) naming none of his characters, on the
// NetActorCreate channel, and the server's refusal to enter a map (an error
// code), which the player is shown.
inline bool RefusedElsewhere(const Copy& copy)
{
    const bool noOwnCharacter = copy.id == CMD_SC_ACTOR_CREATE && FieldAt(copy.bytes, 2, 1) == 1 &&
                                !g_stBoatMgr.FindCha(FieldAt(copy.bytes, 7, 4));
    const bool mapRefused = copy.id == CMD_SC_ENTER_MAP && FieldAt(copy.bytes, 2, 2) != 0;
    return noOwnCharacter || mapRefused;
}

// The rule of a sample whose parser may refuse a copy: it takes it, or
// refuses it and says why.
inline void TakenOrRefusedWithAReason(const Copy& copy)
{
    EXPECT_TRUE(copy.result == 0 || copy.result == 1) << copy.result;
    if (copy.result == 0) {
        EXPECT_TRUE(!copy.said.empty() || RefusedElsewhere(copy)) << "a refused packet is logged";
    }
}

// Dispatches a copy and checks what the dispatcher does with it; `rule`
// gets a copy that reached the parser of `sampleId`.
template <typename Dispatch, typename Rule>
void ExpectHandled(std::string_view bytes, Dispatch dispatch, uint16_t sampleId, Rule rule, bool cut = false)
{
    // The channel leaves out a line that repeats the one before; a line of
    // the test's own before each copy lets every line the copy brings show.
    static unsigned copies = 0;
    LG("protocol", "damaged copy %u\n", ++copies);
    const uintmax_t logged = ProtocolLogSize();
    Copy copy{bytes, static_cast<uint16_t>(FieldAt(bytes, 0, 2)), 0, {}, cut};
    copy.result = dispatch(bytes);
    copy.said = ProtocolLogSince(logged);
    SCOPED_TRACE(::testing::Message() << bytes.size() << " bytes, command " << copy.id);
    if (bytes.size() < 2 || !NetIF::HasParser(copy.id)) {
        EXPECT_EQ(copy.result, 0) << "no command a parser reads";
        EXPECT_NE(copy.said.find("dropped"), std::string::npos) << "a dropped packet is logged: " << copy.said;
    } else if (copy.id == sampleId) {
        rule(copy);
    } else {
        EXPECT_TRUE(copy.result == 0 || copy.result == 1) << copy.result;
    }
}

// Bytes read from outside with no sample to hold them to: dropped by the
// dispatcher's rule, else taken or refused with a reason by their parser.
template <typename Dispatch>
void ExpectHandled(std::string_view bytes, Dispatch dispatch)
{
    ExpectHandled(bytes, dispatch, static_cast<uint16_t>(FieldAt(bytes, 0, 2)), TakenOrRefusedWithAReason);
}

// Every copy of the whole sample cut at every length or with a flipped bit,
// each held to the dispatcher's rule and the sample's `rule`.
template <typename Dispatch, typename Rule>
void ExpectEveryDamagedCopyHandled(std::string_view whole, Dispatch dispatch, Rule rule)
{
    const uint16_t sampleId = static_cast<uint16_t>(FieldAt(whole, 0, 2));
    testsupport::ForEachCut(whole, [&](std::string_view cut) {
        ExpectHandled(cut, dispatch, sampleId, rule, cut.size() < whole.size());
    });
    testsupport::ForEachFlip(whole, [&](std::string_view flipped) { ExpectHandled(flipped, dispatch, sampleId, rule); });
}

} // namespace damaged
