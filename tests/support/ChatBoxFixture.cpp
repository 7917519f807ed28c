/*
 * Puts a running GUI and a small scene behind the chat box tests, and reads list controls back as
 * texts or items. SetUp needs the GUI up before it enters the scene and touches the chat form;
 * TearDown leaves the scene before the base fixture ends.
 */
#include "support/ChatBoxFixture.h"
#include "support/SceneRoad.h"

#include "gui/controls/CCheckBox.h"
#include "gui/controls/CItemRow.h"
#include "gui/controls/CList.h"
#include "gui/controls/CListItems.h"
#include "gui/core/CForm.h"
#include "gui/core/CFormMgr.h"
#include "scene/CGameScene.h"
#include "ui/social/UIChat.h"
#include "world/CCharacter.h"

#include <memory>

void ChatBoxFixture::SetUp()
{
    GameUIFixture::SetUp();
    ASSERT_TRUE(Start()) << "the sample GUI starts";
    SceneDesc desc;
    desc.nMaxCha = 3;
    auto scene = std::make_unique<CGameScene>(desc);
    ASSERT_TRUE(scene->_InitScene());
    CGameScene* current = scene.get();
    // Ownership of the scene passes on here, so the steps below go through the raw pointer taken
    // just before.
    apptest::EnterScene(std::move(scene));
    current->SetMainCha(0);
    m_pMe = CGameScene::GetMainCha();
    ASSERT_NE(m_pMe, nullptr);
    m_pMe->SetValid(true);
    m_pMe->SetCommName("Me");
    m_pMe->SetCommID(1);
    m_pBob = current->GetCha(1);
    ASSERT_NE(m_pBob, nullptr);
    m_pBob->SetCommName("Bob");
    m_pBob->SetCommID(2);
    Coze().Reset();
    Coze().GetMainReader().SetMask(kAllChatChannels & ~kChannelNotice);
}

void ChatBoxFixture::TearDown()
{
    apptest::LeaveScene();
    GameUIFixture::TearDown();
    // The line store is global: lines left in it would reach the next test.
    ClearChatLines();
}

std::vector<std::string> ChatBoxFixture::Rows(GUI::CList* list)
{
    std::vector<std::string> rows;
    for (int i = 0; i < list->GetItems()->GetCount(); ++i)
        rows.push_back(list->GetItems()->GetItem(i)->GetBegin()->GetString());
    return rows;
}

GUI::CItemEx* ChatBoxFixture::Row(GUI::CList* list, int index)
{
    // A missing row and a row whose first item has another type both give null.
    GUI::CItemRow* row = list->GetItems()->GetItem(index);
    return row ? dynamic_cast<GUI::CItemEx*>(row->GetBegin()) : nullptr;
}
