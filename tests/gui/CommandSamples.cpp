/*
 * Supplies the command tests with commands that write their drawing into one shared list, and with
 * a guard that makes a scene current, with or without a main character. The list is static, so
 * tests clear it before relying on it.
 */
#include "CommandSamples.h"

#include "app/CGameApp.h"
#include "scene/CGameScene.h"

#include <gtest/gtest.h>

#include <memory>

namespace cmdtest {

std::vector<std::string>& Notes()
{
    static std::vector<std::string> s_notes;
    return s_notes;
}

void TestCommand::Render(int x, int y) { Notes().push_back(m_name + "@" + std::to_string(x) + "," + std::to_string(y)); }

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
    auto scene = std::make_unique<CGameScene>(desc);
    EXPECT_TRUE(scene->_InitScene());
    // The raw pointer is taken first because the move below leaves the unique_ptr empty.
    CGameScene* current = scene.get();
    CGameApp::SetCurScene(std::move(scene));
    if (withMainCha)
        current->SetMainCha(0);
    EXPECT_EQ(CGameScene::GetMainCha() != nullptr, withMainCha);
}

MainChaScene::~MainChaScene() { CGameApp::SetCurScene(nullptr); }

} // namespace cmdtest
