#pragma once
// The gate's skills and fast bar: the skill bag and the fast bar table the
// enter-map message carries, the skill points sent after it, and the
// answers to a skill upgrade (11: the skill one level up as a skill bag of
// kind 1, then the skill points one lower) and to a fast bar change (action
// 25, kept in the map's table for the next entry).
#include "tools/gate/GateMessage.h"

#include <array>
#include <cstdint>

namespace gixgate {

constexpr int kGateShortcuts = 36;

// A fast bar slot: 0 empty, 1 a bag cell, 2 a skill of the land list, 3 a
// skill of the life list.
struct GateShortcut {
    uint8_t type = 0;
    int16_t gridId = 0;
};

// The sample skills a character enters with: one per list kind, a skill
// without an icon and one the job may raise. A skill with a state puts
// that state (skilleff's row) on its caster for the fight's state time
// (GateFightTimes); its SP cost goes out as the bag entry's first value.
struct GateSkill {
    uint16_t id = 0;
    uint8_t level = 0;
    int16_t spCost = 0;
    uint8_t state = 0;
};
constexpr uint16_t kGateDefaultSkill = 1;
// Iron Skin (3) hardens its caster's skin: state 2 of the skill effects.
constexpr GateSkill kGateSkills[] = {{1, 1}, {3, 1, 30, 2}, {4, 1}, {5, 1}, {6, 1}};
// The job of a character made at the gate (job 4 may raise skill 4 up to
// level 20), and the skill points the gate gives after the entry.
constexpr int32_t kGateJob = 4;
constexpr int32_t kGateSkillPoints = 3;
constexpr int32_t kGateLifeSkillPoints = 2;

// The bag's apples in slot 0, skill 1 in slot 1, skill 3 in slot 2.
std::array<GateShortcut, kGateShortcuts> SampleShortcuts();
// The skill bag block (kind 0) of the sample skills at these levels.
void PutSampleSkillBag(GateMessage& message);
void PutShortcuts(GateMessage& message, const std::array<GateShortcut, kGateShortcuts>& shortcuts);
// The sample skill of that id, or null.
const GateSkill* FindGateSkill(int32_t id);
// 510 of one skill at that level, kind 1 (add or update).
GateMessage SkillUpdateMessage(uint32_t worldId, uint16_t skill, uint8_t level);

} // namespace gixgate
