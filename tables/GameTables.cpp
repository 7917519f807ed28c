#include "tables/GameTables.h"

#include "base/GameConfig.h"
#include "base/LG.h"
#include "base/StringSet.h"
#include "engine/VLTableSets.h"
#include "tables/CAreaSet.h"
#include "tables/CChaCreateSet.h"
#include "tables/CChaRecordSet.h"
#include "tables/CChatIconSet.h"
#include "tables/CEffParamSet.h"
#include "tables/CElfSkillSet.h"
#include "tables/CEventRecordSet.h"
#include "tables/CEventSoundSet.h"
#include "tables/CForgeRecordSet.h"
#include "tables/CGroupParamSet.h"
#include "tables/CHairRecordSet.h"
#include "tables/CItemPreSet.h"
#include "tables/CItemRecordSet.h"
#include "tables/CItemRefineEffectSet.h"
#include "tables/CItemRefineSet.h"
#include "tables/CItemTypeSet.h"
#include "tables/CMagicSet.h"
#include "tables/CMapSet.h"
#include "tables/CMusicSet.h"
#include "tables/CNotifySet.h"
#include "tables/CPoseSet.h"
#include "tables/CSceneObjSet.h"
#include "tables/CServerSet.h"
#include "tables/CShadeSet.h"
#include "tables/CSkillRecord.h"
#include "tables/CSkillStateRecord.h"
#include "tables/CStoneSet.h"
#include "tables/ServerGroup.h"
#include "tables/VLTexSet.h"
#include "tables/xShipSet.h"

#include <algorithm>
#include <iterator>
#include <memory>
#include <vector>

namespace {

using SetPtr = std::unique_ptr<CRawDataSet>;

constexpr int kKeptUntilExit = 0;

template <class TSet, class... Args>
SetPtr MakeSet(Args... args)
{
    return std::make_unique<TSet>(args...);
}

bool LoadTable(CRawDataSet& set, const char* pszBaseName) { return set.LoadRawDataInfo(pszBaseName, false); }

// A normal run loads the one server table of its server group. The conversion
// loads all three into the same set, so each later binary form also holds
// the servers of the earlier tables that it does not replace, and then
// converts the message table.
bool LoadServerTables(CRawDataSet& set, const char*)
{
    if (g_bBinaryTable) {
        LG("table", "server group %d reads [%s]\n", GetServerGroup(), GetServerTableName());
        return set.LoadRawDataInfo(GetServerTableName(), false);
    }
    bool ok = true;
    for (const char* base : {"scripts/table/ServerSet", "scripts/table/ServerSet2", "scripts/table/ServerSet3"})
        ok = set.LoadRawDataInfo(base, false) && ok;
    // The message table is converted in the same pass; an existing binary form stays.
    StringSet::MakeBin(StringSet::kBinPath, StringSet::kTxtPath);
    return ok;
}

// The engine's own sets in the load order, kept until the process ends. The
// engine reads its tables from the text form alone, with its own reader; a
// set made here is the one the engine's I() gives from then on.
struct CEngineSets {
    std::unique_ptr<Vexlor::VLTerrainSet> terrain;
    std::unique_ptr<Vexlor::VLResourceSet> resources;
};

CEngineSets& EngineSets()
{
    static CEngineSets s_sets;
    return s_sets;
}

bool LoadEngineTerrainSet(const char* pszBaseName)
{
    EngineSets().terrain = std::make_unique<Vexlor::VLTerrainSet>();
    return EngineSets().terrain->Load(pszBaseName);
}

bool LoadEngineResourceSet(const char* pszBaseName)
{
    EngineSets().resources = std::make_unique<Vexlor::VLResourceSet>(g_Config.m_nMaxResource);
    return EngineSets().resources->Load(pszBaseName);
}

struct CTableStep {
    int nRow;
    const char* szSetName;
    const char* szBaseName;
    int nReleaseRank;
    SetPtr (*pfnCreate)();
    bool (*pfnLoad)(CRawDataSet& set, const char* pszBaseName) = &LoadTable;
    // An engine set's step has no game table set: it loads the engine's own.
    bool (*pfnLoadEngineSet)(const char* pszBaseName) = nullptr;
};

// The game's tables in the order of creation and loading.
const CTableStep kTableSteps[] = {
    {1, "CSceneObjSet", "scripts/table/sceneobjinfo", 4,
     [] { return MakeSet<CSceneObjSet>(0, g_Config.m_nMaxSceneObj); }},
    {2, "CMagicSet", "scripts/table/sceneffectinfo", 5, [] { return MakeSet<CMagicSet>(0, g_Config.m_nMaxEff); }},
    {3, "CShadeSet", "scripts/table/shadeinfo", 6, [] { return MakeSet<CShadeSet>(0, g_Config.m_nMaxEff); }},
    {4, "CEventSoundSet", "scripts/table/eventsound", 9, [] { return MakeSet<CEventSoundSet>(0, 30, 8); }},
    {5, "CMusicSet", "scripts/table/musicinfo", 1, [] { return MakeSet<CMusicSet>(0, 500); }},
    {6, "CPoseSet", "scripts/table/characterposeinfo", 2, [] { return MakeSet<CPoseSet>(0, 60); }},
    {7, "CChaCreateSet", "scripts/table/selectcha", 3, [] { return MakeSet<CChaCreateSet>(0, 60); }},
    {8, "CSkillRecordSet", "scripts/table/skillinfo", 7, [] { return MakeSet<CSkillRecordSet>(0, 500, 128); }},
    {9, "CMapSet", "scripts/table/mapinfo", 8, [] { return MakeSet<CMapSet>(0, 30); }},
    {10, "CChaRecordSet", "scripts/table/Characterinfo", kKeptUntilExit,
     [] { return MakeSet<CChaRecordSet>(0, 1200, 128); }},
    {11, "CItemRecordSet", "scripts/table/iteminfo", kKeptUntilExit,
     [] { return MakeSet<CItemRecordSet>(0, g_Config.m_nMaxItem, 128); }},
    {12, "CEventRecordSet", "scripts/table/objevent", 10, [] { return MakeSet<CEventRecordSet>(0, 10, 128); }},
    {13, "CAreaSet", "scripts/table/AreaSet", kKeptUntilExit, [] { return MakeSet<CAreaSet>(0, 300); }},
    {14, "CServerSet", "scripts/table/ServerSet", 11, [] { return MakeSet<CServerSet>(0, 100); }, &LoadServerTables},
    {15, "CNotifySet", "scripts/table/notifyset", 12, [] { return MakeSet<CNotifySet>(0, 100); }},
    {16, "CSkillStateRecordSet", "scripts/table/skilleff", 13,
     [] { return MakeSet<CSkillStateRecordSet>(0, 200, 128); }},
    {17, "CChatIconSet", "scripts/table/chaticons", 14, [] { return MakeSet<CChatIconSet>(0, 100); }},
    {18, "CItemTypeSet", "scripts/table/itemtype", 15, [] { return MakeSet<CItemTypeSet>(0, 100); }},
    {19, "CItemPreSet", "scripts/table/itempre", 16, [] { return MakeSet<CItemPreSet>(0, 100); }},
    {20, "CForgeRecordSet", "scripts/table/forgeitem", 17, [] { return MakeSet<CForgeRecordSet>(1, 12, 128); }},
    {21, "xShipSet", "scripts/table/shipinfo", 18, [] { return MakeSet<xShipSet>(0, 120); }},
    {22, "xShipPartSet", "scripts/table/shipiteminfo", 19, [] { return MakeSet<xShipPartSet>(0, 500); }},
    {23, "CHairRecordSet", "scripts/table/hairs", 20, [] { return MakeSet<CHairRecordSet>(0, 500, 128); }},
    {24, "VLTerrainSet", "scripts/table/TerrainInfo", kKeptUntilExit, nullptr, nullptr, &LoadEngineTerrainSet},
    {25, "CEff_ParamSet", "scripts/table/MagicSingleinfo", kKeptUntilExit,
     [] { return MakeSet<CEffParamSet>(0, 100); }},
    {26, "CGroup_ParamSet", "scripts/table/MagicGroupInfo", kKeptUntilExit,
     [] { return MakeSet<CGroupParamSet>(0, 10); }},
    {27, "CItemRefineSet", "scripts/table/ItemRefineInfo", 21,
     [] { return MakeSet<CItemRefineSet>(0, g_Config.m_nMaxItem); }},
    {28, "CItemRefineEffectSet", "scripts/table/ItemRefineEffectInfo", kKeptUntilExit,
     [] { return MakeSet<CItemRefineEffectSet>(0, 5000); }},
    {29, "CStoneSet", "scripts/table/StoneInfo", 22, [] { return MakeSet<CStoneSet>(0, 100); }},
    {30, "VLResourceSet", kResourceTable, kKeptUntilExit, nullptr, nullptr, &LoadEngineResourceSet},
    {31, "CElfSkillSet", "scripts/table/ElfSkillInfo", 23, [] { return MakeSet<CElfSkillSet>(0, 100); }},
};

// The engine's texture set, made before every table: the scene-object and
// effect sets name their pictures in it while they load. It lives until the
// process ends, since the GUI draws from it to the last frame.
std::unique_ptr<VLTexSet>& TextureSet()
{
    static std::unique_ptr<VLTexSet> s_set;
    return s_set;
}

// The sets by their step; a kept set stays here until the process ends.
std::vector<SetPtr>& Owners()
{
    static std::vector<SetPtr> s_owners(std::size(kTableSteps));
    return s_owners;
}

std::vector<GameTableFailure>& Failures()
{
    static std::vector<GameTableFailure> s_failures;
    return s_failures;
}

bool LoadTableStep(const CTableStep& step, SetPtr& owner)
{
    owner.reset();
    owner = step.pfnCreate();
    const bool ok = step.pfnLoad(*owner, step.szBaseName);
    if (!ok)
        Failures().push_back({owner->GetLoadError(), owner->IsFileMissing()});
    return ok;
}

// The engine's readers only fail on a file they cannot open; a bad row is
// logged on the engine's channel and skipped.
bool LoadEngineStep(const CTableStep& step)
{
    const bool ok = step.pfnLoadEngineSet(step.szBaseName);
    if (!ok)
        Failures().push_back({std::string(step.szBaseName) + ".txt cannot be opened", true});
    return ok;
}

} // namespace

const std::vector<GameTableFailure>& GameTableFailures() { return Failures(); }

void CreateTextureSet()
{
    if (!TextureSet())
        TextureSet() = std::make_unique<VLTexSet>();
    SetTextureIdProvider(&VLTexSet::GetTextureIDOf);
}

bool LoadGameTables()
{
    std::vector<SetPtr>& owners = Owners();
    const char* form = g_bBinaryTable ? "bin" : "txt";
    bool all = true;
    Failures().clear();
    CreateTextureSet();
    for (size_t i = 0; i < std::size(kTableSteps); ++i) {
        const CTableStep& step = kTableSteps[i];
        const bool ok = step.pfnLoadEngineSet ? LoadEngineStep(step) : LoadTableStep(step, owners[i]);
        LG("table", "LoadRawDataSets %d %s [%s] from %s: %s\n", step.nRow, step.szSetName, step.szBaseName,
           step.pfnLoadEngineSet ? "txt" : form, ok ? "loaded" : "failed");
        all = all && ok;
    }
    return all;
}

void ReleaseGameTables()
{
    std::vector<size_t> order;
    for (size_t i = 0; i < std::size(kTableSteps); ++i)
        if (kTableSteps[i].nReleaseRank != kKeptUntilExit)
            order.push_back(i);
    std::sort(order.begin(), order.end(),
              [](size_t a, size_t b) { return kTableSteps[a].nReleaseRank < kTableSteps[b].nReleaseRank; });
    std::vector<SetPtr>& owners = Owners();
    for (size_t i : order)
        owners[i].reset();
}

void ReleaseAllGameTables()
{
    ReleaseGameTables();
    for (SetPtr& owner : Owners())
        owner.reset();
    EngineSets() = CEngineSets{};
}
