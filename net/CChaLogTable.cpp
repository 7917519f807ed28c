/*
 * Gives each character's log lines a channel name through a fixed table searched from the first
 * slot, where an id of 0 marks a free slot, so Clear must zero the ids before the slots can be
 * used again.
 */
#include "net/CChaLogTable.h"

#include "app/CGameApp.h"
#include "scene/CGameScene.h"
#include "world/CCharacter.h"

#include <cstdio>
#include <cstring>

CChaLogTable g_ChaLogTable;

namespace {

constexpr const char* kNoLog = "nolog";

bool IsLogOn() { return g_pGameApp && g_pGameApp->GetLGConfig().bEnableAll; }

} // namespace

void CChaLogTable::Clear()
{
    std::memset(m_dwIds, 0, sizeof(m_dwIds));
    std::memset(m_szNames, 0, sizeof(m_szNames));
}

const char* CChaLogTable::Add(uint32_t worldId, const char* name)
{
    // Nothing is recorded while logging is off, so a character added only then is not found once
    // logging is on.
    if (!IsLogOn())
        return kNoLog;
    for (int i = 0; i < kSlots; ++i) {
        if (m_dwIds[i] != 0)
            continue;
        m_dwIds[i] = worldId;
        std::snprintf(m_szNames[i], kNameBytes, "%s+%u", name ? name : "", worldId);
        return m_szNames[i];
    }
    std::snprintf(m_szSpare, kNameBytes, "nofind(s)-%u", worldId);
    return m_szSpare;
}

const char* CChaLogTable::Get(uint32_t worldId)
{
    if (!IsLogOn())
        return kNoLog;
    // An id of 0 is refused, as it would match the free slots.
    for (int i = 0; i < kSlots; ++i)
        if (worldId != 0 && m_dwIds[i] == worldId)
            return m_szNames[i];
    std::snprintf(m_szSpare, kNameBytes, "nofind(g)-%u", worldId);
    return m_szSpare;
}

const char* CChaLogTable::GetMain()
{
    if (!IsLogOn())
        return kNoLog;
    if (const CCharacter* main = CGameScene::GetMainCha())
        return Get(main->GetWorldID());
    return "nofind(m)";
}

bool CChaLogTable::IsMain(uint32_t worldId) const
{
    const CCharacter* main = CGameScene::GetMainCha();
    return main && main->GetWorldID() == worldId;
}
