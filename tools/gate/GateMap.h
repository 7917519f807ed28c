#pragma once
// The test gate's map: where a character that begins play stands, what it
// carries, and who else is in sight. After a begin play (433) of one of the
// account's characters the gate sends the enter-map message (516) with the
// character and its boat, then one actor message (504) per character in
// sight. The messages are written field by field as the game protocol lays
// them out, with the gate's own writer.
#include "tools/gate/GateMessage.h"
#include "tools/gate/GateSkills.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace gixgate {

struct GateCharacter;

// The world id the playing character has in every map unless a test's map
// gives another; the group service knows it by the same CommID, so the
// client finds itself in member lists.
constexpr uint32_t kGatePlayerWorldId = 1001;

// The item in a bag cell; id 0 is an empty cell.
struct GateItem {
    int16_t id = 0;
    int16_t num = 0;
    // A ship licence carries three parameter words in a bag update.
    bool licence = false;
    // The item's energy; a trade licence holds its level there.
    int16_t energy = 0;
};

// A ship the shipyard built for the character: its world id, its name and
// the part choices (head, power, sign, cannon) it was built with.
struct GateShip {
    uint32_t worldId = 0;
    std::string name;
    std::array<uint8_t, 4> parts{};
};

// A built ship with its hold.
struct GateKitShip {
    GateShip ship;
    std::vector<GateItem> hold;
};

// What a character carries into the map: its bag, its sloop's hold, its
// money (attribute 8) and the ships built for it.
struct GateKit {
    std::vector<GateItem> bag;
    std::vector<GateItem> hold;
    uint32_t money = 0;
    std::vector<GateKitShip> ships;
};

// The trade licence of the sample item table, whose energy is the level of
// the sea-trade goods its holder may buy.
inline constexpr int16_t kGateTradeLicenceItem = 3500;

// The world's sloop (GateWares.h).
struct GateSloop;

// The cells of a bag update (stNetKitbag) in the order given, each with its
// item; the end mark is the caller's.
void PutBagCells(GateMessage& message, const std::vector<GateItem>& cells, const std::vector<int>& which);

// An item on the ground, by its record in the item table.
struct GateGroundItem {
    uint32_t worldId = 0;
    int16_t itemId = 0;
    int32_t x = 0;
    int32_t y = 0;
    // The monster whose death shows the item; 0 places it at once.
    uint32_t sourceId = 0;
};

// A character of the map as the actor record describes it. Positions are
// centimetres.
struct GateActor {
    static constexpr uint8_t kMonster = 5;

    uint32_t worldId = 0;
    // Its record in the character table.
    int32_t chaId = 0;
    std::string name;
    // 1 player, 2 NPC, 5 monster.
    uint8_t ctrlType = 1;
    int32_t x = 0;
    int32_t y = 0;
    int16_t angle = 0;
    // The appearance state: 1 alive, 5 dead.
    uint16_t state = 1;
    // The raw look (1626 bytes, MakeGateLook); empty for a ship, whose
    // parts follow.
    Bytes look;
    // A ship's seven part ids: pose, boat, header, body, engine, cannon,
    // equipment.
    std::vector<int16_t> shipParts;
    // The GM level; 0 for an ordinary player.
    uint8_t gmLevel = 0;
    // The level a character in sight comes with (attribute 0).
    uint16_t level = 5;
    // The texts shown about its head: the motto beside the name, the guild
    // line (a guild id of 0 is none).
    std::string motto{};
    uint32_t guildId = 0;
    std::string guildName{};
    std::string guildMotto{};
    // A booth keeper: the stall name over its head and the skill states it
    // comes with as (state id, level) pairs; state 99 is a running stall,
    // its level the stall model.
    std::string stallName{};
    std::vector<std::pair<uint8_t, uint8_t>> states{};
    // The title item in look slot 5 (0 = no title).
    int16_t titleItem = 0;
    // The CommID of the leader of its team (0 = none), the record's team id.
    uint32_t teamLeaderId = 0;
    // The map event it carries (a record of the sample event table; 0 none)
    // and the event's name over it.
    uint16_t eventId = 0;
    std::string eventName{};
    // A boat's captain, whose name the boat's label carries before the
    // boat's own; empty, the boat's own name stands there too.
    std::string captain{};
    // The job a player's character in sight comes with.
    int32_t job = kGateJob;
    // What a service finds it by (kGateShipAtSea, kGateTender); empty for
    // the others.
    std::string role{};
    // What a ship carries in its hold, cell by cell from the first.
    std::vector<GateItem> cargo{};
    // What a monster drops as it dies: its ground id and item; none for
    // item 0.
    GateGroundItem drop{};
};

// The other player's ship out at sea, which trades with the player's, and
// the harbour's tender moored at the quay, which carries the quay's event.
inline constexpr std::string_view kGateShipAtSea = "ship at sea";
inline constexpr std::string_view kGateTender = "tender";

struct GateMap {
    // The map's name in the map table.
    std::string name;
    // Where the player's character stands.
    int32_t x = 0;
    int32_t y = 0;
    uint32_t playerWorldId = kGatePlayerWorldId;
    uint32_t boatWorldId = 1002;
    // The player enters with a sloop of its own.
    bool withBoat = true;
    // Out at sea, where the sloop lies on the water when the player boards
    // it at the quay, and ashore, where the player steps off when the sloop
    // sails up to it.
    int32_t seaX = 0;
    int32_t seaY = 0;
    int32_t shoreX = 0;
    int32_t shoreY = 0;
    std::vector<GateActor> others;
    // The items lying on the ground as the player enters, sent after the
    // characters in sight.
    std::vector<GateGroundItem> groundItems;
    // The skills of the enter-map message's skill bag, and its fast bar
    // table (GateSkills.h), which action 25 changes for the next entry.
    GateSkillBook skills;
    std::array<GateShortcut, kGateShortcuts> shortcuts{};
};

// The character in sight with that role; an actor of world id 0 when none
// has it.
const GateActor& ActorWithRole(const GateMap& map, std::string_view role);
// The player's character (with the motto over its head) and its sloop as
// the actor records describe them, standing at that place.
GateActor PlayerActor(const GateMap& map, const GateCharacter& playing, int32_t x, int32_t y);
GateActor SloopActor(const GateMap& map, const GateSloop& sloop, const std::string& name, int32_t x, int32_t y);
// The actor becomes a sloop: the sloop's record and parts.
void BuildAsSloop(GateActor& actor, const GateSloop& sloop);
// A ship built for the character of that name, waiting at the harbour.
GateActor BuiltShipActor(const GateMap& map, const GateSloop& sloop, const std::string& captain, const GateShip& ship);
// The world id of the character of that name in sight; the player's for an
// empty name; 0 when no one of that name is in sight.
uint32_t WorldIdInSight(const GateMap& map, const std::string& name);

// 516 for the character (its raw look has its type id at bytes 2-3, its
// hair at 1624-1625) in the map, with that sloop of its own unless the map
// says otherwise; the character is the main one, of its level and GM level,
// and carries the kit.
GateMessage EnterMapMessage(const GateMap& map, const GateSloop& sloop, const GateKit& kit,
                            const GateCharacter& playing);
// 516 refused with that code.
GateMessage EnterMapRefusal(uint16_t code);
// The actor record of the character, with its five blocks.
GateMessage& WriteActor(GateMessage& message, const GateActor& actor);
// 504 for a character coming into sight, standing (pose kind 0); SeeType 1
// shows one of the player's own characters again.
GateMessage ActorCreateMessage(const GateActor& actor, uint8_t seeType = 0);
// 504 of one of the player's own characters (SeeType 1): shown again where
// the record places it, its attributes and skill states as they are.
GateMessage OwnActorShownMessage(const GateActor& actor);
// 532: the player's own boat, a sloop, is made again, or made, with that
// hold.
GateMessage ActorRefreshMessage(const GateActor& boat, const GateSloop& sloop, const std::vector<GateItem>& hold);
// 505 (with the hide flag) or 533: the character leaves sight.
GateMessage ActorDestroyMessage(uint32_t worldId, uint8_t hideFlag);
GateMessage ActorRemoveMessage(uint32_t worldId);
// The scripted updates of a character: 509 one attribute, 511 one skill
// state, 531 the default skill, 524 the team id.
GateMessage AttrMessage(uint32_t worldId, uint8_t type, uint8_t attr, int32_t value);
GateMessage SkillStateMessage(uint32_t worldId, uint8_t state, uint8_t level);
// 511 of all the states (id, level) the character has: those left out end.
GateMessage SkillStatesMessage(uint32_t worldId, const std::vector<std::pair<uint8_t, uint8_t>>& states);
GateMessage SkillNoticeMessage(uint16_t skill);
GateMessage TeamIdMessage(uint32_t worldId, uint32_t teamId);

} // namespace gixgate
