// The skill list: its rows from the skill table, the layout and hit test,
// selection by mouse and keys, the raise buttons, use and drags onto quick
// slots.
#include "GuiFixture.h"
#include "support/CommandSamples.h"

#include "base/GameConfig.h"
#include "gui/controls/CFastCommand.h"
#include "gui/controls/CScroll.h"
#include "gui/controls/CSkillCommand.h"
#include "gui/controls/CSkillList.h"
#include "gui/core/CDrag.h"
#include "gui/core/CFormMgr.h"
#include "scene/CGameScene.h"
#include "support/SavedValue.h"
#include "tables/CSkillRecord.h"
#include "ui/CBoatMgr.h"
#include "ui/CEquipMgr.h"
#include "world/CCharacter.h"

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

using namespace GUI;

namespace {

// Puts a skill list over five learned sample skills on a shown form and works it with presses,
// keys and drags at pixel positions. Fill() adds the rows and lays them out, RowY() turns a shown
// row into a mouse point, and results are read from the selection, the ready skill, the quick slot
// or the draw calls. Rows point at the table's records, so a test can change a record after its
// row exists.
constexpr uint32_t kDoubleClick = 0x100 | 0x01 | 0x08;
enum { kPageDown = 34, kHome = 36, kDown = 40 };

std::vector<std::string> g_clicks;

void NoteClick(CSkillList*, CSkillCommand* command) { g_clicks.push_back(command->GetName()); }
void AcceptLink(CCompent*, CCommandObj*, bool& accept) { accept = true; }

// A list of 200 x 120 at (10, 10) of a shown form: with rows of 34 it
// shows three rows and a strip below them.
class SkillListTest : public GuiFixture {
protected:
    void SetUp() override
    {
        GuiFixture::SetUp();
        g_clicks.clear();
        const std::string tables = testsupport::SampleTables();
        m_skills = std::make_unique<CSkillRecordSet>(0, 500, 128);
        ASSERT_TRUE(m_skills->LoadRawDataInfo((tables + "skillinfo").c_str(), false));
        for (int id = 1; id <= 5; ++id)
            g_stEquipMgr.AddLearnedSkill(GetSkillRecordInfo(id));
        m_form = MakeForm("frmSkill", 0, 0, 400, 300);
        CFormMgr::I().AddForm(m_form);
        m_form->Show();
        m_list = MakeControl<CSkillList>(m_form, "lstSkill", 10, 10, 200, 120, true);
        m_list->GetScroll()->SetSize(16, 120);
        Texture("texture/ui/buttons.tga", 64, 16, 0xff40a040);
        // Frame n is the 16-pixel column at n * 16, which ButtonFrames() later turns back into n
        // from the source position.
        for (int frame = 0; frame < CSkillList::kButtonFrames; ++frame)
            m_list->GetButtonImage()->LoadImage("texture/ui/buttons.tga", 16, 16, frame, frame * 16, 0);
        m_list->GetButtonImage()->SetScale(16, 16);
    }
    void TearDown() override
    {
        CCharacter::ResetReadySkill();
        g_stEquipMgr.ClearLearnedSkills();
        GuiFixture::TearDown();
        // The table is released last, because the list's commands point at its records.
        m_skills.reset();
    }

    // Rows for skills 1 to n, repeated over the table's first five.
    void Fill(int rows)
    {
        // Index 7 gives 7 % 5 + 1 = skill 3, so a long list reuses the five records, with a new
        // command for each row.
        for (int i = 0; i < rows; ++i)
            ASSERT_TRUE(m_list->AddCommand(new CSkillCommand(GetSkillRecordInfo(i % 5 + 1))));
        // Height 0 asks for the default, which comes out as 34, and is set before Refresh lays out
        // the rows. Init keeps the rows that are already there.
        m_list->SetRowHeight(0);
        m_list->Init();
        m_list->Refresh();
    }
    // The middle of a row counted from the first one shown: row 1 gives 34 + 17 = 51 pixels below
    // the content top.
    int RowY(int visibleRow) const { return m_list->GetContentTop() + visibleRow * 34 + 17; }
    // The button frames drawn in the last frame, by their source column.
    std::vector<int> ButtonFrames() const
    {
        std::vector<int> frames;
        for (const auto& call : CallsOf(Vexlor::VLDrawKind::Sprite))
            if (call.x1 == m_list->GetButtonX())
                frames.push_back(static_cast<int>(call.srcLeft) / 16);
        return frames;
    }

    std::unique_ptr<CSkillRecordSet> m_skills;
    testsupport::SavedValue<bool> m_binary{g_bBinaryTable, false};
    cmdtest::SavedItemManagers m_managers;
    CForm* m_form = nullptr;
    CSkillList* m_list = nullptr;
};

} // namespace

TEST_F(SkillListTest, FirstInitMakesARowPerSkillWithAnIcon)
{
    // An icon of "x" leaves skill 4 without a row, so skills 1, 2, 3 and 5 make rows 0 to 3. The
    // record must be changed before Init reads it.
    std::strcpy(GetSkillRecordInfo(4)->szIcon, "x");
    m_list->Init();
    ASSERT_EQ(m_list->GetRowCount(), 4);
    EXPECT_EQ(m_list->FindCommand(4), nullptr);
    EXPECT_EQ(m_list->GetCommand(3)->GetSkillID(), 5);
    EXPECT_EQ(m_list->GetCommand(3)->GetIndex(), 3);
    EXPECT_EQ(m_list->GetCommand(4), nullptr);
    m_list->Init();
    EXPECT_EQ(m_list->GetRowCount(), 4) << "a list with rows keeps them";
    EXPECT_FALSE(m_list->AddCommand(m_list->GetCommand(0)));
    EXPECT_EQ(m_list->GetRowCount(), 4);

    // DelSkill takes out the row but does not delete its command, so the pointer is fetched
    // beforehand and deleted by the test.
    CSkillCommand* taken = m_list->GetCommand(1);
    EXPECT_TRUE(m_list->DelSkill(2));
    EXPECT_FALSE(m_list->DelSkill(2));
    EXPECT_EQ(m_list->GetRowCount(), 3);
    delete taken;
}

TEST_F(SkillListTest, RowHeightZeroLaysOutRowsOf34AndPressesBelowThemSelectNothing)
{
    Fill(8);
    EXPECT_EQ(m_list->GetRowHeight(), 34);
    EXPECT_EQ(m_list->GetVisibleRows(), 3);
    EXPECT_EQ(m_list->GetEndShow(), 3);
    EXPECT_TRUE(m_list->MouseRun(40, RowY(1), kPress));
    EXPECT_EQ(m_list->GetSelectIndex(), 1);
    // Three rows take 102 of the 120 pixels. This press lands 107 below the content top, in the
    // strip under them; the list takes it but does not select row 3, though that row exists.
    EXPECT_TRUE(m_list->MouseRun(40, m_list->GetContentTop() + 3 * 34 + 5, kPress));
    EXPECT_EQ(m_list->GetSelectIndex(), 1);
}

TEST_F(SkillListTest, KeysMoveTheSelectionAndScrollItIntoView)
{
    Fill(10);
    m_list->GetScroll()->SetPageSize(5);
    EXPECT_TRUE(m_list->OnKeyDown(kHome));
    EXPECT_TRUE(m_list->OnKeyDown(kDown));
    EXPECT_TRUE(m_list->OnKeyDown(kDown));
    EXPECT_EQ(m_list->GetSelectIndex(), 2);
    EXPECT_EQ(m_list->GetFirstShow(), 0);
    // A page is 5 rows, so the selection goes from 2 to 7. With three rows shown, row 7 comes into
    // view as the lowest of 5, 6 and 7, which makes 5 the first. The next page would reach 12 and
    // stops at 9.
    EXPECT_TRUE(m_list->OnKeyDown(kPageDown));
    EXPECT_EQ(m_list->GetSelectIndex(), 7);
    EXPECT_EQ(m_list->GetFirstShow(), 5);
    EXPECT_LT(7, m_list->GetEndShow());
    EXPECT_TRUE(m_list->OnKeyDown(kPageDown));
    EXPECT_EQ(m_list->GetSelectIndex(), 9) << "kept on the last row";
    EXPECT_FALSE(m_list->OnKeyDown('A'));
}

TEST_F(SkillListTest, ButtonsShowTheLearnStateEvenWhenHidden)
{
    Fill(2);
    GetSkillRecordInfo(1)->nLearnState = CSkillRecord::LEARN_BELOW_LEVEL;
    GetSkillRecordInfo(2)->nLearnState = CSkillRecord::LEARN_REACHED;
    Frame([&] { m_list->Render(); });
    EXPECT_EQ(ButtonFrames(), (std::vector<int>{CSkillList::kButtonNormal, CSkillList::kButtonDisabled}));
    m_list->SetButtonEnabled(false);
    Frame([&] { m_list->Render(); });
    EXPECT_EQ(ButtonFrames(), (std::vector<int>{CSkillList::kButtonDisabled}));
}

TEST_F(SkillListTest, APressOnARaisableRowsButtonCallsTheWindow)
{
    Fill(2);
    m_list->evtButtonClick = NoteClick;
    GetSkillRecordInfo(1)->nLearnState = CSkillRecord::LEARN_BELOW_LEVEL;
    GetSkillRecordInfo(2)->nLearnState = CSkillRecord::LEARN_REACHED;
    // Both presses hit the middle of a 16-pixel button, in rows 34 apart. The first row's skill
    // can still be raised and reports its name; the second is at its maximum, so its press reports
    // nothing.
    const int x = m_list->GetButtonX() + 8;
    const int buttonTop = m_list->GetContentTop() + m_list->GetButtonY();
    EXPECT_TRUE(m_list->MouseRun(x, buttonTop + 8, kPress));
    EXPECT_TRUE(m_list->MouseRun(x, buttonTop + 34 + 8, kPress));
    EXPECT_EQ(g_clicks, std::vector<std::string>{GetSkillRecordInfo(1)->szName});
    EXPECT_EQ(m_list->GetSelectIndex(), 1) << "a row at its maximum is only selected";
}

TEST_F(SkillListTest, ADoubleClickUsesTheSelectedRow)
{
    cmdtest::MainChaScene scene;
    g_stBoatMgr.SetHuman(CGameScene::GetMainCha());
    Fill(3);
    EXPECT_TRUE(m_list->MouseRun(40, RowY(1), kDoubleClick));
    EXPECT_EQ(CCharacter::GetReadySkill(), GetSkillRecordInfo(2)) << "a ranged skill waits for its target";
}

TEST_F(SkillListTest, ADragOntoAQuickSlotLinksTheSkillAndTheRowStays)
{
    Fill(3);
    auto* fast = MakeControl<CFastCommand>(m_form, "fast", 250, 10, 32, 32, false);
    fast->evtBeforeAccept = AcceptLink;
    HoldLeft(true);
    m_list->MouseRun(40, RowY(0), kPress);
    // Moving 6 pixels each way with the button held starts the drag. The release then goes to the
    // drag object at (266, 26), the middle of the 32-pixel slot at (250, 10).
    m_list->MouseRun(46, RowY(0) + 6, kMove);
    ASSERT_NE(CDrag::GetDrag(), nullptr);
    EXPECT_EQ(m_list->GetDragIndex(), 0);
    HoldLeft(false);
    CDrag::GetDrag()->MouseRun(266, 26, kRelease);
    EXPECT_EQ(fast->GetCommand(), m_list->GetCommand(0));
    EXPECT_EQ(m_list->GetRowCount(), 3);
    // Slot and row share one command object, so the slot lets go of it before teardown.
    fast->SetCommand(nullptr);
}

TEST_F(SkillListTest, ClearingTheRowsEndsARowDrag)
{
    Fill(3);
    HoldLeft(true);
    m_list->MouseRun(40, RowY(0), kPress);
    m_list->MouseRun(46, RowY(0) + 6, kMove);
    ASSERT_EQ(CDrag::GetDragObj(), m_list);
    m_list->Clear();
    EXPECT_EQ(CDrag::GetDragObj(), nullptr);
    // Clear also forgets the dragged row, whose index would otherwise name a row that no longer
    // exists.
    EXPECT_EQ(m_list->GetDragIndex(), -1);
    HoldLeft(false);
}
