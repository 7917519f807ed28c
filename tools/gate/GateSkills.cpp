/*
 * Writes the skill bag and fast bar blocks for a message and answers skill upgrades and fast bar
 * changes. An entry copies levels and points from the book into a service shared by the handlers.
 * Upgrades then change those copies under the service's lock, while the fast bar lives in the
 * gate's map options under the gate's lock. An upgrade before the first entry finds no levels and
 * so gets no reply.
 */
#include "tools/gate/GateSkills.h"

#include "tools/gate/Gate.h"
#include "tools/gate/GatePeople.h"
#include "tools/gate/GateWire.h"
#include "net/NetCommands.h"

#include <map>

namespace gixgate {
namespace {

constexpr uint8_t kBagReplace = 0;
constexpr uint8_t kBagUpdate = 1;

// A skill the book lacks is still written, with an SP cost of 0, so an entry has the same length
// either way and the reader stays in step.
void PutSkillEntry(GateMessage& message, const GateSkillBook& book, uint16_t skill, uint8_t level)
{
    const GateSkill* known = book.Find(skill);
    const int16_t spCost = known ? known->spCost : 0;
    message.Short(skill).Byte(1).Byte(level).Short(static_cast<uint16_t>(spCost)).Short(0).Short(0).Long(0).Short(0);
}

// The book's first skill; none in an empty book.
uint16_t DefaultSkill(const GateSkillBook& book) { return book.known.empty() ? 0 : book.known.front().id; }

} // namespace

// The pointer leads into the book's own vector and holds as long as that vector is unchanged. With
// duplicate ids the first one wins.
const GateSkill* GateSkillBook::Find(int32_t id) const
{
    for (const GateSkill& skill : known)
        if (skill.id == id)
            return &skill;
    return nullptr;
}

void PutSkillBag(GateMessage& message, const GateSkillBook& book)
{
    // An empty book still gives a whole header: default skill 0, the kind and a count of 0.
    message.Short(DefaultSkill(book)).Byte(kBagReplace).Short(static_cast<uint16_t>(book.known.size()));
    for (const GateSkill& skill : book.known)
        PutSkillEntry(message, book, skill.id, skill.level);
}

void PutShortcuts(GateMessage& message, const std::array<GateShortcut, kGateShortcuts>& shortcuts)
{
    // No count goes ahead of the slots; a slot is known by its place alone, so empty ones are
    // written too: 36 slots of 3 bytes.
    for (const GateShortcut& shortcut : shortcuts)
        message.Byte(shortcut.type).Short(static_cast<uint16_t>(shortcut.gridId));
}

GateMessage SkillUpdateMessage(uint32_t worldId, const GateSkillBook& book, uint16_t skill, uint8_t level)
{
    GateMessage message(CMD_SC_SYN_SKILLBAG);
    message.Long(worldId).Short(DefaultSkill(book)).Byte(kBagUpdate).Short(1);
    PutSkillEntry(message, book, skill, level);
    return message;
}

// The levels and points of the character playing; every entry starts them
// afresh from the book.
struct Gate::SkillService {
    explicit SkillService(const GateSkillBook& skills) : book(skills) {}

    // A const copy, read without the lock; the lock guards the world id, levels and points.
    const GateSkillBook book;
    std::mutex lock;
    uint32_t worldId = 0;
    std::map<uint16_t, uint8_t> levels;
    int32_t points = 0;

    std::vector<GateMessage> Enter(uint32_t playerId, int32_t job)
    {
        std::lock_guard<std::mutex> hold(lock);
        worldId = playerId;
        // Cleared first, so levels raised since an earlier entry do not carry over.
        levels.clear();
        for (const GateSkill& skill : book.known)
            levels[skill.id] = skill.level;
        points = book.points;
        return {AttrMessage(worldId, kKindChange, kAttrJob, job),
                AttrMessage(worldId, kKindChange, kAttrSkillPoint, points),
                AttrMessage(worldId, kKindChange, kAttrLifeSkillPoint, book.lifePoints)};
    }

    // A skill the character has goes one level up while points are left.
    std::vector<GateMessage> Upgrade(GatePacket& packet)
    {
        const uint16_t skill = packet.Short();
        const uint8_t steps = packet.Byte();
        std::lock_guard<std::mutex> hold(lock);
        auto found = levels.find(skill);
        // Checked before anything changes, so a refused request costs no point. With level 3 and 2
        // points, an accepted one leaves level 4 and 1 point.
        if (packet.IsShort() || found == levels.end() || steps != 1 || points <= 0)
            return {};
        ++found->second;
        --points;
        return {SkillUpdateMessage(worldId, book, skill, found->second),
                AttrMessage(worldId, kKindChange, kAttrSkillPoint, points)};
    }
};

void Gate::_InstallSkillHandlers()
{
    m_skills = std::make_shared<SkillService>(m_options.map.skills);
    auto skills = m_skills;
    Join(CMD_CS_BEGIN_PLAY, GateStep::kSkills, [this, skills](GatePacket&, GateTurn& turn) {
        if (!turn.entered)
            return;
        uint32_t playerId = 0;
        int32_t job = 0;
        {
            // The gate's lock ends with this block, before Enter takes the service's own, so the
            // two are not held together. With no character playing the job stays 0.
            std::lock_guard<std::mutex> hold(m_lock);
            playerId = m_options.map.playerWorldId;
            if (const GateCharacter* playing = _Playing())
                job = GateJobNumber(playing->job).value_or(0);
        }
        turn.Add(skills->Enter(playerId, job));
    });
    Serve(CMD_CS_SKILL_UPGRADE, GateStep::kSkills, [skills](GatePacket& packet) { return skills->Upgrade(packet); });
    // The fast bar's changes, kept for the next entry, answered by nothing.
    Serve(CMD_CS_BEGIN_ACTION, GateStep::kSkills, [this](GatePacket& packet, GateTurn& turn) {
        packet.Long();
        packet.Long();
        if (packet.Byte() != kActionShortcut)
            return;
        // Answered before the slot is checked, so a short packet or a slot above 35 also gets an
        // empty answer and leaves the table as it was.
        turn.Answer({});
        const uint8_t slot = packet.Byte();
        const uint8_t type = packet.Byte();
        const int16_t gridId = static_cast<int16_t>(packet.Short());
        if (packet.IsShort() || slot >= kGateShortcuts)
            return;
        std::lock_guard<std::mutex> hold(m_lock);
        m_options.map.shortcuts[slot] = {type, gridId};
    });
}

} // namespace gixgate
