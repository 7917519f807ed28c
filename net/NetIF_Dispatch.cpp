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
    {CMD_SC_ACTOR_DESTROY, SC_ActorDestroy},
    {CMD_SC_SYN_ATTR, SC_SynAttr},
    {CMD_SC_SYN_SKILLBAG, SC_SynSkillBag},
    {CMD_SC_SYN_SKILLSTATE, SC_SynSkillState},
    {CMD_SC_CHA_VALUE, SC_ChaValue},
    {CMD_SC_SKILL_NOTICE, SC_SkillNotice},
    {CMD_SC_ACTOR_REMOVE, SC_ActorRemove},
    {CMD_SC_CONFIRM_QUESTION, SC_ConfirmQuestion},
    {CMD_SC_LOGIN, SC_Login},
    {CMD_SC_BEGIN_PLAY, SC_BeginPlay},
    {CMD_SC_END_PLAY, SC_EndPlay},
    {CMD_SC_NEW_CHA, SC_NewCha},
    {CMD_SC_DEL_CHA, SC_DelCha},
    {CMD_SC_CHALLENGE, SC_Challenge},
    {CMD_SC_DOUBLEPWD_CREATE_RESULT, SC_DoublePwdCreate},
    {CMD_SC_DOUBLEPWD_ALTER_RESULT, SC_DoublePwdAlter},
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
