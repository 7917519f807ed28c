// The IME box fed by an input method of the test's own, with the messages
// going through the form manager as the application hands them on.
#include "GuiFixture.h"

#include "base/StringSet.h"
#include "gui/core/CFormMgr.h"
#include "gui/core/CImeInput.h"
#include "gui/draw/CGuiRender.h"
#include "platform/InputMethod.h"
#include "platform/WinMsg.h"

using GUI::CImeInput;
using Vexlor::VLDrawKind;

namespace {

// Answers with whatever its fields hold when it is asked. A test changes the fields first and then
// sends the message that makes the box read them, so a changed field alone shows nothing.
class TestInputMethod : public platform::InputMethod {
public:
    std::string GetDescription(intptr_t layout) override
    {
        // Kept so that a test can check which layout the box passed on from the message.
        lastLayout = layout;
        return description;
    }
    std::string GetCompositionString() override { return composition; }
    bool GetCandidateList(platform::CandidateList& list) override
    {
        if (!hasCandidates)
            return false;
        list = candidates;
        return true;
    }

    std::string description;
    std::string composition;
    bool hasCandidates = false;
    platform::CandidateList candidates;
    intptr_t lastLayout = 0;
};

// The box is one object for the whole process: each test starts it from
// nothing in full screen and leaves it as the renderer had it.
class CImeInputTest : public GuiFixture {
protected:
    void SetUp() override
    {
        Start(800, 600);
        platform::SetInputMethod(&m_ime);
        // The form manager hands the messages on and draws the box.
        GUI::CFormMgr::I().SetEnabled(true);
        // The top byte of the text colour is its alpha, so this puts the box back to its default
        // opacity.
        CImeInput::I().SetAlpha(CImeInput::kTextColor >> 24);
        // Full screen has to come before the messages below, because the box ignores them in
        // window mode.
        CImeInput::I().SetScreen(true, 800, 600);
        // The test's method is still blank here, so these three make the box read an empty name,
        // composition and candidate list. They also clear what a test that ended in window mode
        // left behind, since the messages in TearDown have no effect there.
        Send(platform::WM_INPUTLANGCHANGEREQUEST);
        Send(platform::WM_IME_COMPOSITION);
        Send(platform::WM_IME_NOTIFY, platform::IMN_CHANGECANDIDATE);
    }
    void TearDown() override
    {
        // The fields are blanked before the messages, so that the box reads nothing back and
        // forgets this test's texts.
        m_ime = TestInputMethod{};
        Send(platform::WM_INPUTLANGCHANGEREQUEST);
        Send(platform::WM_IME_COMPOSITION);
        Send(platform::WM_IME_NOTIFY, platform::IMN_CHANGECANDIDATE);
        CImeInput::I().SetAlpha(CImeInput::kTextColor >> 24);
        CImeInput::I().SetScreen(GUI::CGuiRender::I().IsFullScreen(), GUI::CGuiRender::kDesignWidth,
                                 GUI::CGuiRender::kDesignHeight);
        // The method is a member of the fixture and goes away with it, so the platform must let go
        // of it first; the messages above still needed it.
        platform::SetInputMethod(nullptr);
        GuiFixture::TearDown();
    }

    // As the application passes a message it does not know itself.
    void Send(uint32_t message, uintptr_t wparam = 0, intptr_t lparam = 0)
    {
        // The form manager reports a message as not taken even when the box has used it, so the
        // application goes on handling it.
        EXPECT_FALSE(GUI::CFormMgr::I().OnMessage(message, wparam, lparam));
    }

    // Count and strings are given apart from each other, so a case can claim more or fewer entries
    // than it hands over.
    void Candidates(uint32_t count, uint32_t selection, uint32_t pageStart, uint32_t pageSize,
                    std::vector<std::string> strings)
    {
        m_ime.hasCandidates = true;
        m_ime.candidates = platform::CandidateList{count, selection, pageStart, pageSize, std::move(strings)};
        Send(platform::WM_IME_NOTIFY, platform::IMN_OPENCANDIDATE);
    }

    TestInputMethod m_ime;
};

// Single letters from "a" on, so that a candidate's text shows its index: index 12 is "m". Beyond
// 26 they would no longer be letters.
std::vector<std::string> Letters(int n)
{
    std::vector<std::string> v;
    for (int i = 0; i < n; ++i)
        v.emplace_back(1, static_cast<char>('a' + i));
    return v;
}

} // namespace

TEST_F(CImeInputTest, TheBoxStandsRightOfTheCaretInsideTheScreen)
{
    CImeInput& ime = CImeInput::I();
    ime.SetPos(5000, 5000);
    // The box stands 10 right of the caret, so 100 gives 110. On the 800 x 600 screen it stops at
    // 650 and 300, which leaves 150 and 300 for the box.
    EXPECT_EQ(ime.GetX(), 650);
    EXPECT_EQ(ime.GetY(), 300);
    ime.SetPos(100, 40);
    EXPECT_EQ(ime.GetX(), 110);
    EXPECT_EQ(ime.GetY(), 40);
}

TEST_F(CImeInputTest, InWindowModeTheMessagesChangeNothingAndAreNotTaken)
{
    CImeInput& ime = CImeInput::I();
    m_ime.description = "\xCE\xA2\xC8\xED\xC6\xB4\xD2\xF4";
    m_ime.composition = "wei";
    Send(platform::WM_INPUTLANGCHANGEREQUEST);
    Send(platform::WM_IME_COMPOSITION);
    Candidates(2, 0, 0, 9, {"x", "y"});
    // The texts so far were read in full screen. From here on the method answers differently, so a
    // box that still read it in window mode would show the new words.
    const std::string name = ime.GetName();
    ime.SetScreen(false, 800, 600);
    m_ime.description = "other";
    m_ime.composition = "ruan";
    m_ime.candidates.strings = {"z", "w"};
    for (uint32_t message : {platform::WM_INPUTLANGCHANGEREQUEST, platform::WM_IME_COMPOSITION,
                             platform::WM_IME_NOTIFY}) {
        SCOPED_TRACE(message);
        EXPECT_FALSE(ime.OnMessage(message, platform::IMN_CHANGECANDIDATE, 0));
        Send(message, platform::IMN_CHANGECANDIDATE);
    }
    EXPECT_EQ(ime.GetName(), name);
    EXPECT_EQ(ime.GetComposition(), "wei");
    EXPECT_EQ(ime.GetCandidates(), " 1:x\n 2:y\n");
    ime.SetScreen(true, 800, 600);
    // Back in full screen the same message is taken and the new composition is read; a key message
    // is still left to others.
    EXPECT_TRUE(ime.OnMessage(platform::WM_IME_COMPOSITION, 0, 0));
    EXPECT_EQ(ime.GetComposition(), "ruan");
    EXPECT_FALSE(ime.OnMessage(platform::WM_KEYDOWN, 0, 0));
}

TEST_F(CImeInputTest, CandidateLinesRunFromTheSelectionToThePageEnd)
{
    const std::string hundred(100, 'h');
    const struct {
        const char* what;
        // On the top page, where pageStart is 0, the lines end at selection + pageSize: 2 + 3
        // stops before index 5. On a later page they end at pageStart + pageSize: 10 + 5 stops
        // before 15, so a selection of 12 leaves three lines. Count and the number of strings cut
        // this further.
        uint32_t count, selection, pageStart, pageSize;
        std::vector<std::string> strings;
        // Lines are numbered from 1 at the selection, not by index. A line that does not fit keeps
        // its number: two lines of 104 bytes make 208, a third would make 312 and is skipped, and
        // the short fourth still goes in as 4.
        std::string lines;
    } kCases[] = {
        {"a page of nine from the top", 9, 0, 0, 9, Letters(9),
         " 1:a\n 2:b\n 3:c\n 4:d\n 5:e\n 6:f\n 7:g\n 8:h\n 9:i\n"},
        {"top page: a page size from the selection", 12, 2, 0, 3, Letters(12), " 1:c\n 2:d\n 3:e\n"},
        {"a later page: from the selection to its end", 20, 12, 10, 5, Letters(20), " 1:m\n 2:n\n 3:o\n"},
        {"no entry at or past the count", 4, 1, 0, 9, Letters(9), " 1:b\n 2:c\n 3:d\n"},
        {"a count beyond the strings given", 9, 0, 0, 9, Letters(2), " 1:a\n 2:b\n"},
        {"a selection past the count", 3, 7, 0, 9, Letters(9), ""},
        {"an empty list", 0, 0, 0, 9, {}, ""},
        {"lines past 255 bytes are left out", 4, 0, 0, 9, {hundred, hundred, hundred, "x"},
         " 1:" + hundred + "\n 2:" + hundred + "\n 4:x\n"},
        {"page numbers near the top of the range", 0xFFFFFFFF, 0xFFFFFFFE, 0, 0xFFFFFFFF, Letters(3), ""},
    };
    // In the last case selection + pageSize does not fit into 32 bits; wherever the sum ends up,
    // only the three strings given may be read.
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        Candidates(c.count, c.selection, c.pageStart, c.pageSize, c.strings);
        EXPECT_EQ(CImeInput::I().GetCandidates(), c.lines);
        EXPECT_LE(CImeInput::I().GetCandidates().size(), CImeInput::kMaxText);
    }

    // Other notices leave the lines; a closed list empties them.
    Candidates(9, 0, 0, 9, Letters(9));
    // The notice sent next is not about candidates. Had the box read the list again, its first
    // line would now be " 1:q".
    m_ime.candidates.strings = {"q"};
    Send(platform::WM_IME_NOTIFY, 1);
    EXPECT_EQ(CImeInput::I().GetCandidates().substr(0, 5), " 1:a\n");
    m_ime.hasCandidates = false;
    Send(platform::WM_IME_NOTIFY, platform::IMN_CLOSECANDIDATE);
    EXPECT_EQ(CImeInput::I().GetCandidates(), "");
}

TEST_F(CImeInputTest, TheNameShowsTheFirstTwoCharactersOfTheDescriptionOrText622)
{
    // The name takes at most four bytes in whole characters. One letter and a double-byte
    // character make three, and the next would need a fifth byte, so it is left out.
    const struct {
        const char* what;
        std::string description;
        // HasName is false for an empty description although GetName then gives a text, so GetName
        // cannot tell whether there is a name.
        bool hasName;
        std::string name;
    } kCases[] = {
        {"two Chinese characters of four", "\xCE\xA2\xC8\xED\xC6\xB4\xD2\xF4", true, "[\xCE\xA2\xC8\xED]"},
        {"four letters of more", "English", true, "[Engl]"},
        {"a short description only as far as it goes", "En", true, "[En]"},
        {"never half a character", "A\xCE\xA2\xC8\xED", true, "[A\xCE\xA2]"},
        {"no description", "", false, g_StringSet.GetString(CImeInput::kNameMessage)},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        m_ime.description = c.description;
        // The layout travels in the message's lparam and must reach the input method unchanged.
        Send(platform::WM_INPUTLANGCHANGEREQUEST, 0, 0x08040804);
        EXPECT_EQ(m_ime.lastLayout, 0x08040804);
        EXPECT_EQ(CImeInput::I().HasName(), c.hasName);
        EXPECT_EQ(CImeInput::I().GetName(), c.name);
    }
    EXPECT_NE(std::string(g_StringSet.GetString(CImeInput::kNameMessage)), "");
}

TEST_F(CImeInputTest, TheCompositionKeepsAtMost255BytesOfWholeCharacters)
{
    m_ime.composition = std::string(300, 'p');
    Send(platform::WM_IME_COMPOSITION);
    EXPECT_EQ(CImeInput::I().GetComposition(), std::string(255, 'p'));
    // A double-byte character across the limit stays out whole.
    m_ime.composition = std::string(254, 'p') + "\xCE\xA2";
    Send(platform::WM_IME_COMPOSITION);
    EXPECT_EQ(CImeInput::I().GetComposition(), std::string(254, 'p'));
}

TEST_F(CImeInputTest, TheFormManagerDrawsPanelAndTextsOnlyWithANameInFullScreen)
{
    CImeInput& ime = CImeInput::I();
    ime.SetPos(100, 50);
    m_ime.composition = "wei";
    Send(platform::WM_IME_COMPOSITION);
    Candidates(2, 0, 0, 9, {"x", "y"});

    // The frame draws nothing itself, so what the calls show comes from the form manager. The
    // composition and candidates are already set; only the name is lacking.
    Frame([] {});
    EXPECT_TRUE(Calls().empty()) << "drawn without a name";

    m_ime.description = "\xCE\xA2\xC8\xED\xC6\xB4";
    Send(platform::WM_INPUTLANGCHANGEREQUEST);
    Frame([] {});
    const auto sprites = CallsOf(VLDrawKind::Sprite);
    ASSERT_EQ(sprites.size(), 1u);
    EXPECT_EQ(sprites[0].x1, 110);
    EXPECT_EQ(sprites[0].y1, 50);
    EXPECT_EQ(sprites[0].x2 - sprites[0].x1, CImeInput::kBoxWidth);
    EXPECT_EQ(sprites[0].y2 - sprites[0].y1, CImeInput::kBoxHeight);
    EXPECT_EQ(sprites[0].colour, CImeInput::kBackgroundColor);
    const auto texts = CallsOf(VLDrawKind::Text);
    // Name, composition and one text for each of the two candidates.
    ASSERT_EQ(texts.size(), 4u);
    const struct {
        const char* text;
        // The three parts start 30 apart, at the box's top, 30 and 60 below it.
        int y;
    } kTexts[] = {{"[\xCE\xA2\xC8\xED]", 50}, {"wei", 80}, {" 1:x", 110}};
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(kTexts[i].text);
        EXPECT_EQ(texts[i].text, kTexts[i].text);
        EXPECT_EQ(texts[i].x1, 110);
        EXPECT_EQ(texts[i].y1, kTexts[i].y);
        EXPECT_EQ(texts[i].colour, CImeInput::kTextColor);
    }
    EXPECT_EQ(texts[3].text, " 2:y");
    // How far down the second candidate stands depends on the font, so only its order is checked.
    EXPECT_GT(texts[3].y1, 110) << "each candidate on a line of its own";

    ime.SetScreen(false, 800, 600);
    Frame([] {});
    EXPECT_TRUE(Calls().empty()) << "drawn in window mode";
}

TEST_F(CImeInputTest, SetAlphaKeepsTheTextColourAndTintsThePanel)
{
    CImeInput& ime = CImeInput::I();
    ime.SetAlpha(0x40);
    // The alpha goes into the top byte and the colour below it is kept. The panel's image gets the
    // same alpha over plain white.
    EXPECT_EQ(ime.GetTextColor(), 0x4000FFF0u);
    ASSERT_NE(ime.GetBackground(), nullptr);
    EXPECT_EQ(ime.GetBackground()->GetImage(0)->dwColor, 0x40FFFFFFu);
}
