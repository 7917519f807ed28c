#pragma once
// The test gate's walks and fights: the server side of the character
// action request (6) for the player's character in the map, against the
// map's monster.
//
// A walk (kind 1) of the player's character or of its sloop is answered by
// a move result (508 kind 1) of the walker along its points, ended at the
// last one. A skill (kind 2) on the monster walks the
// player along its approach until the monster is in reach (508 kind 1 with
// the in-reach end; a player already in reach gets that end where it
// stands), then plays it (508 kind 3 to the player) and hits
// (508 kind 4 on the monster, its HP falling by a fixed amount); at 0 HP
// the monster dies (OnMonsterDeath; the command's turn names its world id for
// the missions that count it), else it strikes back (508 kind 3 for
// the monster, kind 4 on the player). A skill of the sample's with a
// state, aimed at the player itself, is played (508 kind 3) and put on the
// player with its state and the SP left (508 kind 4, then the SP alone as a
// change, 509), or refused (520) without the SP it costs or for a point away from the player; once the
// skill's state time has passed since the last such cast, the state ends
// (511 of the states the player keeps). While the living player lacks HP or
// SP, both come back a step at a time (509) until they are full; a blow the
// player takes holds the next step back until he has rested. A look (5),
// lean (16), face (19), skill aiming pose (21) or shortcut (25) request comes
// back as its own result kind. An action refused (an approach that never reaches the
// monster, a dead monster or player, a path without points) gets 520.
// The monster drops an item as it dies (506, shown by its death actions),
// beside its body on the side away from the player;
// a pick-up (8) of that item or of one the map had lying on the ground
// takes it from the ground (507) into the player's bag (508 kind 6), or is
// refused (520) when it is not there.
// Every other kind goes on to the steps after the fight in the command
// table.
#include "tools/gate/Gate.h"
#include "tools/gate/GateBag.h"
#include "tools/gate/GateItems.h"
#include "tools/gate/GateMap.h"
#include "tools/gate/GateMessage.h"
#include "tools/gate/GateSea.h"
#include "tools/gate/GateShop.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace gixgate {

struct GatePoint {
    int32_t x = 0;
    int32_t y = 0;
};

// The attribute changes and skill states a fight result carries.
using GateAttrs = std::vector<std::pair<uint8_t, int32_t>>;
using GateStates = std::vector<std::pair<uint8_t, uint8_t>>;

// How a character plays its skill (508 kind 3), aimed at a character, or
// at the target point when the target id is 0.
struct GateSkillRep {
    uint8_t fightId = 0;
    int16_t angle = 0;
    // 0 while the attack goes on.
    int16_t endState = 0;
    int32_t skillId = 0;
    int32_t skillSpeed = 0;
    uint32_t targetId = 0;
    GatePoint target;
    GateAttrs attrs;
    GateStates states;
};

// What a skill did to its target (508 kind 4); the attacker's side of the
// hit is sent when it has changes or state.
struct GateSkillEffect {
    static constexpr int16_t kDies = 0x100;

    uint8_t fightId = 0;
    int16_t state = 0;
    bool doubleHit = false;
    bool miss = false;
    uint32_t sourceId = 0;
    GatePoint source;
    int32_t skillId = 0;
    GatePoint target;
    GateAttrs attrs;
    GateStates states;
    int16_t sourceState = 0;
    GateAttrs sourceAttrs;
};

// A path on the wire: (x, y) pairs of little-endian 32-bit centimetres,
// in a sequence of their own.
Bytes PathBytes(const std::vector<GatePoint>& points);
// The path of a request's sequence; a trailing part of a point is dropped.
std::vector<GatePoint> ReadPath(GatePacket& packet);

// The action results (508) of the character of that world id, numbered by
// the serial.
GateMessage MoveResultMessage(uint32_t worldId, uint32_t serial, int16_t endState, const std::vector<GatePoint>& points);
GateMessage SkillRepMessage(uint32_t worldId, uint32_t serial, const GateSkillRep& rep);
GateMessage SkillEffectMessage(uint32_t worldId, uint32_t serial, const GateSkillEffect& effect);
// Kind 19 (face) or 21 (skill aiming pose).
GateMessage FaceMessage(uint32_t worldId, uint32_t serial, uint8_t kind, int16_t angle, int16_t pose);
// With end state 0 the seat follows: pose, angle, x, y, height.
GateMessage LeanMessage(uint32_t worldId, uint32_t serial, uint8_t endState, const std::array<int32_t, 5>& seat);
// Kind 17: the character of that id, one of the player's own, becomes the
// main character.
GateMessage MainChaMessage(uint32_t worldId, uint32_t serial, uint32_t newMainId);
// 520: the player's action of that kind is refused for the reason.
GateMessage FailedActionMessage(uint32_t worldId, uint8_t kind, uint8_t reason);

class GateFight : public std::enable_shared_from_this<GateFight> {
public:
    static constexpr uint8_t kRefusedOutOfReach = 1;
    static constexpr uint8_t kRefusedDead = 2;
    static constexpr uint8_t kRefusedNoPath = 3;
    static constexpr uint8_t kRefusedNoItem = 4;
    static constexpr uint8_t kRefusedNoSP = 5;
    // The end states of a move: at its last point; an approach in reach.
    static constexpr int16_t kMoveEnd = 1;
    static constexpr int16_t kMoveEndInReach = 8;
    // The skill's end state: the attack is over after its pose.
    static constexpr int16_t kSkillEnd = 1;
    // Centimetres from the monster within which the player hits it.
    static constexpr int32_t kReach = 300;
    // Centimetres from the player within which a skill cast on oneself
    // may name its point: the player may have taken a step since.
    static constexpr int32_t kSelfCastReach = 100;
    // Centimetres from the monster where an approach from outside its reach
    // stops: near the reach's edge, so that the two name labels over the
    // player and the monster stand apart on the screen.
    static constexpr int32_t kApproachStop = 270;
    static constexpr int32_t kPlayerHit = 50;
    static constexpr int32_t kMonsterHit = 6;
    static constexpr int32_t kMonsterSkill = 1;
    static constexpr int32_t kAttackSpeed = 1000;
    // What comes back of the player's HP and SP each step while he lacks
    // them; the gate's fight times say when (GateFightTimes).
    static constexpr int32_t kHPRecovered = 10;
    static constexpr int32_t kSPRecovered = 10;
    // Centimetres beside the monster's body, across the line from the
    // player, where its drop lands: clear of the body and of the player's
    // feet, and within the automatic pick-up's 350 cm of a player who
    // fought it from within reach.
    static constexpr int32_t kDropBeside = 100;

    // Installs the handler of 6 in front of the one there, which keeps the
    // kinds this one does not answer. The fight lives as long as the gate
    // or the caller keeps it.
    static std::shared_ptr<GateFight> Install(Gate& gate, const GateMap& map);
    // The same, and a pick-up fills that bag, whose player is the map's.
    static std::shared_ptr<GateFight> Install(Gate& gate, const GateMap& map, std::shared_ptr<GateBag> bag);
    explicit GateFight(const GateMap& map);
    GateFight(const GateFight&) = delete;
    GateFight& operator=(const GateFight&) = delete;

    uint32_t MonsterID() const { return m_monsterId; }
    int32_t MonsterHP();
    int32_t PlayerHP();
    GatePoint PlayerPos();

    // The monster's drop as the gate sends it when the monster dies.
    const GateGroundItem& Drop() const { return m_drop; }
    bool IsDropOnGround();

    // The monster has just died: its death is the last of the replies. Its
    // drop leaves at once, ahead of the death, so that the client holds it
    // back until the death actions run.
    void OnMonsterDeath(std::vector<GateMessage>& replies);

private:
    // Under the lock; each returns the replies of its kind.
    std::vector<GateMessage> _Walk(GatePacket& packet, uint32_t walker);
    std::vector<GateMessage> _Skill(GatePacket& packet);
    // The skill's replies answer the turn, which learns of the monster it
    // fells.
    void _SkillTurn(GatePacket& packet, GateTurn& turn);
    // A skill of the sample's with a state, cast by the player on itself:
    // played, then its state put on the player and its SP paid. The SP
    // left is sent apart as well: the effect's own values reach the screen
    // only at a key frame of the cast pose, and a pose without one would
    // leave the bar full.
    std::vector<GateMessage> _CastOnSelf(uint8_t fightId, const GateSkill& skill, const GatePoint& point);
    // The player's states as the client keeps them: all of them at once.
    GateStates _PlayerStates() const;
    // The player's SP as it stands, a plain change of the head-up display.
    GateMessage _SPMessage() const;
    // The state ends unless a later cast has put it on again since.
    std::vector<GateMessage> _EndState(uint8_t state, uint32_t cast);
    // The next step of the player's HP and SP coming back, unless one is
    // set already or nothing lacks.
    void _RecoverLater();
    // The player took a blow: the next step comes after his rest.
    void _RestAfterBlow();
    void _RecoverAfter(std::chrono::milliseconds delay);
    std::vector<GateMessage> _Recover(uint32_t round);
    // After a local say: a chat word that strikes the player down (HP 0)
    // leaves him fallen, with nothing coming back.
    void _OnSaid(const GateTurn& turn);
    // After a begin play or a relive: an entry starts the fight afresh, and
    // a drop still on the ground shows again.
    void _OnEntry(GateTurn& turn);
    // On the gate's timer, under the lock, while the fight lives.
    void _Later(std::chrono::milliseconds delay, std::function<std::vector<GateMessage>(GateFight&)> step);
    std::vector<GateMessage> _Look(GatePacket& packet);
    std::vector<GateMessage> _Lean(GatePacket& packet);
    std::vector<GateMessage> _Face(GatePacket& packet, uint8_t kind);
    std::vector<GateMessage> _Shortcut(GatePacket& packet);
    std::vector<GateMessage> _PickUp(GatePacket& packet);
    struct Fighter {
        uint32_t id;
        GatePoint pos;
    };

    // The player's hit on the monster, and the monster's answer while it
    // lives.
    void _Hit(uint8_t fightId, int32_t skillId, std::vector<GateMessage>& replies);
    // The attacker plays its skill, and the target is left with the HP.
    void _Attack(const Fighter& attacker, const Fighter& target, uint8_t fightId, int32_t skillId, int32_t hpLeft,
                 std::vector<GateMessage>& replies);
    // The approach's points up to the first in reach of the monster, cut
    // short of it; empty when none comes in reach.
    std::vector<GatePoint> _ApproachTo(const std::vector<GatePoint>& path) const;
    bool _IsInReach(const GatePoint& point) const;
    void _PlaceDropBesideTheBody();

    std::mutex m_lock;
    Gate* m_gate = nullptr;
    GateFightTimes m_times;
    std::shared_ptr<GateBag> m_bag;
    GateGroundItem m_drop;
    bool m_dropOnGround = false;
    uint32_t m_playerId;
    uint32_t m_boatId;
    // Where the map's entry puts the player.
    GatePoint m_entry;
    GatePoint m_player;
    int32_t m_playerHP;
    int32_t m_playerSP;
    bool m_recovering = false;
    // Counts the steps set; a step set before the last blow is dropped.
    uint32_t m_recoverRound = 0;
    struct PlayerState {
        uint8_t level = 0;
        // The cast that put it on last.
        uint32_t cast = 0;
    };
    std::map<uint8_t, PlayerState> m_states;
    uint32_t m_casts = 0;
    uint32_t m_monsterId = 0;
    GatePoint m_monster;
    int32_t m_monsterHP;
    uint8_t m_monsterFight = 0;
    uint32_t m_serial = 0;
    const GateSkillBook m_skills;
    std::array<GateShortcut, kGateShortcuts> m_shortcuts;
};

// What the gixgate program serves beyond the gate's own handlers: the
// bag's item requests of the map's player, the harbour NPC's shop, the
// walks, fights and pick-ups in the map, and the sea. The handlers keep them alive with
// the gate.
struct GatePlay {
    std::shared_ptr<GateBag> bag;
    std::shared_ptr<GateShop> shop;
    std::shared_ptr<GateFight> fight;
    std::shared_ptr<GateSea> sea;
};
GatePlay InstallPlay(Gate& gate, const GateMap& map);

} // namespace gixgate
