/*
 * Holds the loaded textures in a vector beside the records: the raw data pointer given out is
 * owned by the slot at nIndex, and resetting that slot frees the texture.
 */
#include "tables/VLTexSet.h"

VLTexSet::VLTexSet(int nIDCnt)
    : CRecordSetOf(0, nIDCnt)
{
    m_Textures.resize(static_cast<size_t>(GetIDCnt()));
}

int VLTexSet::GetTextureIDOf(const char* pszName) { return I() ? I()->GetDynamicID(pszName) : 0; }

void* VLTexSet::_CreateNewRawData(CRawDataInfo* pInfo)
{
    auto texture = std::make_unique<Vexlor::VLTexture>();
    if (!texture->Load(pInfo->szDataName))
        return nullptr;
    std::unique_ptr<Vexlor::VLTexture>& slot = m_Textures[static_cast<size_t>(pInfo->nIndex)];
    // The slot changes only after a successful load.
    slot = std::move(texture);
    return slot.get();
}

void VLTexSet::_DeleteRawDataInfo(CRawDataInfo* pInfo) { m_Textures[static_cast<size_t>(pInfo->nIndex)].reset(); }
