// The messages of the gate's map: entering it, characters coming into and
// leaving sight, and the scripted updates of a character.
#include "tools/gate/GateMap.h"

#include "net/NetCommands.h"

#include "tools/gate/Gate.h"
#include "tools/gate/GateBag.h"
#include "tools/gate/GateItems.h"
#include "tools/gate/GateShip.h"
#include "tools/gate/GateWares.h"
#include "tools/gate/GateWire.h"

#include <algorithm>
#include <span>

namespace gixgate {
namespace {

// WriteActor closes the record with this many zero shorts, the appended-look slots that stay empty
// here.
constexpr int kAppendParts = 4;
// Stands where the next cell's index would be, so the reader knows the cells are over. PutBagCells
// leaves it to its caller, and PutBag writes it once after the last cell.
constexpr uint16_t kEndOfBag = 0xFFFF;

constexpr uint16_t kSlash = 1;
// Goes out twice for each item, so the two durability fields are equal.
constexpr int16_t kDurability = 100;

// The second copies of the maxima and values 31 to 46, which the ship form
// shows with its check box ticked (the trade's and a stranger's view).
constexpr uint8_t kSecondCopy = 25;
// The ship form shows this divided by the attack interval as the speed.
constexpr int32_t kSpeedScale = 100000;
// An own character shown again.
constexpr uint8_t kSeeOwn = 1;
// The control type of a player's character.
constexpr uint8_t kCtrlPlayer = 1;

// Reads two bytes, low byte first: 0x34 followed by 0x12 gives 0x1234. A look too short to hold
// both bytes, such as a ship's empty one, gives 0 instead of a read past its end.
int16_t Little16(const Bytes& bytes, size_t at)
{
    if (bytes.size() < at + 2)
        return 0;
    // The bytes widen to int before the shift, so the high one is not lost. The cast makes 0xFFFF
    // come out as -1.
    return static_cast<int16_t>(bytes[at] | (bytes[at + 1] << 8));
}

// The look block: a full look (sync kind 0) of a body by its type and
// hair with its title in the title slot, or a ship by its parts.
void PutLook(GateMessage& message, const GateActor& actor)
{
    // Ship parts decide the form, even when a raw look is present too. The number of parts is not
    // written, so the reader has to know how many to expect.
    if (!actor.shipParts.empty()) {
        message.Byte(kSynFull).Short(static_cast<uint16_t>(actor.chaId)).Byte(1);
        for (int16_t part : actor.shipParts)
            message.Short(static_cast<uint16_t>(part));
        return;
    }
    // Stays empty without a title; nothing else the character wears is passed on.
    std::vector<GateWornItem> wears;
    if (actor.titleItem != 0)
        wears.push_back({kTitleSlot, actor.titleItem});
    PutBodyLook(message, Little16(actor.look, kLookTypeAt), Little16(actor.look, kLookHairAt), wears);
}

// An attribute list (kind 0) of those attributes and values.
void PutAttributeList(GateMessage& message, std::span<const std::pair<uint8_t, int32_t>> values)
{
    // The count must match the pairs that follow, since nothing else marks the end of the list.
    message.Byte(0).Short(static_cast<uint16_t>(values.size()));
    for (const auto& [attr, value] : values)
        message.Byte(attr).Long(static_cast<uint32_t>(value));
}

// The attributes a character comes with; job 0 for one without a job.
void PutAttributes(GateMessage& message, uint16_t level, int32_t hp, int32_t sp, int32_t job = 0)
{
    // The one hp and the one sp fill both the current and the largest value, so a character comes
    // into sight with full bars.
    const std::pair<uint8_t, int32_t> values[] = {
        {kAttrLevel, level}, {kAttrHP, hp}, {kAttrMaxHP, hp}, {kAttrSP, sp}, {kAttrMaxSP, sp}, {kAttrJob, job}};
    PutAttributeList(message, values);
}

// The sloop's attributes: the values of the sloop the shipyard shows, so
// that the ship form shows the same sloop wherever it opens: its hull and
// supply, attack, defence, range, sailing speed and firing rate, each value
// with its second copy, as nothing raises them.
void PutSloopAttributes(GateMessage& message, const GateSloop& sloop)
{
    const auto value = [](uint32_t each) { return static_cast<int32_t>(each); };
    const std::pair<uint8_t, int32_t> copied[] = {
        {kAttrMaxHP, value(sloop.hullMost)},      {kAttrMaxSP, value(sloop.supplyMost)},
        {kAttrMinAttack, value(sloop.attackFrom)}, {kAttrMaxAttack, value(sloop.attackTo)},
        {kAttrDefence, value(sloop.defence)},      {kAttrRange, value(sloop.range)},
        {kAttrMoveSpeed, value(sloop.speed)}};
    // Whole-number division: a firing rate of 40 gives an interval of 2500, which the form turns
    // back into 100000 / 2500 = 40. A rate that does not divide evenly comes back slightly off.
    // Rate 0 is kept apart because dividing by it is undefined.
    const int32_t interval = sloop.firingRate == 0 ? 0 : kSpeedScale / value(sloop.firingRate);
    // These four go out once. With the seven values below, each sent twice, the list has 4 + 14 =
    // 18 pairs.
    std::vector<std::pair<uint8_t, int32_t>> values = {
        {kAttrLevel, 1}, {kAttrHP, value(sloop.hull)}, {kAttrSP, value(sloop.supply)}, {kAttrAttackInterval, interval}};
    for (const auto& [attr, each] : copied) {
        values.emplace_back(attr, each);
        // The sum is computed as int and cast back to the attribute's byte; attribute 31, for
        // example, is repeated as 56.
        values.emplace_back(static_cast<uint8_t>(attr + kSecondCopy), each);
    }
    PutAttributeList(message, values);
}

// The player's own attributes: level, life and its money, and the values
// the attribute window shows (the five base values, attack, defence, hit,
// flee and the attack interval its speed comes from).
void PutPlayerAttributes(GateMessage& message, uint16_t level, uint32_t money)
{
    // Money goes through a signed value, but PutAttributeList casts it back to unsigned, so the
    // same 32 bits reach the wire even above the signed range.
    const std::pair<uint8_t, int32_t> values[] = {
        {kAttrLevel, level},
        {kAttrHP, kPlayerEntryHP},
        {kAttrMaxHP, kPlayerEntryHP},
        {kAttrSP, kPlayerEntrySP},
        {kAttrMaxSP, kPlayerEntrySP},
        {kAttrGold, static_cast<int32_t>(money)}, {25, 5}, {26, 5}, {27, 5}, {28, 5}, {29, 5}, {33, 10},
        {34, 14}, {35, 3}, {36, 12}, {37, 8}, {42, 1000}, {46, 2}};
    PutAttributeList(message, values);
}

// A whole bag (type 0) of those cells.
void PutBag(GateMessage& message, const std::vector<GateItem>& cells)
{
    // Collects the indexes of the cells in use, so that gaps in the bag survive. Ids 5, 0, 7 send
    // cells 0 and 2, each under its own index.
    std::vector<int> filled;
    for (size_t cell = 0; cell < cells.size(); ++cell)
        if (cells[cell].id != 0)
            filled.push_back(static_cast<int>(cell));
    // This is the size of the whole bag with its empty cells, not the number of cells written: 3
    // in a bag of three with two filled.
    message.Byte(0).Short(static_cast<uint16_t>(cells.size()));
    PutBagCells(message, cells, filled);
    message.Short(kEndOfBag);
}

} // namespace

// Fills in only what the playing character decides; guild, stall, team and title keep the defaults
// of GateActor. So does the level, which is not part of the actor record: EnterMapMessage takes it
// from the character and sends it among the attributes.
GateActor PlayerActor(const GateMap& map, const GateCharacter& playing, int32_t x, int32_t y)
{
    GateActor player;
    player.gmLevel = playing.gmLevel;
    player.worldId = map.playerWorldId;
    // The character's record comes from the type id in its raw look, so the two cannot disagree. A
    // look too short to hold it gives record 0.
    player.chaId = Little16(playing.look, kLookTypeAt);
    player.name = playing.name;
    player.motto = playing.motto;
    player.x = x;
    player.y = y;
    player.look = playing.look;
    return player;
}

// The captain is the bare character name, which WriteActor puts into the record's first name
// field. For a character named Ann the boat is "Ann's sloop" and that field says "Ann".
GateActor SloopActor(const GateMap& map, const GateSloop& sloop, const std::string& name, int32_t x, int32_t y)
{
    GateActor boat;
    boat.worldId = map.boatWorldId;
    boat.name = name + "'s sloop";
    boat.captain = name;
    boat.x = x;
    boat.y = y;
    BuildAsSloop(boat, sloop);
    return boat;
}

// Changes only what the actor looks like; its world id, names and place stay. The raw look must go
// as well as the parts come in, because ActorCreateMessage takes a player-controlled actor with a
// look for a person and would send a job with it.
void BuildAsSloop(GateActor& actor, const GateSloop& sloop)
{
    actor.chaId = sloop.record;
    actor.look.clear();
    actor.shipParts = sloop.parts;
}

// Starts from the sloop and replaces only world id and name, so a built ship has the sloop's
// record and parts, the character as captain, and the place where the player stands in the map.
GateActor BuiltShipActor(const GateMap& map, const GateSloop& sloop, const std::string& captain, const GateShip& ship)
{
    GateActor boat = SloopActor(map, sloop, captain, map.x, map.y);
    boat.worldId = ship.worldId;
    boat.name = ship.name;
    return boat;
}

// Each entry of which must be a valid index into cells, as it is used unchecked.
void PutBagCells(GateMessage& message, const std::vector<GateItem>& cells, const std::vector<int>& which)
{
    for (int cell : which) {
        const GateItem& item = cells[static_cast<size_t>(cell)];
        message.Short(static_cast<uint16_t>(cell)).Short(static_cast<uint16_t>(item.id));
        // An empty cell ends after its index and id, with no item fields behind them. PutBag
        // filters out id 0 beforehand, so this serves callers that list a cell to show it has
        // become empty.
        if (item.id < 1)
            continue;
        message.Short(static_cast<uint16_t>(item.num)).Short(kDurability).Short(kDurability);
        // The energy fills both of its fields, as the durability does above.
        message.Short(static_cast<uint16_t>(item.energy)).Short(static_cast<uint16_t>(item.energy));
        message.Byte(0).Byte(1).Long(0).Long(0);
        // The third parameter word of a ship licence, after the two zero longs that go out for
        // each item. The flag must be right for the item, since an extra or absent word shifts
        // everything behind it.
        if (item.licence)
            message.Long(0);
        message.Byte(0);
    }
}

// The actor record with its side, event, look, PK and appended-look blocks.
GateMessage& WriteActor(GateMessage& message, const GateActor& actor)
{
    // For a boat this is the captain's name, for anyone else the actor's own. The own name still
    // follows further on in the record.
    const std::string& commName = actor.captain.empty() ? actor.name : actor.captain;
    message.Long(static_cast<uint32_t>(actor.chaId)).Long(actor.worldId).Long(actor.worldId).String(commName);
    message.Byte(actor.gmLevel).Long(0).Byte(actor.ctrlType).String(actor.name).String(actor.motto).Short(0);
    message.Long(actor.guildId).String(actor.guildName).String(actor.guildMotto).String(actor.stallName);
    message.Short(actor.state).Long(static_cast<uint32_t>(actor.x)).Long(static_cast<uint32_t>(actor.y)).Long(0);
    message.Short(static_cast<uint16_t>(actor.angle)).Long(actor.teamLeaderId);
    message.Byte(0);
    // The event block starts here and repeats the world id; an event id of 0 with an empty name
    // means no event.
    message.Long(actor.worldId).Byte(0).Short(actor.eventId).String(actor.eventName);
    PutLook(message, actor);
    message.Byte(0);
    for (int part = 0; part < kAppendParts; ++part)
        message.Short(0);
    return message;
}

// The result refers into map.others, so it lives only as long as that map and its list stay
// unchanged. Callers check for world id 0 to see that nobody was found. An empty role matches the
// first actor without one.
const GateActor& ActorWithRole(const GateMap& map, std::string_view role)
{
    // Static, so that the reference returned for "not found" stays valid after the call.
    static const GateActor nobody{};
    const auto found = std::find_if(map.others.begin(), map.others.end(),
                                    [role](const GateActor& actor) { return actor.role == role; });
    return found == map.others.end() ? nobody : *found;
}

// Looks only among the others and takes the first match. The player is found by the empty name,
// not by its own, unless one of the others shares it.
uint32_t WorldIdInSight(const GateMap& map, const std::string& name)
{
    if (name.empty())
        return map.playerWorldId;
    for (const GateActor& actor : map.others)
        if (actor.name == name)
            return actor.worldId;
    return 0;
}

GateMessage EnterMapMessage(const GateMap& map, const GateSloop& sloop, const GateKit& kit,
                            const GateCharacter& playing)
{
    const std::string& name = playing.name;
    GateMessage message(CMD_SC_ENTER_MAP);
    // The leading short is the place where EnterMapRefusal writes its code; 0 lets the character
    // in.
    message.Short(0).Byte(0).Byte(0).Byte(0).Byte(0).String(map.name).Byte(1);
    WriteActor(message, PlayerActor(map, playing, map.x, map.y));
    PutSkillBag(message, map.skills);
    message.Byte(0);
    PutPlayerAttributes(message, playing.level, kit.money);
    PutBag(message, kit.bag);
    PutShortcuts(message, map.shortcuts);
    // Counts the character's boats: the sloop plus the built ships, so two built ships give 3.
    // Without a boat of its own the built ships are left out too, and the count is 0.
    const size_t ships = map.withBoat ? 1 + kit.ships.size() : 0;
    message.Byte(static_cast<uint8_t>(ships));
    // This must write exactly as many boats as counted above, each as record, attributes, hold and
    // a closing zero byte.
    if (map.withBoat) {
        WriteActor(message, SloopActor(map, sloop, name, map.x, map.y));
        PutSloopAttributes(message, sloop);
        PutBag(message, kit.hold);
        message.Byte(0);
        for (const GateKitShip& built : kit.ships) {
            WriteActor(message, BuiltShipActor(map, sloop, name, built.ship));
            // Built ships share the sloop's attributes; only the hold is their own.
            PutSloopAttributes(message, sloop);
            PutBag(message, built.hold);
            message.Byte(0);
        }
    }
    // Names the player's character, not a boat, as the main one.
    message.Long(map.playerWorldId);
    return message;
}

// The message ends after the code; none of the entry's other fields follow.
GateMessage EnterMapRefusal(uint16_t code)
{
    GateMessage message(CMD_SC_ENTER_MAP);
    message.Short(code);
    return message;
}

// The order is fixed: record, pose, attributes, then skill states. OwnActorShownMessage starts the
// same way but leaves both lists empty.
GateMessage ActorCreateMessage(const GateActor& actor, uint8_t seeType)
{
    GateMessage message(CMD_SC_ACTOR_CREATE);
    message.Byte(seeType);
    WriteActor(message, actor);
    message.Byte(0).Byte(0).Short(0);
    // A ship has control type 1 by default as well, so the type alone does not tell a person. Its
    // empty look does, and it then goes out with job 0.
    const bool person = actor.ctrlType == kCtrlPlayer && !actor.look.empty();
    PutAttributes(message, actor.level, kOthersEntryHP, 0, person ? actor.job : 0);
    // The count is one byte, so the list must stay within 255 states.
    message.Byte(static_cast<uint8_t>(actor.states.size()));
    for (const auto& [state, level] : actor.states)
        message.Byte(state).Byte(level);
    return message;
}

GateMessage OwnActorShownMessage(const GateActor& actor)
{
    GateMessage message(CMD_SC_ACTOR_CREATE);
    message.Byte(kSeeOwn);
    WriteActor(message, actor);
    message.Byte(0).Byte(0).Short(0);
    // An attribute change and a skill state list, both empty.
    return message.Byte(kKindChange).Short(0).Byte(0);
}

// After the leading zero long this carries the same sequence as one boat in EnterMapMessage:
// record, attributes, hold and a zero byte. Keep the two in step.
GateMessage ActorRefreshMessage(const GateActor& boat, const GateSloop& sloop, const std::vector<GateItem>& hold)
{
    GateMessage message(CMD_SC_ACTOR_REFRESH);
    message.Long(0);
    WriteActor(message, boat);
    PutSloopAttributes(message, sloop);
    PutBag(message, hold);
    message.Byte(0);
    return message;
}

GateMessage ActorDestroyMessage(uint32_t worldId, uint8_t hideFlag)
{
    GateMessage message(CMD_SC_ACTOR_DESTROY);
    message.Byte(hideFlag).Long(worldId);
    return message;
}

GateMessage ActorRemoveMessage(uint32_t worldId)
{
    GateMessage message(CMD_SC_ACTOR_REMOVE);
    message.Long(0).Long(worldId);
    return message;
}

// An attribute list of exactly one pair. Unlike PutAttributeList, which writes kind 0, it leaves
// the kind to the caller.
GateMessage AttrMessage(uint32_t worldId, uint8_t type, uint8_t attr, int32_t value)
{
    GateMessage message(CMD_SC_SYN_ATTR);
    message.Long(worldId).Byte(type).Short(1).Byte(attr).Long(static_cast<uint32_t>(value));
    return message;
}

// The message stands for the whole set of states, so sending one this way ends the character's
// others. Use SkillStatesMessage to keep several.
GateMessage SkillStateMessage(uint32_t worldId, uint8_t state, uint8_t level)
{
    return SkillStatesMessage(worldId, {{state, level}});
}

// An empty list is valid: it sends a count of 0 and so ends all the states.
GateMessage SkillStatesMessage(uint32_t worldId, const std::vector<std::pair<uint8_t, uint8_t>>& states)
{
    GateMessage message(CMD_SC_SYN_SKILLSTATE);
    message.Long(worldId).Byte(static_cast<uint8_t>(states.size()));
    for (const auto& [state, level] : states)
        message.Byte(state).Byte(level);
    return message;
}

GateMessage SkillNoticeMessage(uint16_t skill)
{
    GateMessage message(CMD_SC_SKILL_NOTICE);
    message.Long(0).Short(skill);
    return message;
}

GateMessage TeamIdMessage(uint32_t worldId, uint32_t teamId)
{
    GateMessage message(CMD_SC_CHA_VALUE);
    message.Long(worldId).Long(teamId);
    return message;
}

// A begin play that the world accepts is followed by the character's map;
// the services after it in the row know the character entered.
void Gate::_InstallMapHandlers()
{
    Serve(CMD_CS_BEGIN_PLAY, GateStep::kEntry, [this](GatePacket& packet, GateTurn& turn) {
        // Copied before _BeginPlay reads from the packet, so the name can still be read from the
        // start afterwards.
        GatePacket request = packet;
        std::vector<GateMessage> replies = _BeginPlay(packet);
        const std::string name = request.String();
        const std::vector<GateMessage> entry = _EnterMap(name);
        replies.insert(replies.end(), entry.begin(), entry.end());
        // Entering depends on the map messages alone. _EnterMap gives none when nobody is logged
        // in or the account has no such character, and the replies of _BeginPlay then go out by
        // themselves.
        turn.entered = !entry.empty();
        if (turn.entered) {
            // Locked only now, because _EnterMap takes the same mutex itself and std::mutex must
            // not be locked twice by one thread. The state is not needed here: the call creates it
            // on the first entry and reports through firstEntry whether it did.
            std::lock_guard<std::mutex> hold(m_lock);
            _StateOf(name, &turn.firstEntry);
        }
        turn.Answer(replies);
    });
}

// Takes what it needs under the lock, then builds the messages from its own copies with the lock
// released. An empty result means no entry, and m_playing then keeps its former value.
std::vector<GateMessage> Gate::_EnterMap(const std::string& name)
{
    GateCharacter playing;
    std::shared_ptr<GateBag> ledger;
    GateMap map;
    {
        std::lock_guard<std::mutex> hold(m_lock);
        const GateAccount* account = _LoggedIn();
        if (!account)
            return {};
        const auto cha = std::find_if(account->characters.begin(), account->characters.end(),
                                      [&](const GateCharacter& c) { return c.name == name; });
        if (cha == account->characters.end())
            return {};
        // From here on Player, PlayingCharacter and CharacterState answer for this character.
        m_playing = name;
        playing = _AsItPlays(*cha);
        ledger = m_ledger;
        map = m_options.map;
    }
    const GateWares& wares = m_options.wares;
    // A ledger supplies what the character carries; without one it carries the kit of the options.
    const GateKit kit = ledger ? ledger->Enter(playing.name, map.boatWorldId) : wares.kit;
    std::vector<GateMessage> messages{
        EnterMapMessage(map, wares.sloop, kit, playing)};
    // The others follow the enter-map message, so that the client has a map to put them in.
    for (const GateActor& other : map.others)
        messages.push_back(ActorCreateMessage(other));
    for (const GateGroundItem& item : map.groundItems)
        messages.push_back(ItemCreateMessage(item));
    return messages;
}

// From the next entry on, the kit comes from this ledger; a null one brings back the kit of the
// options.
void Gate::KeepLedger(std::shared_ptr<GateBag> ledger)
{
    std::lock_guard<std::mutex> hold(m_lock);
    m_ledger = std::move(ledger);
}

std::shared_ptr<GateBag> Gate::Ledger()
{
    std::lock_guard<std::mutex> hold(m_lock);
    return m_ledger;
}

// Sends the character into the map again, with its guild labels last. Nothing comes back before a
// first entry.
std::vector<GateMessage> Gate::EnterAgain()
{
    std::string playing;
    {
        // Only the name is read under the lock, which must be free again when _EnterMap takes it.
        std::lock_guard<std::mutex> hold(m_lock);
        playing = m_playing;
    }
    if (playing.empty())
        return {};
    std::vector<GateMessage> messages = _EnterMap(playing);
    const std::vector<GateMessage> labels = OwnGuildLabels();
    messages.insert(messages.end(), labels.begin(), labels.end());
    return messages;
}

std::optional<GateCharacter> Gate::PlayingCharacter()
{
    std::lock_guard<std::mutex> hold(m_lock);
    const GateCharacter* playing = _Playing();
    return playing ? std::optional<GateCharacter>(_AsItPlays(*playing)) : std::nullopt;
}

// Lays the motto and icon kept by the gate over those of the account; the rest stays the
// account's. The caller holds m_lock. It looks the state up without creating it, since a state
// made here would hide the first entry from _StateOf.
GateCharacter Gate::_AsItPlays(const GateCharacter& character)
{
    GateCharacter now = character;
    if (const auto kept = m_characters.find(character.name); kept != m_characters.end()) {
        now.motto = kept->second.motto;
        now.icon = kept->second.icon;
    }
    return now;
}

GatePlayer Gate::Player()
{
    std::lock_guard<std::mutex> hold(m_lock);
    const GateCharacter* playing = _Playing();
    // Without a playing character the name is empty, but the world id is still the map's.
    if (!playing)
        return {{}, m_options.map.playerWorldId};
    const GateCharacter now = _AsItPlays(*playing);
    return {now.name, m_options.map.playerWorldId, now.motto, now.icon};
}

GateCharacterState Gate::CharacterState()
{
    std::lock_guard<std::mutex> hold(m_lock);
    return _StateOf(m_playing);
}

// The change runs with m_lock held, so it must not call a Gate method that takes the lock, and
// must not keep the reference after it returns.
void Gate::ChangeCharacterState(const std::function<void(GateCharacterState&)>& change)
{
    std::lock_guard<std::mutex> hold(m_lock);
    change(_StateOf(m_playing));
}

// Finds the character's state or makes it on the first call, filled from the account and the
// options. The caller holds m_lock, also for as long as it uses the reference.
GateCharacterState& Gate::_StateOf(const std::string& name, bool* made)
{
    const auto [at, added] = m_characters.try_emplace(name);
    if (made)
        *made = added;
    // A state that exists is returned untouched, so changed mottos, friends and guilds outlast a
    // later entry.
    if (!added)
        return at->second;
    GateCharacterState& state = at->second;
    if (const GateAccount* account = _LoggedIn())
        for (const GateCharacter& character : account->characters)
            if (character.name == name) {
                state.motto = character.motto;
                state.icon = character.icon;
            }
    const GateGuildWorld& guild = m_options.guild;
    // The guild's leader is known by name, a member by its role among the people; anyone else
    // keeps the default guild id.
    if (guild.own.leader == name || GatePersonNamed(m_options.people, name).guild == GateGuildRole::kMember)
        state.guildId = guild.own.id;
    // An id of 0 means that nobody has the role.
    if (const GatePerson& mate = GatePersonWithRole(m_options.people, kGateMate); mate.id != 0)
        state.friends.insert(mate.id);
    const std::vector<std::string>& listedFor = m_options.shoreFriendsOf;
    // Only the characters named in the options get the listed people as friends.
    if (std::find(listedFor.begin(), listedFor.end(), name) != listedFor.end())
        for (const GatePerson& person : m_options.people)
            if (person.shore == GateShoreRole::kListed)
                state.friends.insert(person.id);
    return state;
}

// Search and removal happen under one lock, so two calls cannot both get the same item. It leaves
// the gate's own map, so a later entry no longer shows it.
std::optional<GateGroundItem> Gate::TakeFromGround(uint32_t worldId)
{
    std::lock_guard<std::mutex> hold(m_lock);
    std::vector<GateGroundItem>& ground = m_options.map.groundItems;
    const auto lying =
        std::find_if(ground.begin(), ground.end(), [worldId](const GateGroundItem& item) { return item.worldId == worldId; });
    if (lying == ground.end())
        return std::nullopt;
    // Copied first, because the erase invalidates the iterator.
    const GateGroundItem taken = *lying;
    ground.erase(lying);
    return taken;
}

// Changes only the map's name; characters in sight, ground items and places stay as they are. The
// new name stays set even when the result is false.
bool Gate::SwitchMap(const std::string& mapName)
{
    std::string playing;
    {
        std::lock_guard<std::mutex> hold(m_lock);
        m_options.map.name = mapName;
        playing = m_playing;
    }
    const std::vector<GateMessage> messages = playing.empty() ? std::vector<GateMessage>{} : _EnterMap(playing);
    // Nobody is playing, or the character can no longer enter.
    if (messages.empty())
        return false;
    // Stops at the first message that cannot be sent, so the client may have received part of the
    // entry.
    for (const GateMessage& message : messages)
        if (!Send(message))
            return false;
    return true;
}

} // namespace gixgate
