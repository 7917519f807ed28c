// The parsers of the server's action results (508) and of the refusal of
// the player's action (520). Each kind's fields are read, traced on the
// character's log channel and handed to the kind's handler.
#include "net/ActionReaders.h"
#include "net/CChaLogTable.h"
#include "net/ChatHandlers.h"
#include "net/NetActorActions.h"
#include "net/NetActors.h"
#include "net/NetChaReaders.h"
#include "net/NetKitbag.h"
#include "net/NetParsers.h"

#include "app/CGameApp.h"
#include "base/LG.h"
#include "base/MessageFormat.h"
#include "base/StringSet.h"
#include "platform/Tick.h"
#include "scene/CGameScene.h"
#include "scene/CMarkerList.h"
#include "ui/CEquipMgr.h"
#include "world/CCharacter.h"

#include <algorithm>
#include <vector>

namespace {

// Stops the build if the number of equipment slots and the number of energy slots drift apart.
static_assert(stNetChangeChaPart::kEquipNum == kEnergySlots);

constexpr int kKnockBackText = 298;
constexpr int kPointBytes = 8;
// Despite its name this is a bit mask for sState, not a length: LogMove prints the distance to the
// last point when the bit is set.
constexpr int16_t kMoveEndLogDistance = 4;
constexpr uint32_t kServerPointColour = 0xFFFF0000;
constexpr uint32_t kServerEndColour = 0xFF000000;
constexpr float kServerPointHeight = 0.5f;
constexpr float kServerEndHeight = 0.3f;
constexpr uint8_t kBagOwn = 0;
constexpr uint8_t kBagBank = 1;
constexpr uint8_t kListFollows = 1;

// Reinterprets the 16 bits as signed, so 0xFFFF becomes -1.
int16_t ReadSigned(RPacket& packet) { return static_cast<int16_t>(packet.ReadShort()); }
int32_t ReadSignedLong(RPacket& packet) { return static_cast<int32_t>(packet.ReadLong()); }

int32_t LittleEndianLong(const char* bytes)
{
    // Built from the last byte down in an unsigned value, so the result does not depend on the
    // host's byte order. The bytes 10 27 00 00 give 0x2710, which is 10000. The uint8_t cast keeps
    // a byte above 0x7F from being sign-extended over the others.
    uint32_t value = 0;
    for (int b = 3; b >= 0; --b)
        value = (value << 8) | static_cast<uint8_t>(bytes[b]);
    return static_cast<int32_t>(value);
}

} // namespace

// Takes five 32-bit values in wire order. Each read moves the packet on, so swapping two lines
// would swap the fields. ParseLean calls it only for a state of 0.
void ReadLeanSeat(RPacket& packet, stNetLeanResult& lean)
{
    lean.lPose = ReadSignedLong(packet);
    lean.lAngle = ReadSignedLong(packet);
    lean.lPosX = ReadSignedLong(packet);
    lean.lPosY = ReadSignedLong(packet);
    lean.lHeight = ReadSignedLong(packet);
}

// Both the face and the skill pose results use this layout, angle first and then pose.
stNetFaceResult ReadFace(RPacket& packet)
{
    stNetFaceResult face;
    face.sAngle = ReadSigned(packet);
    face.sPose = ReadSigned(packet);
    return face;
}

namespace {

// The (x, y) pairs of the sequence; beyond the record's 32 points the rest
// is dropped with a line on "protocol".
void ReadPoints(RPacket& packet, stNetMoveInfo& path, uint32_t worldId)
{
    uint16_t length = 0;
    const char* bytes = packet.ReadSequence(length);
    // The division drops an incomplete pair at the end: 20 bytes make 2 points. A null sequence
    // counts as no points, so the loop below never touches the pointer.
    const int points = bytes ? length / kPointBytes : 0;
    if (points > stNetMoveInfo::kMaxPoints)
        LG("protocol", "move of %u with %d points: the %d beyond %d are dropped\n", worldId, points,
           points - stNetMoveInfo::kMaxPoints, stNetMoveInfo::kMaxPoints);
    // With 40 points sent, 32 are kept and 8 dropped. The sequence was taken from the packet in
    // one call, so dropping points does not disturb the fields after it.
    path.nCount = std::min(points, stNetMoveInfo::kMaxPoints);
    for (int i = 0; i < path.nCount; ++i) {
        path.points[i].x = LittleEndianLong(bytes + i * kPointBytes);
        path.points[i].y = LittleEndianLong(bytes + i * kPointBytes + 4);
    }
}

// count (id, value) pairs; those beyond the record's room are read and
// dropped with a line on "protocol".
void ReadAttrPairs(RPacket& packet, int count, stNetAttrList& list)
{
    std::vector<stNetAttrItem> items;
    for (int i = 0; i < count; ++i) {
        // Both fields are read even for a pair that will be dropped; otherwise the next field of
        // the packet would be read from the middle of this list.
        const uint8_t id = packet.ReadChar();
        const int32_t value = ReadSignedLong(packet);
        if (i < kMaxResultAttrs)
            items.push_back({id, 0, value});
    }
    if (count > kMaxResultAttrs)
        LG("protocol", "result with %d attribute changes: the %d beyond %d are dropped\n", count,
           count - kMaxResultAttrs, kMaxResultAttrs);
    // Assign runs for an empty result too. A zero or negative count skips the loop and hands over
    // no items.
    list.Assign(items.data(), static_cast<int>(items.size()));
}

// The count is an argument, so it is read in full before ReadAttrPairs takes the first pair. It is
// a signed short, and a negative one yields an empty list.
void ReadAttrList(RPacket& packet, stNetAttrList& list) { ReadAttrPairs(packet, ReadSigned(packet), list); }

void ReadStateList(RPacket& packet, stNetSkillStateList& list)
{
    // The count is a single byte here, while the attribute list has a two-byte one. Entries past
    // the limit are still read, to keep the packet in step.
    const int count = packet.ReadChar();
    std::vector<stNetSkillStateEntry> entries;
    for (int i = 0; i < count; ++i) {
        const uint8_t id = packet.ReadChar();
        const uint8_t level = packet.ReadChar();
        if (i < kMaxResultStates)
            entries.push_back({id, level});
    }
    if (count > kMaxResultStates)
        LG("protocol", "result with %d skill states: the %d beyond %d are dropped\n", count,
           count - kMaxResultStates, kMaxResultStates);
    list.Assign(entries.data(), static_cast<int>(entries.size()));
}

// A flag byte, and the states when it is 1.
void ReadFlaggedStateList(RPacket& packet, stNetSkillStateList& list)
{
    // With another flag value nothing more is read and the list stays as the caller passed it.
    // ParseSkillRep calls ReadStateList directly because its list has no flag in front.
    if (packet.ReadChar() == kListFollows)
        ReadStateList(packet, list);
}

void LogAttrs(const char* log, const stNetAttrList& list)
{
    for (int i = 0; i < list.GetCount(); ++i)
        LG(log, "\t%d,\t%d\n", list.GetData()[i].sAttrID, list.GetData()[i].lValue);
}

void LogStates(const char* log, const stNetSkillStateList& list)
{
    for (int i = 0; i < list.GetCount(); ++i)
        LG(log, "\t%d, %d\n", list.GetData()[i].chStateID, list.GetData()[i].chStateLv);
}

bool IsMainId(uint32_t worldId)
{
    // There may be no main character; then no id matches and ParseMove draws no markers.
    const CCharacter* main = CGameScene::GetMainCha();
    return main && main->GetWorldID() == worldId;
}

// The server's points of the main character's walk as debug markers.
void MarkServerPath(const stNetMoveResult& move)
{
    // The check for an empty path also protects the last-point lookup below, which would otherwise
    // use index -1.
    if (!g_pGameApp || move.SMove.nCount == 0)
        return;
    CMarkerList& markers = g_pGameApp->GetMarkerList();
    for (int i = 0; i < move.SMove.nCount; ++i)
        markers.AddMarker(move.SMove.points[i].x, move.SMove.points[i].y, kServerPointColour, kServerPointHeight);
    // A nonzero state means the walk has ended, so its last point gets a second marker in the end
    // colour, at height 0.3 instead of 0.5.
    if (move.sState != 0) {
        const stNetMoveInfo::Point& last = move.SMove.points[move.SMove.nCount - 1];
        markers.AddMarker(last.x, last.y, kServerEndColour, kServerEndHeight);
    }
}

void LogMove(const char* log, const stNetMoveResult& move)
{
    LG(log, "===Recieve(Move):\tTick:[%u]\n", platform::GetTickCount());
    LG(log, "Point:\t%3d\n", move.SMove.nCount);
    for (int i = 0; i < move.SMove.nCount; ++i) {
        const stNetMoveInfo::Point& point = move.SMove.points[i];
        // The distance from the previous point; the first point has none and shows 0. Points (100,
        // 100) and (100, 150) would show 0 and then 50.
        const int step =
            i == 0 ? 0 : GetDistance(move.SMove.points[i - 1].x, move.SMove.points[i - 1].y, point.x, point.y);
        LG(log, "\t%d, %d\t%d\n", point.x, point.y, step);
    }
    if (move.sState != 0)
        LG(log, "@@@End Move\tState:0x%x\n", move.sState);
    const CCharacter* main = CGameScene::GetMainCha();
    // Compares the main character's current position with the server's last point, whichever
    // character the move belongs to. The count must be above zero before the last point is
    // indexed.
    if ((move.sState & kMoveEndLogDistance) && main && move.SMove.nCount > 0) {
        const stNetMoveInfo::Point& last = move.SMove.points[move.SMove.nCount - 1];
        LG(log, "++++++++++++++Distance: %d\n", GetDistance(main->GetCurX(), main->GetCurY(), last.x, last.y));
    }
    LG(log, "\n");
}

void ParseMove(RPacket& packet, uint32_t worldId, const char* log)
{
    // One record serves every move of the thread: of its 32 points only the
    // first nCount are read, so the rest is not cleared for each packet.
    thread_local stNetMoveResult move;
    // The record still holds the previous move, so each field used later has to be set again for
    // this packet.
    move.sState = ReadSigned(packet);
    // The stop state is in the packet only after a nonzero state. Setting 0 otherwise keeps a
    // value from an earlier move from leaking into this one.
    move.sStopState = move.sState != 0 ? ReadSigned(packet) : 0;
    // The ping is not part of this result, so it is cleared by hand.
    move.SMove.nPing = 0;
    ReadPoints(packet, move.SMove, worldId);
    // The check spares the walk over the points and their distances when logging is off.
    if (LG_IsOn())
        LogMove(log, move);
    if (IsMainId(worldId))
        MarkServerPath(move);
    // The handler is given the shared record, which the next move on this thread overwrites.
    NetActorMove(worldId, move);
}

void LogSkillRep(const char* log, const stNetSkillRep& rep)
{
    LG(log, "===Recieve(Skill Represent):\tTick:[%u]\n", platform::GetTickCount());
    LG(log, "Angle:\t%d\tFightID:%d\n", rep.sAngle, rep.byFightID);
    LG(log, "SkillID:\t%u\tSkillSpeed:%d\n", static_cast<uint32_t>(rep.lSkillID), rep.lSkillSpeed);
    LG(log, "TargetInfo(ID, PosX, PosY):\t%d\n", static_cast<int>(rep.lTargetID));
    LG(log, "Effect:[ID, Value]\n");
    LogAttrs(log, rep.SEffect);
    // The heading is left out when there are no states, unlike in LogSkillEffect, which prints it
    // regardless.
    if (!rep.SState.IsEmpty()) {
        LG(log, "Skill State:[ID, LV]\n");
        LogStates(log, rep.SState);
    }
    if (rep.sState != 0)
        LG(log, "@@@End Skill\tState:0x%x\n", rep.sState);
    LG(log, "\n");
}

void ParseSkillRep(RPacket& packet, uint32_t worldId, const char* log)
{
    // A fresh record for each packet: fields that the packet leaves out keep the values the record
    // starts with.
    stNetSkillRep rep;
    rep.byFightID = packet.ReadChar();
    rep.sAngle = ReadSigned(packet);
    rep.sState = ReadSigned(packet);
    // The stop state follows only a nonzero state. Reading it unconditionally would take the first
    // half of the skill id.
    if (rep.sState != 0)
        rep.sStopState = ReadSigned(packet);
    rep.lSkillID = ReadSignedLong(packet);
    rep.lSkillSpeed = ReadSignedLong(packet);
    rep.chTargetType = packet.ReadChar();
    // The target type decides how much follows: a character sends its id and a position, 12 bytes;
    // a point sends the position alone, 8 bytes; another type sends nothing. Execution time comes
    // next in each case.
    if (rep.chTargetType == stNetSkillRep::kTargetCha)
        rep.lTargetID = packet.ReadLong();
    if (rep.chTargetType == stNetSkillRep::kTargetCha || rep.chTargetType == stNetSkillRep::kTargetPoint) {
        rep.lTargetX = ReadSignedLong(packet);
        rep.lTargetY = ReadSignedLong(packet);
    }
    rep.sExecTime = ReadSigned(packet);
    ReadAttrList(packet, rep.SEffect);
    ReadStateList(packet, rep.SState);
    if (LG_IsOn())
        LogSkillRep(log, rep);
    NetActorSkillRep(worldId, rep);
}

// Reads the result in wire order, with two optional parts: the knock-back point and the block
// about the source. It is separate from ParseSkillEffect so that its early return still leads on
// to the log and the handler.
void ReadSkillEffect(RPacket& packet, stNetSkillEffect& effect)
{
    effect.byFightID = packet.ReadChar();
    effect.sState = ReadSigned(packet);
    effect.bDoubleAttack = packet.ReadChar() != 0;
    effect.bMiss = packet.ReadChar() != 0;
    effect.bBeatBack = packet.ReadChar() != 0;
    // The two coordinates are present only when the flag is set; the source id follows directly
    // otherwise.
    if (effect.bBeatBack) {
        effect.lBeatBackX = ReadSignedLong(packet);
        effect.lBeatBackY = ReadSignedLong(packet);
    }
    effect.lSrcID = packet.ReadLong();
    effect.lSrcPosX = ReadSignedLong(packet);
    effect.lSrcPosY = ReadSignedLong(packet);
    effect.lSkillID = ReadSignedLong(packet);
    effect.lSkillTarX = ReadSignedLong(packet);
    effect.lSkillTarY = ReadSignedLong(packet);
    effect.sExecTime = ReadSigned(packet);
    // This byte is not used, but it has to be consumed so that the attribute count is read from
    // the right place.
    packet.ReadChar();
    ReadAttrList(packet, effect.SEffect);
    ReadFlaggedStateList(packet, effect.SState);
    effect.bHasSrc = packet.ReadChar() != 0;
    // Without a source block the packet ends here for this reader, and the source fields keep
    // their initial values. Users check bHasSrc first, as LogSkillEffect does.
    if (!effect.bHasSrc)
        return;
    effect.sSrcState = ReadSigned(packet);
    // Another unused byte, skipped so that the source's attribute list lines up.
    packet.ReadChar();
    ReadAttrList(packet, effect.SSrcEffect);
    ReadFlaggedStateList(packet, effect.SSrcState);
}

void LogSkillEffect(const char* log, const stNetSkillEffect& effect)
{
    LG(log, "===Recieve(Skill Effect):\tTick:[%u]\n", platform::GetTickCount());
    LG(log, "SourceChaID:\t%u\tFightID:%d\n", effect.lSrcID, effect.byFightID);
    LG(log, "SkillID:\t%u\n", static_cast<uint32_t>(effect.lSkillID));
    LG(log, "State: 0x%x, Double: %d, Miss: %d, Pos[%d, %d], ExecTime: %d, ResNum: %d\n", effect.sState,
       effect.bDoubleAttack, effect.bMiss, effect.lSrcPosX, effect.lSrcPosY, effect.sExecTime,
       effect.SEffect.GetCount());
    // The finished text goes through "%s", so a percent sign in it is not taken for a format of
    // the log call.
    if (effect.bBeatBack)
        LG(log, "%s", FormatMessageText(Text(kKnockBackText), effect.lBeatBackX, effect.lBeatBackY).c_str());
    LG(log, "Effect:[ID, Value]\n");
    LogAttrs(log, effect.SEffect);
    LG(log, "Skill State:[ID, LV]\n");
    LogStates(log, effect.SState);
    if (effect.bHasSrc) {
        LG(log, "Src Effect:[ID, Value], State: 0x%x\n", effect.sSrcState);
        LogAttrs(log, effect.SSrcEffect);
        LG(log, "Src Skill State:[ID, LV]\n");
        LogStates(log, effect.SSrcState);
    }
    // Tested as a bit because the state can carry other flags at the same time.
    if (effect.sState & stNetSkillEffect::kStateDie)
        LG(log, "@@@Die\n");
    LG(log, "\n");
}

void ParseSkillEffect(RPacket& packet, uint32_t worldId, const char* log)
{
    stNetSkillEffect effect;
    ReadSkillEffect(packet, effect);
    if (LG_IsOn())
        LogSkillEffect(log, effect);
    NetActorSkillEff(worldId, effect);
}

void ParseLean(RPacket& packet, uint32_t worldId, const char* log)
{
    stNetLeanResult lean;
    lean.chState = packet.ReadChar();
    // State 0 means the character is leaning and the five seat values follow. Another value ends
    // the lean and has no further fields, so the seat keeps its initial values.
    if (lean.chState == 0)
        ReadLeanSeat(packet, lean);
    LG(log, "===Recieve(Lean):\tTick:[%u]\n", platform::GetTickCount());
    if (lean.chState != 0)
        LG(log, "@@@End Lean\tState:%d\n", lean.chState);
    LG(log, "\n");
    NetActorLean(worldId, lean);
}

void ParseFace(RPacket& packet, uint32_t worldId, const char* log, int kind)
{
    const stNetFaceResult face = ReadFace(packet);
    // The kind goes along because both results share one record type; the handler could not tell
    // them apart from the angle and pose alone.
    NetSkillFace(worldId, face, kind);
    LG(log, kind == kResultFace ? "===Recieve(Face):\tTick:[%u]\n" : "===Recieve(Skill Pos):\tTick:[%u]\n",
       platform::GetTickCount());
    LG(log, "Angle[%d]\tPose[%d]\n", face.sAngle, face.sPose);
    LG(log, "\n");
}

void ParseKitbag(RPacket& packet, uint32_t worldId, const char* log, uint8_t bagType)
{
    stNetKitbag bag{};
    ReadChaKitbag(packet, bag, log);
    // The type comes from the action kind that SC_CharacterAction matched. It is set after the
    // read so that it replaces whatever the reader left in this field.
    bag.chBagType = bagType;
    NetUpdateKitbag(worldId, bag);
}

void ParseLook(RPacket& packet, uint32_t worldId, const char* log)
{
    stNetLookInfo look{};
    ReadChaLookInfo(packet, look, log);
    NetChangeChaLook(worldId, look);
}

void ParsePKCtrl(RPacket& packet, uint32_t worldId, const char* log)
{
    stNetPKCtrl pk{};
    ReadChaPKCtrl(packet, pk, log);
    NetChaPKCtrl(worldId, pk);
}

void ParseEquipEnergy(RPacket& packet, uint32_t worldId, const char* log)
{
    stNetEquipEnergy energy{};
    ReadChaEquipEnergy(packet, energy, log);
    NetEquipEnergy(worldId, energy.sEnergy);
}

void ParseTempPart(RPacket& packet, uint32_t worldId)
{
    // Read in two statements on purpose: as arguments of one call the reads could run in either
    // order, which could swap model and part.
    const int32_t modelId = ReadSignedLong(packet);
    const int32_t partIndex = ReadSignedLong(packet);
    NetTempChangeChaPart(worldId, modelId, partIndex);
}

void ParseShortcut(RPacket& packet, const char* log)
{
    stNetShortCut shortcut{};
    ReadChaShortcut(packet, shortcut, log);
    // No world id is passed on, because the shortcut goes to the one global equipment manager and
    // not to a character.
    g_stEquipMgr.UpdateShortcut(shortcut);
}

} // namespace

// Each result starts with the character's world id, a packet number and the kind byte; the rest
// depends on the kind. The log channel is looked up from the world id first, since most parsers
// trace to it while reading. A new kind needs a case here and a parser that reads its fields in
// wire order.
int SC_CharacterAction(RPacket& packet)
{
    const uint32_t worldId = packet.ReadLong();
    const uint32_t packetId = packet.ReadLong();
    const char* log = g_ChaLogTable.Get(worldId);
    LG(log, "$$$PacketID:\t%u\n", packetId);
    const uint8_t kind = packet.ReadChar();
    switch (kind) {
    case kResultMove: ParseMove(packet, worldId, log); break;
    case kResultSkillRep: ParseSkillRep(packet, worldId, log); break;
    case kResultSkillEffect: ParseSkillEffect(packet, worldId, log); break;
    case kResultLook: ParseLook(packet, worldId, log); break;
    case kResultKitbag: ParseKitbag(packet, worldId, log, kBagOwn); break;
    // The body is a signed result code, shown to the player as text; no character is touched.
    case kResultItemFailed: NetSysInfo(ItemResultText(ReadSigned(packet))); break;
    case kResultLean: ParseLean(packet, worldId, log); break;
    // The character named in the header is the first argument, and the id read here is the second.
    case kResultChangeMainCha: NetChangeMainCha(worldId, packet.ReadLong()); break;
    case kResultFace:
    case kResultSkillPos: ParseFace(packet, worldId, log, kind); break;
    case kResultPKCtrl: ParsePKCtrl(packet, worldId, log); break;
    case kResultEquipEnergy: ParseEquipEnergy(packet, worldId, log); break;
    case kResultTempPart: ParseTempPart(packet, worldId); break;
    case kResultShortcut: ParseShortcut(packet, log); break;
    // The bank arrives in the same layout as the character's own bag; only the bag type passed on
    // differs.
    case kResultBank: ParseKitbag(packet, worldId, log, kBagBank); break;
    // An unknown kind is ignored with its body unread, and the function still returns 1.
    default: break;
    }
    return 1;
}

int SC_FailedAction(RPacket& packet)
{
    // The long and the byte are read only to move past them; the byte after them is what the
    // handler receives.
    packet.ReadLong();
    packet.ReadChar();
    NetFailedAction(packet.ReadChar());
    return 1;
}
