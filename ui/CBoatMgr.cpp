#include "ui/CBoatMgr.h"

#include "app/CGameApp.h"
#include "base/LG.h"
#include "base/MessageFormat.h"
#include "base/StringSet.h"
#include "scene/CGameScene.h"
#include "world/CCharacter.h"

namespace GUI {

CShipRoom* CBoatMgr::FindShipRoom(uint32_t worldId)
{
    for (CShipRoom& room : m_Rooms)
        if (room.GetBoat() && room.GetBoat()->GetWorldID() == worldId)
            return &room;
    return nullptr;
}

CCharacter* CBoatMgr::FindCha(uint32_t worldId)
{
    if (m_pHuman && m_pHuman->GetWorldID() == worldId)
        return m_pHuman;
    CShipRoom* room = FindShipRoom(worldId);
    return room ? room->GetBoat() : nullptr;
}

void CBoatMgr::ChangeMainCha(uint32_t worldId)
{
    constexpr int kNoOwnChaText = 444;
    CCharacter* cha = FindCha(worldId);
    if (!cha) {
        LG("error", "%s", FormatMessageText(Text(kNoOwnChaText), worldId).c_str());
        return;
    }
    cha->SetHide(false);
    if (CGameScene* scene = CGameApp::GetCurScene())
        scene->SetMainCha(cha->GetID());
}

} // namespace GUI
