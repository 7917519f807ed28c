/*
 * Builds and tears down the small world that dispatched packets act on. LoadTables comes first and
 * once; Make can then run before each input, resetting the shared managers before it enters a new
 * scene and places three characters. The application owns the scene, so the hero and wolf pointers
 * kept here are borrowed and are replaced by each successful Make.
 */
#include "DispatcherWorld.h"

#include "app/CGameApp.h"
#include "base/LG.h"
#include "gui/core/CFormMgr.h"
#include "net/CChaLogTable.h"
#include "scene/CGameScene.h"
#include "ui/CBoatMgr.h"
#include "ui/EnterMapTime.h"
#include "world/CCharacter.h"
#include "world/CSynchroManage.h"
#include "world/SChaAttr.h"

namespace {

// The sample harbour's scene: room for twelve characters and sixteen
// effects, nothing else.
SceneDesc HarbourDesc()
{
    SceneDesc desc;
    desc.strName = "dispatcher world";
    desc.nType = 1;
    desc.strMapName = "harbor";
    desc.nMaxCha = 12;
    desc.nMaxEff = 16;
    desc.nMaxItem = 8;
    return desc;
}

bool LoadTable(CRawDataSet& set, const std::string& path)
{
    if (set.LoadRawDataInfo(path.c_str(), false))
        return true;
    LG("dispatchworld", "%s cannot be read; no world is made\n", path.c_str());
    return false;
}

} // namespace

DispatcherWorld::~DispatcherWorld()
{
    Clear();
}

bool DispatcherWorld::LoadTables(const std::string& tableDir)
{
    m_pSkills = std::make_unique<CSkillRecordSet>(0, 500, 128);
    m_pMaps = std::make_unique<CMapSet>(0, 10);
    m_pShips = std::make_unique<xShipSet>(0, 120);
    m_pShipParts = std::make_unique<xShipPartSet>(0, 120);
    // The chain stops at the first table that fails, leaving the later sets created but unread.
    return LoadTable(*m_pSkills, tableDir + "skillinfo") && LoadTable(*m_pMaps, tableDir + "mapinfo") &&
           LoadTable(*m_pShips, tableDir + "shipinfo") && LoadTable(*m_pShipParts, tableDir + "shipiteminfo");
}

bool DispatcherWorld::Make()
{
    // Shared state is reset before the new scene exists, so nothing an earlier input left there
    // reaches the new characters.
    GetSynchroManage().Clear();
    g_stBoatMgr.Reset();
    g_ChaLogTable.Clear();
    SetEnterMapTime(0);
    // Entering a map switches the forms to the world's template.
    GUI::CFormMgr::I().Clear();
    CCharacter::SetDefaultSkill(GetSkillRecordInfo(kSlash));
    auto scene = std::make_unique<CGameScene>(HarbourDesc());
    if (!scene->_InitScene()) {
        LG("dispatchworld", "the harbour scene cannot be set up; no world is made\n");
        return false;
    }
    // With no application the test ends before release(), so the local owner still frees the
    // scene; otherwise ownership goes to GotoScene.
    if (!g_pGameApp || !g_pGameApp->GotoScene(scene.release(), true, false)) {
        LG("dispatchworld", "the harbour scene cannot be entered; no world is made\n");
        return false;
    }
    CGameScene* current = CGameApp::GetCurScene();
    m_pHero = current->AddCharacter(kDeckhand);
    m_pWolf = current->AddCharacter(kWolf);
    CCharacter* sailor = current->AddCharacter(kSwordsman);
    // All three results are tested together before the first one is used.
    if (!m_pHero || !m_pWolf || !sailor) {
        LG("dispatchworld", "the harbour's characters cannot be added; no world is made\n");
        return false;
    }
    sailor->SetWorldID(kSailorID);
    sailor->SetCtrlType(CCharacter::kCtrlPlayer);
    m_pWolf->SetCtrlType(CCharacter::kCtrlMonster);
    current->SetMainCha(m_pHero->GetID());
    g_stBoatMgr.SetHuman(m_pHero);
    m_pHero->SetWorldID(kHeroID);
    m_pWolf->SetWorldID(kWolfID);
    // The sailor is left out and keeps the attributes it was created with.
    for (CCharacter* cha : {m_pHero, m_pWolf}) {
        cha->GetChaAttr().Set(SChaAttr::kHP, 100);
        cha->GetChaAttr().Set(SChaAttr::kMaxHP, 100);
    }
    return true;
}

void DispatcherWorld::Clear()
{
    GetSynchroManage().Clear();
    g_stBoatMgr.Reset();
    // The default skill came from a skill record, so it is unset before the skill table goes.
    CCharacter::SetDefaultSkill(nullptr);
    // The scene ends while the tables are still loaded; they are released only afterwards.
    if (g_pGameApp)
        g_pGameApp->End();
    SetEnterMapTime(0);
    m_pHero = m_pWolf = nullptr;
    m_pShipParts.reset();
    m_pShips.reset();
    m_pMaps.reset();
    m_pSkills.reset();
}
