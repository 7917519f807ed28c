#pragma once
// The project's test gate: a server of the game protocol on 127.0.0.1 for
// the client's tests and for a player on one machine. Every accepted
// connection is one session: the gate greets it with the login challenge
// (940), keeps it alive, and on a schedule sends the ping (515, five longs),
// the check (537) and the group ping (5020), checking the answers 15, 17 and
// 6020. Calls of the client (a packet whose RPC value is 1..0x7FFFFFFF) are
// answered with the same value plus 0x80000000.
//
// A login (431) whose proof and ticket check out against the world's
// accounts is answered with the account's characters (931); from then on
// the session is scrambled at the account's cipher level, and the gate
// answers the account requests: begin play (433 -> the map; 933 when
// refused), end play (434 -> 934 with the list), create (435 -> 935; 526
// for a name the world holds) and delete (436 -> 936, after checking the
// second-password digest), the second password's creation and change
// (346/347 -> 941/942) and the logout (432, a call, answered empty). No ping leaves between a login
// request and its reply.
//
// Tests send typed messages or raw bytes, wait for a command with a
// deadline, read the record of what arrived, install a handler of their own
// for a command in place of the command table's row (GateCommandTable.h),
// close the session or let the gate go silent. The gate answers and records
// only the latest session. Work set on its timer (GateTimer) runs in the
// latest session's loop, and what it gives goes to that session. Beside it,
// on a second port, the gate serves the world's web services (GateWeb).
#include "net/scrambler/PacketScrambler.h"
#include "tools/gate/GateCommandTable.h"
#include "tools/gate/GateGuild.h"
#include "tools/gate/GateMap.h"
#include "tools/gate/GateNpc.h"
#include "tools/gate/GateMessage.h"
#include "tools/gate/GatePeople.h"
#include "tools/gate/GateTimer.h"
#include "tools/gate/GateWares.h"
#include "tools/gate/GateWeb.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace gixgate {

class GateBag;

// A character of an account: its list entry, and the raw look of 1626
// bytes (type id at bytes 2-3, hair at 1624-1625, little-endian).
struct GateCharacter {
    std::string name;
    std::string job;
    uint16_t level = 1;
    Bytes look;
    // The GM level of the actor record; 0 for an ordinary player.
    uint8_t gmLevel = 0;
    // The motto and icon its friends and team see.
    std::string motto{};
    uint16_t icon = 0;
};

// What the gate keeps of one character for as long as it runs, made from
// the world's facts when the character first enters: each service reads and
// changes it through the gate (Gate::CharacterState), so a character's
// guild, application, friends, motto and icon are its own and stay as it
// left them.
struct GateCharacterState {
    // The guild it plays in (GateGuild.h); 0 for none.
    uint32_t guildId = 0;
    // The guild it has applied to, 0 for none, and the one a second
    // application waits to replace it with (GateGuild.h).
    uint32_t appliedTo = 0;
    uint32_t pendingApply = 0;
    // The motto and icon it chose last in its profile; at first those its
    // account gives it.
    std::string motto{};
    uint16_t icon = 0;
    // The CommIDs on its friend list: the mate, the deckhand and the friends
    // on shore (GateGroup.h, GateInvite.h, GateSocial.h).
    std::set<uint32_t> friends;
};

// The character playing on the latest session, as every service of the
// gate knows it: the one record of who plays and where.
struct GatePlayer {
    // Empty before a begin play.
    std::string name;
    // Its world id in the map, which is its CommID as well.
    uint32_t worldId = 0;
    // The motto and icon it chose (GateCharacterState).
    std::string motto{};
    uint16_t icon = 0;
};

// The player's team as every service reads it: the CommIDs of its members
// in the client's order, the leader first, the player among them under its
// world id; empty while the player is in no team.
using GateTeam = std::vector<uint32_t>;

// The raw look of a character of that type and hair, without equipment.
Bytes MakeGateLook(int16_t type, int16_t hair = 0);

struct GateAccount {
    GateAccount() = default;
    // An account with only a password.
    GateAccount(const char* accountPassword) : password(accountPassword) {}
    GateAccount(std::string accountPassword) : password(std::move(accountPassword)) {}

    std::string password;
    std::vector<GateCharacter> characters;
    // The upper-case MD5 text of the second password; empty when the
    // account has none.
    std::string doublePwdDigest;
    int32_t cipherLevel = 0;
    // A login refused with this code; 0 accepts it.
    uint16_t refusal = 0;
};

// One line the gate sends when the player says a chat trigger: a local
// say (501) of the named character in sight, or of the player when the name
// is empty; a line of the mate on a channel (5401-5405, GateGroup.h); a GM
// line (5400) under the speaker's name; a notice (517); or a server text or
// state broadcast (GateItems.h: 503, 521, 525, 550, 860; GateBroadcast.h),
// which the value completes.
struct GateChatLine {
    uint16_t cmd = 0;
    std::string speaker;
    std::string text;
    int32_t value = 0;
    // The further numbers of a broadcast that takes several (GateBroadcast.h).
    std::vector<int32_t> values;
};

// How long the fight's changes over time take (GateFight.h). The player's
// gate keeps these; a test gives shorter ones so that it need not wait long.
struct GateFightTimes {
    // How long a skill's state stays on its caster.
    std::chrono::milliseconds skillState{8000};
    // How long after each other the steps of the player's HP and SP coming
    // back come.
    std::chrono::milliseconds recoverStep{2000};
    // How long the player rests after a blow before the next step comes.
    std::chrono::milliseconds restAfterBlow{10000};
};

struct GateOptions {
    // Port on 127.0.0.1; 0 takes a free one.
    uint16_t port = 0;
    bool sendChallenge = true;
    // Two-byte keep-alive frames this often; 0 sends none.
    uint32_t keepAliveMs = 2000;
    // One of 515, 537 and 5020 in turn this often; 0 sends none.
    uint32_t scheduleMs = 0;
    // The packet scrambler's scripts and the settings it shares with the
    // client.
    std::string scriptFolder = "scripts/lua";
    std::string configPath = "scripts/gix.cfg";
    // The world's accounts, for the web port's login service and the
    // login request (431). The gate answers a login whose proof and ticket
    // ("gknjhk" or a passport of its web port) check out with the account's
    // refusal code or its login reply (931), and any other with the refusal
    // 1002; a test's own handler of 431 replaces this.
    std::map<std::string, GateAccount> accounts;
    // Where a character that begins play enters the world, and who is in
    // sight there; the world script's map, none by default.
    GateMap map;
    // The people of the world script (GatePeople.h); none by default.
    GatePeople people;
    // The player's guild and the others of the guild list; none by default.
    GateGuildWorld guild;
    // The sloop, the start kit, the booth's goods and the forge's offer
    // (GateWares.h); none by default.
    GateWares wares;
    // Chat triggers (GateChat.cpp): a local say of exactly that text is
    // echoed and followed by these lines.
    std::map<std::string, std::vector<GateChatLine>> chatTriggers;
    GateFightTimes fightTimes;
    // The harbour keeper's page, missions, shop and sea market; none by
    // default.
    GateKeeper keeper;
    // The characters whose friend list the listed friends on shore start
    // (GateSocial.h).
    std::vector<std::string> shoreFriendsOf;
    // The rivals of the team fight challenge (GateMapWindows.h), the first
    // leading, by the names of the accounts' characters.
    std::vector<std::string> teamFightRivals;
};

class Gate {
public:
    // The messages to send back for a received packet.
    using Handler = std::function<std::vector<GateMessage>(GatePacket& packet)>;
    // A service's step of a command (GateCommandTable.h); each step reads
    // the request from its start.
    using Step = std::function<void(GatePacket& packet, GateTurn& turn)>;

    // Throws std::runtime_error when it cannot listen.
    explicit Gate(GateOptions options = {});
    ~Gate();
    Gate(const Gate&) = delete;
    Gate& operator=(const Gate&) = delete;

    uint16_t Port() const { return m_port; }
    // The world's people, as the options gave them.
    const GatePeople& People() const { return m_options.people; }
    const GateFightTimes& FightTimes() const { return m_options.fightTimes; }
    const GateKeeper& Keeper() const { return m_options.keeper; }
    // The world's wares, as the options gave them.
    const GateWares& Wares() const { return m_options.wares; }
    const std::vector<std::string>& TeamFightRivals() const { return m_options.teamFightRivals; }
    // The packet scrambler's scripts loaded from the script folder; without
    // them no account of a cipher level above 0 can be served.
    bool ScramblerLoaded() const { return m_scrambler->IsLoaded(); }
    // The second port, of the login service and the account web service.
    uint16_t WebPort() const { return m_web->Port(); }
    GateWeb& Web() { return *m_web; }

    bool WaitForSession(int limitMs = 10000);
    // Waits until no session is open (the client closed, or CloseSession).
    bool WaitForSessionEnd(int limitMs = 10000);
    int SessionCount() const { return m_sessions.load(); }

    // To the current session; false without one.
    bool Send(const GateMessage& message, uint32_t rpc = kRpcPlain);
    bool SendRaw(const Bytes& bytes);

    // The gate records the latest kRecordedPackets packets it received, so
    // that its memory stays bounded however long a player plays; a test
    // sees far fewer.
    static constexpr size_t kRecordedPackets = 4096;
    // The first packet of that command still recorded and not yet taken by
    // an earlier wait.
    std::optional<GatePacket> WaitForCommand(uint16_t cmd, int limitMs = 10000);
    // The packets recorded, oldest first.
    std::vector<GatePacket> Received();
    // The service's step of the command, run where the command's row of
    // the table places it. Serve runs the step while no step before it has
    // answered: a handler answers with its replies, a step answers through
    // the turn or leaves the command to the steps after it. Join runs the
    // step whatever came before. Throws std::logic_error where the table
    // gives the step no place in the command: the table is the one place
    // that says who takes part in a command.
    void Serve(uint16_t cmd, GateStep step, Handler handler);
    void Serve(uint16_t cmd, GateStep step, Step serving);
    void Join(uint16_t cmd, GateStep step, Step joining);
    // Once every service is installed: false, with the first command whose
    // row names a step no service installed in `error`, as a gate missing a
    // service would skip that step without a word.
    [[nodiscard]] bool CheckCommandTable(std::string& error);
    // A test's own handler of the command, in place of the table's row.
    void OnCommand(uint16_t cmd, Handler handler);
    // What answers the command: the test's own handler, or else the steps
    // installed in the command's row, in the row's order.
    Handler CommandHandler(uint16_t cmd);

    // The task runs once the delay has passed, in the loop of the session
    // then served, whose client its messages go to; with no session open it
    // waits for the next.
    void After(std::chrono::milliseconds delay, GateTimer::Task task);

    void CloseSession();
    // From now on the gate sends nothing: no keep-alive, no schedule, no
    // answer. It still reads and records.
    void GoSilent() { m_silent.store(true); }

    // The answer of the world to a login request, as a test's own handler
    // of 431 may build on it. A success switches the session's scrambler
    // right after the reply has left; a wrong account or password (1002)
    // ends the link right after it, so the client shows its account form
    // anew and the next try connects again.
    std::vector<GateMessage> AnswerLogin(GatePacket& packet);
    // The world's account as it stands now (characters created, second
    // password set); nothing when the world has no such account.
    std::optional<GateAccount> Account(const std::string& name);
    std::map<std::string, GateAccount> Accounts();

    // As the login reply does on the client: from now on the packets of
    // this session are scrambled at that level with that login key. Every
    // challenge seeds the keys; the end of a session switches it off.
    void SetLoginCipher(int32_t level, const uint8_t (&key)[PacketScrambler::kLoginKeyBytes]);

    // The challenge sent to the latest session.
    std::string Challenge();
    // Wrong or unexpected answers to the schedule, one text each.
    std::vector<std::string> Faults();

    // The group service (GateGroup.h): the scripted second player, the
    // mate, invites the player to a team (5001) or, when not on the friend
    // list, to be friends (5011); refuses private lines; says a line on a
    // channel (5400-5405, as its message id). False without a session.
    bool MateInvitesToTeam();
    bool MateInvitesToFriends();
    // Whether the mate stands on the playing character's friend list.
    bool MateIsFriend();
    void SetMateRefusesPrivate(bool refuses);
    bool MateSays(uint16_t channel, const std::string& text);
    // The character playing moves to that map of the sample table: the
    // enter-map message and the characters in sight are sent again. False
    // before a begin play or without a session.
    bool SwitchMap(const std::string& mapName);
    // The friends on shore (GateSocial.h): the friend list the client holds
    // after the named character's begin play, in one message (5012) to the
    // current session, that character first, the shore friends offline and
    // then the mate online. False without a session.
    bool SendFriendList(const std::string& name);
    // Private chat sessions (GateSession.cpp): the mate says a line in the
    // latest session he shares with the player (5407); a chat trigger's line
    // of command 5407 or 5409 says a line there or leaves it. False without
    // such a session.
    bool MateSaysInSession(const std::string& text);
    // The guild world (GateGuild.h): the founding form (901, the name typed
    // or fixed), the guild list in chunks (902), the challenge board (905)
    // and a member's online change (5030), each to the current session;
    // false without one. The names of the guild list as they stand.
    bool GuildOffersFounding(bool nameTyped);
    bool SendGuildList();
    bool SendGuildChallengeBoard();
    bool GuildMemberGoesOnline(uint32_t id, bool online);
    std::vector<std::string> GuildListNames();
    // The guild list's chunks and then the challenge board, as the harbour
    // keeper's row of the guilds answers them.
    std::vector<GateMessage> GuildListAndBoard();
    // The trade partner (GateTrade.h) asks the player to trade (812).
    bool TradePartnerAsks();
    // The digest is the second password of the account logged in on the
    // latest session (GateExit.cpp); false without one.
    bool IsSecondPassword(const std::string& digest);
    // The ledger of the characters' goods and money (GateBag.h), which the
    // entry into the map, the trade, the booth and the missions answer
    // from; null until a bag is installed, and then the sample kit goes
    // into the map.
    void KeepLedger(std::shared_ptr<GateBag> ledger);
    std::shared_ptr<GateBag> Ledger();
    // The character playing lives again where it entered: the enter-map
    // message, the characters in sight and its guild's labels, as a begin
    // play sends them; nothing before a begin play.
    std::vector<GateMessage> EnterAgain();
    // The guild's name and motto over the playing character's head, as its
    // entry into the map and its landing bring them; nothing outside a
    // guild.
    std::vector<GateMessage> OwnGuildLabels();
    // The character playing on the latest session, with the motto and icon
    // it chose; nothing before a begin play.
    std::optional<GateCharacter> PlayingCharacter();
    // Its name and world id, which the services read rather than keep.
    GatePlayer Player();
    // The player's team, which the group service and the invitations make
    // and end, and the team fight challenge reads.
    GateTeam Team();
    void SetTeam(GateTeam team);
    // The state of the character playing (before a begin play, of a nameless
    // one), made from the world's facts when first asked for.
    GateCharacterState CharacterState();
    // The change is made to that state under the gate's lock.
    void ChangeCharacterState(const std::function<void(GateCharacterState&)>& change);
    // The CommID joins / leaves the playing character's friend list; false
    // when it was already on it / was not on it.
    bool Befriend(uint32_t id);
    bool Unfriend(uint32_t id);
    // The map's item of that ground id is picked up: it no longer lies in
    // the map an entry shows. Nothing when it does not lie there.
    std::optional<GateGroundItem> TakeFromGround(uint32_t worldId);

private:
    struct Session;
    struct Entry {
        GatePacket packet;
        bool taken = false;
    };

    void _Accept();
    void _Serve(std::shared_ptr<Session> session);
    bool _ReadFrames(Session& session);
    // The session's link is to end now (a refused login's, a moment after).
    static bool _EndIsDue(const Session& session);
    void _OnPacket(Session& session, GatePacket packet);
    void _Install(uint16_t cmd, GateStep step, Step run);
    std::vector<GateMessage> _Answer(uint16_t cmd, const GatePacket& packet);
    void _CheckAnswer(const GatePacket& packet);
    // Under the lock: a ping, check or group ping sent waits for its answer.
    void _Expect(const GateMessage& message);
    void _RunSchedule(Session& session, uint32_t elapsedMs);
    // The timer's tasks now due, when the session is the one served.
    void _RunDueTasks(Session& session);
    bool _SendTo(Session& session, const Bytes& bytes);
    std::string _NewChallenge();
    void _SendReplies(Session& session, const GatePacket& request, const std::vector<GateMessage>& replies);
    bool _SendUnderLock(Session& session, const Bytes& bytes);
    void _InstallAccountHandlers();
    // Under the lock: the account logged in on the latest session.
    GateAccount* _LoggedIn();
    std::vector<GateMessage> _BeginPlay(GatePacket& packet);
    std::vector<GateMessage> _EndPlay();
    std::vector<GateMessage> _NewCha(GatePacket& packet);
    std::vector<GateMessage> _DelCha(GatePacket& packet);
    std::vector<GateMessage> _DoublePwd(GatePacket& packet);
    // The enter-map message and the characters in sight for a character of
    // the logged-in account; nothing for any other name.
    void _InstallMapHandlers();
    std::vector<GateMessage> _EnterMap(const std::string& name);
    template <class Pred>
    bool _WaitFor(std::unique_lock<std::mutex>& hold, Pred pred, int limitMs);
    struct GroupService;
    void _InstallGroupHandlers();
    // The friends on shore (GateSocial.h), before the group service.
    struct SocialService;
    void _InstallSocialHandlers();
    // The local say (1 -> 501 to the characters in view) and the chat
    // triggers of the world (GateChat.cpp).
    void _InstallChatHandlers();
    // The turn learns the player's HP a line sets.
    std::vector<GateMessage> _ChatTrigger(const std::string& text, GateTurn& turn);
    // The skill points after an entry, skill upgrades and fast bar changes
    // (GateSkills.cpp).
    struct SkillService;
    void _InstallSkillHandlers();
    // The mate's line on a channel (5401-5405) as MateSays sends it.
    GateMessage _MateLine(uint16_t channel, const std::string& text);
    // Under the lock: the character playing on the latest session, as its
    // account holds it.
    const GateCharacter* _Playing();
    // Under the lock: the character as it plays now, with the motto and icon
    // of its state when it has one.
    GateCharacter _AsItPlays(const GateCharacter& character);
    // Under the lock: the state of the character of that name, made from
    // the world's facts when it has none yet; `made` says it was.
    GateCharacterState& _StateOf(const std::string& name, bool* made = nullptr);

    GateOptions m_options;
    std::unique_ptr<PacketScrambler> m_scrambler;
    std::unique_ptr<GateWeb> m_web;
    int m_listener = -1;
    uint16_t m_port = 0;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_silent{false};
    std::atomic<int> m_sessions{0};

    std::mutex m_lock;
    std::condition_variable m_changed;
    std::shared_ptr<Session> m_current;
    std::deque<Entry> m_received;
    // The installed steps of each command, and the tests' own handlers.
    std::map<uint16_t, std::map<GateStep, Step>> m_steps;
    std::map<uint16_t, Handler> m_ownHandlers;
    std::string m_challenge;
    // The account logged in on the latest session; empty before a login.
    std::string m_loggedIn;
    // The character that began play last.
    std::string m_playing;
    // Each character's state by its name, for as long as the gate runs.
    std::map<std::string, GateCharacterState> m_characters;
    GateTeam m_team;
    // A login request waits for its reply: the schedule sends no ping.
    bool m_loginPending = false;
    // Level and key of the login reply being answered; the switch follows
    // the reply on the wire.
    std::optional<std::pair<int32_t, std::vector<uint8_t>>> m_pendingCipher;
    // The login reply being answered refuses a wrong account or password:
    // the link ends after it.
    bool m_endAfterRefusal = false;
    std::vector<std::string> m_faults;
    // Answers the schedule waits for: command, and for 15 the five values.
    std::vector<std::pair<uint16_t, std::vector<uint32_t>>> m_expected;
    int m_nextScheduled = 0;
    uint32_t m_pingSerial = 0;

    GateTimer m_timer;
    std::shared_ptr<GateBag> m_ledger;
    std::shared_ptr<GroupService> m_group;
    std::shared_ptr<SocialService> m_social;
    // The sessions the mate is in, newest last (GateSession.cpp).
    struct SessionService;
    void _InstallSessionHandlers();
    std::vector<GateMessage> _SessionTrigger(const std::string& text);
    std::optional<GateMessage> _MateSessionLine(uint16_t cmd, const std::string& text);
    std::shared_ptr<SessionService> m_sessionService;
    std::shared_ptr<SkillService> m_skills;
    // The guild world over the group service, and the trade partner.
    struct GuildService;
    void _InstallGuildHandlers();
    void _InstallTradeHandlers();
    // The CommID of the booth keeper, who trades with the player.
    uint32_t _TradePartner() const;
    std::shared_ptr<GuildService> m_guild;

    std::vector<std::thread> m_threads;
    std::thread m_acceptor;
};

} // namespace gixgate
