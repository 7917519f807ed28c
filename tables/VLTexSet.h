#pragma once
// VLTexSet: the engine's texture set. Every picture the GUI and the world
// draw is named by its file; GetDynamicID gives each name one record (the
// record exists from then on, so GetRawDataInfo finds it), and the record's
// loaded data, made by GetRawData on the first request, is the texture
// itself (a Vexlor::VLTexture). Textures nobody drew for a minute are
// released by the idle release like any set's data and load again on the
// next request. No table file fills this set.
//
// LoadGameTables makes the set before every other table and installs
// GetTextureIDOf as the provider of GetTextureID.
#include "engine/VLTexture.h"
#include "tables/CRecordSetOf.h"

#include <memory>
#include <vector>

struct VLTexInfo : CRawDataInfo {};
static_assert(sizeof(VLTexInfo) == 108);

class VLTexSet : public CRecordSetOf<VLTexSet, VLTexInfo> {
public:
    // Enough for every interface picture and every item and skill icon.
    static constexpr int kCapacity = 8192;

    explicit VLTexSet(int nIDCnt = kCapacity);

    // The ID of a texture file in the set that exists, or 0 without one.
    static int GetTextureIDOf(const char* pszName);

protected:
    bool _ReadRawDataInfo(CRawDataInfo*, CRawColumns&) override { return false; }
    void _AfterDynamicID(CRawDataInfo* pInfo) override { pInfo->bExist = 1; }
    // Loads the record's file; null, with the engine's log line, when it cannot.
    void* _CreateNewRawData(CRawDataInfo* pInfo) override;
    void _DeleteRawDataInfo(CRawDataInfo* pInfo) override;

private:
    std::vector<std::unique_ptr<Vexlor::VLTexture>> m_Textures;
};
