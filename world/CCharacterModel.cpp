/*
 * Loads a character's model from the tables: a record gives either a bone with body parts, a ship
 * built from items, an object built from items, or plain file names, and a pose set is loaded on
 * top. Each loader sets the model kind first, because LoadPart, the lit textures and the pose
 * reload all branch on it. Part files pass through _LoadPartFile, which also applies the lit
 * texture, while LoadPart turns an item id into a file name before that. The part ids and part
 * names remembered per part let a repeated load return early, so they have to be cleared whenever
 * a part goes.
 */
#include "world/CCharacterModel.h"

#include "base/LG.h"
#include "base/MessageFormat.h"
#include "base/StringSet.h"
#include "base/Utils.h"
#include "engine/VLRender.h"
#include "platform/MessageBox.h"
#include "tables/CChaRecordSet.h"
#include "tables/CItemRecordSet.h"
#include "world/CSceneItem.h"
#include "world/LitTable.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr int kTextChaLoadFailed = 26;
constexpr int kTextPoseLoadFailed = 27;
constexpr int kBodyParts = 5;
constexpr int kShipItemParts = 3;
// The extra models of a ship's part 2 go into parts 4..7.
constexpr int kShipExtraFirst = 4;
constexpr int kShipExtraCount = 4;
constexpr int kShipLinkedPart = 3;

std::string ModelFile(const char* model) { return std::string(model) + ".lgo"; }

std::string IdFile(int id)
{
    char file[32];
    std::snprintf(file, sizeof(file), "%010d.lgo", id);
    return file;
}

} // namespace

void ModelFileSet::Clear() { std::memset(szName, 0, sizeof(szName)); }

// Slot 0 takes the bone file and body part b goes to slot b + 1, so part 0 is in slot 1. A part id
// of 0 leaves its name empty, which LoadBoneFiles skips.
ModelFileSet SkeletonModelFiles(const CChaRecord& record)
{
    ModelFileSet files;
    std::snprintf(files.szName[0], ModelFileSet::kNameSize, "%s", record.GetBoneFile().c_str());
    for (int b = 0; b < kBodyParts; ++b)
        if (record.sPart[b] != 0)
            std::snprintf(files.szName[b + 1], ModelFileSet::kNameSize, "%s", record.GetSkeletonPartFile(b).c_str());
    return files;
}

// An unknown type id and a failed load end the same way, with one error line and false. Poses come
// last, once the bone or parts that carry them are in place.
bool CCharacterModel::LoadChaByType(int typeId)
{
    const CChaRecord* record = GetChaRecordInfo(typeId);
    bool loaded = false;
    if (record) {
        switch (record->chType) {
        case CChaRecord::kModelBody:
            loaded = LoadCha(record->chType, record->sBoneID, record->sPart);
            break;
        case CChaRecord::kModelShip:
            loaded = LoadShipByItem(record->chType, record->sBoneID, record->sPart);
            break;
        case CChaRecord::kModelObject:
            loaded = LoadObjByItem(record->chType, record->sPart);
            break;
        default:
            loaded = LoadBoneFiles(SkeletonModelFiles(*record));
            break;
        }
    }
    if (!loaded) {
        LG("error", "%s\n", FormatMessageText(Text(kTextChaLoadFailed), typeId).c_str());
        return false;
    }
    if (HasBone())
        SetName(record->szName);
    // -1 stands for no pose set; while it holds, _ReloadPosesAfterPart does nothing.
    m_nPoseLoadedFor = -1;
    if (!LoadPose(typeId)) {
        LG("error", "%s\n", FormatMessageText(Text(kTextPoseLoadFailed), typeId).c_str());
        return false;
    }
    PlayPose(1, Vexlor::PLAY_LOOP, -1, 32, 1, 5);
    return true;
}

// The bone must load before the parts, since LoadPart picks the item's model column from
// m_nBoneID. Only a missing bone fails the call; a part that does not load is passed over.
bool CCharacterModel::LoadCha(int typeValue, int boneId, const int16_t parts[5])
{
    m_nModelKind = kSkeletonModel;
    m_nTypeValue = typeValue;
    char bone[32];
    std::snprintf(bone, sizeof(bone), "%04d.lab", boneId);
    if (LoadBone(bone) < 0)
        return false;
    m_nBoneID = boneId;
    for (int i = 0; i < kBodyParts; ++i)
        LoadPart(i, parts[i]);
    return true;
}

// An empty bone name makes this a ship model and succeeds with nothing loaded. Otherwise the file
// in slot i goes to part i - 1, and a part that fails does not stop the later ones but turns the
// result to false.
bool CCharacterModel::LoadBoneFiles(const ModelFileSet& files)
{
    m_nModelKind = files.szName[0][0] ? kSkeletonModel : kShipModel;
    if (!files.szName[0][0])
        return true;
    if (LoadBone(files.szName[0]) < 0)
        return false;
    bool allParts = true;
    for (int i = 1; i <= kNamedParts; ++i)
        if (files.szName[i][0] && !_LoadPartFile(i - 1, files.szName[i]))
            allParts = false;
    return allParts;
}

// An id of 0 leaves its part as it is. The first part that fails ends the call before any pose is
// loaded.
bool CCharacterModel::LoadShipParts(int typeId, const int ids[kNamedParts])
{
    m_nModelKind = kShipModel;
    m_nTypeValue = typeId;
    for (int i = 0; i < kNamedParts; ++i)
        if (ids[i] != 0 && !LoadPartByID(i, ids[i]))
            return false;
    return LoadPose(m_nTypeValue);
}

// The bone id is ignored. Three item ids fill parts 0 to 2, and through _LoadShipExtras part 0 can
// also fill part 3 and part 2 can fill parts 4 to 7.
bool CCharacterModel::LoadShipByItem(int typeValue, int, const int16_t ids[3])
{
    m_nModelKind = kShipModel;
    m_nTypeValue = typeValue;
    for (int i = 0; i < kShipItemParts; ++i)
        LoadPart(i, ids[i]);
    return true;
}

bool CCharacterModel::LoadObjByItem(int typeValue, const int16_t ids[3])
{
    m_nModelKind = kObjectModel;
    m_nTypeValue = typeValue;
    for (int i = 0; i < kShipItemParts; ++i)
        LoadPart(i, ids[i]);
    return true;
}

// The id is the file name itself, padded to ten digits: 42 loads "0000000042.lgo". The id is
// stored only after the load succeeds, so a failed one is tried again next time.
bool CCharacterModel::LoadPartByID(int part, int id)
{
    if (_IsPart(part) && m_nPartID[part] == id)
        return true;
    if (!_LoadPartFile(part, IdFile(id).c_str()))
        return false;
    m_nPartID[part] = id;
    return true;
}

bool CCharacterModel::LoadPartFile(int part, const char* file) { return _LoadPartFile(part, file); }

// The result tells only whether the file loaded; a part without a lit texture still counts as
// loaded.
bool CCharacterModel::_LoadPartFile(int part, const char* file)
{
    if (!_IsPart(part) || VLCharacter::LoadPart(part, file) < 0)
        return false;
    ApplyLitTexture(part, 0);
    return true;
}

bool CCharacterModel::DestroyPart(int part)
{
    // A part loaded again later must not pass for the one still there.
    if (_IsPart(part)) {
        m_pszPartName[part] = nullptr;
        m_nPartID[part] = 0;
    }
    return VLCharacter::DestroyPart(part) >= 0;
}

bool CCharacterModel::EquipItem(int itemId)
{
    if (m_nModelKind != kSkeletonModel)
        return false;
    const CItemRecord* record = GetItemRecordInfo(itemId);
    if (!record) {
        LG("xXx", "invalid table id\n");
        return false;
    }
    // Item type to body part; an item of another type is not equipped and gives false.
    static constexpr struct {
        int16_t type;
        int part;
    } kEquipParts[] = {{20, 1}, {21, 0}, {22, 2}, {23, 3}, {24, 4}};
    for (const auto& entry : kEquipParts)
        if (entry.type == record->sType)
            return LoadPart(entry.part, itemId);
    return false;
}

bool CCharacterModel::LoadPart(int part, int itemId)
{
    if (!_IsPart(part))
        return false;
    const CItemRecord* record = GetItemRecordInfo(itemId);
    if (!record)
        return false;
    // Ship and object items keep their model in column 0. For a body the column follows the bone:
    // bone 0 reads column 1, bone 3 reads column 4.
    int column = 0;
    if (m_nModelKind == kSkeletonModel) {
        column = m_nBoneID + 1;
        if (column >= CItemRecord::kModelCount) {
            LG("xXx", "LoadPart: body type %d has no model column in item %d\n", m_nBoneID, itemId);
            return false;
        }
    } else if (m_nModelKind != kShipModel && m_nModelKind != kObjectModel) {
        return false;
    }
    const char* model = record->szModel[column];
    if (std::strcmp(model, "0") == 0) {
        LG("xXx", "msgLoadPart error with Invalid ID: %d, call brenik!\n", itemId);
        return false;
    }
    // This compares addresses, not text. m_pszPartName keeps a pointer to the item record's own
    // name, so the record must stay in place as long as the part does.
    if (m_pszPartName[part] == model)
        return true;
    if (!_LoadItemModel(part, model))
        return false;
    if (m_nModelKind == kShipModel && !_LoadShipExtras(part, itemId))
        return false;
    // Runs only after the new file is in, because the poses are read again for the model as it now
    // stands.
    _ReloadPosesAfterPart(part);
    m_nPartID[part] = itemId;
    return true;
}

// The part name is the lit table's key, so it is in place while the file
// loads and put back when the load fails.
bool CCharacterModel::_LoadItemModel(int part, const char* model)
{
    const char* previous = m_pszPartName[part];
    m_pszPartName[part] = model;
    if (_LoadPartFile(part, ModelFile(model).c_str()))
        return true;
    m_pszPartName[part] = previous;
    LG("xXx", "msgLoadPart Failed with file: %s, call tovik!\n", ModelFile(model).c_str());
    return false;
}

bool CCharacterModel::_LoadShipExtras(int part, int itemId)
{
    const CItemRecord* record = GetItemRecordInfo(itemId);
    if (part == 0 && record->sLinkedItem > 0) {
        if (const CItemRecord* linked = GetItemRecordInfo(record->sLinkedItem)) {
            _LoadPartFile(kShipLinkedPart, ModelFile(linked->szModel[0]).c_str());
            m_nPartID[kShipLinkedPart] = record->sLinkedItem;
        }
    }
    if (part != 2)
        return true;
    // The old extras go first; otherwise an item naming only two would leave the previous item's
    // models in the other parts.
    for (int i = 0; i < kShipExtraCount; ++i)
        VLCharacter::DestroyPart(kShipExtraFirst + i);
    for (int i = 0; i < kShipExtraCount; ++i) {
        // For a ship's part 2, columns 1 to 4 hold item ids as text rather than file names. With
        // "315" in column 2, i is 1 and the column 0 model of item 315 goes into part 5.
        const int extraId = Str2Int(record->szModel[i + 1]);
        if (extraId == 0)
            continue;
        const CItemRecord* extra = GetItemRecordInfo(extraId);
        if (!extra) {
            LG("xXx", "msgLoadPart no model file exists: %d, call brenik\n", extraId);
            return false;
        }
        if (!_LoadPartFile(kShipExtraFirst + i, ModelFile(extra->szModel[0]).c_str())) {
            LG("xXx", "msgLoadPart no model file: %s, call tovik!\n", ModelFile(extra->szModel[0]).c_str());
            return false;
        }
        m_nPartID[kShipExtraFirst + i] = extraId;
    }
    return true;
}

// A new file in the part that carries the poses brings no poses with it.
void CCharacterModel::_ReloadPosesAfterPart(int part)
{
    if (m_nPoseLoadedFor == -1 || !_IsPosePart(part))
        return;
    LoadPose(m_nPoseLoadedFor);
    // The key frame callback is set again after the poses are reloaded, so that pose events keep
    // reaching the owner.
    SetPoseKeyFrameProc(m_pfnKeyFrameProc, m_pKeyFrameData);
    PlayPose(1, Vexlor::PLAY_LOOP, -1, 32, 1, 5);
}

// Ships carry their poses on part 0 and objects on part 1. A skeleton model has no such part, so
// changing its body parts leaves the poses alone.
bool CCharacterModel::_IsPosePart(int part) const
{
    return (m_nModelKind == kShipModel && part == 0) || (m_nModelKind == kObjectModel && part == 1);
}

// Models without a skeleton, and devices with fewer than four blend stages or simultaneous
// textures, count as done with nothing applied. False means no primitive or part name, no lit
// entry, an index outside the entry's lit count, or a texture that could not be applied.
bool CCharacterModel::ApplyLitTexture(int part, int litIndex)
{
    Vexlor::lwPrimitive* primitive = _IsPart(part) ? GetPrimitive(part) : nullptr;
    if (!primitive || !m_pszPartName[part])
        return false;
    if (m_nModelKind != kSkeletonModel)
        return true;
    D3DCAPS8 caps;
    Vexlor::g_Render.GetDevice()->GetDeviceCaps(&caps);
    if (caps.MaxTextureBlendStages < 4 || caps.MaxSimultaneousTextures < 4)
        return true;
    const LitEntry* entry = GetLitTable().Find(0, part, ModelFile(m_pszPartName[part]).c_str());
    if (!entry || litIndex < 0 || litIndex >= entry->nLitNum)
        return false;
    const bool applied = Vexlor::lwPrimitiveTexLitA(primitive, entry->szTexture, entry->szLit[litIndex],
                                                    ".\\texture\\lit\\", entry->nMode) >= 0;
    // The part's shader has to match the vertex layout of the loaded primitive, so it is chosen
    // anew with each lit texture, even when applying the texture failed.
    switch (primitive->GetVertexKind()) {
    case 1:
        m_dwPartShader[part] = kShaderKind1;
        break;
    case 2:
        m_dwPartShader[part] = kShaderKind2;
        break;
    default:
        platform::MessageBox("Crash, call oreb", "error", platform::MB_OK);
        m_dwPartShader[part] = kShaderKind1;
    }
    return applied;
}

uint32_t CCharacterModel::GetPartShader(int part) const { return _IsPart(part) ? m_dwPartShader[part] : 0; }

// Puts the model back to its unloaded state, so that a later load finds no part id or name that
// would make it return early.
void CCharacterModel::Destroy()
{
    m_nCurPose = 0;
    m_nModelKind = kNoModel;
    m_nBoneID = 0;
    m_nPoseLoadedFor = -1;
    m_nEnginePose = -1;
    m_pfnKeyFrameProc = nullptr;
    m_pKeyFrameData = nullptr;
    for (int i = 0; i < kParts; ++i) {
        m_nPartID[i] = 0;
        m_pszPartName[i] = nullptr;
        m_dwPartShader[i] = 0;
    }
    // The engine lets go of every linked item.
    for (CSceneItem*& item : m_pDummyItem)
        item = nullptr;
    VLCharacter::Destroy();
}
