/*
 * Starts the whole game UI from sample scripts and checks that the managers come up in a fixed
 * order, that a missing control halts the start at the manager needing it, and that a release ends
 * what a complete start began. Results are read from the manager list, from the forms held by the
 * global managers and from the gui and init logs. Those managers live as long as the process, so
 * one test's state can reach the next and the checks allow for it.
 */
#include "support/GameUIFixture.h"

#include "base/StringSet.h"
#include "devtools/CEditor.h"
#include "gui/controls/CGoodsGrid.h"
#include "gui/core/CForm.h"
#include "ui/CBankMgr.h"
#include "ui/CBoatMgr.h"
#include "ui/CBoothMgr.h"
#include "ui/CBourseMgr.h"
#include "ui/CBoxMgr.h"
#include "ui/CDoublePwdMgr.h"
#include "ui/CEquipMgr.h"
#include "ui/CForgeMgr.h"
#include "ui/CHaircutMgr.h"
#include "ui/CMakeEquipMgr.h"
#include "ui/CMiniMapMgr.h"
#include "ui/CMisLogForm.h"
#include "ui/CMissionMgr.h"
#include "ui/CNpcTalkMgr.h"
#include "ui/CNpcTradeMgr.h"
#include "ui/CPkDialog.h"
#include "ui/CStartMgr.h"
#include "ui/CStateMgr.h"
#include "ui/CSystemMgr.h"
#include "ui/CTradeMgr.h"
#include "ui/CUIInterface.h"
#include "ui/GameUI.h"
#include "ui/social/CChannelSwitchForm.h"
#include "ui/social/CCozeForm.h"
#include "ui/social/CGuildChallengeMgr.h"
#include "ui/social/CUIGuildApply.h"
#include "ui/social/CUIGuildList.h"
#include "ui/social/CUIGuildMgr.h"
#include "ui/social/UIChat.h"

#include "base/GameConfig.h"
#include "base/MessageFormat.h"
#include "gui/core/CFormMgr.h"

#include <string>
#include <typeindex>
#include <typeinfo>
#include <vector>

using GUI::CFormMgr;
using GUI::CUIInterface;
using testsupport::ReadLog;

namespace {

using CUIInterfaceTest = GameUIFixture;

// The walkers' order: the static managers, the chat box made at the
// application's start and the channel filter made by the chat box's Init.
const std::vector<std::type_index> kTableOrder = {
    typeid(GUI::CEditor), typeid(GUI::CChat), typeid(GUI::CBoxMgr), typeid(GUI::CTradeMgr),
    typeid(GUI::CEquipMgr), typeid(GUI::CMiniMapMgr), typeid(GUI::CSystemMgr), typeid(GUI::CMissionMgr),
    typeid(GUI::CMisLogForm), typeid(GUI::CForgeMgr), typeid(GUI::CNpcTradeMgr), typeid(GUI::CStartMgr),
    typeid(GUI::CStateMgr), typeid(GUI::CNpcTalkMgr), typeid(GUI::CUIGuildList), typeid(GUI::CUIGuildMgr),
    typeid(GUI::CUIGuildApply), typeid(GUI::CBoatMgr), typeid(GUI::CBourseMgr), typeid(GUI::CBankMgr),
    typeid(GUI::CBoothMgr), typeid(GUI::CHaircutMgr), typeid(GUI::CPkDialog), typeid(GUI::CMakeEquipMgr),
    typeid(GUI::CGuildChallengeMgr), typeid(GUI::CDoublePwdMgr), typeid(GUI::CCozeForm),
    typeid(GUI::CChannelSwitchForm)};

// Dereferencing inside typeid yields the class of the actual object; the pointer alone would give
// the same type for all of them. The list must hold no null, for which typeid throws.
std::vector<std::type_index> ManagerTypes()
{
    std::vector<std::type_index> types;
    for (CUIInterface* manager : CUIInterface::GetManagers())
        types.emplace_back(typeid(*manager));
    return types;
}

} // namespace

TEST_F(CUIInterfaceTest, TheSampleStartsAllTwentyEightManagersInTableOrder)
{
    // With editor mode off, finding the editor panel in the list shows that its place there does
    // not depend on the mode.
    g_Config.m_bEditor = 0;
    ASSERT_TRUE(Start()) << ReadLog("gui") << ReadLog("init");
    EXPECT_TRUE(CUIInterface::IsInit());
    EXPECT_EQ(ManagerTypes(), kTableOrder) << "the editor panel first and the channel filter last, outside editor mode too";
    EXPECT_EQ(ReadLog("gui").find("Init failed"), std::string::npos);
    EXPECT_NE(g_stSystemMgr.GetSystemForm(), nullptr);
    EXPECT_EQ(g_stEquipMgr.GetGoodsGrid()->GetName(), "grdItem");

    EXPECT_EQ(CFormMgr::I().FindInTemplete("frmSystem", -1), g_stSystemMgr.GetSystemForm())
        << "the game forms are non-modal in the default list, where the start finds them";
    EXPECT_NE(CFormMgr::I().GetTempleteIndex(), -1) << "the login scene has switched to its template";

    Stop();
    EXPECT_FALSE(CUIInterface::IsInit()) << "the release ended the managers";
    EXPECT_EQ(g_stSystemMgr.GetSystemForm(), nullptr);

    // The next start again runs with no scene's template.
    ASSERT_TRUE(Start()) << ReadLog("gui");
    EXPECT_TRUE(CUIInterface::IsInit());
    // The chat box and the channel filter join the list at run time, so joining again on a second
    // start would push the count past 28.
    EXPECT_EQ(CUIInterface::GetManagers().size(), kTableOrder.size()) << "the chat managers join once";
}

TEST_F(CUIInterfaceTest, AMissingControlOfTheBagStopsTheStartBeforeTheLaterManagers)
{
    // Only the grid's name changes, so the bag's form still loads and the lookup of grdItem inside
    // it fails. The edit must precede Start, which reads the script.
    EditSample("scripts/lua/forms/item.tlu", "\"grdItem\"", "\"grdItemGone\"");
    // Another failed start in this process may have left manager 7 holding
    // its form: what counts is that this start does not touch it.
    GUI::CForm* const systemForm = g_stSystemMgr.GetSystemForm();
    EXPECT_FALSE(Start());
    EXPECT_FALSE(CUIInterface::IsInit());
    const std::string gui = ReadLog("gui");
    EXPECT_NE(gui.find("[MSG]" + FormatMessageText(Text(45), "frmItem", "grdItem") + "\n"), std::string::npos) << gui;
    EXPECT_NE(gui.find("[MSG][GUI::CEquipMgr] Init failed\n"), std::string::npos) << gui;
    EXPECT_NE(ReadLog("init").find(Text(69)), std::string::npos);
    // The bag's manager is fifth in the table and the system manager seventh, so a start that
    // stops at the fifth never reaches it. The pointer is only compared, not followed.
    EXPECT_EQ(g_stSystemMgr.GetSystemForm(), systemForm) << "manager 7 was never initialised";
    ASSERT_NE(g_stEquipMgr.GetItemForm(), nullptr);

    // Ending the application after a failed start skips the managers, so the bag's form pointer
    // stays set and can be seen by later tests in this process.
    m_app->End();
    EXPECT_NE(g_stEquipMgr.GetItemForm(), nullptr) << "the release ends no manager after a failed start";
}

// A failed form lookup returns null and leaves a line in the gui log; the match begins at the
// closing bracket, whatever tag stands before it.
TEST_F(CUIInterfaceTest, FindFormAndErrorLogOnTheGuiChannel)
{
    EXPECT_EQ(CUIInterface::_FindForm("frmNowhere"), nullptr);
    EXPECT_NE(ReadLog("gui").find("]" + FormatMessageText(Text(464), "frmNowhere") + "\n"), std::string::npos);

    // The first format already begins with msg, and those three letters are gone from its logged
    // line; the second has no such start and is logged whole. Both get the same tag, and both
    // calls return false.
    const struct {
        const char* format;
        std::string logged;
    } kCases[] = {
        {"msgui.tlu interface<%s> cannot locate control <%s>", "ui.tlu interface<frmA> cannot locate control <btnB>"},
        {"form %s lacks %s", "form frmA lacks btnB"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.format);
        EXPECT_FALSE(CUIInterface::Error(c.format, "frmA", "btnB"));
        // A text that starts with "msg" is logged as a message-box line.
        EXPECT_NE(ReadLog("gui").find("[MSG]" + c.logged + "\n"), std::string::npos) << ReadLog("gui");
    }
}
