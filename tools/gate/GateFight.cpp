/*
 * Plays the player's walks, skills, poses and pick-ups against the map's monster and builds the
 * messages that show them. Install hooks one shared fight into the gate's commands; its action
 * handler reads the head of the request, takes the fight's lock and passes the rest of the packet
 * to the method for that kind. Those methods change the positions, HP, SP and states and number
 * their results from one running serial. The end of a state and the recovery of HP and SP come
 * later on the gate's timer, under the same lock, and a step overtaken by newer events recognises
 * that by its number and does nothing.
 */
#include "tools/gate/GateFight.h"

#include "net/NetCommands.h"
#include "tools/gate/GateHud.h"
#include "tools/gate/GateWire.h"

#include <algorithm>
#include <cmath>

namespace gixgate {
namespace {

// The kind byte of an action, which follows the world id and the serial. A refusal names the kind
// of the request it refuses, while kSkillRep and kSkillEffect stand in results alone.
constexpr uint8_t kWalk = 1;
constexpr uint8_t kSkill = 2;
constexpr uint8_t kSkillRep = 3;
constexpr uint8_t kSkillEffect = 4;
constexpr uint8_t kLean = 16;
constexpr uint8_t kMainCha = 17;
constexpr uint8_t kFace = 19;
constexpr uint8_t kSkillPos = 21;
constexpr uint8_t kPickUp = 8;
// The bag update of a pick-up, which the client announces as one.
constexpr uint8_t kBagPickedUp = 6;

constexpr uint8_t kApproachByPath = 2;
constexpr uint8_t kTargetCha = 1;
constexpr uint8_t kTargetPoint = 2;
// Must stay equal to the size of the seat array that LeanMessage takes.
constexpr int kSeatValues = 5;
// The look type the bag's equipment looks carry: the sample characters'.
constexpr int16_t kPlayerType = 1;

// The packet gives unsigned values, while coordinates and skill ids are signed; the bits stay as
// they are, so 0xFFFFFFFF becomes -1.
int32_t Signed(uint32_t value) { return static_cast<int32_t>(value); }

// The fraction is cut off, not rounded, so a point 300.9 away measures 300 and still counts as
// within a reach of 300.
int32_t Distance(const GatePoint& a, const GatePoint& b)
{
    return static_cast<int32_t>(std::hypot(static_cast<double>(a.x) - b.x, static_cast<double>(a.y) - b.y));
}

// Whole degrees from 0 to 360, both included. With x as the first argument of atan2, 0 points
// towards growing y and 90 towards growing x. A target straight towards smaller x gives -90, which
// becomes 270.
int16_t AngleTo(const GatePoint& from, const GatePoint& to)
{
    const double degrees = std::atan2(static_cast<double>(to.x) - from.x, static_cast<double>(to.y) - from.y) *
                           180.0 / 3.14159265358979;
    return static_cast<int16_t>(std::lround(degrees < 0 ? degrees + 360.0 : degrees));
}

GateMessage ActionHead(uint32_t worldId, uint32_t serial, uint8_t kind)
{
    GateMessage message(CMD_SC_ACTION);
    message.Long(worldId).Long(serial).Byte(kind);
    return message;
}

// The count takes two bytes here but one in PutStates, and an empty list still writes its count.
// The message comes back so that a caller can go on appending to it.
GateMessage& PutAttrs(GateMessage& message, const GateAttrs& attrs)
{
    message.Short(static_cast<uint16_t>(attrs.size()));
    for (const auto& [id, value] : attrs)
        message.Byte(id).Long(static_cast<uint32_t>(value));
    return message;
}

GateMessage& PutStates(GateMessage& message, const GateStates& states)
{
    message.Byte(static_cast<uint8_t>(states.size()));
    for (const auto& [id, level] : states)
        message.Byte(id).Byte(level);
    return message;
}

} // namespace

// Eight bytes a point, x before y, low byte first: an x of 258 goes out as 2, 1, 0, 0. The cast to
// unsigned comes before the shift so that a negative coordinate gives its plain bit pattern.
Bytes PathBytes(const std::vector<GatePoint>& points)
{
    Bytes bytes;
    for (const GatePoint& point : points)
        for (int32_t value : {point.x, point.y})
            for (int b = 0; b < 4; ++b)
                bytes.push_back(static_cast<uint8_t>(static_cast<uint32_t>(value) >> (8 * b)));
    return bytes;
}

std::vector<GatePoint> ReadPath(GatePacket& packet)
{
    const uint16_t length = packet.Short();
    Bytes bytes;
    // Stops as soon as the packet reports itself short, so a length larger than what arrived does
    // not run on to its full count.
    for (uint16_t i = 0; i < length && !packet.IsShort(); ++i)
        bytes.push_back(packet.Byte());
    // The bytes are widened to uint32_t before the shift, because a plain byte would become an int
    // and the shift by 24 could run into its sign bit.
    const auto little = [&](size_t at) {
        return Signed(uint32_t{bytes[at]} | uint32_t{bytes[at + 1]} << 8 | uint32_t{bytes[at + 2]} << 16 |
                      uint32_t{bytes[at + 3]} << 24);
    };
    std::vector<GatePoint> points;
    // Takes whole points only: 20 bytes give two points and the last four bytes are left out.
    for (size_t at = 0; at + 8 <= bytes.size(); at += 8)
        points.push_back({little(at), little(at + 4)});
    return points;
}

GateMessage MoveResultMessage(uint32_t worldId, uint32_t serial, int16_t endState, const std::vector<GatePoint>& points)
{
    GateMessage message = ActionHead(worldId, serial, kWalk);
    message.Short(static_cast<uint16_t>(endState));
    // An ended move carries one more value before its path. The reader must know the end state to
    // find where the path begins, so this condition is part of the layout.
    if (endState != 0)
        message.Short(0);
    const Bytes bytes = PathBytes(points);
    return message.Sequence(bytes.data(), bytes.size());
}

GateMessage SkillRepMessage(uint32_t worldId, uint32_t serial, const GateSkillRep& rep)
{
    GateMessage message = ActionHead(worldId, serial, kSkillRep);
    message.Byte(rep.fightId).Short(static_cast<uint16_t>(rep.angle)).Short(static_cast<uint16_t>(rep.endState));
    if (rep.endState != 0)
        message.Short(1);
    message.Long(static_cast<uint32_t>(rep.skillId)).Long(static_cast<uint32_t>(rep.skillSpeed));
    // The id is written just for a character target, but the target's coordinates follow in both
    // cases.
    if (rep.targetId != 0)
        message.Byte(kTargetCha).Long(rep.targetId);
    else
        message.Byte(kTargetPoint);
    message.Long(static_cast<uint32_t>(rep.target.x)).Long(static_cast<uint32_t>(rep.target.y)).Short(0);
    PutAttrs(message, rep.attrs);
    return PutStates(message, rep.states);
}

GateMessage SkillEffectMessage(uint32_t worldId, uint32_t serial, const GateSkillEffect& effect)
{
    GateMessage message = ActionHead(worldId, serial, kSkillEffect);
    message.Byte(effect.fightId).Short(static_cast<uint16_t>(effect.state));
    message.Byte(effect.doubleHit ? 1 : 0).Byte(effect.miss ? 1 : 0).Byte(0);
    message.Long(effect.sourceId).Long(static_cast<uint32_t>(effect.source.x)).Long(static_cast<uint32_t>(effect.source.y));
    message.Long(static_cast<uint32_t>(effect.skillId));
    message.Long(static_cast<uint32_t>(effect.target.x)).Long(static_cast<uint32_t>(effect.target.y));
    message.Short(0).Byte(0);
    PutAttrs(message, effect.attrs);
    // The states stand behind a flag byte and have no count when there are none, unlike in
    // SkillRepMessage, where a count of 0 is written.
    message.Byte(effect.states.empty() ? 0 : 1);
    if (!effect.states.empty())
        PutStates(message, effect.states);
    const bool withSource = effect.sourceState != 0 || !effect.sourceAttrs.empty();
    message.Byte(withSource ? 1 : 0);
    // The inner chain runs first, so the order on the wire is the source's state, a zero byte, its
    // attributes and a closing zero byte.
    if (withSource)
        PutAttrs(message.Short(static_cast<uint16_t>(effect.sourceState)).Byte(0), effect.sourceAttrs).Byte(0);
    return message;
}

GateMessage FaceMessage(uint32_t worldId, uint32_t serial, uint8_t kind, int16_t angle, int16_t pose)
{
    // The chain returns a reference to the temporary head, which is copied into the result before
    // the temporary goes away.
    return ActionHead(worldId, serial, kind).Short(static_cast<uint16_t>(angle)).Short(static_cast<uint16_t>(pose));
}

GateMessage LeanMessage(uint32_t worldId, uint32_t serial, uint8_t endState, const std::array<int32_t, 5>& seat)
{
    GateMessage message = ActionHead(worldId, serial, kLean);
    message.Byte(endState);
    if (endState == 0)
        for (int32_t value : seat)
            message.Long(static_cast<uint32_t>(value));
    return message;
}

GateMessage MainChaMessage(uint32_t worldId, uint32_t serial, uint32_t newMainId)
{
    return ActionHead(worldId, serial, kMainCha).Long(newMainId);
}

GateMessage FailedActionMessage(uint32_t worldId, uint8_t kind, uint8_t reason)
{
    // A refusal is a command of its own without a serial, so refusing an action does not use up a
    // number.
    return GateMessage(CMD_SC_FAILED_ACTION).Long(worldId).Byte(kind).Byte(reason);
}

std::shared_ptr<GateFight> GateFight::Install(Gate& gate, const GateMap& map)
{
    // Without a bag a pick-up still takes the item off the ground, but no bag update follows.
    return Install(gate, map, nullptr);
}

std::shared_ptr<GateFight> GateFight::Install(Gate& gate, const GateMap& map, std::shared_ptr<GateBag> bag)
{
    // The fight has to be owned by a shared_ptr, because _Later takes a weak pointer to it. The
    // handlers below hold shared copies, which keep it alive as long as the gate keeps them.
    auto fight = std::make_shared<GateFight>(map);
    fight->m_gate = &gate;
    fight->m_times = gate.FightTimes();
    fight->m_bag = std::move(bag);
    // The reads follow the order of the request's head, so the value after the actor is read and
    // dropped to get at the kind. An unknown kind returns without answering, which leaves the turn
    // to the later steps.
    gate.Serve(CMD_CS_BEGIN_ACTION, GateStep::kFight, [fight](GatePacket& head, GateTurn& turn) {
        const uint32_t actor = head.Long();
        head.Long();
        const uint8_t kind = head.Byte();
        // The underscored methods count on this lock being held. The mutex is not recursive, so
        // they must not call MonsterHP, PlayerHP, PlayerPos or IsDropOnGround, which take it
        // themselves.
        std::lock_guard<std::mutex> hold(fight->m_lock);
        switch (kind) {
        case kWalk: return turn.Answer(fight->_Walk(head, actor));
        case kSkill: return fight->_SkillTurn(head, turn);
        case kActionLook: return turn.Answer(fight->_Look(head));
        case kLean: return turn.Answer(fight->_Lean(head));
        case kFace:
        case kSkillPos: return turn.Answer(fight->_Face(head, kind));
        case kActionShortcut: return turn.Answer(fight->_Shortcut(head));
        case kPickUp: return turn.Answer(fight->_PickUp(head));
        default: return;
        }
    });
    gate.Join(CMD_CS_SAY, GateStep::kFight, [fight](GatePacket&, GateTurn& turn) {
        std::lock_guard<std::mutex> hold(fight->m_lock);
        fight->_OnSaid(turn);
    });
    for (const uint16_t cmd : {CMD_CS_BEGIN_PLAY, CMD_CS_DIE_RETURN})
        gate.Join(cmd, GateStep::kFight, [fight](GatePacket&, GateTurn& turn) {
            std::lock_guard<std::mutex> hold(fight->m_lock);
            fight->_OnEntry(turn);
        });
    return fight;
}

void GateFight::_OnSaid(const GateTurn& turn)
{
    if (turn.playerHP && *turn.playerHP <= 0) {
        // Fallen: nothing comes back until he rises.
        m_playerHP = 0;
        // A step already waiting on the timer is not called back. Raising the round makes _Recover
        // drop it when it comes due.
        m_recovering = false;
        ++m_recoverRound;
    }
}

void GateFight::_OnEntry(GateTurn& turn)
{
    if (!turn.entered)
        return;
    // The entry shows the character where it entered, with full HP and SP
    // and no states, and the monster standing: the fight goes on from there.
    m_player = m_entry;
    m_playerHP = kPlayerEntryHP;
    m_playerSP = kPlayerEntrySP;
    // Timers of the cleared states still fire, but find nothing to end. m_casts is not reset, so a
    // state cast again after the entry has a new number and an old timer cannot end it early.
    m_states.clear();
    m_recovering = false;
    ++m_recoverRound;
    m_monsterHP = kOthersEntryHP;
    if (m_dropOnGround)
        turn.Add({ItemCreateMessage(m_drop)});
}

GateFight::GateFight(const GateMap& map)
    : m_playerId(map.playerWorldId), m_boatId(map.boatWorldId), m_entry{map.x, map.y}, m_player{map.x, map.y}, m_playerHP(kPlayerEntryHP), m_playerSP(kPlayerEntrySP),
      m_monsterHP(kOthersEntryHP), m_skills(map.skills), m_shortcuts(map.shortcuts)
{
    // The first monster in the list is the one fought, and further ones are passed over. Its drop
    // starts out where it stands and is moved when it dies.
    for (const GateActor& actor : map.others)
        if (actor.ctrlType == GateActor::kMonster) {
            m_monsterId = actor.worldId;
            m_monster = {actor.x, actor.y};
            m_drop = {actor.drop.worldId, actor.drop.itemId, actor.x, actor.y, actor.worldId};
            break;
        }
}

// Handlers and timer steps change the value under this lock, so it is read under it and returned
// as a copy that may be out of date soon after.
int32_t GateFight::MonsterHP()
{
    std::lock_guard<std::mutex> hold(m_lock);
    return m_monsterHP;
}

int32_t GateFight::PlayerHP()
{
    std::lock_guard<std::mutex> hold(m_lock);
    return m_playerHP;
}

bool GateFight::IsDropOnGround()
{
    std::lock_guard<std::mutex> hold(m_lock);
    return m_dropOnGround;
}

GatePoint GateFight::PlayerPos()
{
    std::lock_guard<std::mutex> hold(m_lock);
    return m_player;
}

std::vector<GateMessage> GateFight::_Walk(GatePacket& packet, uint32_t walker)
{
    const std::vector<GatePoint> path = ReadPath(packet);
    // A fallen player is the reason given even when the path is empty too, and he cannot move the
    // boat either.
    if (m_playerHP <= 0 || path.empty())
        return {FailedActionMessage(m_playerId, kWalk, m_playerHP <= 0 ? kRefusedDead : kRefusedNoPath)};
    // The boat's place is not kept. A walker of another id counts as the player.
    if (walker == m_boatId)
        return {MoveResultMessage(m_boatId, ++m_serial, kMoveEnd, path)};
    // The player stands at the end of the path at once, without waiting for the walk, so the next
    // skill measures its reach from there.
    m_player = path.back();
    return {MoveResultMessage(m_playerId, ++m_serial, kMoveEnd, path)};
}

std::vector<GateMessage> GateFight::_Skill(GatePacket& packet)
{
    const uint8_t approach = packet.Byte();
    const uint8_t fightId = packet.Byte();
    std::vector<GatePoint> path;
    // The path is in the packet for this approach alone; reading one otherwise would eat the skill
    // id that follows.
    if (approach == kApproachByPath)
        path = ReadPath(packet);
    const int32_t skillId = Signed(packet.Long());
    const uint32_t targetId = packet.Long();
    const GateSkill* selfSkill = m_skills.Find(skillId);
    // A cast on oneself names a point instead of a character: the value read as the target id is
    // its x, and the next one its y. A skill the book does not know, or one without a state, goes
    // on as an attack.
    if (selfSkill && selfSkill->state != 0)
        return _CastOnSelf(fightId, *selfSkill, {Signed(targetId), Signed(packet.Long())});
    // The same reason goes out for a target that is not the map's monster.
    if (targetId != m_monsterId || m_monsterHP <= 0 || m_playerHP <= 0)
        return {FailedActionMessage(m_playerId, kSkill, kRefusedDead)};
    // Every approach is answered, one already in reach by a stop where the
    // player stands: the client walks its approach ahead of the answer.
    std::vector<GatePoint> walked{m_player, m_player};
    // In reach already, the path stays two equal points, a walk that begins and ends where the
    // player stands. An approach that fails leaves m_player where it was.
    if (!_IsInReach(m_player)) {
        walked = _ApproachTo(path);
        if (walked.empty())
            return {FailedActionMessage(m_playerId, kSkill, kRefusedOutOfReach)};
        m_player = walked.back();
    }
    std::vector<GateMessage> replies{MoveResultMessage(m_playerId, ++m_serial, kMoveEndInReach, walked)};
    // Comes after the player's place is updated, since the angles and source points of the blows
    // are taken from it.
    _Hit(fightId, skillId, replies);
    return replies;
}

void GateFight::_SkillTurn(GatePacket& packet, GateTurn& turn)
{
    // HP 0 afterwards is not enough to tell a kill, because a skill on a dead monster is refused
    // with its HP still at 0. Comparing before and after names the monster once for each death.
    const bool monsterLived = m_monsterHP > 0;
    turn.Answer(_Skill(packet));
    if (monsterLived && m_monsterHP == 0)
        turn.monsterFelled = m_monsterId;
}

std::vector<GateMessage> GateFight::_CastOnSelf(uint8_t fightId, const GateSkill& skill, const GatePoint& point)
{
    if (m_playerHP <= 0)
        return {FailedActionMessage(m_playerId, kSkill, kRefusedDead)};
    if (Distance(point, m_player) > kSelfCastReach)
        return {FailedActionMessage(m_playerId, kSkill, kRefusedOutOfReach)};
    // The SP the refusal was judged by goes first, so that the client's own
    // check of the skill agrees with the gate's and can tell the player why.
    if (m_playerSP < skill.spCost)
        return {_SPMessage(), FailedActionMessage(m_playerId, kSkill, kRefusedNoSP)};
    // Paid before the replies are built, so that the effect and the separate SP message both carry
    // the new value.
    m_playerSP -= skill.spCost;
    // targetId stays 0, so the skill goes out as aimed at the player's point.
    GateSkillRep rep;
    rep.fightId = fightId;
    rep.endState = kSkillEnd;
    rep.skillId = skill.id;
    rep.skillSpeed = kAttackSpeed;
    rep.target = m_player;
    GateSkillEffect effect;
    effect.fightId = fightId;
    effect.sourceId = m_playerId;
    effect.source = m_player;
    effect.skillId = skill.id;
    effect.target = m_player;
    effect.attrs = {{kAttrSP, m_playerSP}};
    // Casting again overwrites the state's entry with a new number. If cast 2 follows while cast 1
    // is still running, the timer of cast 1 finds 2 in the entry and leaves it, and the timer of
    // cast 2 ends the state.
    const uint32_t cast = ++m_casts;
    m_states[skill.state] = {skill.level, cast};
    effect.states = _PlayerStates();
    const uint8_t state = skill.state;
    // The lambda outlives this call, so it keeps copies of the state's id and the cast number.
    _Later(m_times.skillState, [state, cast](GateFight& fight) { return fight._EndState(state, cast); });
    _RecoverLater();
    // A braced list is evaluated from left to right, so the playing of the skill gets a lower
    // serial than its effect.
    return {SkillRepMessage(m_playerId, ++m_serial, rep), SkillEffectMessage(m_playerId, ++m_serial, effect), _SPMessage()};
}

GateMessage GateFight::_SPMessage() const
{
    return HudAttrMessage(m_playerId, kKindChange, {{kAttrSP, m_playerSP}});
}

GateStates GateFight::_PlayerStates() const
{
    GateStates states;
    for (const auto& [id, state] : m_states)
        states.emplace_back(id, state.level);
    return states;
}

std::vector<GateMessage> GateFight::_EndState(uint8_t state, uint32_t cast)
{
    const auto found = m_states.find(state);
    if (found == m_states.end() || found->second.cast != cast)
        return {};
    m_states.erase(found);
    return {SkillStatesMessage(m_playerId, _PlayerStates())};
}

void GateFight::_RecoverLater()
{
    // A step already set keeps its time, so casting again and again does not push the recovery
    // back.
    if (!m_recovering)
        _RecoverAfter(m_times.recoverStep);
}

void GateFight::_RestAfterBlow() { _RecoverAfter(m_times.restAfterBlow); }

void GateFight::_RecoverAfter(std::chrono::milliseconds delay)
{
    // Nothing is set for a fallen player or for one with full HP and SP, and the round then stays
    // as it was.
    if (m_playerHP <= 0 || (m_playerHP >= kPlayerEntryHP && m_playerSP >= kPlayerEntrySP))
        return;
    m_recovering = true;
    // Just the newest step counts: if step 4 is waiting and a blow sets step 5, step 4 comes due,
    // finds the round at 5 and does nothing.
    const uint32_t round = ++m_recoverRound;
    _Later(delay, [round](GateFight& fight) { return fight._Recover(round); });
}

std::vector<GateMessage> GateFight::_Recover(uint32_t round)
{
    if (round != m_recoverRound)
        return {};
    // Cleared before _RecoverLater is called below, which would otherwise take this step for one
    // still waiting and end the recovery after a single step.
    m_recovering = false;
    // A blow that fells the player does not raise the round, so a step set before it can still
    // arrive here and must not bring him back.
    if (m_playerHP <= 0)
        return {};
    GateAttrs back;
    // Room for both at once: growing the list between the two appends makes
    // GCC 12's optimiser report a false -Wstringop-overflow on the second.
    back.reserve(2);
    if (m_playerHP < kPlayerEntryHP) {
        // Capped at the entry value: after one blow of 6 the step of 10 just fills the HP up.
        m_playerHP = std::min(kPlayerEntryHP, m_playerHP + kHPRecovered);
        back.emplace_back(kAttrHP, m_playerHP);
    }
    if (m_playerSP < kPlayerEntrySP) {
        m_playerSP = std::min(kPlayerEntrySP, m_playerSP + kSPRecovered);
        back.emplace_back(kAttrSP, m_playerSP);
    }
    _RecoverLater();
    if (back.empty())
        return {};
    return {HudAttrMessage(m_playerId, kKindChange, back)};
}

void GateFight::_Later(std::chrono::milliseconds delay, std::function<std::vector<GateMessage>(GateFight&)> step)
{
    // A fight built without Install has no gate, so its states do not run out and its HP and SP do
    // not come back.
    if (!m_gate)
        return;
    // The weak pointer keeps a waiting step from holding the fight alive. The step takes the lock
    // itself while the caller of _Later already holds it, so the gate must not run it inside this
    // call.
    m_gate->After(delay, [weak = weak_from_this(), step = std::move(step)] {
        const std::shared_ptr<GateFight> fight = weak.lock();
        if (!fight)
            return std::vector<GateMessage>{};
        std::lock_guard<std::mutex> hold(fight->m_lock);
        return step(*fight);
    });
}

// Changes no HP itself: the caller lowers it first and passes what is left. The playing goes out
// under the attacker's id and the effect under the target's, joined by the same fight id.
void GateFight::_Attack(const Fighter& attacker, const Fighter& target, uint8_t fightId, int32_t skillId,
                        int32_t hpLeft, std::vector<GateMessage>& replies)
{
    GateSkillRep rep;
    rep.fightId = fightId;
    rep.angle = AngleTo(attacker.pos, target.pos);
    rep.endState = kSkillEnd;
    rep.skillId = skillId;
    rep.skillSpeed = kAttackSpeed;
    rep.targetId = target.id;
    rep.target = target.pos;
    replies.push_back(SkillRepMessage(attacker.id, ++m_serial, rep));

    GateSkillEffect hit;
    hit.fightId = fightId;
    hit.state = hpLeft == 0 ? GateSkillEffect::kDies : 0;
    hit.sourceId = attacker.id;
    hit.source = attacker.pos;
    hit.skillId = skillId;
    hit.target = target.pos;
    hit.attrs = {{kAttrHP, hpLeft}};
    replies.push_back(SkillEffectMessage(target.id, ++m_serial, hit));
}

void GateFight::_Hit(uint8_t fightId, int32_t skillId, std::vector<GateMessage>& replies)
{
    const Fighter player{m_playerId, m_player};
    const Fighter monster{m_monsterId, m_monster};
    // Stops at 0, so a monster with 30 HP hit for 50 has 0 left and not -20. The tests for death
    // here, in _Attack and in _SkillTurn compare with exactly 0.
    m_monsterHP = std::max(0, m_monsterHP - kPlayerHit);
    _Attack(player, monster, fightId, skillId, m_monsterHP, replies);
    if (m_monsterHP == 0) {
        OnMonsterDeath(replies);
        return;
    }
    m_playerHP = std::max(0, m_playerHP - kMonsterHit);
    // The monster numbers its own blows, apart from the fight ids the client sends for the player.
    // The counter is one byte and goes from 255 back to 0.
    _Attack(monster, player, ++m_monsterFight, kMonsterSkill, m_playerHP, replies);
    // Has to come after the HP is lowered, because a player who still looked full would get no
    // recovery step.
    _RestAfterBlow();
}

void GateFight::OnMonsterDeath(std::vector<GateMessage>&)
{
    // The place must be set before the drop is sent, since the message takes its coordinates from
    // m_drop.
    _PlaceDropBesideTheBody();
    // The drop can be picked up only once it has really been sent; without a gate or an item id
    // nothing is sent and the ground stays empty.
    m_dropOnGround = m_gate && m_drop.itemId != 0 && SendDeathDrop(*m_gate, m_drop);
}

// Turns the line from player to monster by a right angle and scales it to kDropBeside. With the
// player at (0, 0) and the monster at (200, 0), the factor is 100 / 200 = 0.5 and the drop lands
// at (200, -100). The minimum of 1 avoids dividing by zero; with both on one spot the drop stays
// at the body.
void GateFight::_PlaceDropBesideTheBody()
{
    const double away = std::max(1, Distance(m_player, m_monster));
    const double beside = kDropBeside / away;
    m_drop.x = m_monster.x + static_cast<int32_t>((m_monster.y - m_player.y) * beside);
    m_drop.y = m_monster.y - static_cast<int32_t>((m_monster.x - m_player.x) * beside);
}

bool GateFight::_IsInReach(const GatePoint& point) const { return Distance(point, m_monster) <= kReach; }

std::vector<GatePoint> GateFight::_ApproachTo(const std::vector<GatePoint>& path) const
{
    std::vector<GatePoint> walked;
    for (const GatePoint& point : path) {
        if (!_IsInReach(point)) {
            walked.push_back(point);
            continue;
        }
        // The first point is already in reach, so there is no earlier point to measure a line from
        // and the player walks right to it.
        if (walked.empty())
            return {point};
        // Stop just inside the reach on the line from the last point
        // outside it.
        const GatePoint& from = walked.back();
        const double away = std::max(1, Distance(from, m_monster));
        // With the monster at (0, 0) and a path of (1000, 0) and (200, 0), the second point is the
        // first in reach. The factor is 270 / 1000 = 0.27, so the player walks by (1000, 0) and
        // stops at (270, 0). Later points are ignored.
        const double keep = static_cast<double>(kApproachStop) / away;
        walked.push_back({m_monster.x + static_cast<int32_t>((from.x - m_monster.x) * keep),
                          m_monster.y + static_cast<int32_t>((from.y - m_monster.y) * keep)});
        return walked;
    }
    // Only the points themselves are tested, so a path that crosses the reach between two points
    // outside it counts as never arriving.
    return {};
}

std::vector<GateMessage> GateFight::_Look(GatePacket& packet)
{
    const uint16_t typeId = packet.Short();
    GateMessage message = ActionHead(m_playerId, ++m_serial, kActionLook);
    message.Byte(kSynFull).Short(typeId).Byte(0).Short(0);
    // The request holds an item id for each slot in order. An empty slot must still write its
    // zero, or the later items would move up a slot.
    for (int slot = 0; slot < kLookSlots; ++slot) {
        const uint16_t itemId = packet.Short();
        if (itemId == 0)
            message.Short(0);
        else
            PutLookItem(message, static_cast<int16_t>(itemId));
    }
    return {message};
}

std::vector<GateMessage> GateFight::_Lean(GatePacket& packet)
{
    std::array<int32_t, kSeatValues> seat{};
    // Reads the five values in the order LeanMessage writes them back. The player's own place in
    // the fight does not change.
    for (int32_t& value : seat)
        value = Signed(packet.Long());
    return {LeanMessage(m_playerId, ++m_serial, 0, seat)};
}

std::vector<GateMessage> GateFight::_Face(GatePacket& packet, uint8_t kind)
{
    const auto angle = static_cast<int16_t>(packet.Short());
    const auto pose = static_cast<int16_t>(packet.Short());
    return {FaceMessage(m_playerId, ++m_serial, kind, angle, pose)};
}

std::vector<GateMessage> GateFight::_Shortcut(GatePacket& packet)
{
    const uint8_t index = packet.Byte();
    const uint8_t type = packet.Byte();
    const auto grid = static_cast<int16_t>(packet.Short());
    // An index past the bar changes nothing, yet the answer still goes out with the whole bar as
    // the gate holds it.
    if (index < m_shortcuts.size())
        m_shortcuts[index] = {type, grid};
    GateMessage message = ActionHead(m_playerId, ++m_serial, kActionShortcut);
    PutShortcuts(message, m_shortcuts);
    return {message};
}

std::vector<GateMessage> GateFight::_PickUp(GatePacket& packet)
{
    const uint32_t worldId = packet.Long();
    int16_t itemId = 0;
    // The monster's own drop is tried before the map's items. Clearing the flag makes a second
    // request for it look on the map's ground instead, and it is refused if nothing with that id
    // lies there.
    if (m_dropOnGround && worldId == m_drop.worldId) {
        m_dropOnGround = false;
        itemId = m_drop.itemId;
    } else if (const std::optional<GateGroundItem> lying = m_gate ? m_gate->TakeFromGround(worldId) : std::nullopt) {
        itemId = lying->itemId;
    } else {
        return {FailedActionMessage(m_playerId, kPickUp, kRefusedNoItem)};
    }
    // The item leaves the ground before the bag shows it. The gate and the bag are called with the
    // fight's lock held, so they must not call back into the fight's locking methods.
    std::vector<GateMessage> replies{ItemDestroyMessage(worldId)};
    if (m_bag)
        if (std::optional<GateMessage> update = m_bag->Gain(m_playerId, {itemId, 1}, kBagPickedUp))
            replies.push_back(*update);
    return replies;
}

GatePlay InstallPlay(Gate& gate, const GateMap& map)
{
    GatePlay play;
    // The bag comes first because the shop, the fight and the sea are all handed the same one. It
    // is told the player's id, and the boat's hold if the map has a boat, before they are
    // installed.
    play.bag = GateBag::Install(gate);
    play.bag->SetHuman(map.playerWorldId, kPlayerType);
    if (map.withBoat)
        play.bag->AddBoat(map.boatWorldId, static_cast<int>(gate.Wares().kit.hold.size()));
    // The harbour NPC's shop, storage and sea trade move the bag's cells.
    play.shop = GateShop::Install(gate, play.bag, map.playerWorldId);
    play.fight = GateFight::Install(gate, map, play.bag);
    // The sloop out at sea, the quay and the ship trade with the ship at sea.
    play.sea = GateSea::Install(gate, map, play.bag);
    return play;
}

} // namespace gixgate
