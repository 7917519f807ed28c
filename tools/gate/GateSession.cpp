// The test gate's mate in private chat sessions. The group service opens a
// session with the mate (5406) and forgets it when the player leaves (6409);
// this keeps the ids of the sessions the mate was asked into, so the mate can say a line in the
// newest one (5407) or leave it (5409), on a test's call or on a chat
// trigger's line of that command.
#include "tools/gate/Gate.h"
#include "net/NetCommands.h"
#include "tools/gate/GateGroup.h"

#include <algorithm>

namespace gixgate {
namespace {

// A 6406 request names the mate among the people to talk to.
bool AsksForMate(GatePacket request, const std::string& mate)
{
    const uint8_t count = request.Byte();
    for (uint8_t i = 0; i < count; ++i)
        if (request.String() == mate)
            return true;
    return false;
}

} // namespace

struct Gate::SessionService {
    std::mutex lock;
    std::vector<uint32_t> withMate;
};

void Gate::_InstallSessionHandlers()
{
    m_sessionService = std::make_shared<SessionService>();
    SessionService* sessions = m_sessionService.get();

    const std::string mate = GatePersonWithRole(m_options.people, kGateMate).name;
    Join(CMD_CP_CHAT_SESSION_CREATE, GateStep::kMateSessions, [sessions, mate](GatePacket& packet, GateTurn& turn) {
        if (turn.sessionMade == 0 || !AsksForMate(packet, mate))
            return;
        std::lock_guard<std::mutex> hold(sessions->lock);
        sessions->withMate.push_back(turn.sessionMade);
    });
    Join(CMD_CP_CHAT_SESSION_LEAVE, GateStep::kMateSessions, [sessions](GatePacket& packet, GateTurn&) {
        const uint32_t id = packet.Long();
        std::lock_guard<std::mutex> hold(sessions->lock);
        std::erase(sessions->withMate, id);
    });
    Join(CMD_CS_SAY, GateStep::kMateSessions,
         [this](GatePacket& packet, GateTurn& turn) { turn.Add(_SessionTrigger(packet.String())); });
}

std::optional<GateMessage> Gate::_MateSessionLine(uint16_t cmd, const std::string& text)
{
    std::lock_guard<std::mutex> hold(m_sessionService->lock);
    std::vector<uint32_t>& withMate = m_sessionService->withMate;
    if (withMate.empty())
        return std::nullopt;
    const uint32_t id = withMate.back();
    GateMessage message(cmd);
    message.Long(id).Long(GatePersonWithRole(m_options.people, kGateMate).id);
    if (cmd == CMD_PC_CHAT_SESSION_SAY)
        message.String(text);
    else
        withMate.pop_back();
    return message;
}

std::vector<GateMessage> Gate::_SessionTrigger(const std::string& text)
{
    std::vector<GateChatLine> lines;
    {
        std::lock_guard<std::mutex> hold(m_lock);
        const auto found = m_options.chatTriggers.find(text);
        if (found == m_options.chatTriggers.end())
            return {};
        lines = found->second;
    }
    std::vector<GateMessage> messages;
    for (const GateChatLine& line : lines)
        if (line.cmd == CMD_PC_CHAT_SESSION_SAY || line.cmd == CMD_PC_CHAT_SESSION_LEAVE)
            if (std::optional<GateMessage> message = _MateSessionLine(line.cmd, line.text))
                messages.push_back(*message);
    return messages;
}

bool Gate::MateSaysInSession(const std::string& text)
{
    const std::optional<GateMessage> line = _MateSessionLine(CMD_PC_CHAT_SESSION_SAY, text);
    return line && Send(*line);
}

} // namespace gixgate
