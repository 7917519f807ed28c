/*
 * Queues fight results in arrival order and applies them once they are ready or due. AddState
 * appends at the tail and takes ownership; FrameMove walks from head to tail, executes and deletes
 * what may go, and uses BlockedSet to keep a character's later results behind an earlier one that
 * still waits. Applied results leave holes, which _Compact closes when the tail reaches the end of
 * the array.
 */
#include "world/CSynchroManage.h"

#include "app/CGameApp.h"
#include "base/LG.h"

#include <utility>

namespace {

constexpr const char* kChannel = "CSynchroManage";

// Holds across tick wrap-around: for tick 0xFFFFFFFB and due 5 the difference is -10, so not
// reached. The two must lie less than 2^31 ms apart.
bool IsTickReached(uint32_t tick, uint32_t due) { return static_cast<int32_t>(tick - due) >= 0; }

} // namespace

// The characters whose earlier results still wait in this pass. An open
// hash of pointers whose entries count only when stamped with the pass, so
// a lookup costs the same however long the queue is and a new pass clears
// nothing. A held-back character is only noted in a list at first, and the
// list enters the hash when a due result asks: a pass in which every result
// still waits hashes nothing.
class CSynchroManage::BlockedSet {
public:
    void NewPass()
    {
        m_nNoted = 0;
        // Stamp 0 means never used, so when the counter wraps the stamps are wiped and pass 0 is
        // skipped; otherwise old entries could seem current.
        if (++m_dwPass == 0) {
            m_Stamps.fill(0);
            m_dwPass = 1;
        }
    }
    void Note(const CCharacter* cha)
    {
        if (m_nNoted == m_Noted.size())
            _EnterNoted();
        m_Noted[m_nNoted++] = cha;
    }
    bool Contains(const CCharacter* cha)
    {
        _EnterNoted();
        // Probes linearly until a slot without this pass's stamp; the half load guarantees that
        // one exists.
        for (uint32_t i = _Hash(cha); m_Stamps[i] == m_dwPass; i = (i + 1) & kMask)
            if (m_Keys[i] == cha)
                return true;
        return false;
    }

private:
    // Twice the slots: at most every slot's character, at half load.
    static constexpr uint32_t kSize = 2 * kSlots;
    // Works as a mask only while kSize, and so kSlots, is a power of two.
    static constexpr uint32_t kMask = kSize - 1;

    static uint32_t _Hash(const CCharacter* cha)
    {
        const auto bits = reinterpret_cast<uintptr_t>(cha);
        return static_cast<uint32_t>((bits >> 4) * 0x9E3779B97F4A7C15ull >> 40) & kMask;
    }

    void _EnterNoted()
    {
        for (uint32_t k = 0; k < m_nNoted; ++k)
            _Insert(m_Noted[k]);
        m_nNoted = 0;
    }
    void _Insert(const CCharacter* cha)
    {
        for (uint32_t i = _Hash(cha);; i = (i + 1) & kMask) {
            if (m_Stamps[i] != m_dwPass) {
                m_Stamps[i] = m_dwPass;
                m_Keys[i] = cha;
                return;
            }
            if (m_Keys[i] == cha)
                return;
        }
    }

    std::array<const CCharacter*, kSize> m_Keys{};
    std::array<uint32_t, kSize> m_Stamps{};
    uint32_t m_dwPass = 0;
    std::array<const CCharacter*, kSlots> m_Noted{};
    uint32_t m_nNoted = 0;
};

CSynchroManage::CSynchroManage() : m_pBlocked(std::make_unique<BlockedSet>()) {}

// Defaulted here because deleting BlockedSet needs its complete type.
CSynchroManage::~CSynchroManage() = default;

CSynchroManage& GetSynchroManage()
{
    static CSynchroManage manage;
    return manage;
}

int CSynchroManage::AddState(CStateSynchro* entry)
{
    // On either refusal the caller still owns the entry, whose slot id stays -1; ExecIfRefused
    // looks for that.
    if (m_dwCount >= kSlots) {
        LG(kChannel, "msgAddState() false, SynchroNum[%d], Head[%d], Tail[%d]\n", static_cast<int>(m_dwCount),
           static_cast<int>(m_dwHead), static_cast<int>(m_dwTail));
        return -1;
    }
    // The count is below kSlots here, so a tail at the end means there are holes, and compaction
    // frees at least one slot.
    if (m_dwTail >= kSlots)
        _Compact();
    if (m_Slots[m_dwTail]) {
        LG(kChannel, "msgAddState() false, Has Value SynchroNum[%d], Head[%d], Tail[%d], ID[%d]\n",
           static_cast<int>(m_dwCount), static_cast<int>(m_dwHead), static_cast<int>(m_dwTail + 1),
           static_cast<int>(m_dwTail));
        return -1;
    }
    const auto id = static_cast<int>(m_dwTail);
    m_Slots[m_dwTail].reset(entry);
    entry->SetSlotID(id);
    ++m_dwCount;
    // When the call comes from the CStateSynchro constructor, the derived part does not exist yet,
    // so the logged name is the base one.
    LG(kChannel, "Add(%s), Num[%d], Head[%d], Tail[%d], ID[%d]\n", entry->GetClassName(), static_cast<int>(m_dwCount),
       static_cast<int>(m_dwHead), id + 1, id);
    ++m_dwTail;
    return id;
}

void CSynchroManage::_Compact()
{
    std::array<std::unique_ptr<CStateSynchro>, kSlots> slots;
    uint32_t moved = 0;
    // Order is kept and slot ids follow the move: results in slots 3, 5 and 8 become 0, 1 and 2,
    // with the tail at 3.
    for (uint32_t i = m_dwHead; i < m_dwTail && i < kSlots; ++i) {
        if (!m_Slots[i])
            continue;
        m_Slots[i]->SetSlotID(static_cast<int>(moved));
        slots[moved++] = std::move(m_Slots[i]);
    }
    m_Slots = std::move(slots);
    m_dwHead = 0;
    m_dwTail = m_dwCount = moved;
}

void CSynchroManage::FrameMove(uint32_t tick)
{
    if (m_dwCount == 0)
        return;
    m_pBlocked->NewPass();
    bool headSet = false;
    for (uint32_t i = m_dwHead; i < m_dwTail && i < kSlots; ++i) {
        CStateSynchro* entry = m_Slots[i].get();
        if (!entry)
            continue;
        CCharacter* cha = entry->GetCha();
        if (!entry->IsReady() && !IsTickReached(tick, entry->GetDueTick())) {
            // Everything before the first waiting result has been applied, so the next pass can
            // start here.
            if (!headSet) {
                m_dwHead = i;
                headSet = true;
            }
            if (cha)
                m_pBlocked->Note(cha);
            continue;
        }
        // Due, but an earlier result of the same character still waits; it stays in its slot for a
        // later pass.
        if (cha && m_pBlocked->Contains(cha))
            continue;
        // The age base is creation plus kMaxWaitMs, so Time is the age: made at 10000 and applied
        // at 10400, 10400 - 11500 + 1500 gives 400.
        LG(kChannel, "Del (%s ID:%d, Exec:%d), Num[%d], Head[%d], Tail[%d], Time[%d]\n", entry->GetClassName(),
           entry->GetSlotID(), entry->IsReady() ? 1 : 0, static_cast<int>(m_dwCount), static_cast<int>(m_dwHead),
           static_cast<int>(m_dwTail), static_cast<int>(tick - entry->GetAgeBase() + CStateSynchro::kMaxWaitMs));
        // The slot is emptied and the count lowered before Exec, so a result that Exec creates
        // meets a consistent queue. The applied one is deleted at the end of this round.
        std::unique_ptr<CStateSynchro> applied = std::move(m_Slots[i]);
        --m_dwCount;
        applied->Exec();
    }
    if (m_dwCount == 0)
        m_dwHead = m_dwTail = 0;
}

void CSynchroManage::Clear()
{
    // Deletes waiting results without showing them.
    for (auto& slot : m_Slots)
        slot.reset();
    m_dwHead = m_dwTail = m_dwCount = 0;
}
