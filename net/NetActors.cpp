#include "net/NetActors.h"

#include "app/CGameApp.h"
#include "base/LG.h"
#include "base/MessageFormat.h"
#include "base/StringSet.h"
#include "scene/CGameScene.h"
#include "ui/CBoatMgr.h"
#include "ui/CBoothMgr.h"
#include "world/CActor.h"
#include "world/CCharacter.h"

namespace {

constexpr int kNoOwnChaText = 265;
constexpr uint8_t kHideOnly = 1;

void ForgetOwnBoat(uint32_t worldId)
{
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

} // namespace

void NetActorDestroy(uint32_t worldId, uint8_t hideFlag)
{
    LG("SC_Cha", "Destroy WorldID:%u\n", worldId);
    g_stBoothMgr.CloseByOwner(worldId);
    if (hideFlag == kHideOnly) {
        HideOwnCha(worldId);
        return;
    }
    ForgetOwnBoat(worldId);
    CGameScene* scene = CGameApp::GetCurScene();
    CCharacter* cha = scene ? scene->SearchByID(worldId) : nullptr;
    if (!cha)
        return;
    cha->GetActor()->Reset();
    cha->SetValid(false);
}
