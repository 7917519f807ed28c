/*
 * Fills a map section with its stored objects when it is loaded and ends them when it is unloaded.
 * Loading turns each record of g_ObjFile into a scene object or an effect and, if the user agrees,
 * removes records whose node could not be made. Unloading works the other way: it finds the nodes
 * by their position, invalidates them and, on an editable map, writes them back as the section's
 * new records. Both address the file by one section number, computed in OnMapSectionObjects.
 */
#include "app/MapSectionObjects.h"

#include "app/CGameApp.h"
#include "base/GameConfig.h"
#include "base/LG.h"
#include "base/MessageFormat.h"
#include "base/StringSet.h"
#include "engine/VLMap.h"
#include "platform/MessageBox.h"
#include "scene/CGameScene.h"
#include "world/CEffectObj.h"
#include "world/CSceneObj.h"
#include "world/CSceneObjFile.h"

#include <cstdio>
#include <vector>

namespace {

constexpr int kTextCannotCreateObj = 101;
constexpr int kTextCaption = 25;
// A map section is 8 x 8 tiles of one metre.
constexpr int kSectionCm = 800;

void Place(CSceneNode& node, const SceneObjInfo& record)
{
    node.SetHeightOff(record.sHeightOff);
    node.SetPos(record.nX, record.nY);
    node.SetYaw(record.sYawAngle);
}

// Whether the record's node was made; a node that could not be made may be
// dropped from the file on the user's word.
bool AddNode(CGameScene& scene, const SceneObjInfo& record, bool* drop)
{
    *drop = false;
    const int typeId = record.GetTypeID();
    if (record.GetKind() == SceneObjInfo::kSceneObj) {
        if (CSceneObj* obj = scene.AddSceneObj(typeId)) {
            Place(*obj, record);
            return true;
        }
        // With message boxes switched off nobody is asked, drop stays false and the record is kept
        // in the file.
        if (g_Config.m_bEnableLGMsg)
            *drop = platform::MessageBox(FormatMessageText(Text(kTextCannotCreateObj), typeId).c_str(),
                                         Text(kTextCaption), platform::MB_YESNO) == platform::IDYES;
        return false;
    }
    if (CEffectObj* effect = scene.AddEffect(typeId)) {
        effect->SetValid(true);
        Place(*effect, record);
        return true;
    }
    if (g_Config.m_bEnableLGMsg) {
        char text[128];
        std::snprintf(text, sizeof(text),
                      "Adds ID as: %d effect object error occurs, delete target object from .obj folder", typeId);
        *drop = platform::MessageBox(text, "Error", platform::MB_YESNO) == platform::IDYES;
    }
    return false;
}

void LoadSection(CGameScene& scene, int section)
{
    SceneObjInfo records[CSceneObjFile::kMaxSectionObjs];
    int count = 0;
    // When the section cannot be read, nothing is made and nothing is written back.
    if (!g_ObjFile.ReadSection(section, records, &count))
        return;
    const int read = count;
    int sceneObjs = 0;
    bool changed = false;
    // The index advances only past records that stay. If the second of three is dropped, the third
    // moves to index 1, count becomes 2 and index 1 is tried again.
    for (int i = 0; i < count;) {
        bool drop = false;
        if (AddNode(scene, records[i], &drop)) {
            sceneObjs += records[i].GetKind() == SceneObjInfo::kSceneObj;
        } else if (drop) {
            std::copy(records + i + 1, records + count, records + i);
            --count;
            changed = true;
            continue;
        }
        ++i;
    }
    // Records beyond what was read would be lost by a rewrite.
    const int listed = g_ObjFile.GetListedCount(section);
    if (changed && listed > read)
        LG("error", "map section %d lists %d objects, %d were read; the section is not rewritten\n", section, listed,
           read);
    else if (changed)
        g_ObjFile.WriteSection(section, records, count);
    LG("load", "Total: %d, Scene: %d\n", count, sceneObjs);
}

bool InSection(const CSceneNode& node, int sectionX, int sectionY)
{
    const int x = node.GetCurX(), y = node.GetCurY();
    // The upper bounds are exclusive, so a node on a border belongs to one section: x = 2399 lies
    // in column 2, x = 2400 in column 3.
    return x >= sectionX * kSectionCm && x < (sectionX + 1) * kSectionCm && y >= sectionY * kSectionCm &&
           y < (sectionY + 1) * kSectionCm;
}

SceneObjInfo RecordOf(const CSceneNode& node, int typeWord)
{
    SceneObjInfo record;
    // The type word carries the kind as well as the ID and has to fit in 16 bits, as do the yaw
    // and the height offset below.
    record.sTypeID = static_cast<int16_t>(typeWord);
    record.nX = node.GetCurX();
    record.nY = node.GetCurY();
    record.sYawAngle = static_cast<int16_t>(node.GetYaw());
    record.sHeightOff = static_cast<int16_t>(node.GetHeightOff());
    return record;
}

// Returns false when the section should have been stored but was not; on a map that cannot be
// edited there is nothing to store, so it returns true.
bool UnloadSection(CGameScene& scene, const Vexlor::VLMap& map, int section, int sectionX, int sectionY)
{
    std::vector<CSceneNode*> leaving;
    std::vector<SceneObjInfo> records;
    // Nodes are first gathered and invalidated later, so both scans see the scene unchanged.
    const auto collect = [&](CSceneNode* node, int typeWord) {
        leaving.push_back(node);
        if (map.CanEdit())
            records.push_back(RecordOf(*node, typeWord));
    };
    for (int i = 0; i < scene.GetSceneObjCnt(); ++i)
        if (CSceneObj* obj = scene.GetSceneObj(i); obj->IsValid() && InSection(*obj, sectionX, sectionY))
            collect(obj, obj->GetTypeID());
    // Effects that are not of the default type are neither ended nor stored. The kind goes above
    // bit 13 of the type word, the tag below it.
    for (int i = 0; i < scene.GetEffectCnt(); ++i)
        if (CEffectObj* effect = scene.GetEffect(i);
            effect->IsValid() && effect->IsDefaultType() && InSection(*effect, sectionX, sectionY))
            collect(effect, effect->GetTag() | SceneObjInfo::kEffect << 14);
    // This comes before the checks on storing, so the nodes are gone from the section even when
    // false is returned.
    for (CSceneNode* node : leaving)
        node->SetValid(false);
    if (!map.CanEdit())
        return true;
    // A section holds 25 objects; storing only some would lose the others.
    if (records.size() > size_t(CSceneObjFile::kMaxSectionObjs)) {
        LG("error", "map section %d holds %zu objects, at most %d are stored; the section is not rewritten\n",
           section, records.size(), CSceneObjFile::kMaxSectionObjs);
        return false;
    }
    return g_ObjFile.WriteSection(section, records.data(), static_cast<int>(records.size()));
}

} // namespace

int OnMapSectionObjects(int action, int sectionX, int sectionY, uint32_t, Vexlor::VLMap* map)
{
    CGameScene* scene = CGameApp::GetCurScene();
    if (g_Config.m_bNoObj || !map || !scene)
        return 0;
    // Sections are numbered row by row: on a map 64 sections wide, column 3 of row 2 is 3 + 2 * 64
    // = 131.
    const int section = sectionX + sectionY * map->GetSectionCntX();
    // An action other than 0 and 1 does nothing and is answered with 1.
    if (action == 0)
        LoadSection(*scene, section);
    else if (action == 1 && !UnloadSection(*scene, *map, section, sectionX, sectionY))
        return 0;
    return 1;
}
