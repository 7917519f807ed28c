#include "net/NetCommands.h"
#include "net/NetIF.h"
#include "net/NetParsers.h"

#include <algorithm>
#include <iterator>

namespace {

struct ParserEntry {
    uint16_t cmd;
    int (*parse)(RPacket& packet);
};

// Sorted by id. The keep-alive and ping commands never get here: the
// transport's threads answer them. Sub-command words have no entry, so a
// packet that starts with one is dropped like any unknown id.
constexpr ParserEntry kParsers[] = {
    {CMD_SC_CHALLENGE, SC_Challenge},
};

static_assert(std::is_sorted(std::begin(kParsers), std::end(kParsers),
                             [](const ParserEntry& a, const ParserEntry& b) { return a.cmd < b.cmd; }));

} // namespace

int NetIF::DispatchPacket(jzr::DataSocket* /*datasock*/, RPacket& packet)
{
    if (!packet.HasBuffer())
        return 0;
    const uint16_t cmd = packet.ReadCmd();
    const auto* entry = std::lower_bound(std::begin(kParsers), std::end(kParsers), cmd,
                                         [](const ParserEntry& e, uint16_t id) { return e.cmd < id; });
    if (entry == std::end(kParsers) || entry->cmd != cmd)
        return 0;
    return entry->parse(packet);
}
