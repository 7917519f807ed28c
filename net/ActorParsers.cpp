// The parsers of entering a map and of characters coming into and leaving
// sight.
#include "net/ActionReaders.h"
#include "net/CChaLogTable.h"
#include "net/GuildTransfer.h"
#include "net/NetActorActions.h"
#include "net/NetActors.h"
#include "net/NetChaReaders.h"
#include "net/NetChaSync.h"
#include "net/NetKitbag.h"
#include "net/NetParsers.h"
#include "net/NetSwitchMap.h"

#include "base/LG.h"
#include "base/StringSet.h"
#include "ui/CEquipMgr.h"
#include "ui/CSystemMgr.h"
#include "world/CCharacter.h"

namespace {

constexpr int kMapLogText = 295;
constexpr int16_t kPoseLean = 1;
constexpr int16_t kPoseSkill = 2;

// The appearance record of a character, as the message says whose it is.
void ReadActor(RPacket& packet, stNetActorCreate& record, uint8_t seeType, uint8_t mainType)
{
    ReadChaBaseInfo(packet, record);
    record.chSeeType = seeType;
    record.chMainCha = mainType;
}

void ReadAndApplyAttr(RPacket& packet, uint32_t worldId, const char* log)
{
    stNetChaAttr attr{};
    ReadChaAttr(packet, attr, log);
    NetChaAttr(worldId, attr);
}

void ReadAndApplySkillState(RPacket& packet, uint32_t worldId, const char* log)
{
    stNetSkillState state;
    ReadChaSkillState(packet, state, log);
    NetChaSkillState(worldId, state);
}

void ReadAndApplyKitbag(RPacket& packet, uint32_t worldId, const char* log)
{
    stNetKitbag bag{};
    ReadChaKitbag(packet, bag, log);
    // Set after the read, so the bag goes out as type 0 whatever ReadChaKitbag put there.
    bag.chBagType = 0;
    NetUpdateKitbag(worldId, bag);
}

// One of the player's own characters, made hidden; its world id.
uint32_t CreateOwnCha(RPacket& packet, uint8_t mainType)
{
    stNetActorCreate record{};
    ReadActor(packet, record, 0, mainType);
    NetActorCreate(record);
    // Taken from the record and not from the created character, so the caller can read on even if
    // NetActorCreate gave null.
    return record.lWorldID;
}

// The player's own human with everything it carries.
uint32_t ReadOwnHuman(RPacket& packet)
{
    const uint32_t worldId = CreateOwnCha(packet, CCharacter::kMainHuman);
    // The world id is known only once the appearance record has been read. The text may be the
    // table's spare one, which a later failed lookup overwrites.
    const char* log = g_ChaLogTable.Get(worldId);
    stNetSkillBag skills;
    ReadChaSkillBag(packet, skills, log);
    NetSkillBag(worldId, skills);
    // The blocks are read in the order they lie in the packet: skills, skill state, attributes,
    // kitbag, shortcuts. ReadOwnBoat has another order, so the two cannot share one sequence.
    ReadAndApplySkillState(packet, worldId, log);
    ReadAndApplyAttr(packet, worldId, log);
    ReadAndApplyKitbag(packet, worldId, log);
    stNetShortCut shortcut{};
    ReadChaShortcut(packet, shortcut, log);
    g_stEquipMgr.UpdateShortcut(shortcut);
    return worldId;
}

// One of the player's own boats with its hold.
uint32_t ReadOwnBoat(RPacket& packet)
{
    const uint32_t worldId = CreateOwnCha(packet, CCharacter::kMainBoat);
    const char* log = g_ChaLogTable.Get(worldId);
    ReadAndApplyAttr(packet, worldId, log);
    ReadAndApplyKitbag(packet, worldId, log);
    ReadAndApplySkillState(packet, worldId, log);
    return worldId;
}

// The pose a character comes into sight in: seated (its lean block always
// carries the seat) or in the skill aiming pose.
void ReadAppearPose(RPacket& packet, uint32_t worldId)
{
    // A kind other than the two below has no block of its own, so nothing more is read and the
    // packet stands at the attributes.
    const int16_t kind = static_cast<int16_t>(packet.ReadShort());
    if (kind == kPoseLean) {
        stNetLeanResult lean;
        lean.chState = packet.ReadChar();
        ReadLeanSeat(packet, lean);
        NetActorLean(worldId, lean);
    } else if (kind == kPoseSkill) {
        NetSkillFace(worldId, ReadFace(packet), kResultSkillPos);
    }
}

} // namespace

int SC_EnterMap(RPacket& packet)
{
    // Both resets come before the error number is read, so a refused entry also drops the log
    // names and the guild list transfer.
    g_ChaLogTable.Clear();
    ResetGuildListTransfer();
    stNetSwitchMapInfo info;
    info.sErrorNo = static_cast<int16_t>(packet.ReadShort());
    // On an error only the number is passed on; the other fields keep their defaults and no
    // character is created.
    if (info.sErrorNo != 0) {
        NetSwitchMap(info);
        return 0;
    }
    g_stSystemMgr.GetSystemSetting().lockMode = packet.ReadChar() != 0;
    g_stEquipMgr.SetIsLock(packet.ReadChar() != 0);
    info.chLoading = packet.ReadChar();
    // Only exactly 1 turns the help on, while the lock and team flags take any non-zero value: a 2
    // would set those but not the help.
    info.bShowHelp = packet.ReadChar() == 1;
    const char* mapName = packet.ReadString();
    info.strMapName = mapName ? mapName : "";
    info.bCanTeam = packet.ReadChar() != 0;
    NetSwitchMap(info);
    LG(Text(kMapLogText), "%s\n", info.strMapName.c_str());

    // The last character read becomes the main one: with no boats the human, with two boats the
    // second boat.
    uint32_t lastWorldId = ReadOwnHuman(packet);
    const int boats = packet.ReadChar();
    for (int i = 0; i < boats; ++i)
        lastWorldId = ReadOwnBoat(packet);
    NetChangeMainCha(lastWorldId, packet.ReadLong());
    return 1;
}

int SC_ActorCreate(RPacket& packet)
{
    const uint8_t seeType = packet.ReadChar();
    stNetActorCreate record{};
    ReadActor(packet, record, seeType, CCharacter::kMainOther);
    CCharacter* cha = NetActorCreate(record);
    // Without a character the rest of the packet is left unread, as mark, pose and attributes
    // would have no owner.
    if (!cha)
        return 0;
    const uint8_t npcType = packet.ReadChar();
    const uint8_t npcState = packet.ReadChar();
    ApplyNpcMark(cha, npcType, npcState);
    ReadAppearPose(packet, record.lWorldID);
    const char* log = g_ChaLogTable.Get(record.lWorldID);
    ReadAndApplyAttr(packet, record.lWorldID, log);
    ReadAndApplySkillState(packet, record.lWorldID, log);
    return 1;
}

int SC_ActorRefresh(RPacket& packet)
{
    // Skipped, but it must be read so that the boat's record starts at the right place.
    packet.ReadLong();
    ReadOwnBoat(packet);
    return 1;
}

int SC_ActorDestroy(RPacket& packet)
{
    const uint8_t hideFlag = packet.ReadChar();
    const uint32_t worldId = packet.ReadLong();
    NetActorDestroy(worldId, hideFlag);
    LG(g_ChaLogTable.Get(worldId), "+++++++++++++Destroy\n");
    return 1;
}

int SC_ActorRemove(RPacket& packet)
{
    // The first number is skipped; the second is the world id, removed with a hide flag of 0.
    packet.ReadLong();
    NetActorDestroy(packet.ReadLong(), 0);
    return 1;
}
