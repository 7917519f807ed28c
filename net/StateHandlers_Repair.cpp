// The repair mode, apart from the other broadcasts.
// FIXME: the action states' header brings the action parameters, which
// declare the look block the character records declare too; the two
// cannot share a source until one declaration remains.
#include "net/StateHandlers.h"

#include "scene/CGameScene.h"
#include "world/CActor.h"
#include "world/CCharacter.h"
#include "world/OtherStates.h"

#include <memory>

void NetBeginRepair()
{
    CCharacter* main = CGameScene::GetMainCha();
    if (!main || !main->GetActor())
        return;
    main->GetActor()->SwitchState(std::make_unique<CRepairState>(main->GetActor()));
}
