// The pieces of a character's record applied to its character: base fields,
// look, PK flags, map event and appended look.
#include "net/NetActors.h"

#include "app/CGameApp.h"
#include "base/LG.h"
#include "net/NetChaSync.h"
#include "scene/CGameScene.h"
#include "tables/CChaRecordSet.h"
#include "tables/CEventRecordSet.h"
#include "ui/CEquipMgr.h"
#include "ui/CStartMgr.h"
#include "world/CCharacter.h"
#include "world/CEffectObj.h"
#include "world/CEventEntity.h"
#include "world/CEventEntitySet.h"

#include <cstdio>
#include <string>

namespace {

constexpr int kPKFlagInGymkhana = 2;

// A character without a record gives an empty string, so the %s of the log line in
// ApplyChaBaseInfo gets valid text.
const char* RecordName(const CCharacter* cha)
{
    const CChaRecord* record = cha->GetDefaultChaInfo();
    return record ? record->szName : "";
}

// "ChangePart Type:<type>, Item:<slot 0>, <slot 1>, ..." as the selection
// log keeps the player's looks.
void LogOwnLook(const stNetChangeChaPart& look)
{
    std::string line = "ChangePart Type:" + std::to_string(look.sTypeID) + ", Item:";
    for (int i = 0; i < stNetChangeChaPart::kEquipNum; ++i) {
        if (i > 0)
            line += ", ";
        line += std::to_string(look.SLink[i].sID);
    }
    LG("select", "%s\r\n", line.c_str());
}

} // namespace

// Runs on a newly made character and on the player's own one being refreshed, so each call
// overwrites what was there. NetActorCreate calls it early because later steps read what it sets:
// BindTo places its effect at the character's position, and TakeOwnership passes on its name.
void ApplyChaBaseInfo(const stNetActorCreate& record, CCharacter* cha)
{
    cha->SetWorldID(record.lWorldID);
    cha->SetServerHandle(record.lHandle);
    cha->SetName(record.szName);
    cha->SetPos(record.SPos[0], record.SPos[1]);
    cha->SetServerPos(record.SPos[0], record.SPos[1]);
    cha->SetYaw(record.sAngle);
    cha->SetCtrlType(record.chCtrlType);
    cha->SetTeamID(record.ulTeamLeaderID);
    cha->SetCommID(record.lCommID);
    cha->SetCommName(record.strCommName.c_str());
    cha->SetGMLevel(record.chGMLv);
    if (record.chGMLv != 0)
        cha->RefreshHeadMark(0);
    cha->SetMottoName(record.strMottoName.c_str());
    cha->SetIcon(record.sIcon);
    cha->SetStallName(record.strStallName.c_str());
    cha->SetGuildID(static_cast<int>(record.lGuildID));
    cha->SetGuildName(record.strGuildName.c_str());
    cha->SetGuildMotto(record.strGuildMotto.c_str());
    cha->SetSideID(record.SSideInfo.chSideID);

    char logName[128];
    // World id 1001 gives "Ann+1001", or "+1001" when the name is null. The text is cut at 127
    // characters, so a very long name would lose its id.
    std::snprintf(logName, sizeof(logName), "%s+%u", record.szName ? record.szName : "", record.lWorldID);
    cha->SetLogName(logName);
    const char* log = cha->GetLogName();
    LG(log, "SeeType:%d, Create Cha:%s, Type:%s\n", record.chSeeType, cha->GetName(), RecordName(cha));
    LG(log, "CommID:%u, CommName:%s, MottoName:%s\n", record.lCommID, record.strCommName.c_str(),
       record.strMottoName.c_str());
    LG(log, "SideID:[%d], sAngle:%d, GM:%d, Icon:%d\n", record.SSideInfo.chSideID, record.sAngle, record.chGMLv,
       record.sIcon);
    LG(log, "GuildID:%u, Name:%s, Motto:%s\n", record.lGuildID, record.strGuildName.c_str(),
       record.strGuildMotto.c_str());
}

void ApplyChaLook(CCharacter* cha, const stNetLookInfo& look)
{
    if (cha->IsBoat()) {
        cha->LoadShip(look.SLook);
        return;
    }
    const bool full = look.chSynType == stNetLookInfo::kSynFull;
    if (full) {
        // Type 0 in the record keeps the present model. A changed model has to be loaded before
        // UpdateLook, which then dresses the new one.
        if (look.SLook.sTypeID != 0 && look.SLook.sTypeID != cha->GetTypeID())
            cha->LoadChaByType(look.SLook.sTypeID);
        cha->UpdateLook(look.SLook);
    }
    // The main type must already be set on the character, or the player's own look would stop here
    // and not reach the HUD and the equipment window.
    if (cha->GetMainType() != CCharacter::kMainHuman)
        return;
    LogOwnLook(look.SLook);
    if (full) {
        GUI::CStartMgr::RefreshSelfLook(look.SLook);
        g_stEquipMgr.UpdateEquip(look.SLook, cha);
    } else {
        // A short look brings just part of each item's values (see ReadSlot), so the equipment
        // data is refreshed instead of updated as a whole, and the HUD look is left alone.
        g_stEquipMgr.RefreshEquipData(look.SLook, cha);
    }
}

void NetChangeChaLook(uint32_t worldId, const stNetLookInfo& look)
{
    CGameScene* scene = CGameApp::GetCurScene();
    if (CCharacter* cha = scene ? scene->SearchByID(worldId) : nullptr)
        ApplyChaLook(cha, look);
}

void stNetPKCtrl::Apply(CCharacter* cha) const
{
    // Both flags are written on each call, so a false in the record clears a flag left by an
    // earlier one.
    CBitFlag& flags = cha->GetPKFlags();
    bInPK ? flags.Set(CCharacter::kPKFlagInPK) : flags.Reset(CCharacter::kPKFlagInPK);
    bInGymkhana ? flags.Set(kPKFlagInGymkhana) : flags.Reset(kPKFlagInGymkhana);
}

void NetChaPKCtrl(uint32_t worldId, const stNetPKCtrl& pk)
{
    if (CCharacter* cha = FindCharacter(worldId, "stNetPKCtrl"))
        pk.Apply(cha);
}

void stNetEvent::BindTo(CSceneNode* node) const
{
    CGameScene* scene = CGameApp::GetCurScene();
    CEventEntitySet* events = scene ? scene->GetEventSet() : nullptr;
    CEventEntity* entity = events ? events->Add(usEventID) : nullptr;
    // Without a scene, an event set or an entity the node gets no event, and NetActorCreate then
    // finds GetEvent empty when it decides about idling.
    if (!entity)
        return;
    entity->SetNode(node);
    entity->SetValid(true);
    entity->SetName(cszEventName);
    // The carrier's effect: the column after the trigger's effect and sound.
    const CEventRecord* record = entity->GetEventRecord();
    if (record && record->sColumn7 > 0) {
        // The effect is made at the node's current position, so the position must be set before
        // binding.
        if (CEffectObj* effect = scene->CreateEffectAt(record->sColumn7, node->GetCurX(), node->GetCurY(), true))
            node->AddEffectID(effect->GetID());
    }
    node->SetEvent(entity);
}

void stNetAppendLook::Apply(CCharacter* cha) const
{
    // Two of the record's parts are used. Part 0 goes on whatever its flag says, part 1 only with
    // its flag set: ids 5 and 7 with both flags clear give 5 and 0.
    cha->SetAppendPart(0, sLookID[0]);
    cha->SetAppendPart(1, bValid[1] ? sLookID[1] : 0);
}
