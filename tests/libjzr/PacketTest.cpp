/*
 * Checks the packet writer and reader against exact wire bytes. A writer taken from an application
 * follows its framing: where the length field lies, how wide it is and whether an RPC value comes
 * after it. Game packets have 2 bytes of length, 4 of RPC value and 2 of command, then the
 * payload, and the length counts the whole packet. A reader takes fields from the front and, with
 * a separate position, from the back; a read that does not fit yields a zero, null or empty value
 * instead of passing the end.
 */
#include "jzr/Packet.h"

#include "support/JzrTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using jzrtest::Bytes;
using jzrtest::ExactReader;
using jzrtest::GameApp;
using jzrtest::PlainApp;
using jzrtest::WireBytes;

namespace {

// The game's packets as fresh writers fill them, with the RPC value of plain traffic.
WPacket GamePacket(GameApp& app, uint16_t cmd)
{
    WPacket packet = app.GetWPacket();
    packet.WriteCmd(cmd);
    packet.SetRpcId(jzr::kRpcPlain);
    return packet;
}

} // namespace

// Each case starts from a packet with command 0x0102 and adds its own fields. The length counts
// everything: with all integer widths it is 8 + 1 + 2 + 4 = 15, or 0x0F. A string's count includes
// its terminating zero, so "ab" is written with count 3 and an empty string with count 1, while a
// sequence counts just its bytes.
TEST(WPacket, FramesFieldsBigEndianByteForByte)
{
    GameApp app;
    const struct {
        const char* what;
        std::function<void(WPacket&)> write;
        Bytes wire;
    } kCases[] = {
        {"command only", [](WPacket&) {}, {0x00, 0x08, 0x80, 0, 0, 0, 0x01, 0x02}},
        {"every integer width",
         [](WPacket& p) {
             p.WriteChar(0xAB);
             p.WriteShort(0x1234);
             p.WriteLong(0xDEADBEEF);
         },
         {0x00, 0x0F, 0x80, 0, 0, 0, 0x01, 0x02, 0xAB, 0x12, 0x34, 0xDE, 0xAD, 0xBE, 0xEF}},
        {"empty string", [](WPacket& p) { p.WriteString(""); }, {0x00, 0x0B, 0x80, 0, 0, 0, 0x01, 0x02, 0x00, 0x01, 0x00}},
        {"string",
         [](WPacket& p) { p.WriteString("ab"); },
         {0x00, 0x0D, 0x80, 0, 0, 0, 0x01, 0x02, 0x00, 0x03, 'a', 'b', 0x00}},
        {"sequence",
         [](WPacket& p) {
             const uint8_t bytes[] = {9, 8, 7};
             p.WriteSequence(bytes, 3);
         },
         {0x00, 0x0D, 0x80, 0, 0, 0, 0x01, 0x02, 0x00, 0x03, 9, 8, 7}},
        {"command written last",
         [](WPacket& p) {
             p.WriteChar(1);
             // The command has a fixed place in the header, so writing it after the payload
             // replaces 0x0102 and adds nothing to the length.
             p.WriteCmd(0x0A0B);
         },
         {0x00, 0x09, 0x80, 0, 0, 0, 0x0A, 0x0B, 0x01}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        WPacket packet = GamePacket(app, 0x0102);
        c.write(packet);
        EXPECT_EQ(WireBytes(packet), c.wire);
    }
}

TEST(WPacket, KeepAliveIsTheLengthFieldAlone)
{
    GameApp app;
    WPacket packet = app.GetWPacket();
    packet.MakeKeepAlive();
    EXPECT_TRUE(packet.IsRaw());
    // The length counts its own two bytes, hence 2; there is neither RPC value nor command.
    EXPECT_EQ(WireBytes(packet), (Bytes{0x00, 0x02}));
}

TEST(WPacket, OtherFramingsPlaceTheLengthAsSet)
{
    PlainApp plain;
    WPacket packet = plain.GetWPacket();
    packet.WriteCmd(0x0102);
    EXPECT_EQ(WireBytes(packet), (Bytes{0x00, 0x04, 0x01, 0x02}));
    // This framing has no RPC field, so the length is 2 + 2 = 4 and the id reads as zero.
    EXPECT_EQ(packet.GetRpcId(), 0u);

    // The first two arguments place the length field: 2 bytes in, 4 bytes wide. Only a writer
    // taken after the call is checked against the new framing.
    plain.SetPktSize(2, 4, 0x10000, 10);
    WPacket wide = plain.GetWPacket();
    // Marks the bytes in front of the length field to show that the writer leaves them alone but
    // still counts them: 2 + 4 + 2 = 8.
    std::memset(wide.GetPacketAddr(), 0xEE, 2);
    wide.WriteCmd(0x0001);
    EXPECT_EQ(WireBytes(wide), (Bytes{0xEE, 0xEE, 0, 0, 0, 0x08, 0x00, 0x01}));

    plain.SetPktSize(0, 1, 0x10000, 10);
    WPacket narrow = plain.GetWPacket();
    narrow.WriteCmd(0x0001);
    narrow.WriteChar(5);
    // With a one-byte length at the very start, the total is 1 + 2 + 1 = 4.
    EXPECT_EQ(WireBytes(narrow), (Bytes{0x04, 0x00, 0x01, 0x05}));
}

TEST(WPacket, WriterWithoutApplicationNeverHoldsABuffer)
{
    WPacket packet;
    jzr::RefBuf offered;
    // The holder keeps a reference for the whole test, so the buffer goes back to its heap at the
    // end although the writer refuses it.
    offered.Attach(jzr::PacketBufferHeap().Get(1024));
    packet.SetBuffer(offered.Get());
    EXPECT_FALSE(packet.HasBuffer());
    EXPECT_FALSE(packet.WriteCmd(1));
    EXPECT_FALSE(packet.WriteChar(1));
    EXPECT_FALSE(packet.WriteString("x"));
    EXPECT_EQ(packet.GetRpcId(), 0u);
}

TEST(WPacket, OutgrowingTheFirstBlockMovesTo32Blocks)
{
    GameApp app;
    WPacket packet = GamePacket(app, 7);
    const std::string payload(1016, 'p');
    // Fills the first block exactly: 8 bytes of header, 2 of count and 1014 of data make 1024. The
    // next byte forces the move to 32 * 1024 = 32768.
    packet.WriteSequence(payload.data(), 1014);
    EXPECT_EQ(packet.GetPacketLength(), 1024u);
    EXPECT_EQ(packet.GetCapacity(), 1024u);
    EXPECT_TRUE(packet.WriteChar('!'));
    EXPECT_EQ(packet.GetCapacity(), 32768u);
    const Bytes wire = WireBytes(packet);
    ASSERT_EQ(wire.size(), 1025u);
    // These bytes were written before the move and must have been copied along: the low byte of
    // the command, and the first data byte after the count at 8 and 9.
    EXPECT_EQ(wire[7], 7);
    EXPECT_EQ(wire[10], 'p');
    EXPECT_EQ(wire[1024], '!');
}

TEST(WPacket, RefusesFieldsBeyondWhatTheLengthFieldCarries)
{
    GameApp app; // 2-byte length: at most 65535 bytes
    WPacket packet = GamePacket(app, 1);
    const std::string big(60000, 'x');
    ASSERT_TRUE(packet.WriteSequence(big.data(), 60000));
    const uint32_t before = packet.GetPacketLength();
    // The packet holds 8 + 2 + 60000 = 60010 bytes, and 5602 more would make 65612. The refusal
    // must leave the length as it was, without a stray count.
    EXPECT_FALSE(packet.WriteSequence(big.data(), 5600));
    EXPECT_EQ(packet.GetPacketLength(), before);
    // Room for exactly 5523 bytes and their count, which brings the packet to its limit; after
    // that not even one byte fits.
    EXPECT_TRUE(packet.WriteSequence(big.data(), 65535 - 60010 - 2));
    EXPECT_EQ(packet.GetPacketLength(), 65535u);
    EXPECT_FALSE(packet.WriteChar(0));
}

// The count of a string is two bytes wide whatever the length field allows.
TEST(WPacket, RefusesStringsLongerThanTheirCountCarries)
{
    PlainApp app;
    // A four-byte length field leaves the string's own count as the limit under test.
    app.SetPktSize(0, 4, 0x100000, 10);
    // The count includes the terminating zero: 65534 characters give 65535, the largest two-byte
    // value, and one more no longer fits.
    const struct { size_t length; bool ok; } kCases[] = {{65534, true}, {65535, false}, {70000, false}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.length);
        WPacket packet = app.GetWPacket();
        packet.WriteCmd(1);
        const std::string text(c.length, 'x');
        EXPECT_EQ(packet.WriteString(text.c_str()), c.ok);
        // A written string takes its characters, the zero and two bytes of count. A refused one
        // adds nothing, and the command is not counted as payload.
        EXPECT_EQ(packet.GetPayloadLength(), c.ok ? c.length + 3 : 0u);
    }
}

TEST(WPacket, CopiesShareTheBuffer)
{
    GameApp app;
    WPacket packet = GamePacket(app, 1);
    jzr::rbuf* buffer = packet.Get();
    {
        WPacket copy(packet);
        EXPECT_EQ(copy.Get(), buffer);
        // Each packet object holds one reference, which the copy gives up at the end of its scope.
        EXPECT_EQ(buffer->GetCount(), 2);
    }
    EXPECT_EQ(buffer->GetCount(), 1);
}

// Fields carry no type on the wire, so they must be read in the order they were written. The last
// long is read twice, first from the back and then from the front.
TEST(RPacket, ReadsBackWhatTheWriterWrote)
{
    GameApp app;
    WPacket packet = GamePacket(app, 0x0102);
    packet.WriteChar(0xAB);
    packet.WriteShort(0x1234);
    packet.WriteLong(0xDEADBEEF);
    packet.WriteString("name");
    const uint8_t seq[] = {1, 2, 3};
    packet.WriteSequence(seq, 3);
    packet.WriteLong(77);

    ExactReader reader(app, WireBytes(packet));
    RPacket& r = reader.packet;
    EXPECT_EQ(r.GetPacketLength(), packet.GetPacketLength());
    EXPECT_EQ(r.GetRpcId(), jzr::kRpcPlain);
    EXPECT_EQ(r.ReadCmd(), 0x0102);
    EXPECT_EQ(r.ReadChar(), 0xAB);
    EXPECT_EQ(r.ReadShort(), 0x1234);
    EXPECT_EQ(r.ReadLong(), 0xDEADBEEFu);
    uint16_t length = 0;
    EXPECT_STREQ(r.ReadString(&length), "name");
    // The reported length leaves out the terminating zero that the count on the wire includes.
    EXPECT_EQ(length, 4);
    uint16_t count = 0;
    const char* bytes = r.ReadSequence(count);
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(bytes[2], 3);
    EXPECT_EQ(r.ReverseReadLong(), 77u);
    EXPECT_EQ(r.ReadLong(), 77u); // the back readers leave the front alone
    EXPECT_EQ(r.RemainLength(), 0u);
    EXPECT_FALSE(r.IsBad());
}

TEST(RPacket, ShortReadsReturnZeroAndLeaveTheBytes)
{
    GameApp app;
    // One payload byte: a short cannot be read from it.
    ExactReader one(app, {0x00, 0x09, 0x80, 0, 0, 0, 0x00, 0x01, 0x42});
    EXPECT_EQ(one.packet.ReadCmd(), 1);
    EXPECT_EQ(one.packet.ReadShort(), 0);
    EXPECT_TRUE(one.packet.IsBad());
    // The failed short consumed nothing, and a packet marked bad can still be read: the single
    // byte is there for a narrower read.
    EXPECT_EQ(one.packet.ReadChar(), 0x42);

    // A sequence longer than what is left: null, with its count consumed.
    ExactReader seq(app, {0x00, 0x0B, 0x80, 0, 0, 0, 0x00, 0x01, 0x00, 0x05, 0x01});
    uint16_t count = 0;
    EXPECT_EQ(seq.packet.ReadSequence(count), nullptr);
    EXPECT_EQ(count, 5);
    // Of the 11 bytes, the header takes 8 and the count 2, so the one data byte is still unread.
    EXPECT_EQ(seq.packet.RemainLength(), 1u);
}

TEST(RPacket, StringsWithoutCountOrNulStayTerminated)
{
    GameApp app;
    ExactReader empty(app, {0x00, 0x0A, 0x80, 0, 0, 0, 0x00, 0x01, 0x00, 0x00});
    uint16_t length = 99;
    EXPECT_STREQ(empty.packet.ReadString(&length), "");
    // A count of zero gives an empty string and leaves the caller's length untouched, so callers
    // should set it beforehand.
    EXPECT_EQ(length, 99);

    ExactReader unterminated(app, {0x00, 0x0C, 0x80, 0, 0, 0, 0x00, 0x01, 0x00, 0x02, 'h', 'i'});
    // The last counted byte is taken as the place of the terminator whatever it holds, so 'i' is
    // lost and the length is 2 - 1 = 1.
    EXPECT_STREQ(unterminated.packet.ReadString(&length), "h");
    EXPECT_EQ(length, 1);
}

TEST(RPacket, TailReadsAndDiscardsStayInsideThePacket)
{
    GameApp app;
    ExactReader r(app, {0x00, 0x0B, 0x80, 0, 0, 0, 0x00, 0x01, 0x10, 0x20, 0x30});
    EXPECT_EQ(r.packet.ReverseReadShort(), 0x2030);
    EXPECT_EQ(r.packet.ReverseReadChar(), 0x10);
    EXPECT_EQ(r.packet.ReverseReadShort(), 0x0001); // the command is part of the body
    // Reading backwards stops after the command; the length and RPC value are out of reach.
    EXPECT_EQ(r.packet.ReverseReadChar(), 0);
    EXPECT_TRUE(r.packet.IsBad());
    // The reads from the back have not shortened the packet: 11 - 5 leaves the 6 bytes of length
    // and RPC value, and those cannot be discarded.
    EXPECT_TRUE(r.packet.DiscardTail(5));
    EXPECT_EQ(r.packet.GetPacketLength(), 6u);
    EXPECT_FALSE(r.packet.DiscardTail(1));
}

TEST(RPacket, CopySharesBytesButNotTheTailCount)
{
    GameApp app;
    ExactReader r(app, {0x00, 0x0A, 0x80, 0, 0, 0, 0x00, 0x01, 0x10, 0x20});
    r.packet.ReverseReadChar();
    RPacket copy(r.packet);
    EXPECT_EQ(copy.Get(), r.packet.Get());
    // A copy that inherited the tail position would read 0x10 here, since the original has already
    // taken 0x20.
    EXPECT_EQ(copy.ReverseReadChar(), 0x20);
}

// Packets cut from one receive buffer as the receiver cuts them: each reads
// its own fields and stops at its own end, and one that is shortened or
// loses its buffer reads nothing beyond.
TEST(RPacket, ReadsFollowTheStartLengthAndBufferHeldNow)
{
    GameApp app;
    ExactReader r(app, {0x00, 0x0C, 0x80, 0, 0, 0, 0x00, 0x01, 0x11, 0x22, 0x33, 0x44, //
                        0x00, 0x09, 0x80, 0, 0, 0, 0x00, 0x02, 0x55});
    RPacket second(r.packet);
    // The second packet begins where the first ends, at offset 12. ReadLength then takes the
    // length from the new start, so reads end after 0x55.
    second.SetStartOffset(r.packet.GetPacketLength());
    second.ReadLength();
    EXPECT_EQ(second.ReadCmd(), 0x0002);
    EXPECT_EQ(second.ReadChar(), 0x55);
    EXPECT_EQ(second.ReadChar(), 0);
    EXPECT_TRUE(second.IsBad());

    RPacket first(r.packet);
    // Payload reads start behind the command even when ReadCmd was not called.
    EXPECT_EQ(first.ReadLong(), 0x11223344u);
    EXPECT_EQ(first.ReadChar(), 0) << "the next packet's bytes are not this one's";

    RPacket shortened(r.packet);
    // Two of the four payload bytes remain, so the long fails without consuming them and the short
    // still gets 0x1122.
    ASSERT_TRUE(shortened.DiscardTail(2));
    EXPECT_EQ(shortened.ReadLong(), 0u);
    EXPECT_EQ(shortened.ReadShort(), 0x1122);
    // The new end lies before the current read position, which must count as nothing left rather
    // than as a huge remainder.
    shortened.SetPacketLength(8);
    EXPECT_EQ(shortened.ReadChar(), 0);

    RPacket released(r.packet);
    released.Attach(nullptr);
    EXPECT_EQ(released.ReadChar(), 0);
    // Even without a buffer the result is an empty string, not null, so callers can use it
    // directly.
    EXPECT_STREQ(released.ReadString(), "");
    EXPECT_TRUE(released.IsBad());
}

TEST(RPacket, HeaderTooShortForACommandReadsNothing)
{
    GameApp app;
    // The two command bytes are present in the buffer each time, but a declared length below 8
    // does not cover them, so they must not be read.
    for (uint8_t length = 0; length < 8; ++length) {
        SCOPED_TRACE(static_cast<int>(length));
        ExactReader r(app, {0x00, length, 0x80, 0, 0, 0, 0x00, 0x01});
        EXPECT_EQ(r.packet.ReadCmd(), 0);
        EXPECT_EQ(r.packet.ReadChar(), 0);
        EXPECT_EQ(r.packet.RemainLength(), 0u);
        EXPECT_TRUE(r.packet.IsBad());
    }
}

namespace {

// Reads a packet the way a command parser would; the result only has to be
// computed without reading outside the bytes.
uint32_t ParseEverything(RPacket& r)
{
    uint32_t sum = r.ReadCmd() + r.GetRpcId();
    sum += r.ReadChar() + r.ReadShort() + r.ReadLong();
    uint16_t count = 0;
    if (const char* bytes = r.ReadSequence(count))
        sum += count ? static_cast<uint8_t>(bytes[count - 1]) : 0;
    sum += static_cast<uint32_t>(std::strlen(r.ReadString()));
    sum += r.ReverseReadLong() + r.ReverseReadShort() + r.RemainLength();
    return sum;
}

} // namespace

TEST(RPacket, HostileBytesNeverReadOutsideThePacket)
{
    GameApp app;
    WPacket packet = GamePacket(app, 0x0203);
    packet.WriteChar(1);
    packet.WriteShort(2);
    packet.WriteLong(3);
    const uint8_t seq[] = {4, 5};
    packet.WriteSequence(seq, 2);
    packet.WriteString("six");
    const Bytes sample = WireBytes(packet);

    // The sample is 25 bytes long, and every cut leaves out at least the last one, so each
    // shortened packet must end up marked bad.
    for (size_t cut = 0; cut < sample.size(); ++cut) {
        SCOPED_TRACE(cut);
        ExactReader r(app, Bytes(sample.begin(), sample.begin() + cut));
        ParseEverything(r.packet);
        EXPECT_TRUE(r.packet.IsBad());
    }
    for (size_t i = 0; i < sample.size(); ++i) {
        for (uint8_t flip : {uint8_t(0x01), uint8_t(0x80), uint8_t(0xFF)}) {
            Bytes bytes = sample;
            // A flip may enlarge a length or count: 0x80 on the first byte turns the length 0x0019
            // into 0x8019. Others only change a value and leave a valid packet, so IsBad is not
            // checked here.
            bytes[i] ^= flip;
            ExactReader r(app, bytes);
            ParseEverything(r.packet);
        }
    }
}
