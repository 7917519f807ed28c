// The test gate's guild world (GateGuild.h): the player's guild, its roster
// and applicants, the guild list and the challenge board, and the answers
// to the guild requests.
#include "tools/gate/Gate.h"
#include "tools/gate/GateBag.h"
#include "net/NetCommands.h"
#include "tools/gate/GateSkills.h"
#include "tools/gate/GateGuild.h"
#include "tools/gate/GatePeople.h"
#include "tables/GameRules.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace gixgate {
namespace {

// The kind byte that opens the body of a CMD_PC_REFRESH_LISTS message and decides what follows: a
// chunk carries member rows and a closing count, an addition one member row, a removal or an
// online change just the member's id, and a clear nothing at all.
constexpr uint8_t kRosterChunk = 1;
constexpr uint8_t kRosterAdd = 2;
constexpr uint8_t kRosterDel = 3;
constexpr uint8_t kRosterOnline = 4;
constexpr uint8_t kRosterOffline = 5;
constexpr uint8_t kRosterClear = 6;
// Shared by the roster and the guild list. A chunk with fewer entries than this is the last one,
// so a total that divides evenly by 20 is followed by an empty chunk.
constexpr size_t kChunkEntries = 20;
constexpr uint8_t kListByName = 1;
constexpr uint16_t kMemberMax = 40;
constexpr uint16_t kLeaderFlag = 1;

// One row of a roster or one applicant. It is a copy taken from the GatePerson, so a later change
// of online shows here and not in the world's people.
struct Member {
    uint32_t id = 0;
    std::string name;
    std::string motto;
    std::string job;
    uint16_t level = 0;
    uint16_t icon = 0;
    bool online = false;
    bool leader = false;
};

// One place on the challenge board. Guilds are recorded by name, not by id. An empty challenger
// means the guild holds the slot unopposed; otherwise money is the challenger's bid. An unused
// slot has money 0, so a first bid must be at least 1.
struct Slot {
    bool used = false;
    bool closed = false;
    std::string guild;
    std::string challenger;
    uint32_t money = 0;
};

Member FromPerson(const GatePerson& person)
{
    return {person.id,    person.name, person.motto, GetJobName(person.job),
            person.level, person.icon, person.online, false};
}

// The field order is the wire order of a member row, shared by the roster chunks and the message
// for an approved applicant. It returns the message it was given, so calls can be chained.
GateMessage& PutMember(GateMessage& message, const Member& member)
{
    return message.Byte(member.online ? 1 : 0)
        .Long(member.id)
        .String(member.name)
        .String(member.motto)
        .String(member.job)
        .Short(member.level)
        .Short(member.icon)
        .Short(member.leader ? kLeaderFlag : 0);
}

// Writes the low 32 bits first, then the high ones: 5,000,000,000 goes out as Long(705032704)
// followed by Long(1).
GateMessage& PutLongLong(GateMessage& message, uint64_t value)
{
    return message.Long(static_cast<uint32_t>(value)).Long(static_cast<uint32_t>(value >> 32));
}

// The character playing as its guild's answers show it, read from the gate
// at each answer: before a begin play, a nameless one of level 1.
struct GuildSelf {
    uint32_t id = 0;
    std::string name;
    uint16_t level = 1;
    std::string motto;
    uint16_t icon = 0;
    // The job its account names; empty, the job the gate gives (GatePeople.h).
    std::string job;
    // The guild it plays in; 0 for none.
    uint32_t guildId = 0;
};

// Takes a snapshot, which callers do before they lock the guild service. A later JoinGuild does
// not reach this copy, so code that changes the membership and goes on using the snapshot must set
// its guildId as well.
GuildSelf PlayingInGuild(Gate& gate)
{
    const GatePlayer player = gate.Player();
    const GateCharacter playing = gate.PlayingCharacter().value_or(GateCharacter{});
    return {player.worldId, player.name, playing.level, player.motto, player.icon, playing.job,
            gate.CharacterState().guildId};
}

// The character playing is in that guild from now on; 0 for none.
void JoinGuild(Gate& gate, uint32_t guildId)
{
    gate.ChangeCharacterState([guildId](GateCharacterState& state) { state.guildId = guildId; });
}

// The line that answers an application to that guild.
GateMessage AppliedLine(const std::string& guild) { return SystemLineMessage("Applied to " + guild); }

// A guild of the list. The world's own guild and those founded at the gate
// keep their roster, applicants, password and money here; the others of
// the list only their facts.
struct Guild {
    GateGuildFacts facts;
    // Decides where the member count comes from: the lists below, or the number in the facts.
    bool withRoster = false;
    std::string password;
    std::string crew;
    uint64_t money = 0;
    // The members besides the leader.
    std::vector<Member> members;
    // Applicants come from the world's people. The playing character's own application is not
    // entered here but kept as appliedTo in its character state.
    std::vector<Member> applicants;

    // The roster's count: the leader and the members.
    uint16_t MemberCount() const
    {
        // The leader is not stored in members, hence the extra one: three members give 4, and a
        // newly founded guild gives 1.
        return withRoster ? static_cast<uint16_t>(members.size() + 1) : facts.members;
    }
};

} // namespace

// The guild state that all handlers and Gate methods below share. The service's methods do not
// lock: the caller holds the lock for the whole call, and since std::mutex is not recursive, a
// method that locked it again would deadlock. Membership and applications of the playing character
// live in its GateCharacterState, so methods that change them also take the Gate.
struct Gate::GuildService {
    std::mutex lock;
    const GatePeople people;
    std::map<uint32_t, Guild> guilds;
    // The id for the next guild founded. It just counts up, so the id of a disbanded guild is not
    // handed out again and an old guildId cannot come to mean a newer guild.
    uint32_t nextId = 0;
    bool biddingOpen = true;
    Slot slots[kGateBoardSlots];

    GuildService(const GatePeople& worldPeople, const GateGuildWorld& world) : people(worldPeople)
    {
        nextId = world.foundedId;
        Guild own{world.own, true, world.password, world.crew, world.money, {}, {}};
        for (const GatePerson& person : people) {
            if (person.guild == GateGuildRole::kMember)
                own.members.push_back(FromPerson(person));
            if (person.guild == GateGuildRole::kApplicant)
                own.applicants.push_back(FromPerson(person));
        }
        guilds[world.own.id] = own;
        // Replaces the facts alone. These guilds keep withRoster false, so their member count is
        // the one given in the facts.
        for (const GateGuildFacts& other : world.others)
            guilds[other.id].facts = other;
        // Entries beyond the board's size are dropped, and slots without an entry stay unused.
        for (size_t i = 0; i < world.board.size() && i < kGateBoardSlots; ++i)
            slots[i] = {true, false, world.board[i].guild, world.board[i].challenger, world.board[i].money};
    }

    // The guild the character plays in; null for none.
    Guild* Of(const GuildSelf& self)
    {
        // An id whose guild has been erased finds nothing, so such a character counts as outside a
        // guild. The pointer refers into the map: founding another guild leaves it valid, erasing
        // this one does not.
        const auto found = guilds.find(self.guildId);
        return found == guilds.end() ? nullptr : &found->second;
    }
    std::string NameOf(const GuildSelf& self)
    {
        const Guild* guild = Of(self);
        return guild ? guild->facts.name : std::string();
    }
    Member Self(const GuildSelf& self, const Guild& guild) const
    {
        // The leader flag comes from comparing names, so the character's name must match the
        // leader's name in the facts exactly. The character counts as online, since it is the one
        // playing.
        const std::string job = self.job.empty() ? GateJobNameOf(people, self.name) : self.job;
        return {self.id, self.name, self.motto, job, self.level, self.icon, true, guild.facts.leader == self.name};
    }
    // The whole roster of the character's guild in chunks of twenty: the
    // header in the first.
    std::vector<GateMessage> Roster(const GuildSelf& self, const Guild& guild) const
    {
        // The playing character has no entry in members, so its row is built afresh and put first.
        std::vector<Member> all{Self(self, guild)};
        all.insert(all.end(), guild.members.begin(), guild.members.end());
        std::vector<GateMessage> chunks;
        // The loop ends after the first chunk that is not full. 45 rows give chunks of 20, 20 and
        // 5; 40 rows give 20, 20 and 0. As a short chunk ends it, start cannot run past the end of
        // the rows.
        for (size_t start = 0;; start += kChunkEntries) {
            GateMessage chunk(CMD_PC_REFRESH_LISTS);
            chunk.Byte(kRosterChunk);
            if (start == 0)
                chunk.Long(guild.facts.id).String(guild.facts.name).Long(0);
            const size_t end = std::min(all.size(), start + kChunkEntries);
            for (size_t i = start; i < end; ++i)
                PutMember(chunk, all[i]);
            chunks.push_back(chunk.Byte(static_cast<uint8_t>(end - start)));
            if (end - start < kChunkEntries)
                break;
        }
        return chunks;
    }
    // The roster of a character in no guild: guild 0 and nobody, so the
    // client drops the guild branch a character played before it showed.
    static GateMessage NoRoster()
    {
        // Laid out like a first chunk with its header and a count of 0, which being under 20 also
        // marks it as the last.
        return GateMessage(CMD_PC_REFRESH_LISTS).Byte(kRosterChunk).Long(0).String("").Long(0).Byte(0);
    }
    // The guild's name and motto over the character's head; empty ones
    // outside a guild.
    GateMessage Labels(const GuildSelf& self)
    {
        // Looks the guild up through self.guildId, so after a change of membership that field must
        // be set before this call, as Found does.
        const Guild* guild = Of(self);
        return GateMessage(CMD_SC_GUILD_CHA_INFO)
            .Long(self.id)
            .Long(guild ? guild->facts.id : 0)
            .String(guild ? guild->facts.name : "")
            .String(guild ? guild->facts.motto : "");
    }
    std::vector<GateMessage> List() const
    {
        std::vector<GateMessage> chunks;
        // The iterator carries on from chunk to chunk. Guilds go out in order of id, the order of
        // the map, and a list of exactly 20 is closed by an empty chunk as in Roster.
        auto guild = guilds.begin();
        while (true) {
            GateMessage chunk(CMD_SC_GUILD_LIST);
            chunk.Byte(kListByName);
            uint8_t count = 0;
            for (; guild != guilds.end() && count < kChunkEntries; ++guild, ++count) {
                const GateGuildFacts& facts = guild->second.facts;
                chunk.Long(guild->first).String(facts.name).String(facts.leader);
                chunk.String(facts.motto).Short(guild->second.MemberCount());
                PutLongLong(chunk, facts.exp);
            }
            chunks.push_back(chunk.Byte(count));
            if (count < kChunkEntries)
                return chunks;
        }
    }
    static GateMessage Info(const Guild& guild)
    {
        GateMessage info(CMD_SC_GUILD_INFO);
        info.Long(guild.facts.id).String(guild.facts.name).String(guild.facts.motto).Byte(0).Byte(0).String(guild.crew);
        info.Short(guild.MemberCount()).Short(kMemberMax);
        PutLongLong(info, guild.money);
        PutLongLong(info, guild.facts.exp);
        info.Long(0);
        for (const Member& applicant : guild.applicants)
            info.Long(applicant.id).String(applicant.name).String(applicant.job).Short(applicant.level);
        // The number of applicants follows their entries instead of preceding them, as the counts
        // in the roster and list chunks do.
        return info.Long(static_cast<uint32_t>(guild.applicants.size()));
    }
    GateMessage Board() const
    {
        GateMessage board(CMD_SC_GUILD_CHALLENGE_LIST);
        board.Byte(biddingOpen ? 1 : 0);
        // An unused slot adds just its zero byte. Slots carry no number, so each must be written,
        // in order, for its position to tell which one it is.
        for (const Slot& slot : slots) {
            board.Byte(slot.used ? 1 : 0);
            if (slot.used)
                board.Byte(slot.closed ? 1 : 0).String(slot.guild).String(slot.challenger).Long(slot.money);
        }
        return board;
    }
    // The character leaves its guild: the roster is cleared and its labels
    // go.
    static std::vector<GateMessage> EndMembership(Gate& gate, GuildSelf& self)
    {
        // Both the stored state and the caller's copy are reset, so a later lookup through either
        // finds no guild. The guild itself stays in the map with its members; disbanding erases it
        // separately.
        JoinGuild(gate, 0);
        self.guildId = 0;
        return {GateMessage(CMD_PC_REFRESH_LISTS).Byte(kRosterClear),
                GateMessage(CMD_SC_GUILD_CHA_INFO).Long(self.id).Long(0).String("").String("")};
    }
    std::vector<GateMessage> Found(Gate& gate, GuildSelf& self, const std::string& name, const std::string& password)
    {
        const bool taken = std::any_of(guilds.begin(), guilds.end(),
                                       [&](const auto& guild) { return guild.second.facts.name == name; });
        // Checked before anything changes, so a refused name leaves the character in its present
        // guild with no id used up.
        if (name.empty() || taken)
            return {SystemLineMessage("The guild name " + name + " is taken")};
        // Runs even for a character in no guild. Its messages come first in the reply, so the
        // clearing of the old roster precedes the new one and does not wipe it.
        std::vector<GateMessage> replies = EndMembership(gate, self);
        const uint32_t id = nextId++;
        Guild& founded = guilds[id];
        founded.facts = {id, name, self.name, "", 1, 0};
        founded.withRoster = true;
        founded.password = password;
        JoinGuild(gate, id);
        // Needed for Labels below, which would otherwise find no guild and send blank labels.
        self.guildId = id;
        const std::vector<GateMessage> roster = Roster(self, guilds[id]);
        replies.insert(replies.end(), roster.begin(), roster.end());
        replies.push_back(Labels(self));
        return replies;
    }
    // The character's application, which is its own (GateCharacterState).
    std::vector<GateMessage> Apply(Gate& gate, const GuildSelf& self, uint32_t id)
    {
        const auto guild = guilds.find(id);
        if (guild == guilds.end())
            return {};
        if (Of(self))
            return {SystemLineMessage("You are already in the guild " + NameOf(self))};
        // An earlier application counts just while its guild still exists. Applying again to the
        // same guild passes this check and is confirmed once more.
        const auto earlier = guilds.find(gate.CharacterState().appliedTo);
        if (earlier != guilds.end() && earlier->first != id) {
            // The first application stays in force; the new one waits in pendingApply until
            // ReplaceApplication settles it. The answer names the earlier guild, the one that
            // would be given up.
            gate.ChangeCharacterState([id](GateCharacterState& state) { state.pendingApply = id; });
            return {GateMessage(CMD_SC_GUILD_APPLY_ANSWER).String(earlier->second.facts.name)};
        }
        gate.ChangeCharacterState([id](GateCharacterState& state) { state.appliedTo = id; });
        return {AppliedLine(guild->second.facts.name)};
    }
    // The answer to whether the waiting application replaces the first.
    std::vector<GateMessage> ReplaceApplication(Gate& gate, bool replace)
    {
        uint32_t applied = 0;
        gate.ChangeCharacterState([&](GateCharacterState& state) {
            // The waiting id is cleared whether the answer is yes or no, so a repeated answer
            // finds 0 and changes nothing. On a no, applied stays 0 and no line is sent.
            const uint32_t waiting = std::exchange(state.pendingApply, 0);
            if (replace && waiting != 0)
                state.appliedTo = applied = waiting;
        });
        const auto guild = guilds.find(applied);
        if (guild == guilds.end())
            return {};
        return {AppliedLine(guild->second.facts.name)};
    }
    std::vector<GateMessage> Approve(Guild& guild, uint32_t id)
    {
        const auto found =
            std::find_if(guild.applicants.begin(), guild.applicants.end(), [id](const Member& m) { return m.id == id; });
        if (found == guild.applicants.end())
            return {};
        // Copied first, because the erase invalidates the iterator. An id that is not among the
        // applicants gets no answer.
        Member joined = *found;
        guild.applicants.erase(found);
        guild.members.push_back(joined);
        GateMessage added(CMD_PC_REFRESH_LISTS);
        added.Byte(kRosterAdd);
        return {PutMember(added, joined)};
    }
    static std::vector<GateMessage> Kick(Guild& guild, uint32_t id)
    {
        // Searches the members alone, and answers just when a row was removed.
        if (std::erase_if(guild.members, [id](const Member& m) { return m.id == id; }) == 0)
            return {};
        return {GateMessage(CMD_PC_REFRESH_LISTS).Byte(kRosterDel).Long(id)};
    }
    // The guild's bid on a slot, paid from the player's money through the
    // ledger: a raise of its own bid pays the difference. A slot taken
    // keeps the guild it challenges; an empty one is the bidder's to hold.
    std::vector<GateMessage> Bid(const GuildSelf& self, uint8_t slotNumber, uint32_t money, GateBag* ledger)
    {
        const std::string own = NameOf(self);
        // Slots are numbered from 1 in requests. An empty name means the character is in no guild;
        // that and a number off the board get no answer.
        if (slotNumber < 1 || slotNumber > kGateBoardSlots || own.empty())
            return {};
        Slot& slot = slots[slotNumber - 1];
        // The bidder's guild has the slot with no challenger, or is itself the challenger; in both
        // cases the standing bid is its own.
        const bool holds = slot.used && slot.guild == own && slot.challenger.empty();
        const bool challenges = slot.used && slot.challenger == own;
        // A bid must be above the standing one; an equal bid is refused. The last test refuses a
        // guild whose own slot is being challenged by another. An unused slot passes it, since its
        // guild name is empty and own is not.
        if (slot.closed || money <= slot.money || (slot.guild == own && !holds))
            return {SystemLineMessage("The bid is refused")};
        // With a standing bid of 500, a bid of 800 costs 300 if the 500 was the guild's own, and
        // the full 800 otherwise.
        const uint32_t cost = holds || challenges ? money - slot.money : money;
        // Payment is the last check, so a refused bid costs nothing, and the slot changes only
        // once the money is paid. Without a ledger the answer is the same as for too little money.
        const std::optional<GateMessage> paid = ledger ? ledger->Pay(cost) : std::nullopt;
        if (!paid)
            return {NoMoneyMessage()};
        // The challenged guild's name is read into the new value before the slot is overwritten.
        // If A holds a slot at 500 and B bids 800, the slot becomes A, challenged by B, at 800. If
        // A raises its own unopposed 500 to 800, it stays A with no challenger.
        if (slot.used && !holds)
            slot = {true, false, slot.guild, own, money};
        else
            slot = {true, false, own, "", money};
        return {*paid, Board()};
    }
};

void Gate::_InstallGuildHandlers()
{
    m_guild = std::make_shared<GuildService>(m_options.people, m_options.guild);
    // The handlers keep this raw pointer, so m_guild must keep owning the same service for as long
    // as they can run.
    GuildService* guild = m_guild.get();

    Join(CMD_CS_BEGIN_PLAY, GateStep::kGuild, [this, guild](GatePacket&, GateTurn& turn) {
        // A begin play that did not bring a character in adds no guild messages.
        if (!turn.entered)
            return;
        const GuildSelf self = PlayingInGuild(*this);
        std::lock_guard<std::mutex> hold(guild->lock);
        if (const Guild* own = guild->Of(self)) {
            turn.Add(guild->Roster(self, *own));
            turn.Add({guild->Labels(self)});
        } else {
            turn.Add({GuildService::NoRoster()});
        }
    });

    // Each answer under the guild's lock, with the character playing and
    // the request's fields.
    const auto answer = [this, guild](uint16_t cmd, auto reply) {
        Serve(cmd, GateStep::kGuild, [this, guild, reply](GatePacket& packet) {
            // Not const, so that a reply which changes the membership can update the copy it goes
            // on to use.
            GuildSelf self = PlayingInGuild(*this);
            std::lock_guard<std::mutex> hold(guild->lock);
            return reply(*guild, self, packet);
        });
    };
    // The same for the requests of a member about its own guild; nothing
    // comes back outside a guild.
    const auto answerMember = [answer](uint16_t cmd, auto reply) {
        answer(cmd, [reply](GuildService& g, GuildSelf& self, GatePacket& packet) {
            // Looked up under the lock that answer holds, so the guild stays valid during the
            // reply. Outside a guild the request's fields are not even read.
            Guild* own = g.Of(self);
            return own ? reply(g, *own, self, packet) : std::vector<GateMessage>{};
        });
    };
    answer(CMD_CS_GUILD_CREATE, [this](GuildService& g, GuildSelf& self, GatePacket& packet) {
        // A zero first byte ends the request here, before the name and password are read.
        if (packet.Byte() == 0)
            return std::vector<GateMessage>{};
        // Read in a statement of its own, because C++ does not fix the order in which arguments
        // are evaluated: with both reads inside the call, name and password could change places.
        const std::string name = packet.String();
        return g.Found(*this, self, name, packet.String());
    });
    answer(CMD_CS_GUILD_APPLY, [this](GuildService& g, GuildSelf& self, GatePacket& packet) {
        return g.Apply(*this, self, packet.Long());
    });
    answer(CMD_CS_GUILD_APPLY_REPLACE, [this](GuildService& g, GuildSelf&, GatePacket& packet) {
        // Any byte other than 1 counts as a no.
        return g.ReplaceApplication(*this, packet.Byte() == 1);
    });
    answerMember(CMD_CS_GUILD_INFO, [](GuildService&, Guild& own, GuildSelf&, GatePacket&) {
        return std::vector<GateMessage>{GuildService::Info(own)};
    });
    answerMember(CMD_CS_GUILD_APPROVE, [](GuildService& g, Guild& own, GuildSelf&, GatePacket& packet) {
        return g.Approve(own, packet.Long());
    });
    answerMember(CMD_CS_GUILD_REJECT, [](GuildService&, Guild& own, GuildSelf&, GatePacket& packet) {
        const uint32_t id = packet.Long();
        // The applicant is dropped without an answer, whether or not the id was found.
        std::erase_if(own.applicants, [id](const Member& m) { return m.id == id; });
        return std::vector<GateMessage>{};
    });
    answerMember(CMD_CS_GUILD_KICK, [](GuildService&, Guild& own, GuildSelf&, GatePacket& packet) {
        return GuildService::Kick(own, packet.Long());
    });
    answerMember(CMD_CS_GUILD_LEAVE, [this](GuildService&, Guild&, GuildSelf& self, GatePacket&) {
        return GuildService::EndMembership(*this, self);
    });
    answerMember(CMD_CS_GUILD_DISBAND, [this](GuildService& g, Guild& own, GuildSelf& self, GatePacket& packet) {
        if (packet.String() != own.password)
            return std::vector<GateMessage>{SystemLineMessage("Wrong guild password")};
        // From here own refers to an erased guild and must not be used; the reply is built from
        // self alone.
        g.guilds.erase(own.facts.id);
        return GuildService::EndMembership(*this, self);
    });
    answerMember(CMD_CS_GUILD_MOTTO, [](GuildService& g, Guild& own, GuildSelf& self, GatePacket& packet) {
        // Stored first, so that Labels reads the new motto.
        own.facts.motto = packet.String();
        // The head label shows the new motto at once.
        return std::vector<GateMessage>{GateMessage(CMD_SC_GUILD_MOTTO).String(own.facts.motto), g.Labels(self)};
    });
    // Both requests share one path: Bid tells a raise from a challenge by the state of the slot,
    // not by the command.
    for (uint16_t cmd : {CMD_CS_GUILD_CHALLENGE_RAISE, CMD_CS_GUILD_CHALLENGE})
        Serve(cmd, GateStep::kGuild, [this, guild](GatePacket& packet) {
            const uint8_t slot = packet.Byte();
            const uint32_t money = packet.Long();
            const GuildSelf self = PlayingInGuild(*this);
            // Fetched before the guild lock is taken, and held here so that the bag outlives the
            // call that pays from it.
            const std::shared_ptr<GateBag> ledger = Ledger();
            std::lock_guard<std::mutex> hold(guild->lock);
            // Tested after both fields are read, so a packet too short to hold them places no bid
            // and costs nothing.
            return packet.IsShort() ? std::vector<GateMessage>{} : guild->Bid(self, slot, money, ledger.get());
        });
}

bool Gate::GuildOffersFounding(bool nameTyped)
{
    return Send(GateMessage(CMD_SC_GUILD_CREATE_FORM).Byte(nameTyped ? 1 : 0));
}

bool Gate::SendGuildList()
{
    std::vector<GateMessage> chunks;
    {
        // The lock covers just the building of the chunks; sending happens after its release, so a
        // slow send does not hold up the guild handlers. The first chunk that fails to send stops
        // the rest.
        std::lock_guard<std::mutex> hold(m_guild->lock);
        chunks = m_guild->List();
    }
    return std::all_of(chunks.begin(), chunks.end(), [this](const GateMessage& chunk) { return Send(chunk); });
}

std::vector<GateMessage> Gate::OwnGuildLabels()
{
    // With no character playing, or one outside a guild, the result is empty, whereas Labels
    // itself would give a message with blank names.
    if (!PlayingCharacter())
        return {};
    const GuildSelf self = PlayingInGuild(*this);
    std::lock_guard<std::mutex> hold(m_guild->lock);
    if (!m_guild->Of(self))
        return {};
    return {m_guild->Labels(self)};
}

std::vector<GateMessage> Gate::GuildListAndBoard()
{
    // One lock covers both, so the list and the board show the same moment.
    std::lock_guard<std::mutex> hold(m_guild->lock);
    std::vector<GateMessage> messages = m_guild->List();
    messages.push_back(m_guild->Board());
    return messages;
}

bool Gate::SendGuildChallengeBoard()
{
    GateMessage board(CMD_SC_GUILD_CHALLENGE_LIST);
    {
        std::lock_guard<std::mutex> hold(m_guild->lock);
        board = m_guild->Board();
    }
    return Send(board);
}

bool Gate::GuildMemberGoesOnline(uint32_t id, bool online)
{
    {
        std::lock_guard<std::mutex> hold(m_guild->lock);
        Member* member = nullptr;
        for (auto& [guildId, guild] : m_guild->guilds)
            for (Member& each : guild.members)
                if (each.id == id)
                    member = &each;
        // Applicants and the playing character are not in members, so their ids end here too. A
        // false result therefore means either an unknown member, with nothing sent, or a failed
        // send after the flag was changed.
        if (!member)
            return false;
        member->online = online;
    }
    return Send(GateMessage(CMD_PC_REFRESH_LISTS).Byte(online ? kRosterOnline : kRosterOffline).Long(id));
}

std::vector<std::string> Gate::GuildListNames()
{
    std::lock_guard<std::mutex> hold(m_guild->lock);
    std::vector<std::string> names;
    // The names come in order of guild id, the same order in which List sends the guilds.
    for (const auto& [id, guild] : m_guild->guilds)
        names.push_back(guild.facts.name);
    return names;
}

} // namespace gixgate
