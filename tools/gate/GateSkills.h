#pragma once
// The gate's skills and fast bar: the skill bag and the fast bar table the
// enter-map message carries, the skill points sent after it, and the
// answers to a skill upgrade (11: the skill one level up as a skill bag of
// kind 1, then the skill points one lower) and to a fast bar change (action
// 25, kept in the map's table for the next entry).
#include "tools/gate/GateMessage.h"

#include <array>
#include <cstdint>
#include <vector>

namespace gixgate {

constexpr int kGateShortcuts = 36;

// A fast bar slot: 0 empty, 1 a bag cell, 2 a skill of the land list, 3 a
// skill of the life list.
constexpr uint8_t kShortcutBagCell = 1;
constexpr uint8_t kShortcutLandSkill = 2;
constexpr uint8_t kShortcutLifeSkill = 3;
struct GateShortcut {
    uint8_t type = 0;
    int16_t gridId = 0;
};

// A skill a character enters with (world.lua's skills). A skill with a
// state puts that state (skilleff's row) on its caster for the fight's
// state time (GateFightTimes); its SP cost goes out as the bag entry's
// first value.
struct GateSkill {
    uint16_t id = 0;
    uint8_t level = 0;
    int16_t spCost = 0;
    uint8_t state = 0;
};

// The skills every character enters with, the first the default one, and
// the skill points the gate gives after the entry.
struct GateSkillBook {
    std::vector<GateSkill> known;
    int32_t points = 0;
    int32_t lifePoints = 0;

    // The skill of that id, or null.
    const GateSkill* Find(int32_t id) const;
};

// The job of a character made at the gate (job 4 may raise skill 4 up to
// level 20).
constexpr int32_t kGateJob = 4;

// The skill bag block (kind 0) of the book's skills at their levels.
void PutSkillBag(GateMessage& message, const GateSkillBook& book);
void PutShortcuts(GateMessage& message, const std::array<GateShortcut, kGateShortcuts>& shortcuts);
// 510 of one skill of the book at that level, kind 1 (add or update).
GateMessage SkillUpdateMessage(uint32_t worldId, const GateSkillBook& book, uint16_t skill, uint8_t level);

} // namespace gixgate
