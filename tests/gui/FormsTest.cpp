// Controls, containers, forms and the form manager, in a started application
// whose form manager the tests switch on where they route input through it.
#include "GuiFixture.h"
#include "support/SceneRoad.h"

#include "base/MessageFormat.h"
#include "base/StringSet.h"
#include "gui/controls/CTextButton.h"
#include "gui/core/CContainer.h"
#include "gui/core/CForm.h"
#include "gui/core/CFormCopyPool.h"
#include "gui/core/CFormMgr.h"
#include "gui/draw/CGuiFont.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

using namespace GUI;

namespace {

// A frame as the scripts load one: the form draws its ground and so takes
// the mouse between its controls, which a form without a frame leaves to
// what lies behind it.
void GiveFrame(CForm* form) { form->GetFrameImage()->SetImage(CFramePic::ppCenter, 0, 0, 0, 8, 8); }

// A log to which callbacks and hooks append short words. Comparing the whole string checks their
// order and that none ran twice.
std::string g_order;
// The character hook stays registered for the process; it swallows only while this is set.
bool g_swallowChars = false;
// The init hook stays registered too; it refuses only while this is set.
bool g_refuseInit = false;

// A control that keeps the characters it is given.
class CharCatcher : public CCompent {
public:
    using CCompent::CCompent;
    bool OnChar(char c) override
    {
        g_order += c;
        return true;
    }
};

} // namespace

class FormsTest : public GuiFixture {
protected:
    void SetUp() override
    {
        // Starts the application itself with a client area of 800 x 600, since the style test
        // calculates form positions from that size.
        Start(800, 600);
        g_order.clear();
    }
    void TearDown() override
    {
        // These flags, the overlay switches and the template are static or belong to the one
        // manager, so a test that changed them would otherwise affect the next.
        g_swallowChars = false;
        g_refuseInit = false;
        CFormMgr::SetShowDebug(false);
        CFormMgr::SetShowDebugFrame(true);
        CFormMgr::SetShowDebugBackground(true);
        // The template is left before the count drops to zero, so that no index beyond the count
        // is the current one.
        CFormMgr::I().SwitchTemplete(-1);
        CFormMgr::I().SetFormTempleteMax(0);
        GuiFixture::TearDown();
    }
};

TEST_F(FormsTest, AlignModesPlaceTheControlInItsParent)
{
    CForm* form = MakeForm("frmAlign", 0, 0, 100, 50);
    const struct {
        // The parent is 100 x 50 and the control 10 high. Mode 6 goes to the bottom right, 100 -
        // 20 = 80 and 50 - 10 = 40. Mode 10 centres both ways. Mode 11 centres across alone, (100
        // - 21) / 2 = 39 rounded down, and keeps the top of 7.
        int mode, w, left, top;
    } kCases[] = {{6, 20, 80, 40}, {10, 20, 40, 20}, {11, 21, 39, 7}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.mode);
        CCompent* control = MakeControl(form, "c", 3, 7, c.w, 10, false);
        control->SetAlign(c.mode);
        control->Refresh();
        EXPECT_EQ(control->GetLeft(), c.left);
        EXPECT_EQ(control->GetTop(), c.top);
    }
    CCompent* orphan = MakeControl(form, "o", 0, 0, 5, 5, false);
    // Takes the parent away without any other change, leaving the alignment nothing to measure
    // against.
    orphan->SetParentDirect(nullptr);
    orphan->SetAlign(6);
    EXPECT_EQ(orphan->GetAlign(), 0) << "no parent: the mode is not stored";
}

TEST_F(FormsTest, FocusMovesLostBeforeActiveAndOnlyToUnmovedKeyFocusControls)
{
    CForm* form = MakeForm("frmFocus", 0, 0, 200, 100);
    CCompent* a = MakeControl(form, "a", 0, 0, 50, 20, true);
    CCompent* b = MakeControl(form, "b", 60, 0, 50, 20, true);
    form->Show();
    a->evtLost = [](CCompent*) { g_order += "lost "; };
    b->evtActive = [](CCompent*) { g_order += "active"; };
    CCompent::SetActive(a);
    CCompent::SetActive(b);
    EXPECT_EQ(g_order, "lost active");
    // The index counts the form's controls from 0, so b is 1.
    EXPECT_EQ(form->GetActiveIndex(), 1);

    CCompent::SetActive(nullptr);
    EXPECT_TRUE(a->MouseRun(5, 5, kPress));
    EXPECT_EQ(CCompent::GetActive(), a) << "a press focuses a key-focus control";
    CCompent* moved = MakeControl(form, "m", 120, 0, 50, 20, true);
    // Going through SetParent is what makes the control count as moved. SetParentDirect then gives
    // it the form again without undoing that, so its place is normal and the press below does hit
    // it.
    moved->SetParent(a);
    moved->SetParentDirect(form);
    moved->Refresh();
    moved->MouseRun(125, 5, kPress);
    EXPECT_EQ(CCompent::GetActive(), a) << "a moved control takes no focus by a press";
    // Nothing was pressed here: SetIsShow itself hands the focus over. Code that shows a control
    // must expect this side effect.
    b->SetIsShow(true);
    EXPECT_EQ(CCompent::GetActive(), b) << "showing a key-focus control gives it focus";
    CCompent::SetActive(nullptr);
}

TEST_F(FormsTest, ContainersRefuseThemselvesTheirParentAndTwinsAndPassUntakenMouse)
{
    CForm* form = MakeForm("frmBox", 0, 0, 200, 100);
    auto* box = MakeControl<CContainer>(form, "box", 0, 0, 100, 100, false);
    CCompent* label = MakeControl(form, "label", 0, 0, 100, 100, false);
    // The three refusals keep the tree sound: a container inside itself or its own parent inside
    // it would form a loop, and a twin would be held twice.
    EXPECT_FALSE(box->AddCompent(box));
    EXPECT_TRUE(box->AddCompent(label));
    EXPECT_FALSE(box->AddCompent(label));
    EXPECT_EQ(box->GetCount(), 1);
    auto* inner = new CContainer(*form);
    // The inner container knows the box as its parent but is not in the box's list, so the check
    // must look at the parent and not at the children.
    inner->SetParentDirect(box);
    EXPECT_FALSE(inner->AddCompent(box)) << "the container's own parent";
    // The label covers this point but leaves the press alone, and the container passes that answer
    // on instead of taking the mouse for itself.
    EXPECT_FALSE(box->MouseRun(10, 10, kPress)) << "no child takes the mouse";
    EXPECT_EQ(box->OnDrop(nullptr, 0, 0), CCompent::dropRefused);
}

TEST_F(FormsTest, StylesPlaceFormsInTheClientArea)
{
    CForm* form = MakeForm("frmStyle", 0, 0, 100, 50);
    form->SetStyle(0);
    // The number asked for is not always the one stored: 0 is kept as 1, and 12 without offsets is
    // kept as 0.
    EXPECT_EQ(form->GetStyle(), 1);
    form->SetStyle(12);
    EXPECT_EQ(form->GetStyle(), 0);
    form->SetStyle(11, 10, 20, true);
    // Style 11 measures the offsets from the bottom right corner: 800 - 100 - 10 = 690 and 600 -
    // 50 - 20 = 530.
    EXPECT_EQ(form->GetLeft(), 690);
    EXPECT_EQ(form->GetTop(), 530);
    // Puts the form beyond the right edge. Style 12 then brings it back to 800 - 100 = 700 and
    // drops the horizontal offset of 5 that it was given.
    form->SetPos(900, 0);
    form->SetStyle(12, 5, 0, true);
    EXPECT_EQ(form->GetLeft(), 700);
    EXPECT_EQ(form->GetXOffset(), 0);
}

TEST_F(FormsTest, ShowModalAndCloseRunCallbacksAndHonourVetoes)
{
    CFormMgr& mgr = CFormMgr::I();
    CForm* form = MakeForm("frmShow", 0, 0, 100, 50);
    form->evtShow = [](CForm*) { g_order += "show "; };
    form->evtHide = [](CForm*) { g_order += "hide "; };
    form->Show();
    form->Show();
    EXPECT_EQ(g_order, "show ") << "a second Show only brings it to the front";
    form->ShowModal();
    EXPECT_FALSE(form->GetIsModal()) << "a shown form is not made modal";
    // The callback vetoes through its reference argument. The form stays shown, and the log proves
    // later that evtHide did not run for this attempt.
    form->evtBeforeClose = [](CForm*, bool& cancel) { cancel = true; };
    form->Close();
    EXPECT_TRUE(form->GetIsShow());
    form->evtBeforeClose = nullptr;
    form->Close();
    EXPECT_EQ(g_order, "show hide ");

    // The same kind of veto for showing: clearing the flag leaves the form hidden, and the modal
    // count further down starts from zero.
    form->evtBeforeShow = [](CForm*, bool& show) { show = false; };
    form->ShowModal();
    EXPECT_FALSE(form->GetIsShow());
    form->evtBeforeShow = nullptr;
    form->ShowModal();
    EXPECT_EQ(mgr.GetModalCount(), 1);
    // Dismiss takes the form off the manager's modal list but leaves the form's own modal flag
    // set, so GetModalCount tells whether a modal form is still up, and GetIsModal does not.
    form->Dismiss();
    EXPECT_TRUE(form->GetIsModal());
    EXPECT_EQ(form->GetModalResult(), 0);
    EXPECT_EQ(mgr.GetModalCount(), 0);
}

TEST_F(FormsTest, TabSkipsUnusableControlsAndEscDismissesButPassesTheCharacterOn)
{
    CFormMgr& mgr = CFormMgr::I();
    mgr.SetEnabled(true);
    CForm* form = MakeForm("frmTab", 0, 0, 300, 100);
    CCompent* a = MakeControl(form, "a", 0, 0, 20, 20, true);
    CCompent* hidden = MakeControl(form, "hidden", 30, 0, 20, 20, true);
    CCompent* disabled = MakeControl(form, "disabled", 60, 0, 20, 20, true);
    auto* box = MakeControl<CContainer>(form, "box", 90, 0, 50, 50, false);
    CCompent* boxed = MakeControl(form, "boxed", 95, 0, 20, 20, true);
    box->AddCompent(boxed);
    CCompent* d = MakeControl(form, "d", 150, 0, 20, 20, true);
    // The qualified call runs the base version directly and skips CCompent's own SetIsShow, which
    // may move the focus.
    hidden->CGuiData::SetIsShow(false);
    disabled->SetIsEnabled(false);
    // The boxed control is itself shown and enabled; being inside a hidden container is enough to
    // take it out of the Tab order.
    box->CGuiData::SetIsShow(false);
    form->Show();
    CCompent::SetActive(a);
    // From a, the step passes the hidden, the disabled and the boxed control and lands on d. The
    // next one wraps round to a.
    form->NextActive(true);
    EXPECT_EQ(CCompent::GetActive(), d);
    form->NextActive(true);
    EXPECT_EQ(CCompent::GetActive(), a);
    EXPECT_TRUE(mgr.OnChar('\t'));
    EXPECT_EQ(CCompent::GetActive(), d) << "Tab without the left Shift goes back";

    mgr.OnChar(27);
    EXPECT_FALSE(form->GetIsShow());
    // Esc leaves the result 1, whereas a plain Dismiss leaves 0.
    EXPECT_EQ(form->GetModalResult(), 1);
    CCompent::SetActive(nullptr);
}

TEST_F(FormsTest, PoolsReuseFreeCopiesAndKeepUsedOnesInFront)
{
    CForm* templ = MakeForm("frmChat", 0, 0, 50, 50);
    MakeControl(templ, "edit", 0, 0, 20, 20, true);
    // Room for two templates, set before the pool is given its form.
    CFormMgr::I().SetFormTempleteMax(2);
    CFormCopyPool pool;
    pool.SetTemplete(templ);
    CForm* first = pool.GetForm();
    ASSERT_NE(first, nullptr);
    // rfind with position 0 tests for a prefix; what follows "Copy" in the name is left open.
    EXPECT_EQ(first->GetName().rfind("frmChat Copy", 0), 0u);
    ASSERT_NE(first->Find("edit"), nullptr) << "the copy has its own controls";
    EXPECT_NE(first->Find("edit"), templ->Find("edit"));
    EXPECT_TRUE(pool.ReleaseForm(first));
    EXPECT_EQ(pool.GetForm(), first) << "a free copy is taken again";
    // The first copy is in use again, so the pool has to make two more.
    CForm* second = pool.GetForm();
    CForm* third = pool.GetForm();
    EXPECT_TRUE(pool.ReleaseForm(first));
    // Releasing the first copy moves it behind the used ones. Those stand with the latest at the
    // front: third, second, then the free one.
    EXPECT_EQ(pool.GetCopies()[0], third);
    EXPECT_EQ(pool.GetCopies()[1], second);
    // The copy is already free, and a second release reports that instead of changing the list.
    EXPECT_FALSE(pool.ReleaseForm(first));
}

TEST_F(FormsTest, AFormDraggedWholeFollowsTheMouseAndReportsItsMoves)
{
    CFormMgr& mgr = CFormMgr::I();
    mgr.SetEnabled(true);
    CForm* form = MakeForm("frmDrag", 100, 100, 100, 50);
    // Without a frame the form would leave the press to what lies behind it and no drag would
    // start.
    GiveFrame(form);
    form->SetIsDrag(true);
    form->evtDragMove = [](CForm*, int, int, uint32_t) { g_order += "m"; };
    form->Show();
    HoldLeft(true);
    mgr.MouseRun(110, 110, kPress);
    // The mouse has gone 20 right and 30 down since the press, and the form moves by the same
    // amount from (100, 100).
    mgr.MouseRun(130, 140, kMove);
    EXPECT_EQ(form->GetLeft(), 120);
    EXPECT_EQ(form->GetTop(), 130);
    mgr.MouseRun(131, 141, kMove);
    mgr.MouseRun(131, 141, 0x10);
    // A lower bound, so extra reports during the drag do not break the test.
    EXPECT_GE(g_order.size(), 3u) << "start, move and release";
}

TEST_F(FormsTest, TheManagerRoutesRefusesTwinsShowsHintsAndTogglesHotKeys)
{
    CFormMgr& mgr = CFormMgr::I();
    mgr.SetEnabled(true);
    CForm* rear = MakeForm("frmRear", 0, 0, 200, 200);
    CForm* front = MakeForm("frmFront", 100, 100, 200, 200);
    GiveFrame(rear);
    GiveFrame(front);
    // The constructor registers the form with the manager. Names are compared without regard to
    // case, so this one is refused and logged, and it does not enter the list of forms.
    auto* twin = new CForm("FRMREAR");
    EXPECT_EQ(std::find(mgr.GetAllForms().begin(), mgr.GetAllForms().end(), twin), mgr.GetAllForms().end());
    EXPECT_NE(ReadLog("gui").find(FormatMessageText(g_StringSet.GetString(574), "FRMREAR")), std::string::npos);

    rear->Show();
    front->Show();
    EXPECT_EQ(mgr.GetShowForms().back(), front);
    // The forms overlap from (100, 100) on. This point lies on the rear form alone, so the press
    // cannot be meant for the front one.
    mgr.FrameMove(50, 50, kPress, 1000);
    EXPECT_EQ(CFormMgr::GetMouseState(), 1);
    EXPECT_EQ(mgr.GetShowForms().back(), rear) << "a press brings the rear form to the front";
    // Outside both forms, so the state falls back to 0, which leaves the mouse to the game.
    mgr.FrameMove(700, 500, kPress, 1001);
    EXPECT_EQ(CFormMgr::GetMouseState(), 0);

    CCompent* tip = MakeControl(rear, "tip", 10, 10, 20, 20, false);
    tip->SetHint("tip");
    // The move puts the mouse on the control. The frames after it carry no mouse event at the same
    // place, which is how a resting mouse looks to the manager.
    mgr.FrameMove(15, 15, kMove, 1002);
    for (int i = 1; i <= 5; ++i) {
        EXPECT_EQ(mgr.GetHintObject(), i == 5 ? nullptr : mgr.GetHintObject());
        mgr.FrameMove(15, 15, 0, 1002 + i);
    }
    EXPECT_EQ(mgr.GetHintObject(), tip);
    // A turn of the wheel ends the rest, so the hover count starts over.
    mgr.MouseScroll(1);
    EXPECT_EQ(mgr.GetHoverFrames(), 0);

    front->SetHotKey('F');
    EXPECT_TRUE(mgr.OnHotKey('F', 0));
    EXPECT_FALSE(front->GetIsShow());
    // The same hot key as a window message, with the key in the upper 16 bits of the last
    // argument. It toggles like the direct call and shows the form again.
    EXPECT_TRUE(mgr.OnMessage(0x312, 0, 1 | ('F' << 16)));
    EXPECT_TRUE(front->GetIsShow());

    mgr.AddKeyCharEvent([](char&) { return g_swallowChars; });
    g_swallowChars = true;
    // True means that the character was dealt with, here because the hook swallowed it. Without
    // the hook, Esc would have dismissed a form.
    EXPECT_TRUE(mgr.OnChar(27));
    EXPECT_TRUE(front->GetIsShow()) << "the hook stopped the character";

    CForm* modal = MakeForm("frmModal", 300, 300, 50, 50);
    modal->ShowModal();
    CForm* frontMost = mgr.GetShowForms().back();
    // The press is on the rear form and far from the modal one. It still counts as the GUI's, so
    // the game does not get it, but it raises no form.
    mgr.FrameMove(50, 50, kPress, 1100);
    EXPECT_EQ(CFormMgr::GetMouseState(), 1) << "a modal form holds the mouse everywhere";
    EXPECT_EQ(mgr.GetShowForms().back(), frontMost);
    // The hot key is still reported as taken, although the form keeps its state.
    EXPECT_TRUE(mgr.OnHotKey('F', 0));
    EXPECT_TRUE(front->GetIsShow()) << "no toggling under a modal form";

    mgr.SetEnabled(false);
    mgr.FrameMove(50, 50, kPress, 1200);
    EXPECT_EQ(CFormMgr::GetMouseState(), 0);
}

TEST_F(FormsTest, TemplatesSwitchAndFindOnlyTheirForms)
{
    // With no scene the manager's own template holds: the application's end
    // lets the fixture's scene go.
    apptest::LeaveScene();
    CFormMgr& mgr = CFormMgr::I();
    CForm* login = MakeForm("frmLogin", 0, 0, 10, 10);
    EXPECT_FALSE(mgr.SetFormTempleteMax(-1));
    // Three templates have the indices 0 to 2, which is why switching to 3 fails below.
    ASSERT_TRUE(mgr.SetFormTempleteMax(3));
    EXPECT_EQ(mgr.Find("frmLogin"), mgr.GetTempleteIndex() == -1 ? login : nullptr);
    EXPECT_TRUE(mgr.AddFormToTemplete(login, 0));
    // The form is already in this template, and adding it again is refused.
    EXPECT_FALSE(mgr.AddFormToTemplete(login, 0));
    EXPECT_TRUE(mgr.SwitchTemplete(0));
    EXPECT_TRUE(mgr.SwitchTemplete(0)) << "the current one: nothing changes";
    EXPECT_EQ(mgr.Find("frmLogin"), login);
    EXPECT_TRUE(mgr.SwitchTemplete(1));
    // The form was added to template 0 alone, so a search under template 1 does not see it, though
    // the form still exists.
    EXPECT_EQ(mgr.Find("frmLogin"), nullptr);
    EXPECT_FALSE(mgr.SwitchTemplete(3));
    // -1 is no template of the list but the manager's own state, and it is a valid target.
    EXPECT_TRUE(mgr.SwitchTemplete(-1));
}

TEST_F(FormsTest, InitFailsWithoutFontsAndOnARefusingHook)
{
    CFormMgr& mgr = CFormMgr::I();
    mgr.Clear();
    EXPECT_FALSE(mgr.Init());
    EXPECT_FALSE(mgr.IsInit());
    EXPECT_NE(ReadLog("ui").find(g_StringSet.GetString(747)), std::string::npos);

    // One font satisfies the first check, so the next failure can come from the hook alone.
    CGuiFont::I().AddFont("font", 0, 12, 12);
    mgr.AddFormInit([](CFormMgr*) { return !g_refuseInit; });
    g_refuseInit = true;
    EXPECT_FALSE(mgr.Init());
    EXPECT_FALSE(mgr.IsInit());
    g_refuseInit = false;
    // A failed Init leaves the manager able to try again, with the same hook still registered and
    // now agreeing.
    EXPECT_TRUE(mgr.Init());
    EXPECT_FALSE(mgr.GetEnabled()) << "the application enables the GUI";
}

TEST_F(FormsTest, TheOverlayListsEveryFormWithItsPlaceStateAndDepth)
{
    CFormMgr& mgr = CFormMgr::I();
    CForm* hidden = MakeForm("frmHidden", 10, 20, 30, 40);
    CForm* rear = MakeForm("frmRear", 50, 60, 70, 80);
    CForm* top = MakeForm("frmTop", 100, 110, 20, 20);
    MakeControl(top, "ok", 0, 0, 10, 10, false);
    top->SetHotKey('T');
    rear->Show();
    top->Show();
    CFormMgr::SetShowDebug(true);
    CFormMgr::SetShowDebugFrame(false);
    // The test draws nothing itself, so the texts found afterwards come from the frame's own
    // drawing.
    Frame({});
    std::vector<Vexlor::VLDrawCall> rows;
    // The statistics stand at y = 0 and the header at 16. From 30 down each text at the left edge
    // is one form's row.
    for (const Vexlor::VLDrawCall& call : CallsOf(Vexlor::VLDrawKind::Text))
        if (call.x1 == 0 && call.y1 >= 30)
            rows.push_back(call);
    const auto& forms = mgr.GetAllForms();
    ASSERT_EQ(rows.size(), forms.size());
    // The first letter tells whether the form is shown. The fourth column is the depth from the
    // front, 0 for the front form and N/A for a hidden one. The number after it matches the count
    // of controls, 1 for the form with the button, and the hot key ends the row.
    const struct {
        CForm* form;
        const char* state;
        uint32_t colour;
    } kCases[] = {{hidden, "N     Y     N     N/A      0", 0xFFFFFFFF},
                  {rear, "Y     Y     N       1      0", 0xFFFFFF7F},
                  {top, "Y     Y     N       0      1     T", 0xFFA0A0FF}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.form->GetName());
        // Rows follow the manager's list of all forms, so the form's index there is also its row
        // number: the third form's row is at y = 30 + 11 * 2 = 52.
        const size_t i = static_cast<size_t>(std::find(forms.begin(), forms.end(), c.form) - forms.begin());
        ASSERT_LT(i, rows.size());
        char head[128];
        std::snprintf(head, sizeof(head), "%-6d %-20s (%4d,%4d)-(%4d,%4d)   ", static_cast<int>(i),
                      c.form->GetName().c_str(), c.form->GetLeft(), c.form->GetTop(), c.form->GetRight(),
                      c.form->GetBottom());
        // Compares the start of the row, so whatever the overlay writes after the checked columns
        // is free to change.
        EXPECT_EQ(rows[i].text.rfind(std::string(head) + c.state, 0), 0u) << rows[i].text;
        EXPECT_EQ(rows[i].y1, 30 + 11 * static_cast<int>(i));
        EXPECT_EQ(rows[i].colour, c.colour);
    }
    bool header = false;
    bool stats = false;
    for (const Vexlor::VLDrawCall& call : CallsOf(Vexlor::VLDrawKind::Text)) {
        // Collected over all the calls, because the position of these two among the texts is not
        // fixed.
        header |= call.y1 == 16 && call.text == g_StringSet.GetString(575);
        stats |= call.y1 == 0 && call.x1 == 0 && !call.text.empty();
    }
    EXPECT_TRUE(header);
    EXPECT_TRUE(stats);

    CFormMgr::SetShowDebug(false);
    Frame({});
    for (const Vexlor::VLDrawCall& call : CallsOf(Vexlor::VLDrawKind::Text))
        EXPECT_NE(call.text, g_StringSet.GetString(575)) << "the overlay is off";
}

TEST_F(FormsTest, EscClosesTheActiveFormFirstThenTheOldestModalThenTheFrontShownForm)
{
    CFormMgr& mgr = CFormMgr::I();
    CForm* rear = MakeForm("frmEscRear", 0, 0, 10, 10);
    CForm* front = MakeForm("frmEscFront", 20, 0, 10, 10);
    CForm* pinned = MakeForm("frmEscPinned", 40, 0, 10, 10);
    // Shown last and so in front, but closed to Esc, so the search has to go on to the form behind
    // it.
    pinned->SetIsEscClose(false);
    // No form is shown yet, so there is nothing for Esc to close.
    EXPECT_EQ(mgr.GetEscCloseForm(), nullptr);
    rear->Show();
    front->Show();
    pinned->Show();
    EXPECT_EQ(mgr.GetEscCloseForm(), front) << "the front-most form that closes by Esc";
    CForm* modalA = MakeForm("frmEscModalA", 0, 20, 10, 10);
    CForm* modalB = MakeForm("frmEscModalB", 0, 40, 10, 10);
    modalA->ShowModal();
    modalB->ShowModal();
    ASSERT_EQ(CForm::GetActive(), modalB);
    EXPECT_EQ(mgr.GetEscCloseForm(), modalB) << "the active form comes first";
    // With the active form out of the question, the modal forms come before the ordinary ones: the
    // answer is modalA and not frmEscFront.
    modalB->SetIsEscClose(false);
    EXPECT_EQ(mgr.GetEscCloseForm(), modalA) << "then the oldest modal form";
    modalA->Close();
    modalB->Close();
}

TEST_F(FormsTest, EscDismissesTheFormAndTheFocusedControlStillGetsTheCharacter)
{
    CFormMgr& mgr = CFormMgr::I();
    mgr.SetEnabled(true);
    CForm* form = MakeForm("frmEscChar", 0, 0, 100, 50);
    auto* edit = MakeControl<CharCatcher>(form, "edit", 0, 0, 50, 20, true);
    form->Show();
    CCompent::SetActive(edit);
    // The form is hidden before the character reaches its control, so a control must be ready to
    // get an Esc while its form is already gone from the screen.
    EXPECT_TRUE(mgr.OnChar(27));
    EXPECT_FALSE(form->GetIsShow());
    EXPECT_EQ(form->GetModalResult(), 1);
    EXPECT_EQ(g_order, "\x1b") << "the control got the Esc too";
    CCompent::SetActive(nullptr);
}

// The say line's form lies behind a game window; closing a window in front
// hands the focus back to the say line and leaves the game window in front,
// its text clear of the say line's form, until the player presses on the say
// line. The rear-most form, activated when no control takes the focus, stays
// behind too.
TEST_F(FormsTest, ClosingTheFrontFormHandsTheFocusOnWithoutReorderingTheFormsBehind)
{
    CFormMgr& mgr = CFormMgr::I();
    mgr.SetEnabled(true);
    CForm* sayForm = MakeForm("frmSayBehind", 0, 0, 100, 50);
    CCompent* say = MakeControl(sayForm, "say", 0, 0, 50, 20, true);
    CForm* window = MakeForm("frmWindow", 20, 20, 100, 50);
    CForm* front = MakeForm("frmFront", 40, 40, 100, 50);
    sayForm->Show();
    window->Show();
    front->Show();
    // Focusing a control of a form behind leaves the active form alone, so here the focused
    // control and the active form belong to different forms.
    CCompent::SetActive(say);
    ASSERT_EQ(CForm::GetActive(), front);

    front->Close();
    EXPECT_EQ(CCompent::GetActive(), say);
    EXPECT_EQ(CForm::GetActive(), sayForm);
    // The last form of the list is the front one: the say form is active and yet stays at the
    // rear.
    EXPECT_EQ(mgr.GetShowForms(), (CFormMgr::FormList{sayForm, window}));
    // (5, 5) is on the say line and outside the window, which starts at (20, 20). A press, unlike
    // the handing over of focus, does reorder the forms.
    mgr.MouseRun(5, 5, kPress);
    EXPECT_EQ(mgr.GetShowForms(), (CFormMgr::FormList{window, sayForm}));
    EXPECT_EQ(CCompent::GetActive(), say);

    sayForm->Close();
    // Second part, with no control to take the focus back: the forms behind are the window and
    // then this one, and the rear-most, the window, becomes active without moving.
    CForm* other = MakeForm("frmOther", 60, 60, 100, 50);
    other->Show();
    front->Show();
    front->Close();
    EXPECT_EQ(CForm::GetActive(), window);
    EXPECT_EQ(mgr.GetShowForms(), (CFormMgr::FormList{window, other}));
    other->Close();
    window->Close();
    CCompent::SetActive(nullptr);
}

TEST_F(FormsTest, ControlsWithViewAndListMouseModesReportTheirModeAndLeaveTheEvent)
{
    CFormMgr& mgr = CFormMgr::I();
    mgr.SetEnabled(true);
    CForm* form = MakeForm("frmModes", 0, 0, 200, 100);
    // With a frame the form takes the mouse between its controls, which the case at x = 60 needs.
    GiveFrame(form);
    CCompent* view = MakeControl(form, "view", 0, 0, 50, 50, true);
    CCompent* list = MakeControl(form, "list", 100, 0, 50, 50, true);
    view->SetMouseMode(CCompent::mmView);
    list->SetMouseMode(CCompent::mmTextList);
    form->Show();
    const struct {
        int x, mode;
    } kCases[] = {{10, 2}, {110, 3}, {60, 1}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.x);
        // Over the view and the list the result is false, so the event goes on to the game, and
        // the state tells it what the mouse is over. The form's own ground keeps the event.
        EXPECT_EQ(mgr.MouseRun(c.x, 10, kPress), c.mode == 1);
        EXPECT_EQ(CFormMgr::GetMouseState(), c.mode);
    }
}

// A script may copy onto one container many times: each copy takes the
// source's children's settings into the container's own children, and the
// form holds as many controls after a hundred copies as after one.
TEST_F(FormsTest, CopiesOntoAContainerReuseItsChildren)
{
    std::vector<CForm*> forms;
    for (const int copies : {1, 100}) {
        SCOPED_TRACE(copies);
        // The number goes into the name because the manager refuses a second form of the same
        // name.
        CForm* form = MakeForm(("frmCopies" + std::to_string(copies)).c_str(), 0, 0, 200, 100);
        auto* source = MakeControl<CContainer>(form, "source", 0, 0, 100, 100, false);
        auto* target = MakeControl<CContainer>(form, "target", 100, 0, 100, 100, false);
        for (const char* name : {"a", "b"})
            source->AddCompent(MakeControl(form, name, 0, 0, 20, 20, false));
        for (int i = 0; i < copies; ++i) {
            // A new width before each copy tells the copies apart: after a hundred the target must
            // show 30 + 99 = 129, and after one 30.
            source->Find("b")->SetSize(30 + i, 20);
            ASSERT_TRUE(target->CopyFrom(source));
        }
        // Two, and not two more for each copy: the children are matched by name and overwritten.
        EXPECT_EQ(target->GetCount(), 2);
        ASSERT_NE(target->Find("b"), nullptr);
        EXPECT_EQ(target->Find("b")->GetWidth(), 30 + copies - 1) << "the last copy's settings";
        forms.push_back(form);
    }
    CGuiData::AllAddToForm();
    // The container's count alone would not show controls that were replaced but still held by the
    // form, so the form's own list is compared as well.
    EXPECT_EQ(forms[1]->GetAllCompents().size(), forms[0]->GetAllCompents().size());
}
