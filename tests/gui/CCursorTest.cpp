// The GUI's mouse cursors over the engine's: the sample cursor files, the
// GUI's per-frame request against the application's lasting choice, and
// changes applied only when the wanted cursor changes.
#include "GuiFixture.h"

#include "base/MessageFormat.h"
#include "base/StringSet.h"
#include "engine/VLCursor.h"
#include "gui/controls/CDragTitle.h"
#include "gui/core/CCursor.h"
#include "gui/core/CForm.h"
#include "gui/core/CFormMgr.h"

#include <filesystem>

using namespace GUI;

namespace fs = std::filesystem;

namespace {

// Slots in the cursor table; slot 7 loads cursor/attack.ani, the file one test removes to get a
// null handle at exactly this index.
constexpr int kAttack = 7;
constexpr int kLand = 9;
constexpr int kDrag = 2;

// The engine shows the cursor the GUI applied last.
const Vexlor::VLCursor* Shown() { return Vexlor::GetShownCursor(); }

class CursorTest : public GuiFixture {
protected:
    void SetUp() override
    {
        GuiFixture::SetUp();
        // The base SetUp has already started the GUI without these files. Copying them loads
        // nothing by itself, so a test that needs the handles calls Init.
        fs::copy(fs::path(GIX_SOURCE_DIR) / "gamedata/cursor", "cursor");
        CCursor::I().Restore();
    }
    void TearDown() override
    {
        CCursor::I().Restore();
        // The request is static state of the form manager, so one left over from a drag would
        // reach the next test.
        CFormMgr::SetCursorRequest(CFormMgr::kNoCursorRequest);
        GuiFixture::TearDown();
    }
};

} // namespace

TEST_F(CursorTest, RequestsOutsideTheTableChangeNothing)
{
    CCursor& cursor = CCursor::I();
    cursor.Init();
    EXPECT_TRUE(cursor.SetCursor(kAttack));
    EXPECT_FALSE(cursor.SetCursor(CCursor::kNone)) << "23 is no request; the form manager restores instead";
    EXPECT_FALSE(cursor.SetCursor(-1));
    EXPECT_TRUE(cursor.IsGuiRequest());
    EXPECT_EQ(cursor.GetGuiCursor(), kAttack);

    // The application's own choice is held apart from the GUI's request. It has the same range
    // check: 23 and -5 are dropped and 9 stays.
    cursor.SetCursorIndex(kLand);
    cursor.SetCursorIndex(CCursor::kNone);
    cursor.SetCursorIndex(-5);
    EXPECT_EQ(cursor.GetCursorIndex(), kLand);
}

TEST_F(CursorTest, InitAsksForTheNormalCursorWhichTheFirstRenderAppliesOnlyOnce)
{
    CCursor& cursor = CCursor::I();
    cursor.Init();
    EXPECT_TRUE(cursor.IsInit());
    EXPECT_EQ(cursor.GetCursorIndex(), CCursor::kNormal);
    // Init only records the wish. The applied index stays kNone, so that the first Render sees a
    // difference and sets the cursor.
    EXPECT_EQ(cursor.GetAppliedCursor(), CCursor::kNone);
    for (int i = 0; i < CCursor::kCount; ++i)
        EXPECT_NE(cursor.GetHandle(i), nullptr) << CCursor::GetFile(i);
    EXPECT_NE(cursor.GetHandle(2), cursor.GetHandle(3)) << "each slot loads its own, also where files repeat";

    cursor.Render();
    EXPECT_EQ(cursor.GetAppliedCursor(), CCursor::kNormal);
    EXPECT_EQ(Vexlor::GetCursor(), cursor.GetHandle(CCursor::kNormal));
    EXPECT_EQ(Vexlor::GetClassCursor(), cursor.GetHandle(CCursor::kNormal));

    // Applied only on a change: a cursor taken away behind the GUI's back stays away.
    Vexlor::SetCursor(nullptr);
    // Render compares the wanted index with the one it applied last, not with what the engine
    // shows. The null therefore stays until the index changes to 7.
    cursor.Render();
    EXPECT_EQ(Vexlor::GetCursor(), nullptr);
    cursor.SetCursorIndex(kAttack);
    cursor.Render();
    EXPECT_EQ(Vexlor::GetCursor(), cursor.GetHandle(kAttack));
}

TEST_F(CursorTest, AMissingFileIsLoggedWithItsIndexAndSwitchingToItKeepsTheShowingCursor)
{
    fs::remove("cursor/attack.ani");
    CCursor& cursor = CCursor::I();
    // The fixture's start found no cursor files at all.
    const size_t before = ReadLog("error").size();
    cursor.Init();
    EXPECT_EQ(cursor.GetHandle(kAttack), nullptr);
    // Only the text added after the fixture's start counts, because that start logged failures of
    // its own.
    const std::string logged = ReadLog("error").substr(before);
    EXPECT_NE(logged.find(FormatMessageText(g_StringSet.GetString(746), kAttack)), std::string::npos);
    EXPECT_EQ(logged.find(FormatMessageText(g_StringSet.GetString(746), kLand)), std::string::npos);

    cursor.Render();
    cursor.SetCursorIndex(kAttack);
    cursor.Render();
    // The index counts as applied although its handle is null; the engine goes on showing the last
    // handle it was given.
    EXPECT_EQ(cursor.GetAppliedCursor(), kAttack);
    EXPECT_EQ(Shown(), cursor.GetHandle(CCursor::kNormal));
}

TEST_F(CursorTest, TheDragCursorWinsDuringADragThenTheNormalOneThenTheApplicationsReturns)
{
    CCursor& cursor = CCursor::I();
    cursor.Init();
    // Held as the engine sees it before the GUI takes the frames' events.
    HoldLeft(true);
    CFormMgr& mgr = CFormMgr::I();
    mgr.SetEnabled(true);
    // On the screen the thumb covers (110, 110) to (130, 130), so the press at (115, 115) hits it.
    // Refresh works this out, which is why it follows AddToForm.
    auto* form = new CForm("frmCursorDrag");
    form->SetPos(100, 100);
    form->SetSize(200, 100);
    auto* thumb = new CDragTitle(*form);
    thumb->SetPos(10, 10);
    thumb->SetSize(20, 20);
    thumb->AddToForm();
    form->Refresh();
    form->Show();
    cursor.SetCursorIndex(kLand);
    cursor.Render();
    ASSERT_EQ(Shown(), cursor.GetHandle(kLand));

    mgr.FrameMove(115, 115, kPress, ++m_tick);
    cursor.Render();
    EXPECT_EQ(cursor.GetAppliedCursor(), kDrag);
    EXPECT_EQ(Shown(), cursor.GetHandle(kDrag));
    // x 140 lies past the thumb's old right edge at 130; a running drag keeps its cursor wherever
    // the mouse goes.
    mgr.FrameMove(140, 130, kMove, ++m_tick);
    cursor.Render();
    EXPECT_EQ(Shown(), cursor.GetHandle(kDrag));

    mgr.FrameMove(140, 130, kRelease, ++m_tick);
    cursor.Render();
    EXPECT_EQ(cursor.GetAppliedCursor(), CCursor::kNormal) << "the end of a drag asks for the normal cursor";

    // The drag never overwrote the application's 9, so dropping the request is enough to bring it
    // back.
    mgr.FrameMove(150, 130, kMove, ++m_tick);
    cursor.Render();
    EXPECT_FALSE(cursor.IsGuiRequest());
    EXPECT_EQ(Shown(), cursor.GetHandle(kLand)) << "the next event withdraws the request";
}

TEST_F(CursorTest, TheWaitCursorShowsForTheGuardsLifeThenTheNormalOne)
{
    CCursor& cursor = CCursor::I();
    cursor.Init();
    cursor.SetCursorIndex(kLand);
    {
        // The guard changes the application's own index, and its end sets the normal cursor
        // instead of the earlier one: the 9 is lost, unlike after a drag.
        const CWaitCursor wait;
        EXPECT_EQ(cursor.GetCursorIndex(), CCursor::kWait);
    }
    EXPECT_EQ(cursor.GetCursorIndex(), CCursor::kNormal);
}

TEST_F(CursorTest, TheRunningApplicationDrawsTheAppliedCursorLastAtTheMouse)
{
    // The application's frame draws the cursor itself, after everything else, so the callback can
    // stay empty.
    CCursor::I().Init();
    m_app->SetMouseXY(300, 200);
    Frame([] {});
    ASSERT_FALSE(Calls().empty());
    const Vexlor::VLDrawCall& last = Calls().back();
    EXPECT_EQ(last.kind, Vexlor::VLDrawKind::Cursor);
    EXPECT_EQ(last.text, "cursor/normal.ani");
    EXPECT_EQ(last.x1, 300);
    EXPECT_EQ(last.y1, 200);
}
