/*
 * Turns character actions and simple requests into packets for the game server, or answers an
 * action locally while offline. Online, BeginAction writes a common head (command, world id,
 * serial, kind), then SendActionFields adds the kind's fields, sends the packet and logs it.
 * Offline, a move's points go straight into the waiting state, which is then ended without a
 * server. The order and width of the writes are the wire format, so a change to them must be
 * matched by the server.
 */
#include "net/CProCirculate.h"

#include "app/CGameApp.h"
#include "base/LG.h"
#include "base/MessageFormat.h"
#include "base/StringSet.h"
#include "net/ActionParams.h"
#include "net/NetCommands.h"
#include "net/NetIF.h"
#include "platform/Tick.h"
#include "scene/CGameScene.h"
#include "tables/CChaAttr.h"
#include "world/CActionState.h"
#include "world/CCharacter.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <stdexcept>

namespace {

// The line texts are formats filled in at the call, so a changed text must still fit the arguments
// given there.
enum TextId {
    kTextUseItem = 322,
    kTextDelItem = 323,
    kTextItemInfo = 324,
    kTextAttrChannel = 325,
    kTextAttrLine = 326,
    kTextSkillChannel = 327,
    kTextSkillLine = 328,
};

// Both ends are included, so SynAttr sends six attributes at most.
constexpr int kFirstSentAttr = 25;
constexpr int kLastSentAttr = 30;
constexpr const char* kActionChannel = "BeginAction";

// Nothing checks that the block is of the type asked for: the kind and the block must agree at the
// caller.
template <class Block>
const Block& BlockOf(void* param)
{
    // BeginAction catches this. Each case fetches its block before it writes or sends, so a null
    // block never leads to a half-filled packet on the wire.
    if (!param)
        throw std::invalid_argument("no parameter block");
    return *static_cast<const Block*>(param);
}

// The points of a path, at most the block's capacity.
int PointCount(const stNetMoveInfo& path)
{
    // The loops that write and log a path rely on this range: a count of -3 becomes 0, and one
    // above kMaxPoints is cut to it.
    return std::clamp(path.nCount, 0, stNetMoveInfo::kMaxPoints);
}

// The path as a sequence of (x, y) pairs, each a little-endian int32.
void WritePath(WPacket& packet, const stNetMoveInfo& path)
{
    // Eight bytes a point, four for each coordinate.
    uint8_t bytes[stNetMoveInfo::kMaxPoints * 8];
    const int count = PointCount(path);
    for (int i = 0; i < count; ++i) {
        // Shifting unsigned values gives the low byte first whatever the host's byte order: x =
        // 258 becomes 2, 1, 0, 0. The y of point 1 starts at byte 1 * 8 + 1 * 4 = 12.
        const uint32_t values[2] = {static_cast<uint32_t>(path.points[i].x), static_cast<uint32_t>(path.points[i].y)};
        for (int v = 0; v < 2; ++v)
            for (int b = 0; b < 4; ++b)
                bytes[i * 8 + v * 4 + b] = static_cast<uint8_t>(values[v] >> (8 * b));
    }
    // Only the filled part goes out: three points make 24 bytes, and an empty path makes a
    // sequence of length 0.
    packet.WriteSequence(bytes, static_cast<uint16_t>(count * 8));
}

// Uses the same bounded count as WritePath, so the log shows exactly the points that were sent.
void LogPath(const char* channel, const stNetMoveInfo& path)
{
    const int count = PointCount(path);
    LG(channel, "Ping:\t%3d\n", path.nPing);
    LG(channel, "Point:\t%3d\n", count);
    for (int i = 0; i < count; ++i)
        LG(channel, "\t%d, \t%d\n", path.points[i].x, path.points[i].y);
}

// Writes the kind's fields and, when the kind is sent, sends the packet and
// logs it. False for a kind that is not sent.
bool SendActionFields(NetIF& net, WPacket& packet, const char* channel, int kind, void* param)
{
    // Called once the last field is written, since it sends the packet as it stands. A null name
    // leaves the log line to the case.
    const auto send = [&](const char* name) {
        net.SendData(packet);
        if (name)
            LG(channel, "###Send(%s):\tTick:[%d]\n", name, static_cast<int>(platform::GetTickCount()));
    };
    switch (kind) {
    case kActionMove: {
        const auto& path = BlockOf<stNetMoveInfo>(param);
        WritePath(packet, path);
        send("Move");
        LogPath(channel, path);
        break;
    }
    case kActionSkill: {
        const auto& skill = BlockOf<stNetSkillInfo>(param);
        packet.WriteChar(skill.chApproach);
        packet.WriteChar(skill.byFightID);
        // The path sits between the fight id and the skill id for this approach only. The approach
        // byte is written first, so the reader knows whether a path follows.
        const bool byPath = skill.chApproach == stNetSkillInfo::kApproachByPath;
        if (byPath)
            WritePath(packet, skill.stPath);
        packet.WriteLong(static_cast<uint32_t>(skill.lSkillID));
        packet.WriteLong(skill.lTargetA);
        packet.WriteLong(skill.lTargetB);
        send("Skill");
        if (byPath)
            LogPath(channel, skill.stPath);
        LG(channel, "Skill:\t%3d, FightID:%d\n", skill.lSkillID, skill.byFightID);
        LG(channel, "Target:\t%u, \t%u\n", skill.lTargetA, skill.lTargetB);
        break;
    }
    case kActionLook: {
        const auto& look = BlockOf<stNetLookChange>(param);
        packet.WriteShort(static_cast<uint16_t>(look.sTypeID));
        // No count goes in front of the items, so the length of sItemID is itself part of the
        // packet format.
        for (int16_t item : look.sItemID)
            packet.WriteShort(static_cast<uint16_t>(item));
        send("Look");
        break;
    }
    case kActionPick: {
        const auto& pick = BlockOf<stNetItemPick>(param);
        packet.WriteLong(pick.lWorldID);
        packet.WriteLong(pick.lHandle);
        send("Pick");
        break;
    }
    case kActionThrow: {
        const auto& item = BlockOf<stNetItemThrow>(param);
        packet.WriteShort(static_cast<uint16_t>(item.sGridID));
        packet.WriteShort(static_cast<uint16_t>(item.sNum));
        packet.WriteLong(static_cast<uint32_t>(item.lPosX));
        packet.WriteLong(static_cast<uint32_t>(item.lPosY));
        send("Throw");
        break;
    }
    case kActionUnfix: {
        const auto& unfix = BlockOf<stNetItemUnfix>(param);
        packet.WriteChar(unfix.chLinkID);
        packet.WriteShort(static_cast<uint16_t>(unfix.sGridID));
        // The position is added only for a negative grid id. The reader can tell from the sign of
        // the id just written: -1 is followed by two longs, 5 by nothing.
        if (unfix.sGridID < 0) {
            packet.WriteLong(static_cast<uint32_t>(unfix.lPosX));
            packet.WriteLong(static_cast<uint32_t>(unfix.lPosY));
        }
        send("Unfix");
        break;
    }
    case kActionUseItem: {
        const auto& use = BlockOf<stNetUseItem>(param);
        packet.WriteShort(static_cast<uint16_t>(use.sGridID));
        packet.WriteShort(static_cast<uint16_t>(use.sTarget));
        send("Use Item");
        LG(channel, "%s", FormatMessageText(Text(kTextUseItem), use.sGridID, use.sTarget).c_str());
        break;
    }
    case kActionItemPos: {
        const auto& pos = BlockOf<stNetItemPos>(param);
        packet.WriteShort(static_cast<uint16_t>(pos.sSrcGrid));
        packet.WriteShort(static_cast<uint16_t>(pos.sSrcNum));
        packet.WriteShort(static_cast<uint16_t>(pos.sTarGrid));
        send("Item pos");
        break;
    }
    case kActionDelItem: {
        const auto& del = BlockOf<stNetDelItem>(param);
        packet.WriteShort(static_cast<uint16_t>(del.sGridID));
        send("Del Item");
        LG(channel, "%s", FormatMessageText(Text(kTextDelItem), del.sGridID).c_str());
        break;
    }
    case kActionItemInfo: {
        const auto& info = BlockOf<stNetItemInfo>(param);
        packet.WriteChar(info.chType);
        packet.WriteShort(static_cast<uint16_t>(info.sGridID));
        send("Item Info");
        LG(channel, "%s", FormatMessageText(Text(kTextItemInfo), info.chType, info.sGridID).c_str());
        break;
    }
    case kActionLean: {
        const auto& lean = BlockOf<stNetLean>(param);
        // The order of this list is the order on the wire.
        for (int32_t value : {lean.lPose, lean.lAngle, lean.lPosX, lean.lPosY, lean.lHeight})
            packet.WriteLong(static_cast<uint32_t>(value));
        send("Lean");
        break;
    }
    case kActionEvent: {
        const auto& event = BlockOf<stNetActivateEvent>(param);
        packet.WriteLong(event.lTargetID);
        packet.WriteLong(event.lHandle);
        packet.WriteShort(static_cast<uint16_t>(event.sEventID));
        send("Event");
        break;
    }
    // Both kinds send the same two fields; the kind byte already in the head tells the server
    // which one is meant.
    case kActionFace:
    case kActionSkillPos: {
        const auto& face = BlockOf<stNetFace>(param);
        packet.WriteShort(static_cast<uint16_t>(face.sAngle));
        packet.WriteShort(static_cast<uint16_t>(face.sPose));
        send(kind == kActionFace ? "Face" : "Skill Pos");
        if (kind == kActionSkillPos)
            LG(channel, "Angle:%d, Pose:%d\n", face.sAngle, face.sPose);
        break;
    }
    case kActionStopSkillState: {
        const auto& stop = BlockOf<stNetStopSkillState>(param);
        packet.WriteShort(static_cast<uint16_t>(stop.sStateID));
        // No name is given because the line below carries the state id as well.
        send(nullptr);
        LG(channel, "###Send(Stop Skill State %d):\tTick:[%d]\n", stop.sStateID,
           static_cast<int>(platform::GetTickCount()));
        break;
    }
    case kActionTemp: {
        const auto& temp = BlockOf<stNetTemp>(param);
        packet.WriteLong(static_cast<uint32_t>(temp.lModelID));
        packet.WriteLong(static_cast<uint32_t>(temp.lPartIndex));
        send("Temp");
        break;
    }
    case kActionShortcut: {
        const auto& shortcut = BlockOf<stNetShortcut>(param);
        packet.WriteChar(shortcut.chIndex);
        packet.WriteChar(shortcut.chType);
        packet.WriteShort(static_cast<uint16_t>(shortcut.sGridID));
        // Leaves before the closing blank line, because this kind writes no log lines here.
        send(nullptr);
        return true;
    }
    case kActionBankReq: {
        const auto& bank = BlockOf<stNetBankOper>(param);
        packet.WriteChar(bank.chSrcType);
        packet.WriteShort(static_cast<uint16_t>(bank.sSrcGrid));
        packet.WriteShort(static_cast<uint16_t>(bank.sSrcNum));
        packet.WriteChar(bank.chTarType);
        packet.WriteShort(static_cast<uint16_t>(bank.sTarGrid));
        send("Bank Req");
        break;
    }
    // The head alone is the request; the parameter is not read, so it may be null.
    case kActionBankClose: send("Bank Close"); break;
    // Nothing has been sent at this point, so a packet of an unknown kind is dropped with only its
    // head written.
    default: return false;
    }
    if (kind != kActionSkillPos)
        LG(channel, "\n");
    return true;
}

} // namespace

bool CProCirculate::Connect(const char* host, uint16_t port, uint32_t timeOutMs)
{
    return m_pNetIF->GetConnection().Connect(host, port, timeOutMs);
}

void CProCirculate::Disconnect(int reason)
{
    m_pNetIF->GetConnection().Disconnect(reason);
}

void CProCirculate::Say(const char* text)
{
    const char* said = text ? text : "";
    WPacket packet = m_pNetIF->GetWPacket();
    packet.WriteCmd(CMD_CS_SAY);
    // The length counts the closing zero: "hi" goes out as 3 bytes, and a null or empty text as 1.
    packet.WriteSequence(said, static_cast<uint16_t>(std::strlen(said) + 1));
    m_pNetIF->SendData(packet);
}

void CProCirculate::SynAttr(const CChaAttr& changes)
{
    // The count stands before the pairs in the packet, so a first pass is needed. With 26 and 29
    // marked, the packet holds 2, then 26 and its value, then 29 and its value.
    uint8_t count = 0;
    for (int id = kFirstSentAttr; id <= kLastSentAttr; ++id)
        count += changes.IsChanged(id) ? 1 : 0;
    if (count == 0)
        return;
    WPacket packet = m_pNetIF->GetWPacket();
    packet.WriteCmd(CMD_CS_SYN_ATTR);
    packet.WriteChar(count);
    const char* channel = Text(kTextAttrChannel);
    for (int id = kFirstSentAttr; id <= kLastSentAttr; ++id) {
        if (!changes.IsChanged(id))
            continue;
        // The test for a change must be the same as in the counting loop, or the count would not
        // match the pairs that follow.
        packet.WriteShort(static_cast<uint16_t>(id));
        packet.WriteLong(static_cast<uint32_t>(changes.GetAttr(id)));
        LG(channel, "%s", FormatMessageText(Text(kTextAttrLine), id, changes.GetAttr(id)).c_str());
    }
    LG(channel, "\n");
    m_pNetIF->SendData(packet);
}

void CProCirculate::SkillUpgrade(int16_t skillId, uint8_t levels)
{
    WPacket packet = m_pNetIF->GetWPacket();
    packet.WriteCmd(CMD_CS_SKILL_UPGRADE);
    packet.WriteShort(static_cast<uint16_t>(skillId));
    packet.WriteChar(levels);
    m_pNetIF->SendData(packet);
    LG(Text(kTextSkillChannel), "%s", FormatMessageText(Text(kTextSkillLine), skillId, levels).c_str());
}

void CProCirculateCS::BeginAction(CCharacter* cha, int kind, void* param, CActionState*)
{
    // A null character is allowed: the log goes to the general channel, and the world id is sent
    // as 0.
    const char* channel = cha ? cha->GetLogName() : kActionChannel;
    try {
        WPacket packet = m_pNetIF->GetWPacket();
        packet.WriteCmd(CMD_CS_BEGIN_ACTION);
        packet.WriteLong(cha ? cha->GetWorldID() : 0);
        // Taken before the fields are written, so a request that is dropped afterwards has a
        // serial too.
        const uint32_t serial = m_pNetIF->TakePacketSerial();
        LG(channel, "$$$PacketID:\t%d\n", static_cast<int>(serial));
        packet.WriteLong(serial);
        packet.WriteChar(static_cast<uint8_t>(kind));
        SendActionFields(*m_pNetIF, packet, channel, kind, param);
    } catch (const std::exception& e) {
        // Reached when a kind that needs a block got null. The exception ends here, and the caller
        // is not told that the request was not sent.
        LG("error", "kind %d: %s; the request is dropped\n", kind, e.what());
        CGameApp::MsgBox("%s", "!!!!!!!!!!!!!!!!!!!!exception: Begin Action");
    }
}

void CProCirculateCS::EndAction(CActionState*)
{
    WPacket packet = m_pNetIF->GetWPacket();
    packet.WriteCmd(CMD_CS_END_ACTION);
    m_pNetIF->SendData(packet);
    // Only the log line needs the main character; the packet has already gone out without it.
    if (CCharacter* mainCha = CGameScene::GetMainCha())
        LG(mainCha->GetLogName(), "###Send(EndAction):\tTick:[%d]\n", static_cast<int>(platform::GetTickCount()));
}

void CProCirculateCC::BeginAction(CCharacter*, int kind, void* param, CActionState* state)
{
    // Offline the state is the only receiver of an answer, so without one there is nothing to do.
    if (!state)
        return;
    if (kind == kActionMove && param) {
        const auto& path = *static_cast<const stNetMoveInfo*>(param);
        const int count = PointCount(path);
        // Also keeps the index count - 1 below from becoming negative. An empty path leaves the
        // state untouched.
        if (count == 0)
            return;
        // Point 0 is not pushed, while the last point is both pushed and given to MoveEnd. Points
        // A, B, C give pushes of B and C, then MoveEnd at C; a single point gives MoveEnd alone.
        for (int i = 1; i < count; ++i)
            state->PushPoint(path.points[i].x, path.points[i].y);
        state->MoveEnd(path.points[count - 1].x, path.points[count - 1].y, 0);
        state->ServerEnd(0);
    } else if (kind == kActionSkill || kind == kActionSkillPos) {
        // No server will answer, so the state is ended at once and the parameter is not read.
        // Other kinds, and a move without a block, leave the state as it is.
        state->ServerEnd(0);
    }
}

void CProCirculateCC::EndAction(CActionState* state)
{
    if (!state)
        return;
    // GetCha is asked only when the state has an actor; without one, the state is still ended
    // below.
    if (CCharacter* cha = state->GetActor() ? state->GetCha() : nullptr)
        cha->StopMove();
    state->ServerEnd(0);
}
