// The multi-line hint box: measuring, centring, keeping on screen, drawing
// with the title's shadow and the two outlines, and the text dump.
#include "GuiFixture.h"

#include "app/DrawRectOutline.h"
#include "gui/draw/CGuiFont.h"
#include "gui/draw/CGuiRender.h"
#include "gui/draw/CHintBox.h"
#include "support/ScopedWorkDir.h"

using namespace GUI;
using Vexlor::VLDrawKind;

namespace {

class HintBoxTest : public GuiFixture {
protected:
    // Expected sizes come from the font itself, so the tests do not depend on the glyph sizes of
    // the machine they run on.
    static int Width(const char* text) { return CGuiFont::I().GetWidth(text); }
    static int Height(const char* text) { return CGuiFont::I().GetHeight(text); }
    CHintBox m_box;
};

} // namespace

TEST_F(HintBoxTest, LinesAreMeasuredBesideTheMouseAndCentredOnlyWhenThereAreSeveral)
{
    m_box.AddLine("Long sword", 0xFFFFFFFF, 2);
    m_box.ReadyForHint(100, 200);
    // The box stands 40 to the right of the mouse and level with it: 100 + 40 is 140.
    EXPECT_EQ(m_box.GetX(), 140);
    EXPECT_EQ(m_box.GetY(), 200);
    EXPECT_EQ(m_box.GetLine(0).x, 0) << "a single line is never centred";
    // The third argument of AddLine is extra height for that line, on top of its text.
    EXPECT_EQ(m_box.GetLine(0).height, 2 + Height("Long sword"));

    m_box.Clear();
    m_box.AddLine("Long sword", 0xFFFFFFFF);
    m_box.AddLine("Atk", 0xFFFFFFFF, 4);
    // The space goes to the line added last: "Atk" has 4 of its own and gets 3 more, which is the
    // 7 in the total height below.
    m_box.AddSpace(3);
    m_box.ReadyForHint(100, 200);
    EXPECT_EQ(m_box.GetWidth(), Width("Long sword"));
    EXPECT_EQ(m_box.GetLine(0).x, 0);
    // The widest line sets the box's width, and a shorter one is moved in by half of what it
    // lacks.
    EXPECT_EQ(m_box.GetLine(1).x, (Width("Long sword") - Width("Atk")) / 2);
    EXPECT_EQ(m_box.GetTotalHeight(), Height("Long sword") + 7 + Height("Atk"));

    m_box.Clear();
    m_box.SetIsCenter(false);
    // A fixed width takes the place of the measured one, and with centring off the shorter line
    // stays at 0.
    m_box.SetFixWidth(300);
    m_box.AddLine("Long sword", 0xFFFFFFFF);
    m_box.AddLine("Atk", 0xFFFFFFFF);
    m_box.ReadyForHint(100, 200);
    EXPECT_EQ(m_box.GetWidth(), 300);
    EXPECT_EQ(m_box.GetLine(1).x, 0);
}

// Near the right edge the box goes to the mouse's left, clear of the item
// and the pointer; only a box too wide for either side is pushed in.
TEST_F(HintBoxTest, NearTheRightEdgeTheBoxGoesLeftOfTheMouseAndNearTheBottomUpButNeverRightOrDown)
{
    const int screenW = CGuiRender::I().GetScreenWidth();
    const int screenH = CGuiRender::I().GetScreenHeight();
    ASSERT_EQ(screenW, 1024);
    m_box.AddLine("Edge of the world", 0xFFFFFFFF);
    m_box.AddLine("second line", 0xFFFFFFFF);
    const int w = Width("Edge of the world");
    const int total = Height("Edge of the world") + Height("second line");
    // The box may reach to 10 short of the right and bottom edges. The second mouse position puts
    // its right side at screenW - 9, one too far, so it changes sides; the third ends exactly at
    // screenW - 10 and stays. Negative positions are left as they are, so -200 gives -160.
    const struct {
        int mouseX, mouseY, x, y;
    } kCases[] = {
        {1000, 760, 1000 - 40 - w, screenH - 10 - total},
        {screenW - 49 - w, 100, screenW - 89 - 2 * w, 100},
        {screenW - 50 - w, screenH - 10 - total, screenW - 10 - w, screenH - 10 - total},
        {-200, -100, -160, -100},
        {10, 10, 50, 10},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.mouseX);
        CHintBox box;
        box.AddLine("Edge of the world", 0xFFFFFFFF);
        box.AddLine("second line", 0xFFFFFFFF);
        box.ReadyForHint(c.mouseX, c.mouseY);
        EXPECT_EQ(box.GetX(), c.x);
        EXPECT_EQ(box.GetY(), c.y);
    }

    // Too wide for the mouse's left as well: pushed in from the right edge.
    m_box.SetFixWidth(screenW - 40);
    // The width is 984. Right of the mouse the box would end at 1124, and on the left it would
    // start at 100 - 40 - 984 = -924, so it is set to 1024 - 10 - 984 = 30.
    m_box.ReadyForHint(100, 100);
    EXPECT_EQ(m_box.GetX(), 30);
}

TEST_F(HintBoxTest, EmptyTextsAddNoLineAndAnEmptyBoxNeitherPlacesNorDraws)
{
    m_box.AddLine("", 0xFFFFFFFF);
    m_box.AddLine(nullptr, 0xFFFFFFFF);
    // With no line to add to, the space is dropped and the box stays empty.
    m_box.AddSpace(5);
    EXPECT_TRUE(m_box.IsEmpty());
    EXPECT_EQ(m_box.GetLine(0).text, "") << "asking past the lines gives an empty line";
    EXPECT_EQ(m_box.GetLastLine().text, "");
    m_box.ReadyForHint(100, 100);
    // ReadyForHint returns early on an empty box, so x keeps its starting 0 and does not become
    // 140.
    EXPECT_EQ(m_box.GetX(), 0);
    Frame([&] { m_box.Render(); });
    EXPECT_TRUE(Calls().empty());
}

TEST_F(HintBoxTest, TheTitleLineHasAnInvertedShadowAndTheBoxTwoOutlines)
{
    m_box.AddLine("Title", 0xFF102030);
    m_box.AddLine("body", 0x80FFFF00);
    // The last argument picks the font; the line is kept in the box although it cannot be measured
    // or drawn.
    m_box.AddLine("bad font", 0xFFFFFFFF, 0, 9);
    m_box.ReadyForHint(100, 200);
    Frame([&] { m_box.Render(); });
    EXPECT_EQ(m_box.GetLine(2).width, 0) << "a line in a font that does not exist measures 0 x 0";

    const auto fills = CallsOf(VLDrawKind::Sprite);
    ASSERT_EQ(fills.size(), 1u);
    EXPECT_EQ(fills[0].colour, CHintBox::kBackground);
    // The background reaches past the text at (140, 200) by 5 on the left, 3 above, 10 on the
    // right and 6 below.
    const int left = 135, top = 197, right = 140 + m_box.GetWidth() + 10, bottom = 200 + m_box.GetTotalHeight() + 6;
    EXPECT_EQ(fills[0].x1, left);
    EXPECT_EQ(fills[0].y1, top);

    const auto texts = CallsOf(VLDrawKind::Text);
    ASSERT_EQ(texts.size(), 3u) << "shadow and title, then the body; the bad font's line is not drawn";
    // The shadow is drawn first so that the title covers it. Its colour turns each of the three
    // colour bytes round and keeps the alpha: 10 20 30 becomes EF DF CF.
    EXPECT_EQ(texts[0].colour, 0xFFEFDFCFu);
    EXPECT_EQ(texts[0].x1, 141);
    EXPECT_EQ(texts[1].colour, 0xFF102030u);
    EXPECT_EQ(texts[1].x1, 140);
    EXPECT_EQ(texts[2].text, "body");
    EXPECT_EQ(texts[2].y1, 200 + m_box.GetLine(0).height);

    const auto lines = CallsOf(VLDrawKind::Line);
    ASSERT_EQ(lines.size(), 8u);
    // The inner outline's four sides come first, then the outer one's, each running top, right,
    // bottom, left. The outer one lies one pixel further out.
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(lines[i].colour, CHintBox::kOutline);
        EXPECT_EQ(lines[4 + i].colour, CHintBox::kOuterOutline);
    }
    EXPECT_EQ(lines[0].x1, left);
    EXPECT_EQ(lines[0].y1, top);
    EXPECT_EQ(lines[1].x1, right);
    EXPECT_EQ(lines[2].y1, bottom);
    EXPECT_EQ(lines[3].x2, left) << "the strip ends where it began";
    EXPECT_EQ(lines[3].y2, top);
    EXPECT_EQ(lines[4].x1, left - 1);
    EXPECT_EQ(lines[5].x1, right + 1);
    EXPECT_EQ(lines[6].y1, bottom + 1);

    m_box.Clear();
    m_box.SetIsTitle(false);
    m_box.AddLine("Title", 0xFF102030);
    m_box.ReadyForHint(100, 200);
    Frame([&] { m_box.Render(); });
    EXPECT_EQ(CallsOf(VLDrawKind::Text).size(), 1u) << "no title: no shadow";
}

TEST_F(HintBoxTest, SaveToFileAppendsTheLinesAndTheSeparator)
{
    m_box.AddLine("Long sword", 0xFFFFFFFF);
    m_box.AddLine("Atk 10", 0xFFFFFFFF);
    // The result is the number of lines written; the separator is not counted.
    EXPECT_EQ(m_box.SaveToFile("hint.txt"), 2);
    EXPECT_EQ(m_box.SaveToFile("hint.txt"), 2);
    const std::string once = "Long sword\nAtk 10\n\n======================================\n\n";
    EXPECT_EQ(testsupport::ReadFile("hint.txt"), once + once);

    CHintBox empty;
    EXPECT_EQ(empty.SaveToFile("empty.txt"), 0);
    EXPECT_EQ(testsupport::ReadFile("empty.txt"), "");
    // A file that cannot be opened gives 0 just like an empty box, so only the error log tells the
    // two apart.
    EXPECT_EQ(m_box.SaveToFile("no/such/folder/hint.txt"), 0);
    EXPECT_NE(ReadLog("error").find("no/such/folder/hint.txt"), std::string::npos);
}

TEST_F(HintBoxTest, RectOutlinesNeedAScreen)
{
    // Called outside a frame: a started application is enough for the outline to be drawn, and
    // after Stop the function reports false.
    EXPECT_TRUE(DrawRectOutline(1, 2, 3, 4, 0xFFFFFFFF));
    Stop();
    EXPECT_FALSE(DrawRectOutline(1, 2, 3, 4, 0xFFFFFFFF));
}
