#pragma once
// The people of the sample world, as world.lua lists them: each with the
// CommID, job, level, motto and icon every answer of the gate gives (the
// guild roster and applicants, the friends on shore, a friend's details, a
// team member, the team fight challenge, a player in sight), where he
// stands in the player's guild and among the player's friends, and the
// role a service of the gate knows him by. A character of the world's
// accounts is not listed: it has the job and the level its account gives it.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace gixgate {

// Where a person stands in the player's guild (GateGuild.h).
enum class GateGuildRole : uint8_t { kNone, kMember, kApplicant };
// Where a person stands among the friends on shore (GateSocial.h): on the
// player's friend list at entry, or one the player may add.
enum class GateShoreRole : uint8_t { kNone, kListed, kAddable };

// An item a person wears in a slot of his look (0 to 9): its record in the
// item table, its durability and its forge level.
struct GateWornItem {
    uint8_t slot = 0;
    int16_t item = 0;
    int16_t endure = 0;
    uint8_t forgeLevel = 0;
};

struct GatePerson {
    std::string name;
    // The CommID of the group service and the friend list; a person in
    // sight of the start has it as his world id too.
    uint32_t id = 0;
    // The job's number in the game's job table.
    int32_t job = 0;
    uint16_t level = 0;
    std::string motto;
    uint16_t icon = 0;
    GateGuildRole guild = GateGuildRole::kNone;
    bool online = false;
    GateShoreRole shore = GateShoreRole::kNone;
    // What a service finds him by: kGateBoothKeeper, kGateMate,
    // kGateDeckhand; empty for the others.
    std::string role;
    // The booth a booth keeper runs.
    std::string boothName;
    // How he looks as a teammate: his body type, hair and what he wears.
    int16_t type = 0;
    int16_t hair = 0;
    std::vector<GateWornItem> wears;
};

using GatePeople = std::vector<GatePerson>;

// The sailor in sight of the start who keeps the booth and trades; the
// second player of the group service; the harbour's deckhand.
inline constexpr std::string_view kGateBoothKeeper = "booth keeper";
inline constexpr std::string_view kGateMate = "mate";
inline constexpr std::string_view kGateDeckhand = "deckhand";

// The person of that name, of that role or of that id; a person with no name and id 0
// when the world has none.
const GatePerson& GatePersonNamed(const GatePeople& people, std::string_view name);
const GatePerson& GatePersonWithRole(const GatePeople& people, std::string_view role);
const GatePerson& GatePersonWithId(const GatePeople& people, uint32_t id);
// The job of the person of that name; kGateJob for anyone else.
int32_t GateJobOf(const GatePeople& people, std::string_view name);
// That job's name, as the job table gives it.
const char* GateJobNameOf(const GatePeople& people, std::string_view name);
// The number of the job of that name in the game's job table; nothing for
// a name the table does not hold.
std::optional<int32_t> GateJobNumber(std::string_view jobName);

} // namespace gixgate
