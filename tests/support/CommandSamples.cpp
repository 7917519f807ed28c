/*
 * Gives command tests a sender that records actions, a list of what happened to test commands, a
 * scene to use them in and a way to put the item managers back. The action record and the notes
 * last for the whole process: RecordActions empties its record on each call, while Notes hands
 * back whatever earlier tests left.
 */
#include "support/CommandSamples.h"
#include "support/DrawingScene.h"
#include "support/SceneRoad.h"

#include "app/CGameApp.h"
#include "gui/core/CFormMgr.h"
#include "net/CProCirculate.h"
#include "net/NetIF.h"
#include "scene/CGameScene.h"
#include "ui/CBoatMgr.h"
#include "world/CCharacter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace cmdtest {
namespace {

std::vector<SentAction> g_sent;

class RecordingSender : public CProCirculate {
public:
    using CProCirculate::CProCirculate;
    void BeginAction(CCharacter* cha, int kind, void* param, CActionState*) override
    {
        // The block behind `param` is copied, so the record does not depend on the caller keeping
        // it. For other kinds, or a null `param`, both blocks stay zeroed.
        SentAction sent{cha, kind};
        if (param && kind == kActionUseItem)
            std::memcpy(&sent.use, param, sizeof(sent.use));
        if (param && kind == kActionStopSkillState)
            std::memcpy(&sent.stop, param, sizeof(sent.stop));
        g_sent.push_back(sent);
    }
};

} // namespace

std::vector<SentAction>& RecordActions()
{
    g_sent.clear();
    EXPECT_TRUE(g_pNetIF);
    if (g_pNetIF)
        g_pNetIF->SetCurSender(std::make_unique<RecordingSender>(g_pNetIF));
    // This is the one shared list, so it grows as actions arrive, and a later call empties it for
    // earlier holders too.
    return g_sent;
}

std::vector<std::string>& Notes()
{
    static std::vector<std::string> s_notes;
    return s_notes;
}

void TestCommand::Render(int x, int y) { Notes().push_back(m_name + "@" + std::to_string(x) + "," + std::to_string(y)); }

// A command "a" drawn at 1,2 with size 3 by 4 notes "sale a@1,2 3x4"; Render would note "a@1,2".
void TestCommand::SaleRender(int x, int y, int w, int h)
{
    Notes().push_back("sale " + m_name + "@" + std::to_string(x) + "," + std::to_string(y) + " " + std::to_string(w) +
                      "x" + std::to_string(h));
}

void TestCommand::AddHint(int, int) { AddHintLine(m_name.c_str(), kHintWhite, kHintSpacing, kHintTitleFont); }

MainChaScene::MainChaScene(bool withMainCha)
{
    SceneDesc desc;
    desc.nMaxCha = 1;
    desc.nUITemplete = GUI::CFormMgr::I().GetTempleteIndex();
    auto scene = std::make_unique<guitest::DrawingScene>(desc);
    EXPECT_TRUE(scene->_InitScene());
    CGameScene* current = apptest::EnterScene(std::move(scene));
    if (!current)
        return;
    if (withMainCha) {
        current->SetMainCha(0);
        // A character taken into use, as the scene's own main character is.
        CGameScene::GetMainCha()->SetValid(true);
    }
    // Checks both ways: with no main character asked for, one left over from an earlier scene
    // fails the test.
    EXPECT_EQ(CGameScene::GetMainCha() != nullptr, withMainCha);
}

// Only the pointers are kept, so the grid and the character must live until the destructor hands
// them back.
SavedItemManagers::SavedItemManagers() : m_pBag(g_stEquipMgr.GetGoodsGrid()), m_pHuman(g_stBoatMgr.GetHuman()) {}

SavedItemManagers::~SavedItemManagers()
{
    g_stEquipMgr.SetGoodsGrid(m_pBag);
    g_stEquipMgr.ClearLearnedSkills();
    g_stBoatMgr.Reset();
    // Set after Reset, so that Reset cannot undo it.
    g_stBoatMgr.SetHuman(m_pHuman);
    for (int n = 0; n < GUI::CBoatMgr::kShipRooms; ++n)
        g_stBoatMgr.GetShipRoom(n)->SetGoodsGrid(nullptr);
}

uint32_t LaterItemTick()
{
    // Four hours apart: a binary's item scenes stay within half the clock's
    // turn, where later ticks compare as later.
    constexpr uint32_t kHours = 4u * 60 * 60 * 1000;
    static uint32_t s_tick = 0;
    // The first call gives 14,400,000. The 149th gives 2,145,600,000, the last value below half of
    // the 32-bit range (2,147,483,648).
    s_tick += kHours;
    return s_tick;
}

} // namespace cmdtest
