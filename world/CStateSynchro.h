#pragma once
// A fight result of the server waiting to be shown: a hit, a miss, an
// attribute change, a death. It registers itself with the replay queue
// (GetSynchroManage) when it is made, and the queue applies it (Exec) and
// deletes it once it is released, or at the latest kMaxWaitMs after it was
// made. Results of one character are applied in the order they came.
#include <cstdint>

class CCharacter;
class CServerHarm;

class CStateSynchro {
public:
    static constexpr uint32_t kMaxWaitMs = 1500;

    // Registers with the replay queue, released.
    CStateSynchro();
    CStateSynchro(const CStateSynchro&) = delete;
    CStateSynchro& operator=(const CStateSynchro&) = delete;
    virtual ~CStateSynchro() = default;
    // A part of the result for the rate; null when it cannot be split.
    virtual CStateSynchro* Split(float) { return nullptr; }
    // The character the result belongs to; null for none.
    virtual CCharacter* GetCha() = 0;
    virtual const char* GetClassName() const { return "CStateSynchro"; }
    // Shows the result.
    virtual void Exec() {}

    void SetReady() { m_btReady = 1; }
    void ClearReady() { m_btReady = 0; }
    bool IsReady() const { return m_btReady != 0; }
    // The result is due no later than the tick.
    void SetMinTime(uint32_t tick);
    uint32_t GetDueTick() const { return m_dwDueTick; }
    uint32_t GetAgeBase() const { return m_dwAgeBase; }
    void SetHolder(CServerHarm* holder) { m_pHolder = holder; }
    CServerHarm* GetHolder() const { return m_pHolder; }
    // -1 when the replay queue refused the result.
    int GetSlotID() const { return m_nSlotID; }
    void SetSlotID(int id) { m_nSlotID = id; }

    // Its creator hands every new result here once it is filled: a result
    // the replay queue refused (full, or its tail slot taken) is shown at
    // once and deleted, so it is not lost; one the queue holds stays there.
    static void ExecIfRefused(CStateSynchro* result);

private:
    uint8_t m_btReady = 1;
    CServerHarm* m_pHolder = nullptr;
    int m_nSlotID = -1;
    uint32_t m_dwDueTick;
    uint32_t m_dwAgeBase;
};
