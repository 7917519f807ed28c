/*
 * Feeds mouse events to a draggable object and follows its drag record from idle through press to
 * drag and back. Until the drag starts, events go in through the object; afterwards the tests hand
 * them to the record, whose release snaps and moves the object. The running drag, its distances
 * and the grid are static in CDrag, and the callback counters are global, so SetUp resets the
 * counters and the grid. The held button is a separate state from the events: it has to be set
 * before the press, or the record falls back to idle.
 */
#include "GuiFixture.h"

#include "gui/core/CDrag.h"
#include "gui/core/CFormMgr.h"
#include "gui/core/CGuiData.h"

using GUI::CDrag;
using GUI::CFormMgr;
using GUI::CGuiData;

namespace {

struct Events {
    int begins = 0;
    int moves = 0;
    int ends = 0;
};
// The callbacks are plain function pointers without a context of their own, so they can only count
// in a global.
Events g_events;

void OnBegin(CGuiData*, int, int, uint32_t) { ++g_events.begins; }
void OnMove(CGuiData*, int, int, uint32_t) { ++g_events.moves; }
void OnEnd(CGuiData*, int, int, uint32_t) { ++g_events.ends; }

// A draggable 40 x 40 object at (0, 0) with counting callbacks, the grid at
// its default of 4 x 4.
class CDragTest : public GuiFixture {
protected:
    void SetUp() override
    {
        GuiFixture::SetUp();
        g_events = Events{};
        CDrag::SetSnapToGrid(4, 4);
        m_obj = new CGuiData;
        m_obj->SetSize(40, 40);
        m_obj->Refresh();
        // The record is fetched after dragging is switched on, since switching it off again
        // discards the record.
        m_obj->SetIsDrag(true);
        m_drag = m_obj->GetDrag();
        m_drag->evtMouseDragBegin = &OnBegin;
        m_drag->evtMouseDragMove = &OnMove;
        m_drag->evtMouseDragEnd = &OnEnd;
    }
    void TearDown() override
    {
        CDrag::SetSnapToGrid(4, 4);
        GuiFixture::TearDown();
    }

    // Presses at (20, 20) with the button held and drags to (20 + dx, 20 + dy).
    void DragBy(int dx, int dy)
    {
        // Each offset used reaches 2 pixels in x or y, enough to start the drag at the default
        // distance. A failed ASSERT here leaves only this helper, not the calling test.
        HoldLeft(true);
        m_obj->MouseRun(20, 20, kPress);
        m_obj->MouseRun(20 + dx, 20 + dy, kMove);
        ASSERT_EQ(CDrag::GetDrag(), m_drag);
    }

    CGuiData* m_obj = nullptr;
    CDrag* m_drag = nullptr;
};

} // namespace

TEST_F(CDragTest, TheDragStartsOnceTheMouseMovedTheStartDistance)
{
    HoldLeft(true);
    EXPECT_TRUE(m_obj->MouseRun(5, 5, kPress));
    EXPECT_EQ(m_drag->GetState(), CDrag::stPress);
    // The two single pixels are not added up: (1, 1) still waits, while (2, 0) starts.
    EXPECT_TRUE(m_obj->InRectDrag(6, 6, kMove)) << "1 pixel in x and in y: still waiting";
    EXPECT_EQ(m_drag->GetState(), CDrag::stPress);
    EXPECT_EQ(g_events.begins, 0);
    EXPECT_FALSE(m_obj->InRectDrag(7, 5, kMove)) << "the event that starts the drag is not the object's";
    EXPECT_EQ(m_drag->GetState(), CDrag::stDrag);
    EXPECT_EQ(g_events.begins, 1);
    EXPECT_EQ(CDrag::GetDragObj(), m_obj);
    EXPECT_EQ(CFormMgr::GetCursorRequest(), 2);
    // Drag distances count from the press at (5, 5): x 7 gives 2 here, and y 30 below gives 25.
    EXPECT_EQ(CDrag::GetDragX(), 2);

    EXPECT_TRUE(m_drag->MouseRun(20, 30, kMove));
    EXPECT_EQ(g_events.moves, 1);
    EXPECT_EQ(CDrag::GetX(), 20);
    EXPECT_EQ(CDrag::GetDragY(), 25);
    EXPECT_FALSE(m_drag->MouseRun(20, 30, 0)) << "no move, no release: unused";
}

TEST_F(CDragTest, StartDistanceBelowThirtyOnlyAndZeroStartsOnThePress)
{
    // 30 is the first value refused at the top and -1 the first below zero; a refused value leaves
    // the default in place.
    for (const int ignored : {30, 31, -1}) {
        m_drag->SetStartDistance(ignored);
        EXPECT_EQ(m_drag->GetStartDistance(), CDrag::kDefaultStartDistance) << ignored;
    }
    m_drag->SetStartDistance(0);
    EXPECT_FALSE(m_obj->InRectDrag(5, 5, kPress));
    EXPECT_EQ(g_events.begins, 1) << "begun during the press";
    EXPECT_EQ(CDrag::GetDrag(), m_drag);
}

TEST_F(CDragTest, TheReleaseSnapsTheObjectToTheGridAndMovesIt)
{
    // Positions go to the nearest grid line, halves upwards: 13 + 2 = 15 falls back to 12, 14 + 2
    // = 16 stays 16, -3 + 2 = -1 goes down to -4 and -2 + 2 = 0 gives 0. On a grid 8 high, 5 + 4 =
    // 9 gives 8.
    const struct {
        int dx, dy;
        int gridHeight;
        int left, top;
    } kCases[] = {{13, 0, 4, 12, 0}, {14, 0, 4, 16, 0}, {-3, 0, 4, -4, 0}, {-2, 0, 4, 0, 0}, {-6, 5, 8, -4, 8}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.dx << "," << c.dy);
        // The previous case left the object elsewhere. Without the Refresh the press at (20, 20)
        // would be tested against the old rectangle.
        m_obj->SetPos(0, 0);
        m_obj->Refresh();
        CDrag::SetSnapToGrid(0, c.gridHeight);
        EXPECT_EQ(CDrag::GetSnapWidth(), 4) << "a size of 0 keeps the old one";
        EXPECT_EQ(CDrag::GetSnapHeight(), c.gridHeight);
        DragBy(c.dx, c.dy);
        EXPECT_TRUE(m_drag->MouseRun(20 + c.dx, 20 + c.dy, kRelease));
        EXPECT_EQ(m_obj->GetLeft(), c.left);
        EXPECT_EQ(m_obj->GetX(), c.left) << "refreshed";
        EXPECT_EQ(m_obj->GetTop(), c.top);
        EXPECT_EQ(CDrag::GetDrag(), nullptr);
        EXPECT_EQ(CFormMgr::GetCursorRequest(), 0);
        CDrag::SetSnapToGrid(4, 4);
    }
    // The counter runs through all five cases, one end for each release.
    EXPECT_EQ(g_events.ends, 5);
}

TEST_F(CDragTest, WithoutTheMoveFlagTheObjectStaysButTheEndCallbackRuns)
{
    m_drag->SetIsMove(false);
    DragBy(15, 15);
    EXPECT_TRUE(m_drag->MouseRun(35, 35, kRelease));
    EXPECT_EQ(m_obj->GetLeft(), 0);
    EXPECT_EQ(m_obj->GetTop(), 0);
    EXPECT_EQ(g_events.ends, 1);
}

TEST_F(CDragTest, ALostReleaseEndsTheDragOnTheSecondEventWithoutTheEndCallback)
{
    DragBy(10, 0);
    HoldLeft(false);
    // The button is up but no release event came. The tick is set by hand: the event at 5000 only
    // notes the time, and the one at 5001 gives the drag up without snapping or moving.
    CGameApp::SetCurTick(5000);
    EXPECT_TRUE(m_drag->MouseRun(30, 20, kMove)) << "the first event notes the time";
    EXPECT_EQ(CDrag::GetDrag(), m_drag);
    CGameApp::SetCurTick(5001);
    EXPECT_TRUE(m_drag->MouseRun(30, 20, kMove));
    EXPECT_EQ(CDrag::GetDrag(), nullptr);
    EXPECT_EQ(m_drag->GetState(), CDrag::stNone);
    EXPECT_EQ(CFormMgr::GetCursorRequest(), 0);
    EXPECT_EQ(g_events.ends, 0);
    EXPECT_EQ(m_obj->GetLeft(), 0);
}

TEST_F(CDragTest, APressWhoseButtonIsFoundUpGoesBackToIdle)
{
    HoldLeft(true);
    m_obj->MouseRun(5, 5, kPress);
    HoldLeft(false);
    // The 4 pixels moved would be enough to start a drag, but the button's state decides first.
    m_obj->MouseRun(9, 9, kMove);
    EXPECT_EQ(m_drag->GetState(), CDrag::stNone);
    EXPECT_EQ(g_events.begins, 0);

    m_drag->SetOverCursor(1);
    m_obj->MouseRun(9, 9, kMove);
    EXPECT_EQ(CFormMgr::GetCursorRequest(), 1) << "hovering the idle object asks for its cursor";
    // The object doesn't withdraw its request when the mouse leaves; the 1 is simply still there
    // from the hover before.
    m_obj->MouseRun(90, 90, kMove);
    EXPECT_EQ(CFormMgr::GetCursorRequest(), 1) << "outside: no request";
}

TEST_F(CDragTest, DeletingTheDraggedObjectOrItsRecordEndsTheDrag)
{
    DragBy(10, 10);
    // The static pointers must be cleared with the object, or the next event would go to freed
    // memory.
    delete m_obj;
    EXPECT_EQ(CDrag::GetDrag(), nullptr);
    EXPECT_EQ(CDrag::GetDragObj(), nullptr);

    CGuiData* other = new CGuiData;
    other->SetSize(40, 40);
    other->Refresh();
    other->SetIsDrag(true);
    other->GetDrag()->SetStartDistance(0);
    other->MouseRun(5, 5, kPress);
    ASSERT_EQ(CDrag::GetDragObj(), other);
    // Switching dragging off deletes the record while the object lives on, so the running drag has
    // to end here as well. The button is still held from DragBy.
    other->SetIsDrag(false);
    EXPECT_EQ(CDrag::GetDrag(), nullptr);
}
