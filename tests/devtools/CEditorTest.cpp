// The map editor panel as the program builds it: the application started
// headless in a copy of the sample working folder, in editor mode unless a
// test says otherwise, with a scene of its own holding a main character.
#include "app/CGameApp.h"
#include "app/WinWindow.h"
#include "base/GameConfig.h"
#include "base/MessageFormat.h"
#include "base/StringSet.h"
#include "devtools/CEditor.h"
#include "devtools/CTerrainEditor.h"
#include "engine/VLKeys.h"
#include "gui/controls/CCheckBox.h"
#include "gui/controls/CEdit.h"
#include "gui/controls/CGraph.h"
#include "gui/controls/CImage.h"
#include "gui/controls/CTreeGridNode.h"
#include "gui/controls/CTreeNodeObj.h"
#include "gui/controls/CTreeView.h"
#include "gui/core/CForm.h"
#include "gui/core/CFormMgr.h"
#include "gui/core/CGuiData.h"
#include "gui/draw/CGuiFont.h"
#include "platform/MessageQueue.h"
#include "platform/Window.h"
#include "scene/CGameScene.h"
#include "support/SceneRoad.h"
#include "world/CCharacter.h"

#include "support/SavedValue.h"
#include "support/ScopedLogDir.h"
#include "support/ScopedWorkDir.h"
#include "support/ShownBox.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

using namespace GUI;

namespace {

// Makes the key handler callable from the tests, so PressTab can run the program's own handling
// without a message loop.
class PanelApp : public CGameApp {
public:
    using CGameApp::HandleKeyDown;
};

// Gives each test a fresh copy of the sample data and, through Start, a running application with
// one scene and one character. Start is separate from SetUp because the editor mode has to be
// chosen before the application is built. The helpers then act on the panel through its controls'
// names and events, and the tests read the results from the controls, the global terrain editor
// and the tips.
class EditorPanelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The copy goes to the current folder, which m_dir has already changed: members are
        // constructed before SetUp runs.
        std::filesystem::copy(std::filesystem::path(GIX_SOURCE_DIR) / "gamedata", ".",
                              std::filesystem::copy_options::recursive);
        g_Config.SetDefaults();
        // The application is kept from making its own scene, because Start enters one with known
        // limits and a known character.
        g_Config.m_nCreateScene = 0;
        ASSERT_TRUE(g_StringSet.LoadTxt("scripts/table/StringSet.txt"));
    }
    void TearDown() override
    {
        // The application is missing if SetUp failed before Start, and then there is nothing to
        // take down.
        if (m_app) {
            // The focus is dropped first, so no active control is left pointing into a form that
            // the next lines destroy. The global pointer is likewise cleared before the
            // application it points to is freed.
            CCompent::SetActive(nullptr);
            m_app->End();
            CFormMgr::I().Clear();
            CGuiData::ClearAllGui();
            CGuiFont::I().Clear();
            g_pGameApp = nullptr;
            m_app.reset();
        }
        // Messages left in the queue would otherwise be delivered to the next test's window.
        platform::MSG msg;
        while (platform::PeekMessage(&msg, nullptr, 0, 0, platform::PM_REMOVE)) {
        }
        // The terrain editor is a global that outlives the application. Without this, a brush
        // value or mode set by one test would be the starting state of the next.
        g_TerrainEditor.Init();
    }

    void Start(bool editorMode = true)
    {
        // This has to be set before Init, which looks for the panel only in editor mode.
        g_Config.m_bEditor = editorMode ? 1 : 0;
        (void)RegisterWndClass("Gix");
        m_app = std::make_unique<PanelApp>();
        // The global is set before Init so that code run during the start can already reach the
        // application through it.
        g_pGameApp = m_app.get();
        ASSERT_TRUE(m_app->Init(nullptr, "Gix", 1024, 768, 32, 0));
        SceneDesc desc;
        desc.strName = "panel scene";
        desc.nType = 1;
        desc.nMaxCha = 4;
        desc.nMaxObj = 4;
        desc.nMaxItem = 1;
        desc.nMaxEff = 4;
        auto scene = std::make_unique<CGameScene>(desc);
        ASSERT_TRUE(scene->_InitScene());
        // The scene's ownership passes on here and the local pointer is empty afterwards, so later
        // lines reach it through GetCurScene.
        apptest::EnterScene(std::move(scene));
        m_pCha = CGameApp::GetCurScene()->AddCharacter(1);
        ASSERT_NE(m_pCha, nullptr);
        // The position edit moves the main character, so the tests can read its effect from
        // m_pCha.
        CGameApp::GetCurScene()->SetMainCha(m_pCha->GetID());
        m_app->SetInputActive(true);
    }

    template <typename T>
    T* Control(const char* name)
    {
        // The result is null when there is no panel, no control of that name, or one of another
        // type. A wrong type therefore shows up as a missing control, not as a bad cast.
        CForm* form = g_stEditor.GetForm();
        return form ? dynamic_cast<T*>(form->Find(name)) : nullptr;
    }
    void PressTab()
    {
        // BeginFrame turns the reported key into this frame's state, which HandleKeyDown then
        // reads. The release gets a frame of its own, so that a second call counts as a new press
        // and not as a key still held.
        Vexlor::VLInput& input = m_app->GetInput();
        input.OnKey(Vexlor::DIK_TAB, true);
        input.BeginFrame();
        m_app->HandleKeyDown();
        input.OnKey(Vexlor::DIK_TAB, false);
        input.BeginFrame();
    }
    // The click as the box makes it: the state flips, then the handler.
    void Click(const char* box)
    {
        CCheckBox* check = Control<CCheckBox>(box);
        ASSERT_NE(check, nullptr) << box;
        check->SetIsChecked(!check->GetIsChecked());
        check->evtCheckChange(check);
    }
    // Characters as the keyboard delivers them to the focused edit, a frame
    // of the edit after each.
    void Type(const char* edit, const std::string& text)
    {
        CEdit* field = Control<CEdit>(edit);
        ASSERT_NE(field, nullptr) << edit;
        // Typing needs the forms enabled, input marked ready and the edit focused, since the
        // characters go to the shared edit window and not to a named control.
        CFormMgr::I().SetEnabled(true);
        m_app->SetInputReady(true);
        CCompent::SetActive(field);
        for (char c : text) {
            // The cast keeps bytes above 0x7f from becoming negative, and so huge, message
            // parameters. A "\r" in the text arrives as Enter and makes the edit act.
            platform::SendMessage(GetEditWindow(), platform::WM_CHAR, static_cast<unsigned char>(c), 0);
            field->Render();
        }
    }
    // Without any tip the result is an empty text, so a comparison fails in the usual way where
    // back() on an empty list would be undefined.
    std::string LastTip() const { return m_app->GetTips().empty() ? "" : m_app->GetTips().back().szText; }
    CTreeGridNode* GroupOf(int textId)
    {
        // Groups are found by their caption, taken from the same string table that names them. The
        // result is null for a node that is no grid.
        return dynamic_cast<CTreeGridNode*>(Control<CTreeView>("trvEditor")->GetRootNode()->FindNode(Text(textId)));
    }
    // A press on the group's cell of that number, as the tree handles it.
    void ChooseCell(CTreeGridNode* node, int number)
    {
        CTreeView* tree = Control<CTreeView>("trvEditor");
        for (int i = 0; i < node->GetItemCount(); ++i)
            if (auto* cell = dynamic_cast<CGraph*>(node->GetItemByIndex(i)); cell && cell->nTag == number) {
                // The selection comes before the event because the handler works on the selected
                // cell. Changing it is also what lets the previous cell undo its effect.
                tree->GetSelect()->SelectItem(node, cell);
                tree->evtMouseDown(tree, 0, 0, 0);
                return;
            }
        FAIL() << "no cell " << number;
    }

    // The order of these members matters: they are destroyed from last to first, so the
    // application goes before the saved settings are restored, and the working folder goes last.
    testsupport::ScopedWorkDir m_dir;
    testsupport::ScopedLogDir m_logDir;
    // The configuration is saved when the fixture is constructed, before SetUp overwrites it with
    // defaults.
    testsupport::SavedValue<GameConfig> m_config{g_Config};
    testsupport::SavedValue<bool> m_textTables{g_bBinaryTable, false};
    std::unique_ptr<PanelApp> m_app;
    // The scene owns the character, so this pointer is good only while the scene from Start is
    // current.
    CCharacter* m_pCha = nullptr;
};

TEST_F(EditorPanelTest, OutsideEditorModeThePanelIsNeverLookedForAndTabDoesNothing)
{
    Start(false);
    EXPECT_EQ(g_stEditor.GetForm(), nullptr);
    // The template number is taken before the key press, so the test holds whatever number the
    // program starts with.
    const int templete = CFormMgr::I().GetTempleteIndex();
    PressTab();
    EXPECT_FALSE(g_TerrainEditor.IsEnable());
    EXPECT_EQ(CFormMgr::I().GetTempleteIndex(), templete);
}

TEST_F(EditorPanelTest, InitLeavesThePanelInItsFirstState)
{
    Start();
    ASSERT_NE(g_stEditor.GetForm(), nullptr);
    EXPECT_TRUE(Control<CCheckBox>("chkHideTree")->GetIsChecked());
    EXPECT_TRUE(Control<CCheckBox>("chkEnabledAlpha")->GetIsChecked());
    EXPECT_FALSE(Control<CCheckBox>("ckhHideOptionEx")->GetIsChecked());
    EXPECT_FALSE(Control<CImage>("imgEditorEx")->GetIsShow()) << "the optional group starts hidden";
    EXPECT_FALSE(Control<CEdit>("edtSetIslandIndex")->GetIsShow());
    EXPECT_FALSE(Control<CCheckBox>("chkEraseAttrib")->GetIsShow());
    // The same 60 is the brush value that must survive an empty entry in the test of the edits.
    EXPECT_STREQ(Control<CEdit>("edtSetBrushHeight")->GetCaption(), "60");
}

TEST_F(EditorPanelTest, TabShowsThePanelWithTheEditorAndHidesBothAgain)
{
    Start();
    CForm* form = g_stEditor.GetForm();
    ASSERT_NE(form, nullptr);
    // The form is hidden first, so its being visible afterwards can only come from the key.
    form->SetIsShow(false);
    PressTab();
    EXPECT_TRUE(form->GetIsShow());
    EXPECT_TRUE(g_TerrainEditor.IsEnable());
    // Template 3 and enabled forms belong to the open panel. Closing it goes back to template 1
    // and disables the forms again.
    EXPECT_EQ(CFormMgr::I().GetTempleteIndex(), 3);
    EXPECT_TRUE(CFormMgr::I().GetEnabled());

    PressTab();
    EXPECT_FALSE(form->GetIsShow());
    EXPECT_FALSE(g_TerrainEditor.IsEnable());
    EXPECT_EQ(CFormMgr::I().GetTempleteIndex(), 1);
    EXPECT_FALSE(CFormMgr::I().GetEnabled());
}

TEST_F(EditorPanelTest, HidingBeforeTheFirstShowSwitchesNoTemplate)
{
    Start();
    // The form is shown directly, not through the editor, and the template is switched by hand.
    // The editor has thus no earlier template to return to, and hiding must leave 3 in place while
    // still hiding the form.
    g_stEditor.GetForm()->Show();
    ASSERT_TRUE(CFormMgr::I().SwitchTemplete(3));
    g_stEditor.Show(false);
    EXPECT_EQ(CFormMgr::I().GetTempleteIndex(), 3);
    EXPECT_FALSE(g_stEditor.GetForm()->GetIsShow());
}

TEST_F(EditorPanelTest, TheEditsTakeOnlyTheirCharactersAndActOnEnter)
{
    Start();
    // The position edit is in the optional group, which starts hidden, so the group is opened
    // first.
    Click("ckhHideOptionEx");
    ASSERT_TRUE(Control<CEdit>("edtSetMainChaPos")->GetIsShow());

    // The letters are dropped and "12,34" remains. Enter then moves the character to 12 * 100 and
    // 34 * 100, which is 1200 and 3400.
    Type("edtSetMainChaPos", "x12,3a4\r");
    EXPECT_STREQ(Control<CEdit>("edtSetMainChaPos")->GetCaption(), "12,34");
    EXPECT_EQ(m_pCha->GetCurX(), 1200);
    EXPECT_EQ(m_pCha->GetCurY(), 3400);
    EXPECT_EQ(LastTip(), Text(541));
    // New characters are added to what the edit holds, so it is emptied before each new entry. A
    // single number without a comma is then refused with another tip.
    Control<CEdit>("edtSetMainChaPos")->SetCaption("");
    Type("edtSetMainChaPos", "1234\r");
    EXPECT_EQ(LastTip(), Text(542));

    Type("edtShotMiniMap", "5,6,7\r");
    EXPECT_FALSE(m_app->IsEnableSpSmMap()) << "three numbers start no capture";
    testsupport::CloseMsgBoxes();
    Control<CEdit>("edtShotMiniMap")->SetCaption("");
    // The corner 45,90 becomes 60,100. The counts 2 and 3 are steps of 40, so the end is 60 + 2 *
    // 40 = 140 and 100 + 3 * 40 = 220. The capture begins at the start corner.
    Type("edtShotMiniMap", "45,90,2,3\r");
    EXPECT_TRUE(m_app->IsEnableSpSmMap());
    const CGameApp::MinimapShotCursor& area = m_app->GetMinimapShotCursor();
    EXPECT_EQ(area.fStartX, 60.0f);
    EXPECT_EQ(area.fStartY, 100.0f);
    EXPECT_EQ(area.fEndX, 140.0f);
    EXPECT_EQ(area.fEndY, 220.0f);
    EXPECT_EQ(area.fCurX, 60.0f);
    testsupport::CloseMsgBoxes();

    Control<CEdit>("edtSetBrushHeight")->SetCaption("");
    // Enter on an empty edit gives a tip and leaves the brush value as it was.
    Type("edtSetBrushHeight", "\r");
    EXPECT_EQ(LastTip(), Text(545));
    EXPECT_EQ(g_TerrainEditor.m_nBrushValue, 60);
    // A leading minus is accepted but the comma is not, so "-4,5" is read as -45.
    Type("edtSetBrushHeight", "-4,5\r");
    EXPECT_STREQ(Control<CEdit>("edtSetBrushHeight")->GetCaption(), "-45") << "no comma in the brush value";
    EXPECT_EQ(g_TerrainEditor.m_nBrushValue, -45);
    EXPECT_EQ(LastTip(), Text(546));
}

TEST_F(EditorPanelTest, ColourModeUnchecksTheOtherModesButSoftColourDoesNot)
{
    Start();
    Click("chkSmooth");
    Click("chkModifyHeight");
    EXPECT_FALSE(Control<CCheckBox>("chkSmooth")->GetIsChecked()) << "height mode took over";
    // Smoothing is switched on again so that soft colour has a mode to leave alone and colour mode
    // has one to clear.
    Click("chkSmooth");
    // Despite its name, this box switches m_bSoftColor.
    Click("chkShowLightBrush");
    EXPECT_TRUE(g_TerrainEditor.m_bSmooth) << "soft colour leaves the modes alone";
    EXPECT_TRUE(g_TerrainEditor.m_bSoftColor);
    Click("chkColor");
    EXPECT_TRUE(g_TerrainEditor.m_bColorMode);
    EXPECT_FALSE(g_TerrainEditor.m_bSmooth);
    EXPECT_EQ(g_TerrainEditor.m_bModifyHeight, 0);
    EXPECT_FALSE(Control<CCheckBox>("chkSmooth")->GetIsChecked());
    EXPECT_FALSE(Control<CCheckBox>("chkModifyHeight")->GetIsChecked());
}

TEST_F(EditorPanelTest, TheTreeActsByCategoryAndUndoesItWhenTheCellLosesTheSelection)
{
    Start();
    CTreeGridNode* regions = GroupOf(530);
    ASSERT_NE(regions, nullptr);
    ChooseCell(regions, 2);
    EXPECT_EQ(g_TerrainEditor.m_btRegionIndex, 2);
    EXPECT_TRUE(Control<CCheckBox>("chkEraseAttrib")->GetIsShow());

    // Textures are grouped under a parent whose caption names the kind.
    CTreeNodeObj* textures = Control<CTreeView>("trvEditor")->GetRootNode()->FindNode(Text(539));
    ASSERT_NE(textures, nullptr);
    auto* ground = dynamic_cast<CTreeGridNode*>(textures->FindNode("Ground"));
    ASSERT_NE(ground, nullptr);
    // Choosing a texture takes the selection from the region cell. That first undoes the region's
    // work, setting the index to 0 and hiding the erase box, and then the texture number is taken.
    ChooseCell(ground, 3);
    EXPECT_EQ(g_TerrainEditor.m_btRegionIndex, 0) << "the region cell lost the selection";
    EXPECT_FALSE(Control<CCheckBox>("chkEraseAttrib")->GetIsShow());
    EXPECT_EQ(g_TerrainEditor.m_nTexture, 3);
}

TEST_F(EditorPanelTest, AMapCellSwitchesTheSceneToThatMapAndHidesThePanel)
{
    Start();
    // The panel is opened first, so that its being hidden at the end is the work of the map cell.
    g_stEditor.Show(true);
    CTreeGridNode* maps = GroupOf(532);
    ASSERT_NE(maps, nullptr);
    ChooseCell(maps, 2);
    // The scene is asked for again after the switch, because anything held from the earlier one,
    // m_pCha included, may be gone.
    EXPECT_EQ(CGameApp::GetCurScene()->GetMapID(), 2);
    EXPECT_EQ(CGameApp::GetCurScene()->GetTerrainName(), "reef");
    EXPECT_FALSE(g_stEditor.IsShown());
}

TEST_F(EditorPanelTest, ThePartSlotsWalkTheirModelRangesAndWrap)
{
    Start();
    EXPECT_EQ(g_TerrainEditor.ChangePart(2), 289);
    EXPECT_EQ(g_TerrainEditor.ChangePart(2), 290);
    EXPECT_EQ(g_TerrainEditor.ChangePart(2), 291);
    int model = 0;
    // The loop runs 392 - 291 = 101 times, one model each, and so goes from 291 to the last model,
    // 392. The next call wraps to 289, the first of the slot's range.
    for (int i = 291; i < 392; ++i)
        model = g_TerrainEditor.ChangePart(2);
    EXPECT_EQ(model, 392);
    EXPECT_EQ(g_TerrainEditor.ChangePart(2), 289);
}

TEST(EditorTexts, TakeTheArgumentsTheirCallersPass)
{
    using K = FormatArgKind;
    // This test has no fixture and no working folder, so it loads its own set by the full path of
    // the sample data.
    StringSet set;
    ASSERT_TRUE(set.LoadTxt((GIX_SOURCE_DIR + "/gamedata/scripts/table/StringSet.txt").c_str()));
    // Each row gives the arguments passed with a text, in order: two texts for 45, four integers
    // for 544, none for the plain messages.
    const struct {
        int id;
        std::vector<FormatArgKind> kinds;
    } kTexts[] = {{45, {K::kText, K::kText}}, {214, {K::kText}}, {544, {K::kInt, K::kInt, K::kInt, K::kInt}},
                  {527, {}}, {541, {}}, {542, {}}, {543, {}}, {545, {}}, {546, {}}, {217, {}}};
    for (const auto& t : kTexts) {
        SCOPED_TRACE(t.id);
        // A missing text would come back empty and pass as one without arguments, so it is ruled
        // out before the conversions are compared.
        EXPECT_STRNE(set.GetString(t.id), "");
        EXPECT_TRUE(FormatConversionsMatch(set.GetString(t.id), t.kinds.data(), t.kinds.size()));
    }
}

} // namespace
