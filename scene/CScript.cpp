#include "scene/CScript.h"

#include "base/LG.h"

#include <algorithm>

namespace {

constexpr uint32_t kTableStep = 1024;

} // namespace

std::vector<CScript*> CScript::s_Slots;
uint32_t CScript::s_dwCount = 0;
uint32_t CScript::s_dwFreeCount = 0;
uint32_t CScript::s_dwLastFree = 0;

bool CScript::InitTable()
{
    if (s_dwFreeCount != s_dwCount) {
        LG("error", "CScript::InitTable: %d objects still hold handles; the table stays\n",
           static_cast<int>(s_dwCount - s_dwFreeCount));
        return false;
    }
    s_Slots.assign(kTableStep, nullptr);
    s_dwCount = kTableStep;
    s_dwFreeCount = kTableStep;
    s_dwLastFree = 0;
    return true;
}

bool CScript::ClearTable()
{
    std::vector<CScript*>().swap(s_Slots);
    s_dwCount = 0;
    s_dwFreeCount = 0;
    s_dwLastFree = 0;
    return true;
}

CScript* CScript::GetScriptObj(uint32_t handle) { return handle < s_dwCount ? s_Slots[handle] : nullptr; }

CScript::CScript()
{
    if (s_dwFreeCount == 0)
        _Grow();
    if (s_dwLastFree < s_dwCount && s_Slots[s_dwLastFree] == nullptr) {
        _Take(s_dwLastFree, this);
        if (++s_dwLastFree >= s_dwCount)
            s_dwLastFree = 0;
        return;
    }
    const uint32_t slot = _FindFree();
    if (slot == kNoHandle) {
        _LogTableError("CScript");
        return;
    }
    _Take(slot, this);
}

// An object whose slot is not its own (a handle beyond the table, or one
// from a table cleared since) leaves the table as it is.
CScript::~CScript()
{
    if (m_dwScriptID >= s_dwCount || s_Slots[m_dwScriptID] != this) {
        _LogTableError("~CScript");
        return;
    }
    s_Slots[m_dwScriptID] = nullptr;
    s_dwLastFree = m_dwScriptID;
    ++s_dwFreeCount;
}

// The search for a free slot starts at the second new slot: the first one
// stays free until a later search reaches it.
void CScript::_Grow()
{
    s_dwLastFree = s_dwCount + 1;
    s_dwCount += kTableStep;
    s_dwFreeCount = kTableStep;
    s_Slots.resize(s_dwCount, nullptr);
}

uint32_t CScript::_FindFree()
{
    for (uint32_t slot = s_dwLastFree + 1; slot < s_dwCount; ++slot)
        if (!s_Slots[slot])
            return slot;
    for (uint32_t slot = std::min(s_dwLastFree, s_dwCount); slot-- > 0;)
        if (!s_Slots[slot])
            return slot;
    return kNoHandle;
}

void CScript::_Take(uint32_t slot, CScript* object)
{
    object->m_dwScriptID = slot;
    s_Slots[slot] = object;
    --s_dwFreeCount;
}

void CScript::_LogTableError(const char* operation)
{
    LG("error", "msgCScript::%s Error, dwCount: %d, dwFreeCount: %d, dwLastFree: %d\n", operation, static_cast<int>(s_dwCount), static_cast<int>(s_dwFreeCount), static_cast<int>(s_dwLastFree));
}
