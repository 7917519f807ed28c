// 100,000 received packets (moves of eight points, 508 kind 1, with
// attribute updates, 509, and local says, 501, mixed in), cut as the
// receiver cuts them (64 packets sharing one receive buffer and its receive
// tick), through the packet queue (PKQueue::AddPacket, PeekPacket),
// NetIF::DispatchPacket and the parsers on the main thread, without a
// current scene (so every handler
// returns at once) and with the logs off; against it a plain loop that reads
// the same fields from the same bytes. Goal: the time per packet through the
// queue is at most 4x the plain loop's. The queue is also measured with the
// logs on, as the protocol logs then cost; that run counts the log lines a
// packet writes (`lines_per_packet`), so that its time per packet can be
// set against as many lines alone (base_bench's BM_LG).
#include "base/LG.h"
#include "jzr/Buffers.h"
#include "jzr/RpcMgr.h"
#include "net/NetCommands.h"
#include "net/NetIF.h"
#include "platform/Tick.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kPackets = 100000;
constexpr int kMovePoints = 8;
// Packets queued before the main thread takes them.
constexpr int kBatch = 64;

using Bytes = std::vector<uint8_t>;

void Put(Bytes& bytes, uint32_t value, int width)
{
    for (int b = width - 1; b >= 0; --b)
        bytes.push_back(static_cast<uint8_t>(value >> (8 * b)));
}

Bytes MovePacket(uint32_t serial)
{
    Bytes bytes;
    Put(bytes, CMD_SC_ACTION, 2);
    Put(bytes, 2003, 4);
    Put(bytes, serial, 4);
    Put(bytes, 1, 1);
    Put(bytes, 1, 2);
    Put(bytes, 0, 2);
    Put(bytes, kMovePoints * 8, 2);
    for (int i = 0; i < kMovePoints; ++i)
        for (uint32_t value : {22000u + 100u * static_cast<uint32_t>(i), 18000u})
            for (int b = 0; b < 4; ++b)
                bytes.push_back(static_cast<uint8_t>(value >> (8 * b)));
    return bytes;
}

Bytes AttrPacket()
{
    Bytes bytes;
    Put(bytes, CMD_SC_SYN_ATTR, 2);
    Put(bytes, 2003, 4);
    Put(bytes, 2, 1);
    Put(bytes, 2, 2);
    for (uint32_t attr : {1u, 2u}) {
        Put(bytes, attr, 1);
        Put(bytes, 90, 4);
    }
    return bytes;
}

Bytes SayPacket()
{
    Bytes bytes;
    Put(bytes, CMD_SC_SAY, 2);
    Put(bytes, 2003, 4);
    const std::string text = "Fair weather today";
    Put(bytes, static_cast<uint32_t>(text.size() + 1), 2);
    bytes.insert(bytes.end(), text.begin(), text.end());
    bytes.push_back(0);
    return bytes;
}

// Eight moves, then an attribute update and a say, over and over.
const std::vector<Bytes>& Packets()
{
    static const std::vector<Bytes> packets = [] {
        std::vector<Bytes> all;
        for (int i = 0; i < kPackets; ++i) {
            const int slot = i % 10;
            all.push_back(slot == 8 ? AttrPacket() : slot == 9 ? SayPacket() : MovePacket(static_cast<uint32_t>(i)));
        }
        return all;
    }();
    return packets;
}

// The packets as the receiver hands them on: each batch shares one buffer,
// each packet its length field, RPC value and bytes, and the batch's receive
// tick.
std::vector<RPacket> ReceivedPackets(NetIF& net)
{
    const std::vector<Bytes>& packets = Packets();
    const uint32_t head = net.GetHeadSize();
    std::vector<RPacket> received;
    received.reserve(packets.size());
    for (size_t first = 0; first < packets.size(); first += kBatch) {
        const size_t end = std::min(packets.size(), first + kBatch);
        size_t total = 0;
        for (size_t i = first; i < end; ++i)
            total += head + packets[i].size();
        RPacket buffer(&net);
        buffer.SetBuffer(jzr::PacketBufferHeap().Get(total));
        auto* at = reinterpret_cast<uint8_t*>(buffer.GetPacketAddr());
        const uint32_t tick = platform::GetTickCount();
        uint32_t offset = 0;
        for (size_t i = first; i < end; ++i) {
            const uint32_t length = static_cast<uint32_t>(head + packets[i].size());
            jzr::WriteBigEndian(at + offset, length, 2);
            jzr::WriteBigEndian(at + offset + 2, jzr::kRpcPlain, 4);
            std::memcpy(at + offset + head, packets[i].data(), packets[i].size());
            RPacket packet(buffer);
            packet.SetStartOffset(offset);
            packet.ReadLength();
            packet.SetRecvTick(tick);
            received.push_back(packet);
            offset += length;
        }
    }
    return received;
}

// The lines of every log file in the folder.
size_t CountLines(const std::filesystem::path& folder)
{
    size_t lines = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (!entry.is_regular_file())
            continue;
        std::ifstream in(entry.path(), std::ios::binary);
        lines += size_t(std::count(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>(), '\n'));
    }
    return lines;
}

void RunThroughQueue(benchmark::State& state, bool logs)
{
    const std::filesystem::path logDir =
        std::filesystem::temp_directory_path() / ("NetDispatchBench_" + std::to_string(::getpid()));
    std::filesystem::create_directories(logDir);
    LG_SetDir(logDir.string().c_str());
    LG_Enable(logs);
    NetIF net;
    std::vector<RPacket> packets = ReceivedPackets(net);
    for (auto _ : state) {
        int queued = 0;
        for (RPacket& packet : packets) {
            net.AddPacket(nullptr, packet);
            if (++queued == kBatch) {
                net.PeekPacket(0);
                queued = 0;
            }
        }
        net.PeekPacket(0);
    }
    state.SetItemsProcessed(state.iterations() * kPackets);
    LG_Enable(false);
    LG_CloseAll();
    state.counters["lines_per_packet"] =
        double(CountLines(logDir)) / double(state.iterations() * kPackets);
    std::filesystem::remove_all(logDir);
}

void BM_QueueAndParsers(benchmark::State& state) { RunThroughQueue(state, false); }
void BM_QueueAndParsersWithLogs(benchmark::State& state) { RunThroughQueue(state, true); }

uint32_t ReadBig(const uint8_t*& at, int width)
{
    uint32_t value = 0;
    for (int b = 0; b < width; ++b)
        value = (value << 8) | *at++;
    return value;
}

// The same fields read straight from the bytes, summed so that nothing is
// optimised away.
void BM_PlainLoop(benchmark::State& state)
{
    const std::vector<Bytes>& packets = Packets();
    for (auto _ : state) {
        uint64_t sum = 0;
        for (const Bytes& bytes : packets) {
            const uint8_t* at = bytes.data();
            const uint32_t cmd = ReadBig(at, 2);
            sum += ReadBig(at, 4);
            if (cmd == CMD_SC_ACTION) {
                sum += ReadBig(at, 4) + ReadBig(at, 1) + ReadBig(at, 2) + ReadBig(at, 2);
                const uint32_t length = ReadBig(at, 2);
                for (uint32_t i = 0; i + 4 <= length; i += 4, at += 4)
                    sum += uint32_t{at[0]} | uint32_t{at[1]} << 8 | uint32_t{at[2]} << 16 | uint32_t{at[3]} << 24;
            } else if (cmd == CMD_SC_SYN_ATTR) {
                sum += ReadBig(at, 1);
                const uint32_t count = ReadBig(at, 2);
                for (uint32_t i = 0; i < count; ++i)
                    sum += ReadBig(at, 1) + ReadBig(at, 4);
            } else {
                const uint32_t length = ReadBig(at, 2);
                sum += std::string(reinterpret_cast<const char*>(at), length).size();
            }
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kPackets);
}

} // namespace

BENCHMARK(BM_PlainLoop)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QueueAndParsers)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QueueAndParsersWithLogs)->Unit(benchmark::kMillisecond)->Iterations(1);

BENCHMARK_MAIN();
