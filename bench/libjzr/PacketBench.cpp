// Writing and reading a typical game packet of 20 fields through the packet
// classes, against the same bytes built with memcpy and htons/htonl and read
// back with ntohs/ntohl.
#include "jzr/Buffers.h"
#include "jzr/Packet.h"
#include "jzr/RpcMgr.h"
#include "jzr/TcpCommApp.h"

#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <cstring>

namespace {

// Nothing arrives over a network here, so the handler stays empty; the object exists to supply the
// packets' settings and buffers.
class GameApp : public jzr::TcpClientApp, public jzr::RPCMGR {
public:
    // TcpClientApp is built first and gets this while the RPCMGR part does not exist yet.
    GameApp() : TcpClientApp(this, nullptr, nullptr, false), RPCMGR(this) { SetPktSize(0, 2, 0x10000, 100); }
    void OnProcessData(jzr::DataSocket*, RPacket&) override {}
};

constexpr const char* kName = "NameOfAPlayer";

// Writes a packet and reads it back from the same buffer: a command, then 5 * 3 mixed fields, 4
// longs and a string, 20 fields in all.
void BM_PacketWriteRead(benchmark::State& state)
{
    GameApp app;
    jzr::PacketBufferHeap().Prefill({10});
    for (auto _ : state) {
        WPacket w = app.GetWPacket();
        w.WriteCmd(0x0203);
        for (int i = 0; i < 5; ++i) {
            w.WriteLong(0x01020304u + i);
            w.WriteShort(static_cast<uint16_t>(i));
            w.WriteChar(static_cast<uint8_t>(i));
        }
        for (int i = 0; i < 4; ++i)
            w.WriteLong(1000u + i);
        w.WriteString(kName);
        // Comes last, since the length is known once the fields are in.
        w.WriteLength();

        RPacket r(&app);
        r.SetBuffer(w.Get());
        r.ReadLength();
        // The values go into a sum handed to DoNotOptimize, so the compiler cannot drop the reads.
        uint32_t sum = r.ReadCmd();
        for (int i = 0; i < 5; ++i)
            sum += r.ReadLong() + r.ReadShort() + r.ReadChar();
        for (int i = 0; i < 4; ++i)
            sum += r.ReadLong();
        uint16_t length = 0;
        r.ReadString(&length);
        sum += length;
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_MemcpyWriteRead(benchmark::State& state)
{
    alignas(8) char buffer[1024];
    for (auto _ : state) {
        // The first two bytes stay free for the length, which is filled in at the end.
        char* p = buffer + 2;
        auto put = [&p](const void* v, size_t n) {
            std::memcpy(p, v, n);
            p += n;
        };
        const uint32_t rpc = htonl(0x80000000u);
        put(&rpc, 4);
        const uint16_t cmd = htons(0x0203);
        put(&cmd, 2);
        for (int i = 0; i < 5; ++i) {
            const uint32_t l = htonl(0x01020304u + i);
            const uint16_t s = htons(static_cast<uint16_t>(i));
            const uint8_t c = static_cast<uint8_t>(i);
            put(&l, 4);
            put(&s, 2);
            put(&c, 1);
        }
        for (int i = 0; i < 4; ++i) {
            const uint32_t l = htonl(1000u + i);
            put(&l, 4);
        }
        // The count includes the closing zero: 14 for the 13 letters.
        const uint16_t count = htons(static_cast<uint16_t>(std::strlen(kName) + 1));
        put(&count, 2);
        put(kName, std::strlen(kName) + 1);
        // The length covers its own two bytes: 8 of header, 35 of mixed fields, 16 of longs and 16
        // of string make 75.
        const uint16_t length = htons(static_cast<uint16_t>(p - buffer));
        std::memcpy(buffer, &length, 2);
        benchmark::ClobberMemory();

        // Skips the length and the four bytes after it, so reading starts at the command. Fields
        // carry no tags, so the reads must follow the order and widths of the writes.
        const char* q = buffer + 6;
        auto get = [&q](void* v, size_t n) {
            std::memcpy(v, q, n);
            q += n;
        };
        uint16_t s16;
        uint32_t s32;
        uint8_t s8;
        get(&s16, 2);
        uint32_t sum = ntohs(s16);
        for (int i = 0; i < 5; ++i) {
            get(&s32, 4);
            get(&s16, 2);
            get(&s8, 1);
            sum += ntohl(s32) + ntohs(s16) + s8;
        }
        for (int i = 0; i < 4; ++i) {
            get(&s32, 4);
            sum += ntohl(s32);
        }
        get(&s16, 2);
        // The count just read has moved q to the text; strlen relies on the zero written with it
        // and gives 13.
        sum += static_cast<uint32_t>(std::strlen(q));
        benchmark::DoNotOptimize(sum);
    }
    // One item is one packet written and read, as in the other benchmark, so the two rates compare
    // directly.
    state.SetItemsProcessed(state.iterations());
}

} // namespace

BENCHMARK(BM_PacketWriteRead);
BENCHMARK(BM_MemcpyWriteRead);
