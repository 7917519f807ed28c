// The value range shared by scroll and progress bars, and the scroll bar:
// its parts, the held-step repeat on driven ticks, the track, wheel and keys,
// and the thumb dragged through the form manager.
#include "GuiFixture.h"

#include "gui/controls/CDragTitle.h"
#include "gui/controls/CScroll.h"
#include "gui/controls/CTextButton.h"
#include "gui/core/CDrag.h"
#include "gui/core/CFormMgr.h"
#include "platform/WinMsg.h"

#include <string>

using namespace GUI;
using Vexlor::VLDrawKind;

namespace {

// Bumped by the evtChange callback of the bars that Bar() builds. It lives at file scope so the
// callback needs no capture, and so it outlasts a test: SetUp has to zero it, or the exact counts
// below would carry over from the test before.
int g_changes = 0;

} // namespace

TEST(CScrollRange, KeepsThePositionInsideTheRangeAndMapsItToPixels)
{
    // Limits given the wrong way round don't swap: the lower one wins and max is raised to it, so
    // 5..3 becomes the empty range 5..5 with the position held at 5.
    CScrollRange range;
    EXPECT_TRUE(range.SetRange(5.0f, 3.0f));
    EXPECT_EQ(range.GetMin(), 5.0f);
    EXPECT_EQ(range.GetMax(), 5.0f);
    EXPECT_EQ(range.GetPosition(), 5.0f);
    EXPECT_EQ(range.GetPixel(), 0) << "an empty range never divides by zero";
    EXPECT_EQ(range.GetRatio(), 0.0f);
    EXPECT_FALSE(range.StepForward());
    EXPECT_FALSE(range.StepBack());

    // The position 5 left by the empty range also lies inside 0..10, so widening the range keeps
    // it. That is why setting 5 again reports no move.
    range.SetRange(0.0f, 10.0f);
    EXPECT_FALSE(range.SetPosition(5.0f)) << "the same position again";
    EXPECT_TRUE(range.SetPosition(12.0f));
    EXPECT_EQ(range.GetPosition(), 10.0f);
    // Paging clamps instead of refusing: 10 - 4 gives 6, and 6 - 40 stops at 0 and still counts as
    // a move. A further page back from 0 moves nothing and returns false.
    EXPECT_TRUE(range.PageBack(4.0f));
    EXPECT_EQ(range.GetPosition(), 6.0f);
    EXPECT_TRUE(range.PageBack(40.0f));
    EXPECT_EQ(range.GetPosition(), 0.0f);
    EXPECT_FALSE(range.PageBack(1.0f));
    EXPECT_TRUE(range.StepForward());
    EXPECT_EQ(range.GetPosition(), 1.0f);

    // With 100 pixels for 0..10, pixel 25 gives 25 / 100 * 10 = 2.5, and pixels outside the track
    // clamp to its ends. The way back is checked to within one pixel because a position such as
    // 3.3 has no exact float.
    range.SetSize(100.0f);
    const struct {
        float pixel, position;
        int back;
    } kPixels[] = {{25.0f, 2.5f, 25}, {-5.0f, 0.0f, 0}, {150.0f, 10.0f, 100}, {33.0f, 3.3f, 33}};
    for (const auto& c : kPixels) {
        SCOPED_TRACE(c.pixel);
        EXPECT_TRUE(range.SetPixel(c.pixel));
        EXPECT_FLOAT_EQ(range.GetPosition(), c.position);
        EXPECT_NEAR(range.GetPixel(), c.back, 1);
    }
    // Zero and negative lengths differ. At zero any pixel leads to min, here from 3.3 down to 0,
    // while a negative length rejects the pixel and leaves the position at 4.
    range.SetSize(0.0f);
    EXPECT_TRUE(range.SetPixel(7.0f));
    EXPECT_EQ(range.GetPosition(), 0.0f) << "a track of no length";
    range.SetPosition(4.0f);
    range.SetSize(-3.0f);
    EXPECT_FALSE(range.SetPixel(1.0f));
    EXPECT_EQ(range.GetPosition(), 4.0f) << "a negative track keeps the position";
}

class ScrollTest : public GuiFixture {
protected:
    void SetUp() override
    {
        // The part texture has to exist before a test calls Bar(), which loads it for the buttons
        // and the thumb.
        Start(800, 600);
        g_changes = 0;
        Texture("texture/test/part.tga", 16, 16, 0xffffffff);
    }
    void TearDown() override
    {
        // The form manager is shared by all tests. The drag test turns it on and can leave early
        // through its ASSERT, so it is turned off here whatever happened.
        CFormMgr::I().SetEnabled(false);
        GuiFixture::TearDown();
    }

    // A bar at (10, 10) of a form at (100, 100): 16 x 100 vertical or 100 x 16
    // horizontal, with 16 x 16 step buttons and a 16 x 10 (10 x 16) thumb, so
    // the track is 100 - 16 - 16 - 10 = 58 pixels long. Range 0..10.
    CScroll* Bar(int style)
    {
        // The counter gives each form its own name, because some tests build two bars. Both forms
        // stand at the same place, so the same mouse coordinates fit either bar.
        const std::string name = "frmScroll" + std::to_string(++m_nBars);
        CForm* form = MakeForm(name.c_str(), 100, 100, 300, 200);
        const bool vertical = style == CScroll::styleVertical;
        auto* bar = MakeControl<CScroll>(form, "scrBar", 10, 10, vertical ? 16 : 100, vertical ? 100 : 16, false);
        bar->SetStyle(style);
        // The parts get their sizes before Init, which places the forward button and measures the
        // track from them.
        for (CTextButton* button : {bar->GetBackButton(), bar->GetForwardButton()}) {
            button->SetSize(16, 16);
            EXPECT_TRUE(button->GetImage()->LoadAllImage("texture/test/part.tga", 16, 16));
        }
        bar->GetThumb()->SetSize(vertical ? 16 : 10, vertical ? 10 : 16);
        bar->GetThumb()->GetImage()->LoadImage("texture/test/part.tga", 16, 16, 0, 0, 0, 0.0f, 0.0f);
        // Set before the range is, yet the count stays at 0 until a test acts on the bar: Init,
        // SetRange and Refresh don't call it.
        bar->evtChange = [](CGuiData*) { ++g_changes; };
        bar->Init();
        bar->SetRange(0.0f, 10.0f);
        bar->Refresh();
        return bar;
    }

    int m_nBars = 0;
};

TEST_F(ScrollTest, InitPlacesTheForwardButtonAndMeasuresTheTrack)
{
    // The forward button starts at 85, one pixel beyond 100 - 16, so it reaches one pixel past the
    // bar's end. The drag limits further down have the same extra pixel.
    CScroll* vertical = Bar(CScroll::styleVertical);
    EXPECT_EQ(vertical->GetForwardButton()->GetLeft(), 0);
    EXPECT_EQ(vertical->GetForwardButton()->GetTop(), 100 - 16 + 1);
    EXPECT_EQ(vertical->GetRange().GetSize(), 58.0f);
    EXPECT_EQ(vertical->GetTrackStart(), 16);
    EXPECT_EQ(vertical->GetThumb()->GetY(), 110 + 16) << "position 0 sits at the track's start";
    EXPECT_EQ(vertical->GetThumb()->GetDrag()->GetState(), CDrag::stNone);
    EXPECT_TRUE(vertical->GetBackButton()->GetIsMoved()) << "the parts stay out of the form's lists";
    EXPECT_EQ(vertical->GetThumb()->GetParent(), vertical);

    CScroll* horizontal = Bar(CScroll::styleHorizontal);
    EXPECT_EQ(horizontal->GetForwardButton()->GetLeft(), 100 - 16 + 1);
    EXPECT_EQ(horizontal->GetForwardButton()->GetTop(), 0);
    EXPECT_EQ(horizontal->GetRange().GetSize(), 58.0f);
    // Changing the range directly doesn't move the thumb, so PlaceThumb has to follow. Position 5
    // of 10 gives 58 / 2 = 29 pixels past the 16 pixel back button.
    horizontal->GetRange().SetPosition(5.0f);
    horizontal->PlaceThumb();
    EXPECT_EQ(horizontal->GetThumb()->GetLeft(), 16 + 29);
    EXPECT_EQ(horizontal->GetThumb()->GetTop(), 0);
}

TEST_F(ScrollTest, TheHideFlagShowsTheBarOnlyForARangeThatIsNotEmpty)
{
    CScroll* bar = Bar(CScroll::styleVertical);
    EXPECT_TRUE(bar->SetRange(0.0f, 0.0f));
    EXPECT_FALSE(bar->GetIsShow());
    bar->SetRange(0.0f, 10.0f);
    EXPECT_TRUE(bar->GetIsShow());
    // These limits collapse to the empty range 5..5, so the bar hides just as it does for 0..0.
    bar->SetRange(5.0f, 3.0f);
    EXPECT_FALSE(bar->GetIsShow());
    bar->SetIsAutoHide(false);
    // Clearing the flag doesn't bring back a bar that is already hidden. It is shown by hand
    // first, so that the next empty range has something to leave alone.
    bar->SetIsShow(true);
    bar->SetRange(0.0f, 0.0f);
    EXPECT_TRUE(bar->GetIsShow()) << "without the flag the bar stays as it is";
    EXPECT_EQ(g_changes, 0);
}

TEST_F(ScrollTest, TheWheelPagesAndDownMovesTowardsMax)
{
    CScroll* bar = Bar(CScroll::styleVertical);
    bar->SetPageSize(3.0f);
    // A negative wheel delta moves towards max by one page, from 0 to 3. The thumb then stands at
    // 3 / 10 * 58 = 17.4, cut to 17 pixels into the track.
    EXPECT_TRUE(bar->MouseScroll(-120));
    EXPECT_EQ(bar->GetRange().GetPosition(), 3.0f);
    EXPECT_EQ(g_changes, 1);
    EXPECT_EQ(bar->GetThumb()->GetTop(), 16 + 17);
    EXPECT_TRUE(bar->MouseScroll(120));
    EXPECT_EQ(bar->GetRange().GetPosition(), 0.0f);
    // At min the wheel event is still taken, but the owner isn't told. A press on the track and a
    // key differ here: they tell the owner even when nothing moves.
    EXPECT_TRUE(bar->MouseScroll(120));
    EXPECT_EQ(g_changes, 2) << "nothing moved at min: no callback";
    bar->SetIsShow(false);
    EXPECT_FALSE(bar->MouseScroll(-120));
}

TEST_F(ScrollTest, AHeldStepButtonRepeatsAfterAboutEightHundredThirtyMsUntilTheMouseMoves)
{
    CScroll* bar = Bar(CScroll::styleVertical);
    CScroll* other = Bar(CScroll::styleVertical);
    const auto at = [&] { return bar->GetRange().GetPosition(); };
    // The forward button covers rows 195..211.
    ASSERT_TRUE(bar->MouseRun(115, 200, kPress));
    EXPECT_EQ(CScroll::GetHeldButton(), bar->GetForwardButton());
    EXPECT_EQ(at(), 0.0f) << "no step at the press";

    const uint32_t t = 5000;
    // The first tick after the press starts the clock, as the press itself carries no time. The
    // wait must exceed 830 ms, so t + 830 does nothing and t + 831 steps.
    bar->FrameMove(t);
    bar->FrameMove(t + 829);
    bar->FrameMove(t + 830);
    EXPECT_EQ(at(), 0.0f);
    // The held button is shared by all bars, so this tick comes after the wait is over to show
    // that a bar repeats its own button and no other.
    other->FrameMove(t + 900);
    EXPECT_EQ(at(), 0.0f) << "another bar leaves the held button alone";
    EXPECT_EQ(other->GetRange().GetPosition(), 0.0f);
    bar->FrameMove(t + 831);
    EXPECT_EQ(at(), 1.0f) << "the first repeat";
    EXPECT_EQ(g_changes, 1);
    bar->FrameMove(t + 861);
    EXPECT_EQ(at(), 1.0f);
    bar->FrameMove(t + 862);
    EXPECT_EQ(at(), 2.0f) << "then at most one step per 31 ms";
    // 138 ms have passed since the last step, room for four intervals of 31 ms, yet one tick makes
    // one step. Late ticks aren't made up for.
    bar->FrameMove(t + 1000);
    EXPECT_EQ(at(), 3.0f);

    bar->MouseRun(116, 200, kMove);
    EXPECT_EQ(CScroll::GetHeldButton(), nullptr);
    bar->FrameMove(t + 2000);
    EXPECT_EQ(at(), 3.0f) << "a mouse event ends the repeat";
    bar->MouseRun(116, 200, kRelease);
    EXPECT_EQ(at(), 4.0f) << "the release over the button clicks it: one more step";

    // Row 115 lies on the back button, so a repeat would lower the position from 4. The two ticks
    // are 1000 ms apart, longer than the first wait.
    bar->MouseRun(115, 115, kPress);
    bar->SetIsEnabled(false);
    bar->FrameMove(t + 3000);
    bar->FrameMove(t + 4000);
    EXPECT_EQ(at(), 4.0f) << "a disabled bar does not repeat";
}

TEST_F(ScrollTest, PressesOnTheTrackPageAndAlwaysTellTheOwner)
{
    CScroll* bar = Bar(CScroll::styleVertical);
    // The thumb covers rows 126..136 at position 0.
    EXPECT_TRUE(bar->MouseRun(115, 180, kPress));
    EXPECT_EQ(bar->GetRange().GetPosition(), 2.0f);
    EXPECT_EQ(g_changes, 1);
    const int top = bar->GetThumb()->GetY();
    EXPECT_EQ(top, 110 + 16 + 11);
    EXPECT_TRUE(bar->MouseRun(115, top - 1, kPress));
    EXPECT_EQ(bar->GetRange().GetPosition(), 0.0f);
    // With the hide flag still set, the empty range would hide the bar before the press that has
    // to reach it.
    bar->SetIsAutoHide(false);
    bar->SetRange(0.0f, 0.0f);
    EXPECT_TRUE(bar->MouseRun(115, 180, kPress));
    EXPECT_EQ(bar->GetRange().GetPosition(), 0.0f);
    EXPECT_EQ(g_changes, 3) << "told also when nothing moved";
    EXPECT_TRUE(bar->MouseRun(115, 180, kMove)) << "a move over the bar is taken";
    EXPECT_EQ(g_changes, 3);
    EXPECT_FALSE(bar->MouseRun(50, 50, kPress)) << "outside";
}

TEST_F(ScrollTest, KeysMoveThePositionAndTellTheOwner)
{
    CScroll* bar = Bar(CScroll::styleVertical);
    bar->GetRange().SetPosition(5.0f);
    const struct {
        int key;
        // Each row starts from where the one before ended, beginning at 5, so the order matters.
        // The second VK_UP finds the position already at 0 and still has to raise the count.
        float position;
    } kKeys[] = {{platform::VK_PRIOR, 3.0f}, {platform::VK_NEXT, 5.0f}, {platform::VK_END, 10.0f},
                 {platform::VK_HOME, 0.0f},  {platform::VK_DOWN, 1.0f}, {platform::VK_UP, 0.0f},
                 {platform::VK_UP, 0.0f}};
    int changes = 0;
    for (const auto& c : kKeys) {
        SCOPED_TRACE(c.key);
        EXPECT_TRUE(bar->OnKeyDown(c.key));
        EXPECT_EQ(bar->GetRange().GetPosition(), c.position);
        EXPECT_EQ(g_changes, ++changes);
    }
    EXPECT_FALSE(bar->OnKeyDown(platform::VK_LEFT));
    bar->SetIsEnabled(false);
    EXPECT_FALSE(bar->OnKeyDown(platform::VK_END));
    EXPECT_EQ(g_changes, changes);

    bar->SetIsEnabled(true);
    // This moves the position to 10 and accounts for the one extra change expected below, so Reset
    // has a position to clear and its silence shows.
    bar->OnKeyDown(platform::VK_END);
    bar->Reset();
    EXPECT_EQ(bar->GetRange().GetPosition(), 0.0f);
    EXPECT_EQ(bar->GetThumb()->GetTop(), 16);
    EXPECT_EQ(g_changes, changes + 1) << "Reset tells nobody";
}

TEST_F(ScrollTest, TheDraggedThumbStaysInsideItsLimits)
{
    CScroll* bar = Bar(CScroll::styleVertical);
    bar->GetForm()->Show();
    CDragTitle* thumb = bar->GetThumb();
    // The engine holds the button through the drag; the form manager only
    // routes the events handed to it here.
    HoldLeft(true);
    CFormMgr& mgr = CFormMgr::I();
    mgr.SetEnabled(true);
    mgr.MouseRun(115, 130, kPress);
    ASSERT_EQ(CDrag::GetDragObj(), thumb) << "the thumb drags from the press on";
    EXPECT_EQ(bar->GetThumbLow(), 0);
    // The thumb may travel 59 pixels although the track measures 58, because the forward button
    // sits one pixel further down. Positions still clamp: 59 / 58 * 10 is more than 10 and gives
    // 10.
    EXPECT_EQ(bar->GetThumbHigh(), 58 + 1);

    mgr.MouseRun(300, 159, kMove);
    EXPECT_EQ(CDrag::GetDragX(), 0) << "a vertical thumb moves only up and down";
    EXPECT_EQ(CDrag::GetDragY(), 29);
    EXPECT_FLOAT_EQ(bar->GetRange().GetPosition(), 5.0f);
    mgr.MouseRun(115, 900, kMove);
    EXPECT_EQ(CDrag::GetDragY(), 59);
    EXPECT_FLOAT_EQ(bar->GetRange().GetPosition(), 10.0f);
    mgr.MouseRun(115, -300, kMove);
    EXPECT_EQ(CDrag::GetDragY(), 0);
    EXPECT_FLOAT_EQ(bar->GetRange().GetPosition(), 0.0f);
    // Goes back to the lower end so that the release drops the thumb at its limit. This is the
    // fourth move that changes the position, hence at least four callbacks.
    mgr.MouseRun(115, 900, kMove);
    const int changes = g_changes;
    EXPECT_GE(changes, 4);

    mgr.MouseRun(115, 900, kRelease);
    mgr.SetEnabled(false);
    HoldLeft(false);
    EXPECT_EQ(CDrag::GetDrag(), nullptr);
    EXPECT_EQ(thumb->GetTop(), 16 + 59) << "dropped at the forward button's edge";
    // The thumb's end is 110 + 75 + 10 = 195, the row where the forward button starts.
    EXPECT_EQ(thumb->GetY2(), bar->GetForwardButton()->GetY());
    EXPECT_EQ(thumb->GetLeft(), 0);
    bar->Refresh();
    EXPECT_EQ(thumb->GetTop(), 16 + 58) << "the next placement follows the position";
}

TEST_F(ScrollTest, RenderDrawsTheTrackTheShownButtonsAndTheThumb)
{
    CScroll* bar = Bar(CScroll::styleVertical);
    bar->GetImage()->LoadImage("texture/test/part.tga", 16, 16, 0, 0, 0, 0.0f, 0.0f);
    // Hiding one button leaves three sprites, drawn in the order track, forward button, thumb, so
    // the thumb ends up on top.
    bar->GetBackButton()->SetIsShow(false);
    Frame([&] { bar->Render(); });
    const auto sprites = CallsOf(VLDrawKind::Sprite);
    ASSERT_EQ(sprites.size(), 3u);
    EXPECT_EQ(sprites[0].y1, 110) << "the track";
    EXPECT_EQ(sprites[0].y2, 210);
    EXPECT_EQ(sprites[1].y1, 110 + 85) << "the forward button";
    EXPECT_EQ(sprites[2].y1, 110 + 16) << "the thumb";
    EXPECT_EQ(bar->GetHintCompent(115, 150), bar) << "with or without a hint text";
    EXPECT_EQ(bar->GetHintCompent(50, 50), nullptr);
}

TEST_F(ScrollTest, TheHintShowsMinPositionAndMaxCutAtSeventyNineBytes)
{
    CScroll* bar = Bar(CScroll::styleVertical);
    bar->GetRange().SetPosition(3.0f);
    const auto hint = [&] {
        Frame([&] { bar->RenderHint(100, 100); });
        const auto texts = CallsOf(VLDrawKind::Text);
        // A hint that draws no text comes back as an empty string, so the comparison fails instead
        // of the index running past the end.
        return texts.empty() ? std::string() : texts[0].text;
    };
    EXPECT_EQ(hint(), "0.00/3.00/10.00");
    bar->SetHint("Rows");
    EXPECT_EQ(hint(), "Rows:0.00/3.00/10.00");
    // 78 ASCII bytes, then a two-byte character that would be cut in half.
    bar->SetHint((std::string(78, 'a') + "\xB0\xA1").c_str());
    EXPECT_EQ(hint(), std::string(78, 'a')) << "no half character at the cut";
    bar->SetHint(std::string(120, 'b').c_str());
    EXPECT_EQ(hint(), std::string(79, 'b'));
}

TEST_F(ScrollTest, ACopyStepsItsOwnParts)
{
    CScroll* bar = Bar(CScroll::styleVertical);
    auto* copy = static_cast<CScroll*>(bar->Clone());
    EXPECT_NE(copy->GetForwardButton(), bar->GetForwardButton());
    EXPECT_EQ(copy->GetForwardButton()->GetParent(), copy);
    EXPECT_EQ(copy->GetThumb()->GetParent(), copy);
    EXPECT_EQ(copy->GetRange().GetSize(), 58.0f);
    // The click has to reach the copy's own range. A handler still bound to the original would
    // move that bar instead, which the next two checks would catch.
    copy->GetForwardButton()->DoClick();
    EXPECT_EQ(copy->GetRange().GetPosition(), 1.0f);
    EXPECT_EQ(bar->GetRange().GetPosition(), 0.0f);
    EXPECT_EQ(g_changes, 1) << "the copy keeps the owner's callback";
}
