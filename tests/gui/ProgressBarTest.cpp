// Progress bars: the cut bar frame, the vertical bar growing from the
// bottom, the animated strip, the timed fill on driven ticks, the hint and
// the mouse.
#include "GuiFixture.h"

#include "gui/controls/CProgressBar.h"

#include <algorithm>
#include <string>
#include <vector>

using namespace GUI;
using Vexlor::VLDrawKind;

namespace {

// Counts the finished timed fills. SetUp sets it back to 0, as it does the press position below.
int g_arrived = 0;
// The x of the last press reported; 0 means that none has come, since the bars lie further right.
int g_pressX = 0;

} // namespace

// The form at (100, 100) and the bar at (10, 20) in it put each bar's top left corner at (110,
// 120) on the screen.
class ProgressBarTest : public GuiFixture {
protected:
    void SetUp() override
    {
        Start(800, 600);
        g_arrived = 0;
        g_pressX = 0;
        Texture("texture/test/bar.tga", 128, 128, 0xffffffff);
        m_form = MakeForm("frmBars", 100, 100, 300, 200);
    }

    // A w x h bar whose frames are the same w x h texels of the picture.
    CProgressBar* Bar(int style, int w, int h)
    {
        auto* bar = new CProgressBar(*m_form, style);
        bar->SetPos(10, 20);
        bar->SetSize(w, h);
        bar->AddToForm();
        // Frame 0 is the background and frame 1 the bar that is cut to the value.
        for (int frame = 0; frame < 2; ++frame)
            EXPECT_TRUE(bar->GetImage()->LoadImage("texture/test/bar.tga", w, h, frame, 0, 0));
        bar->Init();
        bar->SetRange(0.0f, 100.0f);
        bar->Refresh();
        return bar;
    }

    // Draws the hint in a frame of its own and returns its first text, or an empty string when
    // nothing was written.
    std::string Hint(CProgressBar* bar)
    {
        Frame([&] { bar->RenderHint(0, 0); });
        const auto texts = CallsOf(VLDrawKind::Text);
        return texts.empty() ? std::string() : texts[0].text;
    }

    CForm* m_form = nullptr;
};

TEST_F(ProgressBarTest, AVerticalBarShowsTheBottomOfItsPictureGrowingUpwards)
{
    CProgressBar* bar = Bar(CProgressBar::styleVertical, 20, 100);
    EXPECT_EQ(bar->GetRange().GetSize(), 100.0f);
    // A quarter of the range leaves 25 of the 100 rows, and the cut takes the upper 75 away. So
    // both the place on the screen and the source start 75 lower, and the bottom edge stays put.
    bar->SetPosition(25.0f);
    const stGuiFrame* frame = bar->GetImage()->GetImage(1);
    EXPECT_EQ(frame->nHeight, 25);
    EXPECT_EQ(frame->nY, 75);
    Frame([&] { bar->Render(); });
    const auto sprites = CallsOf(VLDrawKind::Sprite);
    ASSERT_EQ(sprites.size(), 2u);
    EXPECT_EQ(sprites[0].y1, 120) << "the background at the top";
    EXPECT_EQ(sprites[1].y1, 120 + 75);
    EXPECT_EQ(sprites[1].y2, 120 + 100);
    EXPECT_EQ(sprites[1].srcTop, 75.0f);
}

TEST_F(ProgressBarTest, AHorizontalBarCutsItsFrameToTheValue)
{
    CProgressBar* bar = Bar(CProgressBar::styleHorizontal, 80, 10);
    // 40 of 100 on a bar 80 wide is 32 pixels.
    bar->SetPosition(40.0f);
    EXPECT_EQ(bar->GetImage()->GetImage(1)->nWidth, 32);
    // A value past the range is held at its upper end, which also keeps the cut within the frame.
    bar->SetPosition(300.0f);
    EXPECT_EQ(bar->GetPosition(), 100.0f);
    EXPECT_EQ(bar->GetImage()->GetImage(1)->nWidth, 80);
    bar->SetStyle(2);
    EXPECT_EQ(bar->GetStyle(), CProgressBar::styleHorizontal) << "only 0 and 1";

    // A range of size 0 has no share to work out; the bar then counts as empty, in the picture and
    // in the hint.
    bar->SetRange(0.0f, 0.0f);
    EXPECT_EQ(bar->GetImage()->GetImage(1)->nWidth, 0) << "an empty range shows no bar";
    Frame([&] { bar->Render(); });
    const auto sprites = CallsOf(VLDrawKind::Sprite);
    ASSERT_FALSE(sprites.empty());
    EXPECT_EQ(sprites[0].x2 - sprites[0].x1, 80) << "the background still draws";
    bar->SetHint("HP");
    EXPECT_EQ(Hint(bar), "HP:0.00%") << "and hints 0 %";
}

TEST_F(ProgressBarTest, TheStripBarGrowsInSteps)
{
    CProgressBar* bar = Bar(CProgressBar::styleHorizontal, 123, 15);
    bar->SetStripMode(2);
    // The strip is scaled and not cut: srcRight stays at the whole 123 texels while scaleX follows
    // the value in steps. Both 5 and 10 still show nothing, and only 100 reaches the full width.
    const struct {
        float position, scale;
    } kCases[] = {{5.0f, 0.0f}, {10.0f, 0.0f}, {30.0f, 0.15f}, {50.0f, 0.45f}, {90.0f, 0.9f}, {100.0f, 1.0f}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.position);
        bar->SetPosition(c.position);
        Frame([&] { bar->Render(); });
        const auto sprites = CallsOf(VLDrawKind::Sprite);
        ASSERT_EQ(sprites.size(), 2u);
        EXPECT_FLOAT_EQ(sprites[1].scaleX, c.scale);
        EXPECT_EQ(sprites[1].srcRight, 123.0f);
    }
}

TEST_F(ProgressBarTest, TheStripRunsThroughItsRowsFourFramesEachAndStartsAgain)
{
    CProgressBar* bar = Bar(CProgressBar::styleHorizontal, 123, 15);
    bar->SetStripMode(2);
    bar->SetPosition(50.0f);
    // The strip's place is shared by every strip bar and goes on from where
    // the last one left it: two turns of 81 frames hold one whole turn.
    constexpr int kTurn = CProgressBar::kStripCounterMax + 1;
    Frame([&] {
        for (int i = 0; i < 2 * kTurn; ++i)
            bar->Render();
    });
    const auto sprites = CallsOf(VLDrawKind::Sprite);
    ASSERT_EQ(sprites.size(), 4u * kTurn) << "the background and the strip each time";
    std::vector<int> rows;
    // Each Render makes two sprites, so the odd places hold the strip. Rows are 15 texels high,
    // and srcTop / 15 gives the row.
    for (size_t i = 1; i < sprites.size(); i += 2)
        rows.push_back(static_cast<int>(sprites[i].srcTop) / 15);
    // 81 frames are 20 rows of four and one frame of row 20, so a 20 followed by a 0 is where a
    // turn ends.
    const auto last = std::adjacent_find(rows.begin(), rows.end(), [](int a, int b) { return a == kTurn / 4 && b == 0; });
    ASSERT_TRUE(last != rows.end()) << "row 20 comes last, for one frame";
    // The first such place is at most 81 frames in, so of the 162 drawn at least one whole turn of
    // 81 is left from here.
    const auto start = last + 1;
    ASSERT_GE(rows.end() - start, kTurn);
    for (int frame = 0; frame < kTurn; ++frame)
        EXPECT_EQ(start[frame], frame / 4) << "frame " << frame;
}

TEST_F(ProgressBarTest, ATimedFillRunsOnTheTickAndReportsOnce)
{
    CProgressBar* bar = Bar(CProgressBar::styleHorizontal, 80, 10);
    bar->evtTimeArrive = [](CGuiData*) { ++g_arrived; };
    m_tick = 10000;
    // Start takes the current tick as its beginning, and no frame has passed on the new m_tick
    // yet.
    CGameApp::SetCurTick(m_tick);
    bar->Start(1000);
    EXPECT_TRUE(bar->IsRunning());
    // m_tick stands one below the time wanted: with 10499 the bar counts 500 of its 1000 ms, half
    // of the range, and with 10999 below it has arrived.
    m_tick = 10499;
    Frame([&] { bar->Render(); });
    EXPECT_FLOAT_EQ(bar->GetPosition(), 50.0f);
    EXPECT_EQ(g_arrived, 0);
    m_tick = 10999;
    Frame([&] { bar->Render(); });
    EXPECT_EQ(g_arrived, 1);
    EXPECT_FALSE(bar->IsRunning());
    Frame([&] { bar->Render(); });
    EXPECT_EQ(g_arrived, 1) << "once";

    bar->Start(1000);
    Frame([&] { bar->Render(); });
    // A time of 0 cancels the running fill. The 5000 ms that follow would have finished it, so a
    // report still pending would show.
    bar->Start(0);
    EXPECT_FALSE(bar->IsRunning());
    m_tick += 5000;
    Frame([&] { bar->Render(); });
    EXPECT_EQ(g_arrived, 1) << "a cancelled fill reports nothing";

    // A callback that starts the next fill keeps it.
    bar->evtTimeArrive = [](CGuiData* sender) {
        ++g_arrived;
        static_cast<CProgressBar*>(sender)->Start(500);
    };
    // The fill of 100 ms ends in the next frame, and its callback starts one of 500 ms. The bar
    // must not stop itself after the callback, or the new fill would be lost.
    bar->Start(100);
    m_tick += 200;
    Frame([&] { bar->Render(); });
    EXPECT_EQ(g_arrived, 2);
    EXPECT_TRUE(bar->IsRunning());
}

TEST_F(ProgressBarTest, TheHintShowsAPercentageOrTheValueAndTheRange)
{
    CProgressBar* bar = Bar(CProgressBar::styleHorizontal, 80, 10);
    bar->SetRange(0.0f, 10.0f);
    // 3.7 of 10 is 37 %. In the other style the value is cut to a whole number, 3, and not
    // rounded.
    bar->SetPosition(3.7f);
    bar->SetHint("SP");
    EXPECT_EQ(Hint(bar), "SP:37.00%");
    bar->SetHintStyle(0);
    EXPECT_EQ(Hint(bar), "SP:3/10");
    // The whole hint holds at most 79 characters, so a long caption leaves no room for the value.
    bar->SetHint(std::string(100, 'x').c_str());
    EXPECT_EQ(Hint(bar), std::string(79, 'x'));
}

TEST_F(ProgressBarTest, OnlyAMouseActiveBarTakesTheMouse)
{
    CProgressBar* bar = Bar(CProgressBar::styleHorizontal, 80, 10);
    bar->evtMouseDown = [](CGuiData*, int x, int, uint32_t) { g_pressX = x; };
    // The point lies inside the bar, which covers (110, 120) to (190, 130), so only the missing
    // mouse flag can refuse it.
    EXPECT_FALSE(bar->MouseRun(150, 125, kPress));
    bar->SetIsMouseActive(true);
    EXPECT_TRUE(bar->MouseRun(150, 125, kMove));
    EXPECT_EQ(g_pressX, 0);
    EXPECT_TRUE(bar->MouseRun(150, 125, kPress));
    EXPECT_EQ(g_pressX, 150);
    EXPECT_FALSE(bar->MouseRun(50, 50, kPress));
    auto* copy = static_cast<CProgressBar*>(bar->Clone());
    // The copy keeps the place as well, and x is 151 this time so that its press can be told from
    // the one before.
    EXPECT_TRUE(copy->MouseRun(151, 125, kPress)) << "copies keep the flag and the callback";
    EXPECT_EQ(g_pressX, 151);
}
