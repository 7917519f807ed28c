#include "tools/gate/GateWorldFacts.h"

#include "tools/gate/GateGuild.h"
#include "tools/gate/GateKeeperFacts.h"
#include "tools/gate/GateLua.h"
#include "tools/gate/GateMap.h"
#include "tools/gate/GatePeople.h"
#include "tools/gate/GateSkills.h"
#include "tools/gate/GateWire.h"
#include "tools/gate/GateWorldWares.h"

#include "tables/GameRules.h"

#include <algorithm>
#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace gixgate {
namespace {

// A booth keeper in sight comes with his stall running: state 99, of the
// stall model 1.
constexpr uint8_t kStallState = 99;
constexpr uint8_t kStallModel = 1;
// The control types of a character in sight, by the words of the script;
// the words of a person's place in the guild and among the friends on
// shore, in the order of their roles.
constexpr const char* kKinds[] = {"player", "npc", "monster"};
constexpr const char* kGuildRoles[] = {"none", "member", "applicant"};
constexpr const char* kShoreRoles[] = {"none", "listed", "addable"};
// The roles a service of the gate finds a person or a thing in sight by
// (GatePeople.h, GateMap.h); "none" is no role.
constexpr const char* kPersonRoles[] = {"none", kGateBoothKeeper.data(), kGateMate.data(), kGateDeckhand.data()};
constexpr const char* kSightRoles[] = {"none", kGateShipAtSea.data(), kGateTender.data()};
constexpr uint8_t kCtrlTypes[] = {1, 2, 5};

// A role of the list into the text a service looks for; empty for none.
bool ReadRole(GateEntry& entry, std::span<const char* const> roles, std::string& role)
{
    size_t index = 0;
    if (!entry.Word("role", roles, index))
        return false;
    role = index == 0 ? std::string() : roles[index];
    return true;
}

// An item a person wears, in a slot no other item of his takes.
bool ReadWornItem(GateEntry& entry, const std::vector<GateWornItem>& before, GateWornItem& worn)
{
    if (!entry.Whole("slot", worn.slot, 0, kLookSlots - 1, true) || !entry.Whole("item", worn.item, 1, kSignedShortMax, true) ||
        !entry.Whole("endure", worn.endure, 0, kSignedShortMax) || !entry.Whole("forge_level", worn.forgeLevel, 0, kByteMax))
        return false;
    const auto taken = [&worn](const GateWornItem& other) { return other.slot == worn.slot; };
    return std::none_of(before.begin(), before.end(), taken) || entry.Fail("slot", "a slot no other item he wears takes");
}

bool ReadPerson(GateEntry& entry, lua_State* L, GatePerson& person, std::string& error)
{
    size_t guild = 0;
    size_t shore = 0;
    std::vector<GateWornItem> read;
    const bool ok = entry.Text("name", person.name, true) && entry.Whole("id", person.id, 1, kLongMax, true) &&
                    entry.Whole("job", person.job, 0, kIntMax, true) &&
                    entry.Whole("level", person.level, 1, kShortMax, true) && entry.Text("motto", person.motto) &&
                    entry.Whole("icon", person.icon, 0, kShortMax) &&
                    entry.Word("guild", kGuildRoles, guild) &&
                    entry.Flag("online", person.online) && entry.Word("shore", kShoreRoles, shore) &&
                    ReadRole(entry, kPersonRoles, person.role) && entry.Text("booth", person.boothName) &&
                    entry.Whole("type", person.type, 0, kSignedShortMax) &&
                    entry.Whole("hair", person.hair, 0, kSignedShortMax) &&
                    ReadEntries(L, "wears", entry.Where(), person.wears, error, [&](GateEntry& each, GateWornItem& worn) {
                        if (!ReadWornItem(each, read, worn))
                            return false;
                        read.push_back(worn);
                        return true;
                    });
    person.guild = static_cast<GateGuildRole>(guild);
    person.shore = static_cast<GateShoreRole>(shore);
    return ok;
}

// A place of the map, { x = ..., y = ... }, when given.
bool ReadPlace(lua_State* L, const char* name, int32_t& x, int32_t& y, std::string& error)
{
    lua_getfield(L, -1, name);
    bool ok = lua_isnil(L, -1);
    if (lua_istable(L, -1)) {
        GateEntry place(L, std::string("world.map.") + name, error);
        ok = place.Whole("x", x, kIntMin, kIntMax, true) && place.Whole("y", y, kIntMin, kIntMax, true);
    } else if (!ok) {
        error = std::string("world.map.") + name + " must be a place { x, y }";
    }
    lua_pop(L, 1);
    return ok;
}

// What a character in sight takes from the person it is.
bool TakePerson(GateEntry& entry, const GatePeople& people, const std::string& name, GateActor& actor)
{
    const GatePerson& person = GatePersonNamed(people, name);
    if (person.name.empty())
        return entry.Fail("person", "the name of one of world.people");
    actor.worldId = person.id;
    actor.name = person.name;
    actor.level = person.level;
    actor.motto = person.motto;
    actor.job = person.job;
    if (!person.boothName.empty()) {
        actor.stallName = person.boothName;
        actor.states = {{kStallState, kStallModel}};
    }
    return true;
}

// A guild of the list: { id, name, leader, motto, members, exp }.
bool ReadGuildFacts(GateEntry& entry, GateGuildFacts& guild)
{
    return entry.Whole("id", guild.id, 1, kLongMax, true) && entry.Text("name", guild.name, true) &&
           entry.Text("leader", guild.leader) && entry.Text("motto", guild.motto) &&
           entry.Whole("members", guild.members, 0, kShortMax) && entry.Whole("exp", guild.exp, 0, kWholeMax);
}

bool ReadBoardSlot(GateEntry& entry, GateBoardFacts& slot)
{
    return entry.Text("guild", slot.guild, true) && entry.Text("challenger", slot.challenger) &&
           entry.Whole("money", slot.money, 0, kLongMax);
}

// The leader saves the motto his guild window shows, and the window takes
// one of letters and digits only.
bool ReadOwnMotto(GateEntry& entry, std::string& motto)
{
    const auto isLetterOrDigit = [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    };
    return (entry.Text("motto", motto) && std::all_of(motto.begin(), motto.end(), isLetterOrDigit)) ||
           entry.Fail("motto", "letters and digits only, as the guild window takes a motto");
}

// world.guild: the player's guild, the others of the list and the board.
bool ReadGuilds(lua_State* L, GateGuildWorld& guilds, std::string& error)
{
    lua_getfield(L, -1, "guild");
    bool ok = lua_istable(L, -1);
    if (!ok) {
        error = "world.guild must be a table { id, name, motto, password, ..., others, board }";
    } else {
        GateEntry entry(L, "world.guild", error);
        ok = ReadGuildFacts(entry, guilds.own) && ReadOwnMotto(entry, guilds.own.motto) &&
             entry.Text("password", guilds.password, true) && entry.Text("crew", guilds.crew) &&
             entry.Whole("money", guilds.money, 0, kWholeMax) &&
             entry.Whole("founded_id", guilds.foundedId, 1, kLongMax, true) &&
             ReadEntries(L, "others", "world.guild", guilds.others, error, ReadGuildFacts) &&
             ReadEntries(L, "board", "world.guild", guilds.board, error, ReadBoardSlot);
        if (ok && guilds.board.size() > kGateBoardSlots) {
            error = "world.guild.board must have at most " + std::to_string(kGateBoardSlots) + " slots";
            ok = false;
        }
    }
    lua_pop(L, 1);
    return ok;
}

bool ReadActor(GateEntry& entry, lua_State* L, const GateOptions& world, GateActor& actor, std::string& error)
{
    std::string person;
    size_t kind = 0;
    int16_t type = 0;
    int16_t hair = 0;
    bool ship = false;
    bool leadsTeam = false;
    if (!entry.Text("person", person) ||
        (person.empty() ? !entry.Text("name", actor.name, true) || !entry.Whole("id", actor.worldId, 1, kLongMax, true)
                        : !TakePerson(entry, world.people, person, actor)))
        return false;
    const bool ok = entry.Whole("record", actor.chaId, 0, kSignedShortMax) && entry.Word("kind", kKinds, kind) &&
                    entry.Whole("x", actor.x, kIntMin, kIntMax, true) &&
                    entry.Whole("y", actor.y, kIntMin, kIntMax, true) &&
                    entry.Whole("angle", actor.angle, -32768, kSignedShortMax) &&
                    entry.Whole("level", actor.level, 1, kShortMax) && entry.Whole("type", type, 0, kSignedShortMax) &&
                    entry.Whole("hair", hair, 0, kSignedShortMax) && entry.Flag("ship", ship) &&
                    entry.Whole("title", actor.titleItem, 0, kSignedShortMax) &&
                    entry.Flag("leads_team", leadsTeam) && entry.Whole("event", actor.eventId, 0, kShortMax) &&
                    entry.Text("event_name", actor.eventName) && entry.Text("captain", actor.captain) &&
                    ReadRole(entry, kSightRoles, actor.role) && ReadCargo(entry, L, actor.cargo, error) &&
                    ReadSection(L, "drop", entry.Where(), error, [&](GateEntry& drop) {
                        return drop.Whole("id", actor.drop.worldId, 1, kLongMax, true) &&
                               drop.Whole("item", actor.drop.itemId, 1, kSignedShortMax, true);
                    });
    if (!ok)
        return false;
    actor.ctrlType = kCtrlTypes[kind];
    if (ship)
        BuildAsSloop(actor, world.wares.sloop);
    else
        actor.look = MakeGateLook(type, hair);
    // A member of the player's guild wears its line.
    if (!person.empty() && GatePersonNamed(world.people, person).guild == GateGuildRole::kMember) {
        const GateGuildFacts& ownGuild = world.guild.own;
        actor.guildId = ownGuild.id;
        actor.guildName = ownGuild.name;
        actor.guildMotto = ownGuild.motto;
    }
    if (leadsTeam)
        actor.teamLeaderId = actor.worldId;
    return true;
}

bool ReadGroundItem(GateEntry& entry, GateGroundItem& item)
{
    return entry.Whole("id", item.worldId, 1, kLongMax, true) && entry.Whole("item", item.itemId, 1, kSignedShortMax, true) &&
           entry.Whole("x", item.x, kIntMin, kIntMax, true) && entry.Whole("y", item.y, kIntMin, kIntMax, true) &&
           entry.Whole("after", item.sourceId, 0, kLongMax);
}

// world.map: its name, the start, the sea and the shore, who is in sight
// and what lies on the ground.
bool ReadMap(lua_State* L, const GateOptions& world, GateMap& map, std::string& error)
{
    lua_getfield(L, -1, "map");
    bool ok = lua_istable(L, -1);
    if (!ok) {
        error = "world.map must be a table { name, start, sea, shore, sight, ground }";
    } else {
        GateEntry entry(L, "world.map", error);
        ok = entry.Text("name", map.name, true) && ReadPlace(L, "start", map.x, map.y, error) &&
             ReadPlace(L, "sea", map.seaX, map.seaY, error) && ReadPlace(L, "shore", map.shoreX, map.shoreY, error) &&
             ReadEntries(L, "sight", "world.map", map.others, error,
                         [&](GateEntry& each, GateActor& actor) { return ReadActor(each, L, world, actor, error); }) &&
             ReadEntries(L, "ground", "world.map", map.groundItems, error, ReadGroundItem);
    }
    lua_pop(L, 1);
    return ok;
}

bool ReadSkill(GateEntry& entry, GateSkill& skill)
{
    return entry.Whole("id", skill.id, 1, kShortMax, true) && entry.Whole("level", skill.level, 1, kByteMax, true) &&
           entry.Whole("sp", skill.spCost, 0, kSignedShortMax) && entry.Whole("state", skill.state, 0, kByteMax);
}

// A fast bar slot of world.skills.shortcuts: { slot, item } holds the first
// cell of the kit's bag that holds the item, { slot, skill } a skill of the
// land list and { slot, life_skill } one of the life list, each one of the
// known skills.
bool ReadShortcut(GateEntry& entry, const GateKit& kit, const GateSkillBook& book,
                  std::array<GateShortcut, kGateShortcuts>& bar)
{
    size_t slot = 0;
    int16_t item = 0;
    uint16_t skill = 0;
    uint16_t lifeSkill = 0;
    if (!entry.Whole("slot", slot, 0, kGateShortcuts - 1, true) || !entry.Whole("item", item, 0, kSignedShortMax) ||
        !entry.Whole("skill", skill, 0, kShortMax) || !entry.Whole("life_skill", lifeSkill, 0, kShortMax))
        return false;
    if ((item != 0) + (skill != 0) + (lifeSkill != 0) != 1)
        return entry.Fail("one of item, skill and life_skill");
    if (bar[slot].type != 0)
        return entry.Fail("slot", "a slot no other shortcut takes");
    if (item != 0) {
        const auto cell = std::find_if(kit.bag.begin(), kit.bag.end(), [item](const GateItem& held) { return held.id == item; });
        if (cell == kit.bag.end())
            return entry.Fail("item", "an item of world.kit.bag");
        bar[slot] = {kShortcutBagCell, static_cast<int16_t>(cell - kit.bag.begin())};
        return true;
    }
    const uint16_t id = skill != 0 ? skill : lifeSkill;
    if (!book.Find(id))
        return entry.Fail(skill != 0 ? "skill" : "life_skill", "a skill of world.skills.known");
    bar[slot] = {skill != 0 ? kShortcutLandSkill : kShortcutLifeSkill, static_cast<int16_t>(id)};
    return true;
}

// world.skills: what every character enters with, its skill points and its
// fast bar.
bool ReadSkills(lua_State* L, const GateKit& kit, GateMap& map, std::string& error)
{
    return ReadSection(L, "skills", "world", error, [&](GateEntry& skills) {
        GateSkillBook book;
        std::array<GateShortcut, kGateShortcuts> bar{};
        std::vector<GateShortcut> read;
        if (!skills.Whole("points", book.points, 0, kIntMax) || !skills.Whole("life_points", book.lifePoints, 0, kIntMax) ||
            !ReadEntries(L, "known", skills.Where(), book.known, error, ReadSkill) ||
            !ReadEntries(L, "shortcuts", skills.Where(), read, error,
                         [&](GateEntry& entry, GateShortcut&) { return ReadShortcut(entry, kit, book, bar); }))
            return false;
        map.skills = std::move(book);
        map.shortcuts = bar;
        return true;
    });
}

// The characters the world names: whose friend list the shore starts, and
// the team fight's rivals.
bool ReadCharacterNames(lua_State* L, GateOptions& world, std::string& error)
{
    GateEntry entry(L, "world", error);
    return entry.Texts("shore_friends_of", world.shoreFriendsOf) &&
           entry.Texts("team_fight_rivals", world.teamFightRivals);
}

} // namespace

// Each person of a job of the game's job table, and of a name and an id
// no one else has: the services find people by them.
bool CheckPeople(const GatePeople& people, std::string& error)
{
    for (size_t i = 0; i < people.size(); ++i) {
        const GatePerson& person = people[i];
        const std::string where = "world.people[" + std::to_string(i + 1) + "]";
        if (person.job != 0 && std::string_view(GetJobName(person.job)) == GetJobName(0)) {
            error = where + ".job " + std::to_string(person.job) + " is not in the game's job table";
            return false;
        }
        for (size_t j = 0; j < i; ++j)
            if (people[j].name == person.name || people[j].id == person.id) {
                error = where + " has the name or the id of world.people[" + std::to_string(j + 1) + "]";
                return false;
            }
    }
    return true;
}

bool ReadWorldFacts(lua_State* L, GateOptions& options, std::string& error)
{
    lua_getglobal(L, "world");
    if (lua_isnil(L, -1)) {
        lua_pop(L, 1);
        return true;
    }
    bool ok = lua_istable(L, -1);
    if (!ok)
        error = "world must be a table";
    GateOptions read = options;
    ok = ok && ReadEntries(L, "people", "world", read.people, error,
                           [&](GateEntry& entry, GatePerson& person) { return ReadPerson(entry, L, person, error); }) && CheckPeople(read.people, error) &&
         ReadGuilds(L, read.guild, error) && ReadWares(L, read.wares, error) && ReadMap(L, read, read.map, error) &&
         ReadSkills(L, read.wares.kit, read.map, error) && ReadKeeperFacts(L, read.map, read.keeper, error) &&
         ReadCharacterNames(L, read, error);
    lua_pop(L, 1);
    if (ok)
        options = std::move(read);
    return ok;
}

} // namespace gixgate
