// The chat memo: markup runs, faces by number and name, line breaks at the
// width, the line limit, and the view following the newest line.
#include "GuiFixture.h"

#include "gui/controls/CFaceImage.h"
#include "gui/controls/CGraph.h"
#include "gui/controls/CRichMemo.h"
#include "gui/controls/CScroll.h"
#include "gui/draw/CGuiFont.h"
#include "gui/draw/CTextParse.h"

#include <algorithm>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

using namespace GUI;
using Vexlor::VLDrawKind;

namespace {

constexpr uint32_t kBlack = 0xFF000000;
constexpr uint32_t kRed = 0xFFFF0000;
// The colour index of black text.
constexpr uint8_t kBlackText = 1;

// A text run's (text, colour), or a face's ("face", its address).
using RichRun = std::tuple<std::string, uintptr_t>;

// Gives each test a chat memo on a form and a face table of its own. The table is the global
// g_TextParse, so SetUp saves it and TearDown puts it back, or later tests in the same process
// would see these faces.
class RichMemoTest : public GuiFixture {
protected:
    void SetUp() override
    {
        GuiFixture::SetUp();
        m_savedParse = g_TextParse;
        g_TextParse = CTextParse{};
        // Numbers 0 to 12 exist, which the markup cases depend on: 12 is the highest face that is
        // found, while 99 and 42 are missing from this table.
        for (int i = 0; i < 13; ++i) {
            m_faces.push_back(std::make_unique<CGraph>("texture/ui/frame.tga", 4, 4, 0, 0, 1));
            m_faces.back()->GetImage()->SetScale(18, 18);
            g_TextParse.AddFace(i, m_faces.back().get());
        }
        // The width and height of one letter in font 0. The tests reckon line breaks and text
        // positions in these units instead of fixed pixels, so they rely on letters of equal
        // width.
        CGuiFont::I().GetFontSize(0, "a", m_w, m_h);
        m_form = MakeForm("frmChat", 100, 100, 400, 400);
        m_memo = MakeControl<CRichMemo>(m_form, "memChat", 10, 10, 300, 200, false);
        m_memo->GetScroll()->SetSize(16, 200);
        m_memo->Init();
    }
    void TearDown() override
    {
        GuiFixture::TearDown();
        // g_TextParse holds raw pointers to the graphs in m_faces. Restoring it here drops them
        // before the fixture's destructor frees the graphs.
        g_TextParse = m_savedParse;
    }

    // The runs of the lines a message's text made (the sender's line left out).
    std::vector<std::vector<RichRun>> TextRuns(const std::string& text)
    {
        // Starts from an empty memo, so a test can call this repeatedly and still count only the
        // lines of its own text.
        m_memo->Init();
        m_memo->AddText("", text.c_str(), kBlackText, 0);
        std::vector<std::vector<RichRun>> lines;
        bool sender = true;
        for (const auto& line : m_memo->GetLines()) {
            // True only on the first pass: the sender has a line of its own even when the name is
            // empty, as it is here.
            if (std::exchange(sender, false))
                continue;
            std::vector<RichRun> runs;
            // A face is compared by the address of its graph, so a wrong face fails as surely as a
            // missing one; for a face the part's colour is not checked.
            for (const stRichPart& part : line->parts)
                runs.emplace_back(part.pFace ? "face" : part.strText,
                                  part.pFace ? reinterpret_cast<uintptr_t>(part.pFace) : part.dwColor);
            lines.push_back(runs);
        }
        return lines;
    }
    RichRun Face(int i) const { return {"face", reinterpret_cast<uintptr_t>(m_faces[static_cast<size_t>(i)].get())}; }

    CTextParse m_savedParse;
    std::vector<std::unique_ptr<CGraph>> m_faces;
    int m_w = 0;
    int m_h = 0;
    CForm* m_form = nullptr;
    CRichMemo* m_memo = nullptr;
};

TEST_F(RichMemoTest, MarkupMakesColouredRunsAndFaces)
{
    CGraph star("texture/ui/frame.tga", 4, 4, 0, 0, 1);
    // 42 lies past the shared table's numbers, so this face can only be found through the memo's
    // own list.
    m_memo->GetFaceList()->AddImage("42", &star);
    // Two characters past the limit, so the name cannot pass as a face and its letters must come
    // out as plain text without the angle brackets.
    const std::string longName(CRichMemo::kMaxFaceName + 2, 'k');
    const struct {
        const char* name;
        std::string text;
        std::vector<RichRun> runs;
    } kCases[] = {
        {"span", "Hi <rthere>!", {{"Hi ", kBlack}, {"there", kRed}, {"!", kBlack}}},
        {"closed at once", "a<r>b", {{"a", kBlack}, {"b", kRed}}},
        {"empty close", "<rA</>B", {{"A", kRed}, {"", kRed}, {"B", kBlack}}},
        {"face by number", "x</12>y", {{"x", kBlack}, Face(12), {"y", kBlack}}},
        {"no such face", "x</99>y", {{"x", kBlack}, {"", kBlack}, {"y", kBlack}}},
        {"name without digits", "</ab>", {Face(0)}},
        {"named face past the numbered ones", "</42>", {{"face", reinterpret_cast<uintptr_t>(&star)}}},
        {"unclosed face", "</7", {{"/7", kBlack}}},
        {"other letter", "<x", {{"x", kBlack}}},
        {"name too long", "</" + longName + ">", {{"/" + longName, kBlack}}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        const auto lines = TextRuns(c.text);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0], c.runs);
    }
    EXPECT_EQ(TextRuns("a<nb").size(), 2u) << "<n breaks the line";
}

TEST_F(RichMemoTest, ALongTextBreaksAtTheCharacterThatNoLongerFits)
{
    // Text starts 2 pixels in; ten letters fit before the right limit.
    m_memo->SetSize(2 + 10 * m_w, 200);
    // The tenth character is the i of the second word, so the break falls inside the word: lines
    // do not wrap at spaces.
    const auto lines = TextRuns("abcde fghij klmno");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], (std::vector<RichRun>{{"abcde fghi", kBlack}}));
    EXPECT_EQ(lines[1], (std::vector<RichRun>{{"j klmno", kBlack}}));

    const std::string wide = "\xC4\xE3\xBA\xC3";
    // Nine letters leave one letter's width. The first two-byte character stays on the line
    // although its second byte goes past the tenth place; the next character moves down whole,
    // never split between its bytes.
    const auto wideLines = TextRuns(std::string(9, 'a') + wide);
    ASSERT_EQ(wideLines.size(), 2u) << "a two-byte character needs two pixels before the limit";
    EXPECT_EQ(wideLines[0], (std::vector<RichRun>{{std::string(9, 'a') + "\xC4\xE3", kBlack}}));
    EXPECT_EQ(wideLines[1], (std::vector<RichRun>{{"\xBA\xC3", kBlack}}));

    // The limit now lies left of where text starts, so nothing ever fits. Each letter must still
    // be placed on a line, giving three lines for three letters.
    m_memo->SetSize(1, 200);
    EXPECT_EQ(TextRuns("abc").size(), 3u) << "a memo narrower than a letter still shows every letter";
}

TEST_F(RichMemoTest, TheLineLimitDropsOnlyTheOldestLineBeforeAMessage)
{
    // A message adds two lines, sender and text, so twenty messages reach the limit exactly. The
    // next one drops one line and adds two: 40 - 1 + 2 = 41, so the count may end one above the
    // limit.
    m_memo->SetMaxLine(40);
    for (int i = 0; i < 20; ++i)
        m_memo->AddText(("s" + std::to_string(i)).c_str(), "text", kBlackText, 0);
    ASSERT_EQ(m_memo->GetLines().size(), 40u);
    m_memo->AddText("last", "words", kBlackText, 0);
    ASSERT_EQ(m_memo->GetLines().size(), 41u);
    EXPECT_EQ(m_memo->GetLines().front()->parts[0].strText, "text") << "only the first sender line went";
    EXPECT_EQ(m_memo->GetLines().back()->parts[0].strText, "words");
}

TEST_F(RichMemoTest, TheNewestLineShowsAtTheBottomInItsColours)
{
    m_memo->SetClipRect({1, 1, 15, 10});
    for (int i = 0; i < 30; ++i)
        m_memo->AddText("Kip", ("line " + std::to_string(i)).c_str(), kBlackText, 0);
    m_memo->AddText("Kip", "<r>Hi", kBlackText, 0);
    // The memo scrolls to the end on its own as messages arrive; the test never moves the bar.
    const float max = m_memo->GetScroll()->GetRange().GetMax();
    EXPECT_GT(max, 0.0f);
    EXPECT_EQ(m_memo->GetScroll()->GetRange().GetPosition(), max);

    Frame([&] { m_memo->Render(); });
    const auto texts = CallsOf(VLDrawKind::Text);
    const auto last = std::find_if(texts.begin(), texts.end(), [](const auto& call) { return call.text == "Hi"; });
    ASSERT_NE(last, texts.end());
    EXPECT_EQ(last->colour, kRed) << "<r> colours what follows it";
    // The form's 100 plus the memo's 10 give 110, then come the clip rectangle's left margin of 1
    // and the text's indent of 2.
    EXPECT_EQ(last->x1, 110 + 1 + 2);
    // The last line ends where the view's height less both margins ends.
    EXPECT_EQ(last->y1, 110 + (200 - 1 - 10) - m_h);
    int senders = 0;
    for (const auto& call : texts)
        senders += call.text == "Kip" && call.colour == 0xFF0000FF;
    EXPECT_GT(senders, 0);
}

TEST_F(RichMemoTest, CopiesGetTheSettingsAndAFaceListOfTheirOwn)
{
    m_memo->SetClipRect({1, 2, 3, 4});
    m_memo->SetMaxLine(7);
    // Puts lines in the source, so that the copy's empty list shows that settings are copied but
    // messages are not.
    m_memo->AddText("a", "b", 0, 0);
    auto* copy = static_cast<CRichMemo*>(m_memo->Clone());
    EXPECT_EQ(copy->GetMaxLine(), 7);
    EXPECT_EQ(copy->GetClipRect().bottom, 4);
    EXPECT_TRUE(copy->GetLines().empty());
    EXPECT_NE(copy->GetFaceList(), m_memo->GetFaceList());
    // A form is not a rich memo, so copying from it must be refused.
    EXPECT_FALSE(copy->CopyFrom(m_form));
    EXPECT_EQ(CRichMemo::GetColor(2), 0xFFFF0000u);
    EXPECT_EQ(CRichMemo::GetColor(9), 0xFF233413u);
}

} // namespace
