#pragma once
// Scripts never hold pointers to program objects: every object a script may
// name (each scene and each scene node) derives from CScript, takes a slot of
// one process-wide handle table when it is built, and is named by the slot's
// index, its handle. Handles are reused, so a stale handle may name a newer
// object; a script function tests the class of what a handle names.
//
// The table exists from InitTable to ClearTable. Main thread only.
#include <cstdint>
#include <vector>

class CScript {
public:
    // The handle of an object that found no free slot; no lookup resolves it.
    static constexpr uint32_t kNoHandle = 0xFFFFFFFF;

    CScript();
    virtual ~CScript();
    CScript(const CScript&) = delete;
    CScript& operator=(const CScript&) = delete;

    uint32_t GetScriptID() const { return m_dwScriptID; }

    // 1024 free slots. False while objects of an earlier table still hold
    // handles: they would give back slots of the new one.
    static bool InitTable();
    static bool ClearTable();

    // The object of a handle; null for a free slot or a handle beyond the table.
    static CScript* GetScriptObj(uint32_t handle);

    static uint32_t GetCount() { return s_dwCount; }
    static uint32_t GetFreeCount() { return s_dwFreeCount; }
    static uint32_t GetLastFree() { return s_dwLastFree; }

private:
    static void _Grow();
    static uint32_t _FindFree();
    static void _Take(uint32_t slot, CScript* object);
    static void _LogTableError(const char* operation);

    uint32_t m_dwScriptID = kNoHandle;

    static std::vector<CScript*> s_Slots;
    static uint32_t s_dwCount;
    static uint32_t s_dwFreeCount;
    static uint32_t s_dwLastFree;
};
