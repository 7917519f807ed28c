/*
 * Runs the client's request functions against a gate started by the test and compares what
 * arrives, byte for byte, with fields written out by hand. Small helpers build the expected bytes,
 * and one table pairs each call with its command and fields; the calls run in table order and the
 * received packets are then walked in step with it. That order counts, because every begin-action
 * call takes the next serial, even for a kind that is not sent. The other tests cover the same
 * calls offline, after the gate closes the session and without a parameter block, using an action
 * state that records its callbacks as text.
 */
#include "NetFixture.h"

#include "tools/gate/GateRequests.h"

#include "net/ActionParams.h"
#include "net/ActionRequests.h"
#include "net/CProCirculate.h"
#include "net/GameRequests.h"
#include "net/NetCommands.h"
#include "net/stAttrChange.h"
#include "platform/Tick.h"
#include "ui/CBoxMgr.h"
#include "world/CActionState.h"

#include "support/SampleGateWorld.h"
#include "support/SavedValue.h"
#include "support/ScopedLogDir.h"
#include "support/TextLines.h"
#include "support/WaitFor.h"

#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

using gixgate::Bytes;
using gixgate::DecodeRequest;
using gixgate::GatePacket;
using gixgate::Gate;
using testsupport::ReadLog;
using testsupport::WaitFor;

namespace {

// Golden fields: one piece per wire field.
Bytes Be16(int value) { return {static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value)}; }
// The 64-bit parameter takes both -1 and 0xA0B0C0D0 without narrowing in the caller; only the low
// 32 bits go out, so -1 becomes FF FF FF FF.
Bytes Be32(int64_t value)
{
    return {static_cast<uint8_t>(value >> 24), static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 8),
            static_cast<uint8_t>(value)};
}
// Path points are the one place where the low byte goes first: 70000 is 0x00011170 and becomes 70
// 11 01 00, while the length in front of the points still uses Be16.
Bytes Le32(int64_t value)
{
    return {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value >> 16),
            static_cast<uint8_t>(value >> 24)};
}
// A braced piece such as {2, 7} is a Bytes of two single-byte fields, so byte fields need no
// helper of their own and can stand between Be16 and Be32 pieces.
Bytes Cat(std::initializer_list<Bytes> pieces)
{
    Bytes all;
    for (const Bytes& piece : pieces)
        all.insert(all.end(), piece.begin(), piece.end());
    return all;
}
// The length counts the closing zero as well: "Shop" gives 00 05, the four letters and 00, and an
// empty string still gives 00 01 00. The size must stay below 65535 to fit the two length bytes.
Bytes Str(const std::string& text)
{
    Bytes bytes = Be16(static_cast<int>(text.size()) + 1);
    bytes.insert(bytes.end(), text.begin(), text.end());
    bytes.push_back(0);
    return bytes;
}

// The braces zero the whole block, so points beyond nCount are 0. Nothing here checks the bound:
// the caller must not pass more than kMaxPoints points. The ping is kept in the block but does not
// appear among the expected wire fields.
stNetMoveInfo Path(std::initializer_list<stNetMoveInfo::Point> points, int ping = 0)
{
    stNetMoveInfo path{};
    path.nPing = ping;
    for (const auto& point : points)
        path.points[path.nCount++] = point;
    return path;
}

// Fills the block to its last slot, which is the largest path the sender has to fit. The y values
// are negative, so the sign is tested too; the second point is 100,-1.
stNetMoveInfo LongPath()
{
    stNetMoveInfo path{};
    path.nCount = stNetMoveInfo::kMaxPoints;
    for (int i = 0; i < path.nCount; ++i)
        path.points[i] = {i * 100, -i};
    return path;
}

// The prefix counts bytes, not points: 32 points of two 4-byte values are 256. The points repeat
// the formula of LongPath, so a change to one must be made in both.
Bytes LongPathBytes()
{
    Bytes bytes = Be16(256);
    for (int i = 0; i < stNetMoveInfo::kMaxPoints; ++i)
        bytes = Cat({bytes, Le32(i * 100), Le32(-i)});
    return bytes;
}

// Answers of the server, as a state hears them.
class HearingState : public CActionState {
public:
    HearingState() : CActionState(nullptr) {}
    void PushPoint(int x, int y) override { m_Heard.push_back("PushPoint " + Pair(x, y)); }
    void MoveEnd(int x, int y, int flag) override
    {
        m_Heard.push_back("MoveEnd " + Pair(x, y) + " " + std::to_string(flag));
    }
    void ServerEnd(int value) override { m_Heard.push_back("ServerEnd " + std::to_string(value)); }
    // Hands out the record and leaves it empty, so each check sees only the callbacks since the
    // previous Take, and an empty result means that nothing was called in between.
    std::vector<std::string> Take() { return std::exchange(m_Heard, {}); }

private:
    static std::string Pair(int x, int y) { return std::to_string(x) + "," + std::to_string(y); }
    std::vector<std::string> m_Heard;
};

using Heard = std::vector<std::string>;

// One row of the table. The call is stored and not run, so the whole table exists before the first
// request goes out. A cmd of 0 marks a call that must send nothing; fields leaves out the rpc id
// and the command in front of it.
struct Sent {
    const char* name;
    std::function<void()> call;
    uint16_t cmd;
    Bytes fields;
};

// A character action without a character: world id 0, then the serial.
Sent Action(const char* name, int kind, void* block, uint32_t serial, const Bytes& fields)
{
    // The lambda copies the block's pointer and not the block, so the block must outlive the row.
    // The serial is only the expected value: the sender counts by itself, and the two agree only
    // while the rows run in order.
    return {name, [=] { CS_BeginAction(nullptr, kind, block, nullptr); }, CMD_CS_BEGIN_ACTION,
            Cat({Be32(0), Be32(serial), {static_cast<uint8_t>(kind)}, fields})};
}

class RequestSendersTest : public NetFixture {
protected:
    bool Connect(const Gate& gate)
    {
        // A true result of CS_Connect is not enough to start sending; the state must also reach
        // kConnected. When the call itself fails, the wait is skipped.
        return CS_Connect("127.0.0.1", gate.Port(), 5000) && WaitForState(Connection::kConnected);
    }
};

} // namespace

TEST_F(RequestSendersTest, EveryRequestReachesTheGateAsItsGoldenBytes)
{
    // Holds the clock at a fixed value, so the "Tick:[2000000000]" parts of the action log can be
    // compared as exact text further down.
    platform::ScopedManualTick tick(2000000000);
    gixgate::Gate gate{testsupport::SampleGateOptions()};
    ASSERT_TRUE(Connect(gate));

    // The blocks from here on are locals whose addresses go into the table, so they must stay
    // alive and unchanged until every call has run. The ping of 50 is expected in the log only.
    stNetMoveInfo walk = Path({{100, 200}, {-300, 70000}}, 50);
    stNetMoveInfo longWalk = LongPath();
    // The first value selects the form: with 2 the path is sent between the fight id 7 and the
    // skill 300, with 1 the path of the next block is left out although it is filled in.
    stNetSkillInfo approach{2, 7, Path({{5, 6}}), 300, 0x01020304u, 9};
    stNetSkillInfo direct{1, 8, Path({{5, 6}}), 301, 10, 20};
    stNetLookChange look{3, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}};
    stNetItemPick pick{0xA0B0C0D0u, 17};
    stNetItemThrow toss{4, 2, -1, 300};
    // The second value decides whether the coordinates travel: with -1 the expected fields end in
    // 500 and 600, with 12 in the block below they stop after the 12, though the same coordinates
    // are set.
    stNetItemUnfix toGround{9, -1, 500, 600};
    stNetItemUnfix toBag{9, 12, 500, 600};
    stNetUseItem use{5, -1};
    stNetItemPos pos{1, 0, 7};
    stNetDelItem del{3};
    stNetItemInfo info{0, 11};
    stNetLean lean{1, 2, 3, 4, 5};
    stNetActivateEvent event{40, 41, 42};
    stNetFace face{90, 3};
    stNetStopSkillState stop{77};
    stNetSkillPos skillPos{180, 4};
    stNetTemp temp{1234, 4};
    stNetShortcut shortcut{35, 1, 20};
    stNetBankOper bank{0, 3, 2, 1, 9};
    // Set out of order and with one id outside the range on purpose: the request holds a count of
    // 2 and then 26 and 29 in ascending order, while 40 is dropped.
    stAttrChange attrs;
    attrs.Set(40, 123);
    attrs.Set(29, 2);
    attrs.Set(26, 1);
    // Groups 1, 3 and 4 stay empty and must still be sent as a count of 0, since the position in
    // the message is what tells the groups apart. The fields are thus 1 entry, 0, 2 entries, 0, 0.
    stForgeItems forge{};
    forge.chKind = 3;
    forge.groups[0] = {1, {{4, 1}}};
    forge.groups[2] = {2, {{5, 1}, {6, 2}}};
    // The entry is not sent in member order: after the count of 1 come 2, then 1000 as four bytes,
    // then 3 and 4. The empty booth below sends its name and a count of 0.
    stNetBoothSetup booth{};
    booth.chCount = 1;
    booth.entries[0] = {1000, 2, 3, 4};
    stNetBoothSetup emptyBooth{};

    // Rows run from top to bottom and the action serials 1 to 24 are written in by hand, so an
    // action added in the middle shifts all serials after it. Some calls share a command and
    // differ in their first bytes: ship pick c with mode 0 goes out as the item request 309 with 4
    // in front, the same form as ship pick item. The cancel exit row must stay last, because the
    // test waits for its arrival.
    const std::vector<Sent> kSent = {
        Action("move", kActionMove, &walk, 1, Cat({Be16(16), Le32(100), Le32(200), Le32(-300), Le32(70000)})),
        Action("32-point move", kActionMove, &longWalk, 2, LongPathBytes()),
        Action("skill by path", kActionSkill, &approach, 3,
               Cat({{2, 7}, Be16(8), Le32(5), Le32(6), Be32(300), Be32(0x01020304), Be32(9)})),
        Action("skill at once", kActionSkill, &direct, 4, Cat({{1, 8}, Be32(301), Be32(10), Be32(20)})),
        Action("look", kActionLook, &look, 5,
               Cat({Be16(3), Be16(1), Be16(2), Be16(3), Be16(4), Be16(5), Be16(6), Be16(7), Be16(8), Be16(9),
                    Be16(10)})),
        Action("pick", kActionPick, &pick, 6, Cat({Be32(0xA0B0C0D0), Be32(17)})),
        Action("throw", kActionThrow, &toss, 7, Cat({Be16(4), Be16(2), Be32(-1), Be32(300)})),
        Action("unfix to ground", kActionUnfix, &toGround, 8, Cat({{9}, Be16(-1), Be32(500), Be32(600)})),
        Action("unfix to bag", kActionUnfix, &toBag, 9, Cat({{9}, Be16(12)})),
        Action("use item", kActionUseItem, &use, 10, Cat({Be16(5), Be16(-1)})),
        Action("item pos", kActionItemPos, &pos, 11, Cat({Be16(1), Be16(0), Be16(7)})),
        Action("del item", kActionDelItem, &del, 12, Be16(3)),
        Action("item info", kActionItemInfo, &info, 13, Cat({{0}, Be16(11)})),
        Action("lean", kActionLean, &lean, 14, Cat({Be32(1), Be32(2), Be32(3), Be32(4), Be32(5)})),
        Action("event", kActionEvent, &event, 15, Cat({Be32(40), Be32(41), Be16(42)})),
        Action("face", kActionFace, &face, 16, Cat({Be16(90), Be16(3)})),
        Action("stop skill state", kActionStopSkillState, &stop, 17, Be16(77)),
        Action("skill pos", kActionSkillPos, &skillPos, 18, Cat({Be16(180), Be16(4)})),
        Action("temp", kActionTemp, &temp, 19, Cat({Be32(1234), Be32(4)})),
        Action("shortcut", kActionShortcut, &shortcut, 20, Cat({{35, 1}, Be16(20)})),
        Action("bank", kActionBankReq, &bank, 21, Cat({{0}, Be16(3), Be16(2), {1}, Be16(9)})),
        Action("bank close", kActionBankClose, nullptr, 22, {}),
        // Kind 3 is not sent but takes serial 23.
        {"unsent kind", [] { CS_BeginAction(nullptr, 3, nullptr, nullptr); }, 0, {}},
        Action("after the unsent kind", kActionBankClose, nullptr, 24, {}),
        {"end action", [] { CS_EndAction(nullptr); }, CMD_CS_END_ACTION, {}},
        {"say", [] { CS_Say("hi"); }, CMD_CS_SAY, Cat({Be16(3), {'h', 'i', 0}})},
        {"attribute points", [&] { Net().GetCurSender()->SynAttr(attrs); }, CMD_CS_SYN_ATTR,
         Cat({{2}, Be16(26), Be32(1), Be16(29), Be32(2)})},
        {"skill upgrade", [this] { Net().GetCurSender()->SkillUpgrade(200, 1); }, CMD_CS_SKILL_UPGRADE,
         Cat({Be16(200), {1}})},
        {"die return", [] { CS_DieReturn(3); }, CMD_CS_DIE_RETURN, {3}},
        {"map mask", [] { CS_MapMask(""); }, CMD_CS_MAP_MASK, Str("")},
        {"hair", [] { CS_UpdateHair(5, 1, 2, 3, 4); }, CMD_CS_UPDATE_HAIR,
         Cat({Be16(5), Be16(1), Be16(2), Be16(3), Be16(4)})},
        {"player menu", [] { CS_PlayerMenuAction(2, 70, 71); }, CMD_CS_PLAYER_MENU_ACTION,
         Cat({{2}, Be32(70), Be32(71)})},
        {"team pk", [] { CS_TeamPkAnswer(true); }, CMD_CS_TEAM_PK_ANSWER, {1}},
        {"repair", [] { CS_ItemRepair(8, 9, 2, 14); }, CMD_CS_ITEM_REPAIR, Cat({Be32(8), Be32(9), {2, 14}})},
        {"confirm", [] { CS_ConfirmAnswer(false); }, CMD_CS_CONFIRM_ANSWER, {0}},
        {"forge cancel", [] { CS_ForgeItems(0, nullptr); }, CMD_CS_FORGE_ITEMS, {0}},
        {"forge", [&] { CS_ForgeItems(1, &forge); }, CMD_CS_FORGE_ITEMS,
         Cat({{1, 3}, Be16(1), Be16(4), Be16(1), Be16(0), Be16(2), Be16(5), Be16(1), Be16(6), Be16(2), Be16(0),
              Be16(0)})},
        {"forge confirm", [] { CS_ForgeConfirm(true); }, CMD_CS_FORGE_CONFIRM, {1}},
        {"bag lock", [] { CS_KitbagLock(); }, CMD_CS_KITBAG_LOCK, {}},
        {"bag unlock", [] { CS_KitbagUnlock("ABC"); }, CMD_CS_KITBAG_UNLOCK, Str("ABC")},
        {"game option", [] { CS_GameOption(true); }, CMD_CS_GAME_OPTION, {1}},
        {"npc talk", [] { CS_NpcTalk(90); }, CMD_CS_NPC_REQUEST, Cat({Be32(90), Be16(302), {0}})},
        {"npc function", [] { CS_NpcFunction(90, 1, 2); }, CMD_CS_NPC_REQUEST, Cat({Be32(90), Be16(303), {1, 2}})},
        {"npc mission", [] { CS_NpcMission(90, 1, 2, 3); }, CMD_CS_NPC_REQUEST,
         Cat({Be32(90), Be16(322), {1, 2, 3}})},
        {"mission select", [] { CS_NpcMissionSelect(90, 6); }, CMD_CS_NPC_REQUEST,
         Cat({Be32(90), Be16(322), {4, 6}})},
        {"mission function", [] { CS_NpcMissionFunction(90, 1, 2); }, CMD_CS_NPC_REQUEST,
         Cat({Be32(90), Be16(322), {5}, Be16(303), {1, 2}})},
        {"npc buy", [] { CS_NpcTradeBuy(90, 3, 4); }, CMD_CS_NPC_ITEM, Cat({Be32(90), Be16(309), {0, 3, 4}})},
        {"npc sell", [] { CS_NpcTradeSell(90, 1, 2, 3, 4); }, CMD_CS_NPC_ITEM,
         Cat({Be32(90), Be16(309), {1, 1, 2, 3, 4}})},
        {"bourse buy", [] { CS_BourseBuy(90, 500, 1, 2); }, CMD_CS_NPC_ITEM,
         Cat({Be32(90), Be16(309), {2}, Be32(500), {1, 2}})},
        {"bourse sell", [] { CS_BourseSell(90, 500, 1, 2, 3, 4); }, CMD_CS_NPC_ITEM,
         Cat({Be32(90), Be16(309), {3}, Be32(500), {1, 2, 3, 4}})},
        {"ship pick item", [] { CS_NpcShipPickItem(90, 5); }, CMD_CS_NPC_ITEM, Cat({Be32(90), Be16(309), {4, 5}})},
        {"trade request", [] { CS_TradeRequest(1, 60); }, CMD_CS_TRADE_REQUEST, Cat({{1}, Be32(60)})},
        {"trade accept", [] { CS_TradeAccept(0, 61); }, CMD_CS_TRADE_ACCEPT, Cat({{0}, Be32(61)})},
        {"trade cancel", [] { CS_TradeCancel(0, 62); }, CMD_CS_TRADE_CANCEL, Cat({{0}, Be32(62)})},
        {"trade item", [] { CS_TradeItem(0, 62, 4, 1, 2, 3); }, CMD_CS_TRADE_ITEM,
         Cat({{0}, Be32(62), {4, 1, 2, 3}})},
        {"trade validate", [] { CS_TradeValidate(1, 62); }, CMD_CS_TRADE_VALIDATE, Cat({{1}, Be32(62)})},
        {"trade confirm", [] { CS_TradeConfirm(1, 62); }, CMD_CS_TRADE_CONFIRM, Cat({{1}, Be32(62)})},
        {"trade money", [] { CS_TradeMoney(1, 62, 100000); }, CMD_CS_TRADE_MONEY,
         Cat({{1}, Be32(62), {6}, Be32(100000)})},
        {"mission log", [] { CS_MisLogInfo(12); }, CMD_CS_MISLOG_INFO, Be16(12)},
        {"mission clear", [] { CS_MisLogClear(13); }, CMD_CS_MISLOG_CLEAR, Be16(13)},
        {"booth", [&] { CS_BoothSetup("Shop", booth); }, CMD_CS_BOOTH_SETUP,
         Cat({Str("Shop"), {1, 2}, Be32(1000), {3, 4}})},
        {"empty booth", [&] { CS_BoothSetup("Shop", emptyBooth); }, CMD_CS_BOOTH_SETUP, Cat({Str("Shop"), {0}})},
        {"booth open", [] { CS_BoothOpen(33); }, CMD_CS_BOOTH_OPEN, Be32(33)},
        {"booth buy", [] { CS_BoothBuy(33, 1, 2); }, CMD_CS_BOOTH_BUY, Cat({Be32(33), {1, 2}})},
        {"booth close", [] { CS_BoothClose(); }, CMD_CS_BOOTH_CLOSE, {}},
        {"ship build", [] { CS_ShipBuild("Gull", 1, 2, 3, 4); }, CMD_CS_SHIP_BUILD, Cat({Str("Gull"), {1, 2, 3, 4}})},
        {"ship parts", [] { CS_ShipSelectParts(4, 3, 2, 1); }, CMD_CS_SHIP_SELECT_PARTS, {4, 3, 2, 1}},
        {"ship cancel", [] { CS_ShipBuildCancel(); }, CMD_CS_SHIP_BUILD_CANCEL, {}},
        {"ship pick a", [] { CS_NpcShipPickA(90, 1); }, CMD_CS_NPC_SHIP_PICK_A, Cat({Be32(90), {1}})},
        {"ship pick b", [] { CS_NpcShipPickB(90, 2); }, CMD_CS_NPC_SHIP_PICK_B, Cat({Be32(90), {2}})},
        {"ship pick c", [] { CS_NpcShipPickC(90, 3, 4); }, CMD_CS_NPC_SHIP_PICK_C, Cat({Be32(90), {3, 4}})},
        {"ship pick c mode 0", [] { CS_NpcShipPickC(90, 0, 4); }, CMD_CS_NPC_ITEM,
         Cat({Be32(90), Be16(309), {4, 4}})},
        {"ship form", [] { CS_ShipFormRequest(); }, CMD_CS_SHIP_FORM_REQUEST, {}},
        {"event entity", [] { CS_EventEntity(55); }, CMD_CS_EVENT_ENTITY, Be32(55)},
        {"second password", [] { CS_DoublePwdCreate("D1"); }, CMD_CS_DOUBLEPWD_CREATE, Str("D1")},
        {"second password change", [] { CS_DoublePwdAlter("D1", "D2"); }, CMD_CS_DOUBLEPWD_ALTER,
         Cat({Str("D1"), Str("D2")})},
        {"cancel exit", [] { CS_CancelExit(); }, CMD_CS_CANCEL_EXIT, {}},
    };

    // 24 and 31 lie just outside 25-30 at either end, so this call must send nothing. A packet
    // sent here would arrive first, break the count and put every later pair out of step.
    stAttrChange untouched;
    untouched.Set(31, 5);
    untouched.Set(24, 5);
    Net().GetCurSender()->SynAttr(untouched);
    // Points into kSent, which is const and so never moves its rows. With the unsent rows left
    // out, index i means the same request here and in the received list.
    std::vector<const Sent*> expected;
    for (const Sent& sent : kSent) {
        // Rows with cmd 0 are called as well: the unsent kind has to use up serial 23 for the
        // following action to carry 24.
        sent.call();
        if (sent.cmd)
            expected.push_back(&sent);
    }
    // Requests on one connection arrive in the order they were sent, so once the last one is there
    // all the others are too and the count below is final.
    ASSERT_TRUE(gate.WaitForCommand(CMD_CS_CANCEL_EXIT));
    std::vector<gixgate::GatePacket> received = gate.Received();
    ASSERT_EQ(received.size(), expected.size()) << "the unsent kind and the attributes outside 25-30 send nothing";
    for (size_t i = 0; i < received.size(); ++i) {
        SCOPED_TRACE(expected[i]->name);
        // The rpc id is copied from the received packet, so it is not checked here; the command
        // and the fields come from the table alone.
        const GatePacket golden(Cat({Be32(received[i].Rpc()), Be16(expected[i]->cmd), expected[i]->fields}));
        // The decoded texts make a mismatch readable. The raw fields are compared as well, since
        // two different packets could decode to the same text.
        EXPECT_EQ(DecodeRequest(received[i]), DecodeRequest(golden));
        EXPECT_EQ(received[i].Cmd(), expected[i]->cmd);
        EXPECT_EQ(received[i].Fields(), expected[i]->fields);
        // The gate's reader meets every cut of the golden bytes.
        const Bytes body = Cat({Be32(0), Be16(expected[i]->cmd), expected[i]->fields});
        // Starts at an empty packet; lengths 1 to 5 end inside the six bytes of rpc id and
        // command, longer ones inside the fields. The full length is left out, and each cut must
        // still give some text.
        for (size_t length = 0; length < body.size(); ++length)
            EXPECT_FALSE(DecodeRequest(GatePacket(Bytes(body.begin(), body.begin() + static_cast<long>(length)))).empty());
    }
    // The loop sends both sides through the same decoder, where a mistake in it would cancel out,
    // so a few texts are pinned as literals. Index 2 is the skill by path, and 16909060 is
    // 0x01020304 in decimal.
    EXPECT_EQ(DecodeRequest(received[0]), "6 0 1 kind:1 path:[100,200 -300,70000]");
    EXPECT_EQ(DecodeRequest(received[2]), "6 0 3 kind:2 approach:2 7 path:[5,6] 300 16909060 9");
    EXPECT_EQ(DecodeRequest(received[3]), "6 0 4 kind:2 approach:1 8 301 10 20");

    // The stamps change from run to run and have to go before the text can be compared.
    const std::string actions = testsupport::WithoutStamps(ReadLog("beginaction"));
    // With a start position of 0, rfind can only match at the very beginning, so this asks whether
    // the log starts with the text. The header of packet 2 at the end shows that nothing else is
    // logged for the first walk.
    EXPECT_EQ(actions.rfind("$$$PacketID:\t1\n"
                                                     "###Send(Move):\tTick:[2000000000]\n"
                                                     "Ping:\t 50\n"
                                                     "Point:\t  2\n"
                                                     "\t100, \t200\n"
                                                     "\t-300, \t70000\n"
                                                     "\n"
                                                     "$$$PacketID:\t2\n", 0),
              0u);
    // Each piece spans a border between entries. Serial 23 has a header and no body, because its
    // kind is not sent; serial 20, the shortcut, is sent but also logs only its header.
    for (const char* line : {"$$$PacketID:\t23\n$$$PacketID:\t24\n###Send(Bank Close)",
                             "Skill:\t300, FightID:7\nTarget:\t16909060, \t9\n\n",
                             "###Send(Stop Skill State 77):\tTick:[2000000000]\n\n",
                             "###Send(Skill Pos):\tTick:[2000000000]\nAngle:180, Pose:4\n$$$PacketID:\t19\n",
                             "$$$PacketID:\t20\n$$$PacketID:\t21\n"})
        EXPECT_NE(actions.find(line), std::string::npos) << line;
    // These are the password texts passed by the table's bag unlock and second password rows; they
    // go out in the requests but must not turn up in any of these logs.
    for (const char* secret : {"D1", "D2", "ABC"})
        for (const char* channel : {"beginaction", "error", "connect"})
            EXPECT_EQ(ReadLog(channel).find(secret), std::string::npos) << channel;
}

TEST_F(RequestSendersTest, OfflineAWalkIsAnsweredAtOnceAndOtherKindsWait)
{
    HearingState state;
    stNetMoveInfo walk = Path({{100, 200}, {300, 400}});
    // Without a connection the walk is answered inside the call itself. Only the last point is
    // reported: 300,400 is pushed and ended at, and 100,200 is never heard.
    CS_BeginAction(nullptr, kActionMove, &walk, &state);
    EXPECT_EQ(state.Take(), (Heard{"PushPoint 300,400", "MoveEnd 300,400 0", "ServerEnd 0"}));
    // Both kinds come without a block and are still answered, so offline the answer does not
    // depend on the parameters.
    for (int kind : {kActionSkill, kActionSkillPos}) {
        CS_BeginAction(nullptr, kind, nullptr, &state);
        EXPECT_EQ(state.Take(), (Heard{"ServerEnd 0"})) << kind;
    }
    // The pick gets no answer offline, and the walk after it has no state to tell, so the record
    // must still be empty after both calls.
    stNetItemPick pick{1, 2};
    CS_BeginAction(nullptr, kActionPick, &pick, &state);
    CS_BeginAction(nullptr, kActionMove, &walk, nullptr);
    EXPECT_EQ(state.Take(), Heard{}) << "other kinds keep waiting";
    // Ending the action is what releases a state that is still waiting offline; it hears the same
    // ServerEnd 0 as the kinds answered at once.
    CS_EndAction(&state);
    EXPECT_EQ(state.Take(), (Heard{"ServerEnd 0"}));
    EXPECT_EQ(ReadLog("beginaction"), "") << "offline nothing is built";
}

TEST_F(RequestSendersTest, AfterTheGateClosesTheSerialGoesOnAndAWalkEndsLocally)
{
    gixgate::Gate gate{testsupport::SampleGateOptions()};
    ASSERT_TRUE(Connect(gate));
    HearingState state;
    stNetMoveInfo walk = Path({{1, 2}, {3, 4}});
    // Takes serial 1 without sending anything, which makes the walk on the next line serial 2.
    CS_BeginAction(nullptr, 3, nullptr, &state);
    CS_BeginAction(nullptr, kActionMove, &walk, &state);
    EXPECT_EQ(state.Take(), Heard{}) << "online the server answers";
    // The walk has to reach the gate before the session is closed; otherwise the close could
    // overtake it.
    ASSERT_TRUE(gate.WaitForCommand(CMD_CS_BEGIN_ACTION));
    gate.CloseSession();
    // The client notices the close some time later. Until its current sender is the
    // CProCirculateCC again, a walk would still take the online way and stay unanswered.
    ASSERT_TRUE(WaitFor([&] { return dynamic_cast<CProCirculateCC*>(Net().GetCurSender()) != nullptr; }));
    CS_BeginAction(nullptr, kActionMove, &walk, &state);
    EXPECT_EQ(state.Take(), (Heard{"PushPoint 3,4", "MoveEnd 3,4 0", "ServerEnd 0"}));

    Gate second;
    ASSERT_TRUE(Connect(second));
    CS_BeginAction(nullptr, kActionBankClose, nullptr, nullptr);
    std::optional<gixgate::GatePacket> packet = second.WaitForCommand(CMD_CS_BEGIN_ACTION);
    ASSERT_TRUE(packet);
    // Serial 1 went to the unsent kind and 2 to the online walk. The walk answered locally took
    // none, so the first action on the second gate carries 3.
    EXPECT_EQ(packet->Fields(), Cat({Be32(0), Be32(3), {kActionBankClose}})) << "the serial survives the reconnect";
}

TEST_F(RequestSendersTest, AMissingBlockIsLoggedAndDropped)
{
    gixgate::Gate gate{testsupport::SampleGateOptions()};
    ASSERT_TRUE(Connect(gate));
    CS_BeginAction(nullptr, kActionMove, nullptr, nullptr);
    // Serves as a marker: it is sent after the dropped action, so once it has arrived, a count of
    // one packet proves that the action never went out.
    CS_CancelExit();
    ASSERT_TRUE(gate.WaitForCommand(CMD_CS_CANCEL_EXIT));
    EXPECT_EQ(gate.Received().size(), 1u);
    // The error names the kind, so the log tells which caller left out its block.
    EXPECT_NE(ReadLog("error").find("kind 1: no parameter block"), std::string::npos);
    EXPECT_NE(ReadLog("gui").find("!!!!!!!!!!!!!!!!!!!!exception: Begin Action"), std::string::npos)
        << "without a GUI the box's text goes to the log";
}
