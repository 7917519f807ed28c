// What a mission notice does: a centre-screen line now, or when the monster
// the player fights dies.
#include "net/NetNpc.h"

#include "app/CGameApp.h"
#include "base/MessageFormat.h"
#include "base/StringSet.h"
#include "scene/CGameScene.h"
#include "tables/CItemRecordSet.h"
#include "world/AttackStates.h"
#include "world/CActor.h"
#include "world/CActorDie.h"
#include "world/CCharacter.h"

#include <cstring>
#include <memory>
#include <string>

namespace {

constexpr int kUnknownItemText = 2;
constexpr int kItemNoticeText = 289;
constexpr int kProgressText = 290;
// Counted in bytes, without the terminating zero.
constexpr size_t kItemNameMax = 63;

// The value 8 is a bound, not a kind with its own branch: it is the last one that can stay silent.
enum eNoticeKind : uint8_t { kNoticeProgress = 1, kNoticeMonster = 2, kNoticeItem = 5, kLastQuietKind = 8 };

void ShowMidLine(const std::string& line)
{
    if (g_pGameApp)
        g_pGameApp->ShowMidText("%s", line.c_str());
}

// The monster the main character waits to attack, when it still lives.
CCharacter* LiveWaitTarget()
{
    CCharacter* main = CGameScene::GetMainCha();
    if (!main || !main->GetActor())
        return nullptr;
    // The cast gives null when the actor is in another state or in none, so a player who is not
    // waiting to attack has no target here.
    auto* waiting = dynamic_cast<CWaitAttackState*>(main->GetActor()->GetCurState());
    CCharacter* target = waiting ? waiting->GetTarget() : nullptr;
    // A dead target would not die again to release the notice, so it counts as none and the caller
    // runs the notice at once.
    if (!target || !target->IsValid() || !target->GetActor() || !target->IsActorLive())
        return nullptr;
    return target;
}

// Shown when the monster the player fights dies, or at once.
void RunMonsterNotice(const stNetMisTrigger& notice)
{
    auto trigger = std::make_unique<CMissionTrigger>();
    CMissionTrigger::stNotice data;
    data.chKind = notice.byKind;
    // The values change places: the second becomes the first value, the first the monster type.
    data.sFirstValue = notice.wValue2;
    data.sMonsterType = notice.wValue1;
    data.sSecondValue = notice.wValue3;
    trigger->SetData(data);
    if (CCharacter* target = LiveWaitTarget()) {
        // Ownership of the trigger is handed over here, so the return must stay: Exec below may
        // not be reached through a moved pointer.
        target->GetActor()->AddDieAction(std::move(trigger));
        return;
    }
    trigger->Exec();
}

void ShowItemNotice(const stNetMisTrigger& notice)
{
    const CItemRecord* item = GetItemRecordInfo(notice.wValue1);
    const char* name = item ? item->szName : Text(kUnknownItemText);
    // A name of 70 bytes gives its first 63; one of 10 stays whole.
    const std::string cut(name, strnlen(name, kItemNameMax));
    ShowMidLine(FormatMessageText(Text(kItemNoticeText), cut, notice.wValue3, notice.wValue2));
}

} // namespace

void NetMissionTrigger(const stNetMisTrigger& notice)
{
    // Kind 1 and every kind from 9 up take this line; 0, 3, 4, 6, 7 and 8 fall through both tests
    // below and show nothing.
    if (notice.byKind == kNoticeProgress || notice.byKind > kLastQuietKind) {
        ShowMidLine(FormatMessageText(Text(kProgressText), notice.wValue1, notice.wValue3, notice.wValue2));
        return;
    }
    if (notice.byKind == kNoticeMonster)
        RunMonsterNotice(notice);
    else if (notice.byKind == kNoticeItem)
        ShowItemNotice(notice);
}
