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

constexpr uint8_t kRosterChunk = 1;
constexpr uint8_t kRosterAdd = 2;
constexpr uint8_t kRosterDel = 3;
constexpr uint8_t kRosterOnline = 4;
constexpr uint8_t kRosterOffline = 5;
constexpr uint8_t kRosterClear = 6;
constexpr size_t kChunkEntries = 20;
constexpr uint8_t kListByName = 1;
constexpr uint16_t kMemberMax = 40;
constexpr uint16_t kLeaderFlag = 1;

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
    // A character made at the gate plays in no guild.
    bool member = true;
};

GuildSelf PlayingInGuild(Gate& gate)
{
    const GatePlayer player = gate.Player();
    const GateCharacter playing = gate.PlayingCharacter().value_or(GateCharacter{});
    return {player.worldId, player.name, playing.level, player.motto, player.icon, playing.job, playing.guildMember};
}

GateMessage SystemLine(const std::string& text)
{
    GateMessage line(CMD_SC_SYSTEM_TEXT);
    return line.Sequence(text.c_str(), text.size() + 1);
}

} // namespace

struct Gate::GuildService {
    std::mutex lock;
    // 0: the player is in no guild.
    uint32_t ownId = 0;
    std::string motto;
    std::string password;
    std::vector<Member> members;
    std::vector<Member> applicants;
    const GatePeople people;
    std::map<uint32_t, GateGuildFacts> guilds;
    uint32_t nextId = 0;
    uint32_t appliedTo = 0;
    uint32_t pendingApply = 0;
    bool biddingOpen = true;
    Slot slots[kGateBoardSlots];
    // The world's guilds as they stood at the start.
    const GateGuildWorld world;

    GuildService(const GatePeople& worldPeople, const GateGuildWorld& worldGuilds)
        : people(worldPeople), world(worldGuilds)
    {
        ownId = world.own.id;
        motto = world.own.motto;
        password = world.password;
        nextId = world.foundedId;
        for (const GatePerson& person : people) {
            if (person.guild == GateGuildRole::kMember)
                members.push_back(FromPerson(person));
            if (person.guild == GateGuildRole::kApplicant)
                applicants.push_back(FromPerson(person));
        }
        guilds[world.own.id] = world.own;
        for (const GateGuildFacts& other : world.others)
            guilds[other.id] = other;
        for (size_t i = 0; i < world.board.size() && i < kGateBoardSlots; ++i)
            slots[i] = {true, false, world.board[i].guild, world.board[i].challenger, world.board[i].money};
    }

    Member Self(const GuildSelf& self) const
    {
        const std::string job = self.job.empty() ? GateJobNameOf(people, self.name) : self.job;
        return {self.id, self.name, self.motto, job, self.level, self.icon, true, true};
    }
    std::string OwnName() const
    {
        const auto found = guilds.find(ownId);
        return found == guilds.end() ? std::string() : found->second.name;
    }
    // The whole roster in chunks of twenty: the header in the first.
    std::vector<GateMessage> Roster(const GuildSelf& self) const
    {
        std::vector<Member> all{Self(self)};
        all.insert(all.end(), members.begin(), members.end());
        std::vector<GateMessage> chunks;
        for (size_t start = 0;; start += kChunkEntries) {
            GateMessage chunk(CMD_PC_REFRESH_LISTS);
            chunk.Byte(kRosterChunk);
            if (start == 0)
                chunk.Long(ownId).String(OwnName()).Long(0);
            const size_t end = std::min(all.size(), start + kChunkEntries);
            for (size_t i = start; i < end; ++i)
                PutMember(chunk, all[i]);
            chunks.push_back(chunk.Byte(static_cast<uint8_t>(end - start)));
            if (end - start < kChunkEntries)
                break;
        }
        return chunks;
    }
    GateMessage OwnLabels(uint32_t playerId) const
    {
        return GateMessage(CMD_SC_GUILD_CHA_INFO)
            .Long(playerId)
            .Long(ownId)
            .String(OwnName())
            .String(ownId ? motto : "");
    }
    // The roster's count: the player and his guild's members.
    uint16_t MemberCount() const { return static_cast<uint16_t>(members.size() + 1); }
    std::vector<GateMessage> List() const
    {
        std::vector<GateMessage> chunks;
        auto guild = guilds.begin();
        while (true) {
            GateMessage chunk(CMD_SC_GUILD_LIST);
            chunk.Byte(kListByName);
            uint8_t count = 0;
            for (; guild != guilds.end() && count < kChunkEntries; ++guild, ++count) {
                chunk.Long(guild->first).String(guild->second.name).String(guild->second.leader);
                const uint16_t count = guild->first == ownId ? MemberCount() : guild->second.members;
                chunk.String(guild->second.motto).Short(count);
                PutLongLong(chunk, guild->second.exp);
            }
            chunks.push_back(chunk.Byte(count));
            if (count < kChunkEntries)
                return chunks;
        }
    }
    GateMessage Info() const
    {
        GateMessage info(CMD_SC_GUILD_INFO);
        info.Long(ownId).String(OwnName()).String(motto).Byte(0).Byte(0).String("Sea dogs");
        info.Short(MemberCount()).Short(kMemberMax);
        PutLongLong(info, world.money);
        PutLongLong(info, ownId == world.own.id ? world.own.exp : 0);
        info.Long(0);
        for (const Member& applicant : applicants)
            info.Long(applicant.id).String(applicant.name).String(applicant.job).Short(applicant.level);
        return info.Long(static_cast<uint32_t>(applicants.size()));
    }
    GateMessage Board() const
    {
        GateMessage board(CMD_SC_GUILD_CHALLENGE_LIST);
        board.Byte(biddingOpen ? 1 : 0);
        for (const Slot& slot : slots) {
            board.Byte(slot.used ? 1 : 0);
            if (slot.used)
                board.Byte(slot.closed ? 1 : 0).String(slot.guild).String(slot.challenger).Long(slot.money);
        }
        return board;
    }
    // The player leaves his guild: the roster is cleared and his labels go.
    std::vector<GateMessage> EndMembership(const GuildSelf& self)
    {
        ownId = 0;
        members.clear();
        applicants.clear();
        return {GateMessage(CMD_PC_REFRESH_LISTS).Byte(kRosterClear), OwnLabels(self.id)};
    }
    std::vector<GateMessage> Found(const GuildSelf& self, const std::string& name, const std::string& newPassword)
    {
        const bool taken = std::any_of(guilds.begin(), guilds.end(),
                                       [&](const auto& guild) { return guild.second.name == name; });
        if (name.empty() || taken)
            return {SystemLine("The guild name " + name + " is taken")};
        std::vector<GateMessage> replies = EndMembership(self);
        ownId = nextId++;
        guilds[ownId] = {ownId, name, self.name, "", 1, 0};
        motto.clear();
        password = newPassword;
        const std::vector<GateMessage> roster = Roster(self);
        replies.insert(replies.end(), roster.begin(), roster.end());
        replies.push_back(OwnLabels(self.id));
        return replies;
    }
    std::vector<GateMessage> Apply(const GuildSelf& self, uint32_t id)
    {
        const auto guild = guilds.find(id);
        if (guild == guilds.end())
            return {};
        if (self.member && ownId != 0)
            return {SystemLine("You are already in the guild " + OwnName())};
        if (appliedTo != 0 && appliedTo != id) {
            pendingApply = id;
            return {GateMessage(CMD_SC_GUILD_APPLY_ANSWER).String(guilds[appliedTo].name)};
        }
        appliedTo = id;
        return {SystemLine("Applied to " + guild->second.name)};
    }
    Member* FindMember(uint32_t id)
    {
        const auto found = std::find_if(members.begin(), members.end(), [id](const Member& m) { return m.id == id; });
        return found == members.end() ? nullptr : &*found;
    }
    std::vector<GateMessage> Approve(uint32_t id)
    {
        const auto found =
            std::find_if(applicants.begin(), applicants.end(), [id](const Member& m) { return m.id == id; });
        if (found == applicants.end())
            return {};
        Member joined = *found;
        applicants.erase(found);
        members.push_back(joined);
        GateMessage added(CMD_PC_REFRESH_LISTS);
        added.Byte(kRosterAdd);
        return {PutMember(added, joined)};
    }
    std::vector<GateMessage> Kick(uint32_t id)
    {
        const auto found = std::find_if(members.begin(), members.end(), [id](const Member& m) { return m.id == id; });
        if (found == members.end())
            return {};
        members.erase(found);
        return {GateMessage(CMD_PC_REFRESH_LISTS).Byte(kRosterDel).Long(id)};
    }
    // The guild's bid on a slot, paid from the player's money through the
    // ledger: a raise of its own bid pays the difference. A slot taken
    // keeps the guild it challenges; an empty one is the bidder's to hold.
    std::vector<GateMessage> Bid(uint8_t slotNumber, uint32_t money, GateBag* ledger)
    {
        if (slotNumber < 1 || slotNumber > kGateBoardSlots || ownId == 0)
            return {};
        Slot& slot = slots[slotNumber - 1];
        const bool holds = slot.used && slot.guild == OwnName() && slot.challenger.empty();
        const bool challenges = slot.used && slot.challenger == OwnName();
        if (slot.closed || money <= slot.money || (slot.guild == OwnName() && !holds))
            return {SystemLine("The bid is refused")};
        const uint32_t cost = holds || challenges ? money - slot.money : money;
        const std::optional<GateMessage> paid = ledger ? ledger->Pay(cost) : std::nullopt;
        if (!paid)
            return {NoMoneyMessage()};
        if (slot.used && !holds)
            slot = {true, false, slot.guild, OwnName(), money};
        else
            slot = {true, false, OwnName(), "", money};
        return {*paid, Board()};
    }
};

void Gate::_InstallGuildHandlers()
{
    m_guild = std::make_shared<GuildService>(m_options.people, m_options.guild);
    GuildService* guild = m_guild.get();

    Join(CMD_CS_BEGIN_PLAY, GateStep::kGuild, [this, guild](GatePacket&, GateTurn& turn) {
        if (!turn.entered)
            return;
        const GuildSelf self = PlayingInGuild(*this);
        {
            std::lock_guard<std::mutex> hold(guild->lock);
            if (!self.member || guild->ownId == 0)
                return;
            guild->guilds[guild->ownId].leader = self.name;
            turn.Add(guild->Roster(self));
        }
        turn.Add(OwnGuildLabels());
    });

    // Each answer under the guild's lock, with the character playing and
    // the request's fields.
    const auto answer = [this, guild](uint16_t cmd, auto reply) {
        Serve(cmd, GateStep::kGuild, [this, guild, reply](GatePacket& packet) {
            const GuildSelf self = PlayingInGuild(*this);
            std::lock_guard<std::mutex> hold(guild->lock);
            return reply(*guild, self, packet);
        });
    };
    answer(CMD_CS_GUILD_CREATE, [](GuildService& g, const GuildSelf& self, GatePacket& packet) {
        if (packet.Byte() == 0)
            return std::vector<GateMessage>{};
        const std::string name = packet.String();
        return g.Found(self, name, packet.String());
    });
    answer(CMD_CS_GUILD_APPLY,
           [](GuildService& g, const GuildSelf& self, GatePacket& packet) { return g.Apply(self, packet.Long()); });
    answer(CMD_CS_GUILD_APPLY_REPLACE, [](GuildService& g, const GuildSelf&, GatePacket& packet) {
        if (packet.Byte() != 1 || g.pendingApply == 0)
            return std::vector<GateMessage>{};
        g.appliedTo = std::exchange(g.pendingApply, 0);
        return std::vector<GateMessage>{SystemLine("Applied to " + g.guilds[g.appliedTo].name)};
    });
    answer(CMD_CS_GUILD_INFO, [](GuildService& g, const GuildSelf&, GatePacket&) {
        return g.ownId ? std::vector<GateMessage>{g.Info()} : std::vector<GateMessage>{};
    });
    answer(CMD_CS_GUILD_APPROVE,
           [](GuildService& g, const GuildSelf&, GatePacket& packet) { return g.Approve(packet.Long()); });
    answer(CMD_CS_GUILD_REJECT, [](GuildService& g, const GuildSelf&, GatePacket& packet) {
        const uint32_t id = packet.Long();
        std::erase_if(g.applicants, [id](const Member& m) { return m.id == id; });
        return std::vector<GateMessage>{};
    });
    answer(CMD_CS_GUILD_KICK,
           [](GuildService& g, const GuildSelf&, GatePacket& packet) { return g.Kick(packet.Long()); });
    answer(CMD_CS_GUILD_LEAVE, [](GuildService& g, const GuildSelf& self, GatePacket&) {
        return g.ownId ? g.EndMembership(self) : std::vector<GateMessage>{};
    });
    answer(CMD_CS_GUILD_DISBAND, [](GuildService& g, const GuildSelf& self, GatePacket& packet) {
        if (g.ownId == 0)
            return std::vector<GateMessage>{};
        if (packet.String() != g.password)
            return std::vector<GateMessage>{SystemLine("Wrong guild password")};
        g.guilds.erase(g.ownId);
        return g.EndMembership(self);
    });
    answer(CMD_CS_GUILD_MOTTO, [](GuildService& g, const GuildSelf& self, GatePacket& packet) {
        if (g.ownId == 0)
            return std::vector<GateMessage>{};
        g.motto = packet.String();
        g.guilds[g.ownId].motto = g.motto;
        // The head label shows the new motto at once.
        return std::vector<GateMessage>{GateMessage(CMD_SC_GUILD_MOTTO).String(g.motto), g.OwnLabels(self.id)};
    });
    for (uint16_t cmd : {CMD_CS_GUILD_CHALLENGE_RAISE, CMD_CS_GUILD_CHALLENGE})
        Serve(cmd, GateStep::kGuild, [this, guild](GatePacket& packet) {
            const uint8_t slot = packet.Byte();
            const uint32_t money = packet.Long();
            const std::shared_ptr<GateBag> ledger = Ledger();
            std::lock_guard<std::mutex> hold(guild->lock);
            return packet.IsShort() ? std::vector<GateMessage>{} : guild->Bid(slot, money, ledger.get());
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
        std::lock_guard<std::mutex> hold(m_guild->lock);
        chunks = m_guild->List();
    }
    return std::all_of(chunks.begin(), chunks.end(), [this](const GateMessage& chunk) { return Send(chunk); });
}

std::vector<GateMessage> Gate::OwnGuildLabels()
{
    const std::optional<GateCharacter> playing = PlayingCharacter();
    if (!playing || !playing->guildMember)
        return {};
    const uint32_t playerId = Player().worldId;
    std::lock_guard<std::mutex> hold(m_guild->lock);
    if (m_guild->ownId == 0)
        return {};
    return {m_guild->OwnLabels(playerId)};
}

std::vector<GateMessage> Gate::GuildListAndBoard()
{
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
        Member* member = m_guild->FindMember(id);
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
    for (const auto& [id, guild] : m_guild->guilds)
        names.push_back(guild.name);
    return names;
}

} // namespace gixgate
