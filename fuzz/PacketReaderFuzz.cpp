// The packet reader meets arbitrary bytes: the first input byte chooses the
// order of the reads, the rest is the packet, in a buffer of exactly its size
// so that any read outside it stops the run.
#include "jzr/Buffers.h"
#include "jzr/Packet.h"
#include "jzr/RpcMgr.h"
#include "jzr/TcpCommApp.h"

#include <cstdint>
#include <cstring>

namespace {

// The game client's framing: 2-byte length, RPC value, maximum 0x10000.
class FuzzApp : public jzr::TcpClientApp, public jzr::RPCMGR {
public:
    FuzzApp() : TcpClientApp(this, nullptr, nullptr, false), RPCMGR(this) { SetPktSize(0, 2, 0x10000, 100); }
    void OnProcessData(jzr::DataSocket*, RPacket&) override {}
};

uint32_t ReadOnce(RPacket& packet, uint32_t op)
{
    uint16_t count = 0;
    switch (op % 10) {
    case 0: return packet.ReadChar();
    case 1: return packet.ReadShort();
    case 2: return packet.ReadLong();
    case 3: {
        const char* bytes = packet.ReadSequence(count);
        return bytes && count ? static_cast<uint8_t>(bytes[count - 1]) : 0;
    }
    case 4: return static_cast<uint32_t>(std::strlen(packet.ReadString(&count))) + count;
    case 5: return packet.ReverseReadChar();
    case 6: return packet.ReverseReadShort();
    case 7: return packet.ReverseReadLong();
    case 8: return packet.DiscardTail(op % 7) ? 1 : 0;
    default: {
        RPacket copy(packet);
        return copy.ReverseReadLong() + copy.RemainLength() + copy.GetBodyLength();
    }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static FuzzApp app;
    static jzr::PreAllocHeap<jzr::rbuf> exact(1);
    if (size < 2)
        return 0;
    uint32_t seed = data[0];
    RPacket packet(&app);
    jzr::rbuf* buffer = exact.Get(size - 1);
    std::memcpy(buffer->GetBytes(), data + 1, size - 1);
    packet.SetBuffer(buffer);
    packet.ReadLength();

    volatile uint32_t sink = packet.ReadCmd() + packet.GetRpcId() + packet.GetBodyLength();
    for (int i = 0; i < 48 && !packet.IsBad(); ++i) {
        seed = seed * 1103515245u + 12345u;
        sink = sink + ReadOnce(packet, seed >> 16);
    }
    (void)sink;
    return 0;
}
