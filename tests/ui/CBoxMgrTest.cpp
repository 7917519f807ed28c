// The boxes on the sample templates: copies, limits, the live total, Esc
// and the scene switch.
#include "support/GameUIFixture.h"
#include "support/SceneRoad.h"

#include "base/StringSet.h"
#include "gui/controls/CEdit.h"
#include "gui/controls/CLabel.h"
#include "gui/core/CFormMgr.h"
#include "gui/draw/CGuiFont.h"
#include "gui/draw/CGuiRender.h"
#include "scene/CWorldScene.h"
#include "ui/CBoxMgr.h"
#include "ui/GameUI.h"

#include "support/ScopedLogDir.h"

#include <memory>
#include <string>

using GUI::CBoxMgr;

namespace {

class CBoxMgrTest : public GameUIFixture {
protected:
    void SetUp() override
    {
        GameUIFixture::SetUp();
        ASSERT_TRUE(Start());
    }
    void TearDown() override
    {
        // Runs before the base fixture takes the interface down, so no box of this test stays open
        // for the next one.
        CBoxMgr::CloseAllBox();
        GameUIFixture::TearDown();
    }
    // Runs the boxes' frame step over more than its 250 ms from `from`.
    static void PassRefresh(uint32_t from)
    {
        // Takes 27 steps of 10 ms, so the last lies 260 ms after the first and one refresh falls
        // due whatever the time of the previous one. A second call in a test must pass a later
        // start.
        for (uint32_t t = from; t <= from + 260; t += 10)
            g_stBoxMgr.FrameMove(t);
    }
};

TEST_F(CBoxMgrTest, TwoQuestionsShowAsTheTemplateAndANumberedCopy)
{
    GUI::stSelectBox* first = CBoxMgr::ShowSelectBox(nullptr, "first?", true);
    GUI::stSelectBox* second = CBoxMgr::ShowSelectBox(nullptr, "second?", true);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // The first box uses the template form itself; a copy is made only when that one is already
    // showing.
    EXPECT_EQ(first->frmDialog, GUI::CFormMgr::I().FindInTemplete("frmSelect", 4));
    const std::string copy = second->frmDialog->GetName();
    EXPECT_EQ(copy.rfind("frmSelect Copy", 0), 0u) << copy;
    // "frmSelect Copy" is 14 characters long, so everything from position 14 on must be digits.
    EXPECT_EQ(copy.find_first_not_of("0123456789", 14), std::string::npos) << copy;
    EXPECT_STREQ(second->labInfo->GetCaption(), "second?");
    EXPECT_TRUE(first->frmDialog->GetIsShow());
    EXPECT_TRUE(second->frmDialog->GetIsModal());
    // The form leads back to its box structure, so code that holds only the form can reach the
    // box.
    EXPECT_EQ(second->frmDialog->GetPointer(), second);

    first->dwParam = 77;
    first->frmDialog->Dismiss();
    EXPECT_EQ(CBoxMgr::ShowSelectBox(nullptr, "again?", false), first) << "a hidden copy is reused";
    // Reuse does not reset the parameter, so a caller that reads dwParam has to set it after
    // showing the box.
    EXPECT_EQ(first->dwParam, 77u) << "the caller's words stay";
}

TEST_F(CBoxMgrTest, NumberBoxPromptMaximumAndPrefill)
{
    // A negative maximum becomes the largest number, 1000000000, which the prefill then shows; a
    // missing prompt falls back to string 454.
    GUI::stNumberBox* box = CBoxMgr::ShowNumberBox(nullptr, -5, nullptr, true);
    ASSERT_NE(box, nullptr);
    EXPECT_STREQ(box->labInfo->GetCaption(), g_StringSet.GetString(454));
    EXPECT_EQ(box->nTotalNum, CBoxMgr::kMaxNumber);
    EXPECT_STREQ(box->edtNumber->GetCaption(), "1000000000");
    box->frmDialog->Dismiss();

    // Prefill writes the maximum into the edit, and a maximum of 0 leaves the edit empty instead
    // of showing "0".
    box = CBoxMgr::ShowNumberBox(nullptr, 0, "How many?", true);
    EXPECT_STREQ(box->edtNumber->GetCaption(), "") << "prefill with no maximum";
    EXPECT_STREQ(box->labInfo->GetCaption(), "How many?");
    box->frmDialog->Dismiss();

    box = CBoxMgr::ShowNumberBox(nullptr, 20, "How many?", false);
    box->edtNumber->SetCaption("35");
    // Reading clamps only the returned number. The edit keeps the typed 35 until the frame step
    // rewrites it, so code that needs the limit must use GetNumber and not the caption.
    EXPECT_EQ(CBoxMgr::GetNumber(box), 20) << "clamped on read at once";
    EXPECT_STREQ(box->edtNumber->GetCaption(), "35");
    PassRefresh(5000);
    EXPECT_STREQ(box->edtNumber->GetCaption(), "20") << "and in the edit within 250 ms";
}

TEST_F(CBoxMgrTest, AmountBoxStoresAWholePriceAndShowsTheGroupedTotal)
{
    GUI::stTradeBox* box = CBoxMgr::ShowTradeBox(nullptr, 12.7f, 5000, "Apple");
    ASSERT_NE(box, nullptr);
    // The fraction is dropped, not rounded: 12.7 is stored as 12. The total further down follows
    // from it, 12 * 1234 = 14,808.
    EXPECT_EQ(box->fPrice, 12.0f);
    EXPECT_STREQ(box->labName->GetCaption(), "Apple");
    EXPECT_STREQ(box->edtNumber->GetCaption(), "5000");
    EXPECT_TRUE(box->frmDialog->GetIsModal());
    box->edtNumber->SetCaption("1234");
    PassRefresh(9000);
    EXPECT_STREQ(box->labPrice->GetCaption(), "14,808");
    box->frmDialog->Dismiss();

    box = CBoxMgr::ShowTradeBox(nullptr, 2.0f, 0, nullptr);
    EXPECT_STREQ(box->labName->GetCaption(), "");
    EXPECT_STREQ(box->edtNumber->GetCaption(), "");
    // 4000000000 does not fit a signed 32-bit int, so the read has to limit the value and not let
    // it wrap to a negative one.
    box->edtNumber->SetCaption("4000000000");
    PassRefresh(12000);
    EXPECT_STREQ(box->edtNumber->GetCaption(), "4000000000") << "maximum 0 never clamps the edit";
    EXPECT_EQ(CBoxMgr::GetTradeNumber(box), CBoxMgr::kMaxNumber) << "the read still does";

    box->frmDialog->Dismiss();
    // A negative price becomes the upper limit 1e9 and a negative maximum the largest number, so
    // neither can produce a negative total.
    box = CBoxMgr::ShowTradeBox(nullptr, -1.0f, -3, "x");
    EXPECT_EQ(box->fPrice, 1e9f);
    EXPECT_EQ(box->nTotalNum, CBoxMgr::kMaxNumber);
}

TEST_F(CBoxMgrTest, PasswordBoxMasksItsEdit)
{
    GUI::stPasswordBox* box = CBoxMgr::ShowPasswordBox(nullptr, "Second password", nullptr);
    ASSERT_NE(box, nullptr);
    EXPECT_STREQ(box->labInfo->GetCaption(), "Second password");
    EXPECT_STREQ(box->edtPassword->GetCaption(), "");
    // Without this flag the typed password would be readable on the screen.
    EXPECT_TRUE(box->edtPassword->GetIsPassword());
}

TEST_F(CBoxMgrTest, MessageBoxWidthIsTheTextWidthAndTwiceTheLabelsLeft)
{
    const char* text = "A rather long message for the box";
    GUI::stMsgBox* box = CBoxMgr::ShowMsgBox(nullptr, text, true);
    ASSERT_NE(box, nullptr);
    // The label's left margin is repeated on the right of the text, and the form is then centred
    // with whole-number division.
    EXPECT_EQ(box->frmDialog->GetWidth(), GUI::CGuiFont::I().GetWidth(text) + 2 * box->labInfo->GetLeft());
    const GUI::CGuiRender& screen = GUI::CGuiRender::I();
    EXPECT_EQ(box->frmDialog->GetLeft(), (screen.GetScreenWidth() - box->frmDialog->GetWidth()) / 2);
    EXPECT_EQ(box->frmDialog->GetTop(), (screen.GetScreenHeight() - box->frmDialog->GetHeight()) / 2);
}

// The box grows to hold its text and buttons, and never past the screen.
TEST_F(CBoxMgrTest, MessageBoxHoldsItsTextAndButtonsInsideTheScreen)
{
    // One unbroken word of wide letters: it has no blank to wrap at, so the box must also cope
    // with a line that can only be split inside the word.
    const std::string longest(255, 'w');
    const std::string readOnly = "The game folder /home/player/games/gix cannot be written: your options, account, "
                                 "logs and screenshots will not be saved. Copy the game folder to a place you can "
                                 "write to and start the game there.";
    // The texts run from empty to several lines in one loop, so a long text follows short ones on
    // the same form.
    const char* kTexts[] = {"", "box 24", "Incorrect Password", longest.c_str(), readOnly.c_str()};
    const GUI::CGuiRender& screen = GUI::CGuiRender::I();
    for (const char* text : kTexts) {
        SCOPED_TRACE(text);
        GUI::stMsgBox* box = CBoxMgr::ShowMsgBox(nullptr, text, true);
        ASSERT_NE(box, nullptr);
        const GUI::CForm* form = box->frmDialog;
        EXPECT_GE(form->GetLeft(), 0);
        EXPECT_GE(form->GetTop(), 0);
        EXPECT_LE(form->GetLeft() + form->GetWidth(), screen.GetScreenWidth());
        EXPECT_LE(form->GetTop() + form->GetHeight(), screen.GetScreenHeight());

        EXPECT_STREQ(box->labInfo->GetCaption(), text) << "the box keeps the text whole for its readers";
        // The caption holds the unwrapped text, so the drawn lines are worked out again here with
        // the same font and the label's width.
        const std::string lines = GUI::CGuiFont::I().WrapToWidth(text, box->labInfo->GetWidth());
        int textWidth = 0;
        int textHeight = 0;
        GUI::CGuiFont::I().GetSize(lines.c_str(), textWidth, textHeight);
        EXPECT_LE(box->labInfo->GetLeft() + textWidth, form->GetWidth()) << "the lines drawn read whole";
        EXPECT_LE(box->labInfo->GetTop() + textHeight, form->GetHeight());

        const int textBottom = box->labInfo->GetTop() + textHeight;
        for (const GUI::CCompent* control : form->GetCompents()) {
            // The label was measured above by its text; the other controls are checked against the
            // lower edge of that text.
            if (control == box->labInfo)
                continue;
            SCOPED_TRACE(control->GetName());
            EXPECT_GE(control->GetLeft(), 0);
            EXPECT_LE(control->GetLeft() + control->GetWidth(), form->GetWidth());
            EXPECT_GE(control->GetTop(), textBottom) << "the buttons lie below the text";
            EXPECT_LE(control->GetTop() + control->GetHeight(), form->GetHeight());
        }
        // Hiding the box gives the next text the same form again, so a size left over from the
        // previous text would show up as a failure.
        box->frmDialog->Dismiss();
    }
}

TEST_F(CBoxMgrTest, AQuestionIgnoresEscAndASceneSwitchClosesEveryBox)
{
    GUI::stSelectBox* question = CBoxMgr::ShowSelectBox(nullptr, "sure?", true);
    GUI::stMsgBox* message = CBoxMgr::ShowMsgBox(nullptr, "note", false);
    ASSERT_NE(question, nullptr);
    ASSERT_NE(message, nullptr);
    // A question has to be answered with one of its buttons; closing it with Esc would leave the
    // caller without an answer.
    EXPECT_FALSE(question->frmDialog->GetIsEscClose());

    // Both boxes stay open across the switch. One is modal and one is not, so closing only one
    // sort would fail a check below.
    apptest::EnterScene(std::make_unique<CWorldScene>(SceneDesc{}));
    ASSERT_TRUE(CGameApp::GetCurScene()->_Init());
    EXPECT_FALSE(question->frmDialog->GetIsShow()) << "modal copies close too";
    EXPECT_FALSE(message->frmDialog->GetIsShow());
}

// A box its caller kept from Esc and a scene switch closed leaves its copy
// to the next message box, which Esc closes again.
TEST_F(CBoxMgrTest, EscClosesAMessageBoxOnACopyAnEarlierBoxWasKeptFromEscOn)
{
    GUI::stMsgBox* kept = CBoxMgr::ShowMsgBox(nullptr, "only OK", true);
    ASSERT_NE(kept, nullptr);
    // The setting sits on the form, which outlives the box. Showing the next message has to set it
    // again, or that box would ignore Esc as well.
    kept->frmDialog->SetIsEscClose(false);
    CBoxMgr::CloseAllBox();

    GUI::stMsgBox* next = CBoxMgr::ShowMsgBox(nullptr, "note", true);
    ASSERT_EQ(next, kept) << "the hidden copy is reused";
    // 27 is the character code of Esc.
    next->frmDialog->OnChar(27);
    EXPECT_FALSE(next->frmDialog->GetIsShow());
}

TEST_F(CBoxMgrTest, TheThirtyFirstFormOfAKindIsLoggedAndStillShown)
{
    GUI::stMsgBox* box = nullptr;
    // No box is dismissed, so none can be reused and each round needs another form. The 31st
    // passes the limit of 30, which is reported but does not refuse the box.
    for (int i = 0; i < 31; ++i)
        box = CBoxMgr::ShowMsgBox(nullptr, "many", false);
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->frmDialog->GetIsShow());
    EXPECT_NE(testsupport::ReadLog("error").find("frmError"), std::string::npos);
}

TEST_F(CBoxMgrTest, MissingTemplateOrControlStopsTheStart)
{
    // SetUp has already started the interface with intact forms, so it is stopped, the sample is
    // changed and the start is tried again.
    Stop();
    EditSample("scripts/lua/forms/boxes.tlu", "\"labPrice\"", "\"labPriceX\"");
    EXPECT_FALSE(Start());
    EXPECT_NE(testsupport::ReadLog("gui").find("labPrice"), std::string::npos);
    // Callers must expect null from here on. The text goes to the log, so a message that cannot be
    // shown is not lost.
    EXPECT_EQ(CBoxMgr::ShowMsgBox(nullptr, "lost?", true), nullptr) << "no box after a failed start";
    EXPECT_NE(testsupport::ReadLog("gui").find("lost?"), std::string::npos) << "its text is logged";
}

} // namespace
