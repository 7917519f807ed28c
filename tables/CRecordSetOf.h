#pragma once
// CRecordSetOf<TSet, TRecord>: what every game table's set has in common,
// written once. It owns the record array of TRecord, reports the record size
// that the binary form carries at its head, keeps the process-wide singleton
// of TSet (`TSet::I()`, null before the set is created and after it is
// deleted) and gives the typed lookup `TSet::Find(id)` that the free lookup
// functions (GetMusicInfo, GetMapInfo, ...) are made of.
//
// The record array is zero-filled before each record's constructor runs, so
// padding bytes are 0 and a table written twice gives the same bytes.
// No client set loads data on demand: _CreateNewRawData gives null.
#include "tables/CRawDataSet.h"

#include <memory>
#include <new>
#include <type_traits>

template <class TSet, class TRecord>
class CRecordSetOf : public CRawDataSet {
    static_assert(std::is_base_of_v<CRawDataInfo, TRecord>);
    static_assert(std::is_trivially_copyable_v<TRecord> && std::is_trivially_destructible_v<TRecord>,
                  "a record is copied byte for byte from and to its binary file");
    static_assert(alignof(TRecord) == 4 && sizeof(TRecord) % 4 == 0,
                  "records keep the 4-byte alignment of the 32-bit image");

public:
    using Record = TRecord;

    static TSet* I() { return static_cast<TSet*>(s_pInstance); }

    // The record of an ID whose row exists; null also while the set does not exist.
    static TRecord* Find(int nID)
    {
        return s_pInstance ? static_cast<TRecord*>(s_pInstance->GetRawDataInfo(nID)) : nullptr;
    }
    static TRecord* FindByName(std::string_view name)
    {
        return s_pInstance ? static_cast<TRecord*>(s_pInstance->GetRawDataInfoByName(name)) : nullptr;
    }

    TRecord* GetRecord(int nID) { return static_cast<TRecord*>(GetRawDataInfo(nID)); }

protected:
    CRecordSetOf(int nIDStart, int nIDCnt, int nMaxCol = kMinMaxColumns) : CRawDataSet(nIDStart, nIDCnt, nMaxCol)
    {
        s_pInstance = this;
        _InitRawDataArray();
    }

    ~CRecordSetOf() override
    {
        if (s_pInstance == this)
            s_pInstance = nullptr;
    }

    CRawDataInfo* _CreateRawDataArray(int nCount) override
    {
        const size_t bytes = sizeof(TRecord) * static_cast<size_t>(nCount);
        try {
            m_Storage = std::make_unique<std::byte[]>(bytes);
        } catch (const std::bad_alloc&) {
            return nullptr;
        }
        for (int i = 0; i < nCount; ++i)
            new (m_Storage.get() + sizeof(TRecord) * static_cast<size_t>(i)) TRecord;
        return std::launder(reinterpret_cast<TRecord*>(m_Storage.get()));
    }

    void _DeleteRawDataArray() override { m_Storage.reset(); }
    int _GetRawDataSize() const override { return static_cast<int>(sizeof(TRecord)); }
    void* _CreateNewRawData(CRawDataInfo*) override { return nullptr; }
    void _DeleteRawDataInfo(CRawDataInfo*) override {}

    void _RepairImage(CRawDataInfo* pInfo) override
    {
        if constexpr (requires(TRecord& record) { record.RepairImage(); })
            static_cast<TRecord*>(pInfo)->RepairImage();
    }

private:
    static inline CRecordSetOf* s_pInstance = nullptr;
    std::unique_ptr<std::byte[]> m_Storage;
};
