// Text with faces: "#" and two digits show a registered face in place of the
// code, drawn where the code stands; everything else stays text.
#include "GuiFixture.h"

#include "base/StringSet.h"
#include "gui/controls/CGraph.h"
#include "gui/draw/CGuiFont.h"
#include "gui/draw/CTextParse.h"

#include <memory>

using namespace GUI;
using Vexlor::VLDrawKind;

namespace {

constexpr uint32_t kColor = 0xFFFFFF00;

// Each test registers faces in its own parser, renders a text in one frame and reads the recorded
// text and sprite calls back.
class TextParseTest : public GuiFixture {
protected:
    void SetUp() override
    {
        GuiFixture::SetUp();
        Texture("texture/faces.tga", 16, 8, 0xFF40A0FF);
    }
    // A face of two 8 x 8 frames, registered under the index.
    CGraph* AddFace(int index)
    {
        // The fixture owns the graphs and the parser gets a raw pointer; through unique_ptr that
        // pointer stays valid when the vector grows.
        m_faces.push_back(std::make_unique<CGraph>("texture/faces.tga", 8, 8, 0, 0, 2));
        m_parse.AddFace(index, m_faces.back().get());
        return m_faces.back().get();
    }
    void Render(const char* text, int align = 0, int height = 0)
    {
        Frame([&] { m_parse.Render(text, kX, kY, kColor, align, height); });
    }
    // Gives a readable count such as "(2 texts)" unless exactly one text was drawn, so a
    // comparison with the expected string fails instead of indexing an empty list.
    std::string DrawnText() const
    {
        const auto texts = CallsOf(VLDrawKind::Text);
        return texts.size() == 1 ? texts[0].text : "(" + std::to_string(texts.size()) + " texts)";
    }
    // Measures with the GUI font, so expected positions follow the font rather than fixed pixel
    // numbers.
    static int Width(const char* text) { return CGuiFont::I().GetWidth(text); }

    static constexpr int kX = 100;
    static constexpr int kY = 50;
    CTextParse m_parse;
    std::vector<std::unique_ptr<CGraph>> m_faces;
};

} // namespace

TEST_F(TextParseTest, AFaceCodeShowsItsFaceWhereTheCodeStandsAndLeavesThreeSpaces)
{
    CGraph* face = AddFace(7);
    Render("a#07b");
    // The three bytes of the code become three spaces, which keeps the "b" behind the face.
    EXPECT_EQ(DrawnText(), "a   b");
    const auto sprites = CallsOf(VLDrawKind::Sprite);
    ASSERT_EQ(sprites.size(), 1u);
    EXPECT_EQ(sprites[0].x1, kX + Width("a"));
    EXPECT_EQ(sprites[0].y1, kY);
    EXPECT_EQ(sprites[0].x2 - sprites[0].x1, CTextParse::kFaceWidth);
    EXPECT_EQ(sprites[0].y2 - sprites[0].y1, CTextParse::kFaceHeight);
    EXPECT_EQ(face->GetImage()->GetFrame(), 1) << "a face steps one frame per draw";
    // The face steps from frame 0 to frame 1 before it is drawn, and with frames 8 wide that one
    // starts at 1 * 8 = 8.
    EXPECT_EQ(sprites[0].srcLeft, 8.0f) << "the frame after the step is drawn";
}

TEST_F(TextParseTest, CodesWithoutARegisteredFaceStayText)
{
    AddFace(7);
    // Face 7 is registered so that the last text stays plain only because 0x81 takes the "#" as
    // its second byte, which leaves "07" without a marker.
    const char* const kTexts[] = {
        "#7x",     // a letter for the second digit
        "ab#7",    // a single digit at the end
        "#",       // the marker alone
        "#08",     // no face 8
        "\x81#07", // the marker as the trail byte of a double-byte character
    };
    for (const char* text : kTexts) {
        SCOPED_TRACE(text);
        Render(text);
        EXPECT_EQ(DrawnText(), text);
        EXPECT_TRUE(CallsOf(VLDrawKind::Sprite).empty());
    }
}

TEST_F(TextParseTest, FacesAfterDoubleByteTextAndAfterOtherFacesLineUpWithTheirGaps)
{
    AddFace(1);
    CGraph* twice = AddFace(2);
    Render("\xD6\xD0#01#02#02");
    // Three codes of three bytes leave nine spaces after the double-byte character.
    EXPECT_EQ(DrawnText(), "\xD6\xD0         ");
    const auto sprites = CallsOf(VLDrawKind::Sprite);
    ASSERT_EQ(sprites.size(), 3u);
    const int lead = Width("\xD6\xD0");
    EXPECT_EQ(sprites[0].x1, kX + lead);
    EXPECT_EQ(sprites[1].x1, kX + Width("\xD6\xD0#01"));
    EXPECT_EQ(sprites[1].x1, kX + lead + Width("   ")) << "the fonts draw '#', digits and space equally wide";
    EXPECT_EQ(sprites[2].x1, kX + lead + Width("      "));
    // Both occurrences share one graph of two frames, so it goes from 0 to 1 and back to 0.
    EXPECT_EQ(twice->GetImage()->GetFrame(), 0) << "a face that occurs twice steps twice";
}

TEST_F(TextParseTest, VerticalAlignmentMovesTheTextButNotTheFaces)
{
    AddFace(7);
    // The expected offsets use the height of the fixed sample line, not that of the rendered text.
    const int h = CGuiFont::I().GetHeight(g_StringSet.GetString(CTextParse::kSampleLineText));
    ASSERT_GT(h, 4);
    // 1 centres, 2 sets to the bottom, 0 and the unknown 3 stay at the top. With h = 12 and height
    // 40 the text is at 50 + 14 = 64 when centred and at 50 + 28 = 78 at the bottom.
    const struct {
        int align, height, textY;
    } kCases[] = {{0, 40, kY}, {1, 40, kY + (40 - h) / 2}, {2, 40, kY + 40 - h}, {1, 4, kY + (4 - h) / 2}, {3, 40, kY}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.align * 100 + c.height);
        Render("#07 hi", c.align, c.height);
        const auto texts = CallsOf(VLDrawKind::Text);
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts[0].y1, c.textY);
        ASSERT_EQ(CallsOf(VLDrawKind::Sprite).size(), 1u);
        EXPECT_EQ(CallsOf(VLDrawKind::Sprite)[0].y1, kY);
    }
    Render("hi", 1, 4);
    EXPECT_LT(CallsOf(VLDrawKind::Text)[0].y1, kY) << "a low area moves the text up";
}

TEST_F(TextParseTest, RenderScaleLaysOutTheSameWayAndScalesOnlyTheText)
{
    AddFace(7);
    Frame([&] { m_parse.RenderScale("a#07b", kX, kY, kColor, 2.0f); });
    const auto texts = CallsOf(VLDrawKind::Text);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, "a   b");
    EXPECT_EQ(texts[0].y1, kY);
    EXPECT_GT(texts[0].y2 - texts[0].y1, CGuiFont::I().GetHeight("a   b"));
    const auto sprites = CallsOf(VLDrawKind::Sprite);
    ASSERT_EQ(sprites.size(), 1u);
    EXPECT_EQ(sprites[0].x1, kX + Width("a"));
    EXPECT_EQ(sprites[0].x2 - sprites[0].x1, CTextParse::kFaceWidth);
}

TEST_F(TextParseTest, TheFirstRegistrationOfAnIndexStaysAndANegativeOneIsLoggedAndKept)
{
    // AddFace returns the graph it has just made even if the parser keeps an earlier one, so the
    // first pointer must be saved for the comparison.
    CGraph* first = AddFace(3);
    AddFace(3);
    EXPECT_EQ(m_parse.GetFace(3), first);
    EXPECT_EQ(m_parse.GetFaceCount(), 1);
    CGraph* negative = AddFace(-1);
    EXPECT_EQ(m_parse.GetFace(-1), negative);
    EXPECT_EQ(m_parse.GetFaceCount(), 2);
    EXPECT_NE(ReadLog("error").find("[MSG]CTextParse::AddFace(-1) error"), std::string::npos);
    EXPECT_EQ(m_parse.GetFace(4), nullptr);
}

TEST(CTextParse, FaceIndexesAreTwoLeadingDigits)
{
    // Only the first two characters count, so "123" gives 12; a letter among them or a shorter
    // text gives -1.
    const struct {
        const char* code;
        int index;
    } kCases[] = {{"07", 7}, {"99", 99}, {"00", 0}, {"123", 12}, {"7x", -1}, {"x7", -1}, {"7", -1}, {"", -1}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(CTextParse::_GetFaceIndex(c.code), c.index);
    }
}
