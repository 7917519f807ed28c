/*
 * Puts characters into the scene from the server's records and takes them out again.
 * NetActorCreate either refreshes a character the player owns, found through g_stBoatMgr, or
 * retires the holder of the world id, makes a new node and applies the record to it piece by
 * piece; several pieces depend on earlier ones. The player's human and boats are registered with
 * g_stBoatMgr and stay hidden until NetChangeMainCha picks one, while other players go into the
 * nearby list. NetActorDestroy undoes these links before the node leaves use.
 */
#include "net/NetActors.h"

#include "app/CGameApp.h"
#include "base/LG.h"
#include "base/MessageFormat.h"
#include "base/StringSet.h"
#include "net/CChaLogTable.h"
#include "net/NetChaSync.h"
#include "platform/Tick.h"
#include "scene/CGameScene.h"
#include "tables/CChaRecordSet.h"
#include "ui/CBoatMgr.h"
#include "ui/CBoothMgr.h"
#include "ui/CStartMgr.h"
#include "ui/social/UIChat.h"
#include "world/CActor.h"
#include "world/CCharacter.h"
#include "world/CEffectObj.h"

namespace {

constexpr int kNoOwnChaToRefreshText = 263;
constexpr int kReplacedChaText = 264;
constexpr int kNoOwnChaText = 265;
constexpr int kChangeMainChaText = 278;
constexpr uint8_t kSeeOwnCha = 1;
constexpr uint8_t kHideOnly = 1;
constexpr int kDeadPose = 39;
constexpr uint32_t kPlayOnce = 1;
constexpr int kPoseFrameRate = 30;
// Control types whose characters never rest.
constexpr int kStillCtrlA = 6;
constexpr int kStillCtrlB = 7;

// The appearance states of a character coming into sight.
enum AppearState : uint16_t {
    // States not listed here, such as 1, 3 and 4, change nothing in ApplyAppearState; the three
    // dead values are handled alike.
    kAppearWithEffect = 0,
    kAppearInPose = 2,
    kDeadA = 5,
    kDeadB = 6,
    kDeadC = 7,
};

// Null without a team manager, so callers test the result before they touch the list.
GUI::CTeam* NearbyList()
{
    GUI::CTeamMgr* teams = GUI::CChat::GetTeamMgr();
    return teams ? teams->GetTeam(GUI::CTeamMgr::kNearby) : nullptr;
}

void ForgetOwnBoat(uint32_t worldId)
{
    // The room is found by world id and not through the character, so the boat is let go even when
    // the scene has no character of that id.
    if (GUI::CShipRoom* room = g_stBoatMgr.FindShipRoom(worldId))
        room->SetBoat(nullptr);
}

void HideOwnCha(uint32_t worldId)
{
    CCharacter* cha = g_stBoatMgr.FindCha(worldId);
    if (!cha) {
        LG("NetActorCreate", "%s", FormatMessageText(Text(kNoOwnChaText), worldId).c_str());
        return;
    }
    cha->SetHide(true);
}

// SeeType 1: the player's own character or boat, already made, is shown
// again with the record's fields.
CCharacter* RefreshOwnCha(const stNetActorCreate& record)
{
    // The search goes through g_stBoatMgr and not the scene. Of the record, the look, the event
    // and the appearance state are not applied here; the character keeps the ones it has.
    CCharacter* cha = g_stBoatMgr.FindCha(record.lWorldID);
    if (!cha) {
        LG("NetActorCreate", "%s", FormatMessageText(Text(kNoOwnChaToRefreshText), record.lWorldID).c_str());
        return nullptr;
    }
    record.SAppendLook.Apply(cha);
    ApplyChaBaseInfo(record, cha);
    cha->SetHide(false);
    record.SPKCtrl.Apply(cha);
    return cha;
}

// Frees the world id before a new character takes it; otherwise two characters in use would share
// one id and a search by id could find the old one.
void RetireOldCha(uint32_t worldId)
{
    CCharacter* old = FindCharacter(worldId, nullptr);
    if (!old)
        return;
    LG("NetActorCreate", "%s",
       FormatMessageText(Text(kReplacedChaText), old->GetName(), worldId, old->GetLogName()).c_str());
    old->SetValid(false);
}

CCharacter* AddToScene(CGameScene* scene, const stNetActorCreate& record, const CChaRecord& info)
{
    // A ship is built from the parts in its look, anything else from its type id. That is why
    // NetActorCreate does not apply the look to a ship again.
    CCharacter* cha = info.chType == CChaRecord::kModelShip ? scene->AddShip(record.SLookInfo.SLook)
                                                             : scene->AddCharacter(record.lChaID);
    if (!cha)
        LG("protocol",
           "msgNetCreateActor CGameScene::GetCurScene()->AddCharacter Failed:chType[%d], chCtrlType[%d], "
           "MainType[%u], id[%u], type[%u], x[%u], y[%u], name[%s]\n",
           info.chType, record.chCtrlType, record.chMainCha, record.lWorldID, record.lChaID,
           static_cast<uint32_t>(record.SPos[0]), static_cast<uint32_t>(record.SPos[1]),
           record.szName ? record.szName : "");
    return cha;
}

// The player's own human and boats wait hidden for NetChangeMainCha; a
// player of someone else joins the nearby list.
void TakeOwnership(const stNetActorCreate& record, CCharacter* cha)
{
    if (record.chMainCha == CCharacter::kMainHuman) {
        // Reset comes before SetHuman so that it cannot touch the human just registered. The name
        // passed to SetMainName is read from the character, so ApplyChaBaseInfo must have run.
        g_stBoatMgr.Reset();
        g_stBoatMgr.SetHuman(cha);
        GUI::CStartMgr::SetMainName(cha->GetName());
        cha->SetHide(true);
    } else if (record.chMainCha == CCharacter::kMainBoat) {
        g_stBoatMgr.AddBoat(cha);
        cha->SetHide(true);
    } else if (record.chCtrlType == CCharacter::kCtrlPlayer) {
        if (GUI::CTeam* nearby = NearbyList())
            nearby->Add(record.lWorldID, record.strCommName.c_str(), record.strMottoName.c_str(),
                        static_cast<uint32_t>(record.sIcon));
    }
}

void ApplyAppearState(uint16_t state, CCharacter* cha, const CChaRecord& info)
{
    switch (state) {
    case kAppearWithEffect:
        cha->RunEffectCode(info.chAppearCode, 3);
        // A record without an appearance effect (0 or less) makes none.
        if (CGameScene* scene = CGameApp::GetCurScene(); scene && info.sAppearEffect > 0)
            if (CEffectObj* effect = scene->CreateEffectAt(info.sAppearEffect, cha->GetCurX(), cha->GetCurY(), false))
                effect->SetHide(false);
        break;
    case kAppearInPose:
        if (info.sAppearPose > 0) {
            cha->PlayPose(info.sAppearPose, kPlayOnce, -1, kPoseFrameRate, false);
            cha->GetActor()->DisableIdle();
        }
        break;
    case kDeadA:
    case kDeadB:
    case kDeadC:
        // The character is marked dead as well as posed, since it came into sight already dead.
        cha->GetActor()->SetIsDie(true);
        cha->PlayPose(kDeadPose, kPlayOnce, -1, kPoseFrameRate, false);
        break;
    default:
        break;
    }
}

} // namespace

CCharacter* NetActorCreate(const stNetActorCreate& record)
{
    LG("SC_Cha", "Create WorldID:%u, ChaID = %d, Pos = [%d,%d]\n", record.lWorldID, static_cast<int>(record.lChaID),
       record.SPos[0], record.SPos[1]);
    // This test comes first: a refresh needs neither a scene nor a character record, and it must
    // not retire the character it is about to refresh.
    if (record.chSeeType == kSeeOwnCha)
        return RefreshOwnCha(record);
    // A character refused for want of its record leaves the one of its world
    // id in place.
    const CChaRecord* info = GetChaRecordInfo(static_cast<int>(record.lChaID));
    CGameScene* scene = CGameApp::GetCurScene();
    if (!info || !scene) {
        LG("protocol", "character %u of type %d: %s; not made\n", record.lWorldID, static_cast<int>(record.lChaID),
           info ? "no scene" : "no such character record");
        return nullptr;
    }
    // Nothing is retired until the record and the scene are known to exist.
    RetireOldCha(record.lWorldID);
    CCharacter* cha = AddToScene(scene, record, *info);
    if (!cha)
        return nullptr;

    record.SPKCtrl.Apply(cha);
    // ApplyChaLook asks for the main type to tell the player's own human from others, so it is set
    // before the look is applied.
    cha->SetMainType(record.chMainCha);
    ApplyChaBaseInfo(record, cha);
    LG(cha->GetLogName(), "MainChaType:%d\n\n", record.chMainCha);
    cha->SetChaType(info->chType);
    // Event id 0 means the character carries no event. Binding follows ApplyChaBaseInfo because
    // the effect needs the position.
    if (record.SEvent.usEventID != 0)
        record.SEvent.BindTo(cha);
    if (info->chType != CChaRecord::kModelShip)
        ApplyChaLook(cha, record.SLookInfo);
    record.SAppendLook.Apply(cha);
    TakeOwnership(record, cha);
    // The player's own boats skip the appearance state, so no effect, pose or death is played on
    // them.
    if (record.chMainCha != CCharacter::kMainBoat)
        ApplyAppearState(record.sState, cha, *info);
    // GetEvent is non-null when BindTo succeeded above, so a character carrying an event does not
    // idle, whatever its control type.
    if (record.chCtrlType == kStillCtrlA || record.chCtrlType == kStillCtrlB || cha->GetEvent())
        cha->GetActor()->DisableIdle();
    return cha;
}

void NetActorDestroy(uint32_t worldId, uint8_t hideFlag)
{
    LG("SC_Cha", "Destroy WorldID:%u\n", worldId);
    // The booth is closed in both cases, even when the character is merely hidden.
    g_stBoothMgr.CloseByOwner(worldId);
    if (hideFlag == kHideOnly) {
        HideOwnCha(worldId);
        return;
    }
    // A room never keeps a boat whose node leaves use, whatever its control
    // type.
    ForgetOwnBoat(worldId);
    CGameScene* scene = CGameApp::GetCurScene();
    CCharacter* cha = scene ? scene->SearchByID(worldId) : nullptr;
    // An id the scene no longer knows is removed from the list too, so no stale entry stays
    // behind. A character that is found and is not a player leaves the list alone.
    if (!cha || cha->IsPlayer())
        if (GUI::CTeam* nearby = NearbyList())
            nearby->Del(worldId);
    if (!cha)
        return;
    cha->GetActor()->Reset();
    cha->SetValid(false);
}

void ApplyNpcMark(CCharacter* cha, uint8_t npcType, uint8_t npcState)
{
    LG(cha->GetLogName(), "NpcType:%d\tNpcState:%d\n\n", npcType, npcState);
    cha->RefreshHeadMark(npcState);
    cha->SetNpcType(npcType);
}

void NetChangeMainCha(uint32_t oldWorldId, uint32_t newWorldId)
{
    // The channel comes from the table that ReadChaBaseInfo fills by world id, so no character has
    // to be looked up for it.
    const char* log = g_ChaLogTable.Get(newWorldId);
    LG(log, "%s", FormatMessageText(Text(kChangeMainChaText), platform::GetTickCount()).c_str());
    LG(log, "New Character ID: %u\tOld Character ID: %u\n", newWorldId, oldWorldId);
    LG(log, "\n");
    g_stBoatMgr.ChangeMainCha(newWorldId);
}
