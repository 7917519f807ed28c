// Push buttons, check boxes and check groups on forms of a started
// application, driven by the mouse bits the form manager would hand them.
#include "GuiFixture.h"

#include "gui/controls/CCheckBox.h"
#include "gui/controls/CCheckGroup.h"
#include "gui/controls/CTextButton.h"
#include "gui/core/CFormMgr.h"
#include "gui/draw/CGuiFont.h"
#include "tables/CRawDataSet.h"
#include "tables/VLTexSet.h"

using namespace GUI;
using Vexlor::VLDrawKind;

namespace {

// A second press within the double-click time, as the engine reports it.
constexpr uint32_t kDoubleClick = 0x100 | 0x08;

// What the callbacks saw.
struct Seen {
    int clicks = 0;
    int entrusted = 0;
    // Starts at -1 because 0 is a result the callback can really report.
    int entrustedResult = -1;
    int entrustedX = 0;
    uint32_t entrustedKey = 0;
    int repeats = 0;
    int changes = 0;
    CGuiData* sender = nullptr;
};
// The callbacks capture nothing, so they report through this global. SetUp resets it, which keeps
// the counts of one test out of the next.
Seen g_seen;

void CountClick(CGuiData* sender, int, int, uint32_t)
{
    ++g_seen.clicks;
    g_seen.sender = sender;
}

void CountEntrust(CCompent* sender, int result, int x, int, uint32_t key)
{
    ++g_seen.entrusted;
    g_seen.entrustedResult = result;
    g_seen.entrustedX = x;
    g_seen.entrustedKey = key;
    g_seen.sender = sender;
}

void CountChange(CGuiData* sender)
{
    ++g_seen.changes;
    g_seen.sender = sender;
}

} // namespace

// Starts an 800 x 600 application for each test and builds controls on its forms. Controls are
// placed relative to their form, while MouseRun takes screen positions: a button at (10, 10) on a
// form at (100, 100) is hit at (115, 115).
class ButtonsTest : public GuiFixture {
protected:
    void SetUp() override
    {
        Start(800, 600);
        g_seen = Seen{};
        // Four 10 x 10 frames side by side: frame i is 10 * i texels from the left.
        Texture("texture/test/button.tga", 40, 10, 0xffffffff);
        // Two 16 x 16 frames side by side: Box uses the left one for unchecked and the right one
        // for checked.
        Texture("texture/test/box.tga", 32, 16, 0xffffffff);
    }
    void TearDown() override
    {
        // The form manager is a singleton that outlives the test, so it is switched off here
        // whether or not the test enabled it, and before the base fixture tears down.
        CFormMgr::I().SetEnabled(false);
        GuiFixture::TearDown();
    }

    // Makes a 20 x 10 button from 10 x 10 frames, so each frame is stretched to twice its width.
    CTextButton* Button(CForm* form, const char* name, int x, int y)
    {
        auto* button = MakeControl<CTextButton>(form, name, x, y, 20, 10, false);
        EXPECT_TRUE(button->LoadImage("texture/test/button.tga", 10, 10, 0, 0, true));
        button->Refresh();
        return button;
    }

    CCheckBox* Box(CForm* form, const char* name, int x, int y, const char* caption = "")
    {
        auto* box = MakeControl<CCheckBox>(form, name, x, y, 16, 16, false);
        EXPECT_TRUE(box->GetImage()->LoadImage("texture/test/box.tga", 16, 16, 0, 0, 0));
        EXPECT_TRUE(box->GetImage()->LoadImage("texture/test/box.tga", 16, 16, 1, 16, 0));
        box->SetCaption(caption);
        box->Refresh();
        return box;
    }

    // A group of three boxes in a row, 40 pixels apart, telling CountChange.
    CCheckGroup* Group(CForm* form, CCheckBox* (&boxes)[3])
    {
        auto* group = MakeControl<CCheckGroup>(form, "chgGroup", 0, 0, 300, 100, false);
        group->evtSelectChange = CountChange;
        for (int i = 0; i < 3; ++i) {
            boxes[i] = Box(form, "chkPart", 10 + 40 * i, 10);
            EXPECT_TRUE(group->AddCheckBox(boxes[i]));
            boxes[i]->Refresh();
        }
        return group;
    }

    // The left button held through `frames` further frames, as the engine reports it.
    void HoldFrames(int frames)
    {
        for (int i = 0; i < frames; ++i) {
            CGameApp::SetCurTick(++m_tick);
            // The qualified name calls VLGameApp's own FrameMove directly, past any override in
            // the class of m_app.
            m_app->VLGameApp::FrameMove(m_tick);
        }
    }
};

// The press and the frame shown are separate states: leaving the button changes the frame but
// keeps the press, and a click needs a press followed by a release over the button.
TEST_F(ButtonsTest, PressLeaveReenterAndReleaseGiveOneClick)
{
    CForm* form = MakeForm("frmButtons", 100, 100, 200, 100);
    CTextButton* button = Button(form, "btnOne", 10, 10);
    button->evtMouseClick = CountClick;

    EXPECT_TRUE(button->MouseRun(115, 115, kMove));
    EXPECT_EQ(button->GetImage()->GetFrame(), CTextButton::stOver);
    EXPECT_TRUE(button->MouseRun(115, 115, kPress));
    EXPECT_EQ(button->GetImage()->GetFrame(), CTextButton::stPress);
    EXPECT_FALSE(button->MouseRun(300, 300, kMove));
    EXPECT_EQ(button->GetImage()->GetFrame(), CTextButton::stNormal) << "leaving shows frame 0";
    EXPECT_TRUE(button->GetIsPressed()) << "but keeps the press";
    EXPECT_TRUE(button->MouseRun(116, 115, kMove));
    EXPECT_EQ(button->GetImage()->GetFrame(), CTextButton::stPress) << "coming back shows it pressed again";
    EXPECT_EQ(g_seen.clicks, 0);
    EXPECT_TRUE(button->MouseRun(116, 115, kRelease));
    EXPECT_EQ(g_seen.clicks, 1);
    EXPECT_EQ(g_seen.sender, button);
    EXPECT_EQ(button->GetImage()->GetFrame(), CTextButton::stNormal);
    EXPECT_FALSE(button->GetIsPressed());

    EXPECT_TRUE(button->MouseRun(116, 115, kRelease));
    EXPECT_EQ(g_seen.clicks, 1) << "a release without a press is no click";
    button->MouseRun(116, 115, kPress);
    // This release lies outside the button, so it neither clicks nor clears the press. The next
    // release, back on the button, completes it and takes the count from 1 to 2.
    button->MouseRun(300, 300, kRelease);
    button->MouseRun(116, 115, kRelease);
    EXPECT_EQ(g_seen.clicks, 2) << "the press outlives a release elsewhere";
}

// Two quick clicks on one spot: the engine reports the second press as a
// double click, not as a press; it is a click all the same (the same key of
// the soft keyboard twice, "Info" opening and closing its window).
TEST_F(ButtonsTest, ASecondPressWithinTheDoubleClickTimeGivesASecondClick)
{
    CForm* form = MakeForm("frmButtons", 100, 100, 200, 100);
    CTextButton* button = Button(form, "btnOne", 10, 10);
    button->evtMouseClick = CountClick;
    button->MouseRun(115, 115, kPress);
    button->MouseRun(115, 115, kRelease);
    // The first release has already used up the first press, so the second click can only come if
    // the double-click bit alone presses the button again.
    EXPECT_TRUE(button->MouseRun(115, 115, kDoubleClick));
    EXPECT_EQ(button->GetImage()->GetFrame(), CTextButton::stPress);
    button->MouseRun(115, 115, kRelease);
    EXPECT_EQ(g_seen.clicks, 2);
}

// The arguments after the file name are the frame's width and height, the texel where frame 0
// starts, and whether the frames run across or down.
TEST_F(ButtonsTest, LoadImageCutsFourFramesAlongTheStripAndStretchesThem)
{
    CForm* form = MakeForm("frmLoad", 0, 0, 200, 100);
    CTextButton* across = Button(form, "btnAcross", 0, 0);
    for (int frame = 0; frame < 4; ++frame) {
        SCOPED_TRACE(frame);
        const stGuiFrame* f = across->GetImage()->GetImage(frame);
        EXPECT_EQ(f->nX, 10 * frame);
        EXPECT_EQ(f->nY, 0);
        EXPECT_FLOAT_EQ(f->fScaleX, 2.0f) << "10 texels stretched to the 20-pixel button";
    }
    auto* down = MakeControl<CTextButton>(form, "btnDown", 0, 20, 20, 10, false);
    // The frames run down from (3, 1) and are 2 texels high, so frame 3 starts at y = 1 + 3 * 2 =
    // 7 while x stays 3.
    ASSERT_TRUE(down->LoadImage("texture/test/button.tga", 10, 2, 3, 1, false));
    EXPECT_EQ(down->GetImage()->GetImage(3)->nX, 3);
    EXPECT_EQ(down->GetImage()->GetImage(3)->nY, 1 + 3 * 2);
    // A texture set that cannot name one more texture.
    SetTextureIdProvider([](const char*) { return -1; });
    EXPECT_FALSE(down->LoadImage("texture/test/other.tga", 10, 10, 0, 0, true));
    // The provider is shared by the whole program, so it is put back at once. Left in place, it
    // would make later loads in other tests fail.
    SetTextureIdProvider(VLTexSet::GetTextureIDOf);
    EXPECT_EQ(down->GetImage()->GetImage(3)->nY, 7) << "a refused load keeps the frames";
}

TEST_F(ButtonsTest, ADisabledButtonShowsFrameThreeAndNeverBlinks)
{
    CForm* form = MakeForm("frmFlash", 0, 0, 200, 100);
    CTextButton* button = Button(form, "btnFlash", 10, 10);
    button->SetFlashCycle(1000);
    button->SetCaption("OK");
    button->SetTextColor(0xff00ff00);
    // Draws the button in one frame at the given tick and returns the colour of its first sprite.
    // m_tick is set one short because the frame advances it before drawing. With no sprite it
    // returns 0, whose alpha matches neither value expected below.
    const auto spriteColour = [&](uint32_t tick) {
        m_tick = tick - 1;
        Frame([&] { button->Render(); });
        const auto sprites = CallsOf(VLDrawKind::Sprite);
        return sprites.empty() ? 0u : sprites[0].colour;
    };
    // The shift leaves the alpha byte. With a cycle of 1000, tick 3200 is 200 into its period and
    // falls in the first half; tick 3700 is 700 in and falls in the second, where the button is
    // opaque.
    EXPECT_EQ(spriteColour(3200) >> 24, 128u) << "the first half of each period is half transparent";
    EXPECT_EQ(spriteColour(3700) >> 24, 255u);
    const auto texts = CallsOf(VLDrawKind::Text);
    // Two frames have been drawn by now, yet one text is expected: the recorder holds only the
    // calls of the latest frame.
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, "OK");
    EXPECT_EQ(texts[0].x1, 10);
    EXPECT_EQ(texts[0].colour, 0xff00ff00);

    button->SetIsEnabled(false);
    EXPECT_EQ(button->GetImage()->GetFrame(), CTextButton::stDisabled);
    // The same tick gave alpha 128 while the button was enabled, so the difference comes from
    // disabling it alone.
    EXPECT_EQ(spriteColour(3200) >> 24, 255u) << "a disabled button does not blink";
    EXPECT_FALSE(button->MouseRun(15, 15, kPress));
    button->SetIsEnabled(true);
    EXPECT_EQ(button->GetImage()->GetFrame(), CTextButton::stNormal);
}

TEST_F(ButtonsTest, ModalResultsCloseTheFormOnlyWhenNotZeroAndReachTheEntrustCallback)
{
    CFormMgr& mgr = CFormMgr::I();
    // The clicks below go through the manager, which finds the form under the mouse, so it has to
    // be enabled. TearDown switches it off again.
    mgr.SetEnabled(true);
    CForm* form = MakeForm("frmModal", 100, 100, 200, 100);
    form->evtEntrustMouseEvent = CountEntrust;
    CTextButton* stay = Button(form, "btnStay", 10, 10);
    CTextButton* ok = Button(form, "btnOk", 50, 10);
    // btnStay keeps its default result of 0, so the two buttons differ in what their click does to
    // the form.
    ok->SetModalResult(2);
    // A full click in screen coordinates. btnStay starts at x = 100 + 10 = 110 and btnOk at 100 +
    // 50 = 150, so 115 and 155 each lie 5 pixels inside.
    const auto click = [&](int x, int y) {
        mgr.MouseRun(x, y, kPress);
        mgr.MouseRun(x, y, kRelease);
    };

    form->ShowModal();
    click(115, 115);
    // Neither button has an evtMouseClick of its own, so the click goes on to the form's entrust
    // callback together with the button's modal result.
    EXPECT_EQ(g_seen.entrusted, 1);
    EXPECT_EQ(g_seen.entrustedResult, 0);
    EXPECT_EQ(g_seen.sender, stay);
    EXPECT_TRUE(form->GetIsShow()) << "modal result 0 leaves the form open";
    EXPECT_EQ(mgr.GetModalCount(), 1);

    click(155, 115);
    EXPECT_EQ(g_seen.entrusted, 2);
    EXPECT_EQ(g_seen.entrustedResult, 2) << "the form's manager hears the result";
    // The callback gets the left edge of the button, 100 + 50, and not the mouse position 155.
    EXPECT_EQ(g_seen.entrustedX, 150) << "at the button's corner";
    EXPECT_EQ(g_seen.entrustedKey, 0x10u);
    EXPECT_FALSE(form->GetIsShow());
    EXPECT_EQ(mgr.GetModalCount(), 0);

    // Shown without ShowModal this time, so the form is closed by the button's result and not by
    // the end of a modal run.
    form->Show();
    ok->DoClick();
    EXPECT_FALSE(form->GetIsShow()) << "a plain form closes too";

    auto* inner = MakeControl<CContainer>(form, "box", 0, 0, 200, 100, false);
    CTextButton* moved = Button(form, "btnMoved", 90, 10);
    moved->SetModalResult(2);
    // The result is still 2, the value with which btnOk closed this form, so it is the new parent
    // that keeps the form open.
    moved->SetParent(inner);
    form->Show();
    moved->DoClick();
    EXPECT_TRUE(form->GetIsShow()) << "a button moved into another parent leaves the form's result alone";
    EXPECT_EQ(g_seen.entrustedResult, 2);
}

// A button's own evtMouseClick takes the place of the form's evtEntrustMouseEvent: a click reaches
// one of them, not both.
TEST_F(ButtonsTest, AButtonWithItsOwnClickNeverCallsTheEntrustCallback)
{
    CForm* form = MakeForm("frmOwnClick", 0, 0, 200, 100);
    form->evtEntrustMouseEvent = CountEntrust;
    CTextButton* button = Button(form, "btnOwn", 10, 10);
    button->evtMouseClick = CountClick;
    button->DoClick();
    EXPECT_EQ(g_seen.clicks, 1);
    EXPECT_EQ(g_seen.entrusted, 0);

    form->SetEnterButton(button);
    form->Show();
    // The carriage return is consumed and runs the same click as DoClick, so the count goes from 1
    // to 2 without any mouse input.
    EXPECT_TRUE(form->OnChar('\r'));
    EXPECT_EQ(g_seen.clicks, 2) << "Enter clicks the form's Enter button";
}

// The hot button is one static pointer shared by all text buttons. When another button takes it
// over, the previous one loses its press and returns to its normal frame.
TEST_F(ButtonsTest, ASecondButtonTurningHotReleasesTheFirst)
{
    CForm* form = MakeForm("frmHot", 0, 0, 200, 100);
    CTextButton* first = Button(form, "btnFirst", 10, 10);
    CTextButton* second = Button(form, "btnSecond", 50, 10);
    first->evtMouseClick = CountClick;
    first->MouseRun(15, 15, kPress);
    EXPECT_EQ(CTextButton::GetHotButton(), first);
    // No press is needed: moving the mouse onto the second button is enough to make it hot.
    second->MouseRun(55, 15, kMove);
    EXPECT_EQ(CTextButton::GetHotButton(), second);
    EXPECT_FALSE(first->GetIsPressed());
    EXPECT_EQ(first->GetImage()->GetFrame(), CTextButton::stNormal);
    // Without the second button in between, this release would have counted as a click, because a
    // press survives leaving the button.
    first->MouseRun(15, 15, kRelease);
    EXPECT_EQ(g_seen.clicks, 0) << "the press went with the hot button";

    first->MouseRun(15, 15, kPress);
    // The first button is disabled while it is hot. Handing the hot role on must then not
    // overwrite the disabled frame with the normal one.
    first->SetIsEnabled(false);
    second->MouseRun(55, 15, kMove);
    EXPECT_EQ(first->GetImage()->GetFrame(), CTextButton::stDisabled) << "a disabled hot button keeps its frame";
}

// Three conditions must hold together for the repeat callback: the application reports the left
// button as held, the mouse is over the control, and the control is enabled. The test takes them
// away one at a time.
TEST_F(ButtonsTest, TheHeldRepeatRunsOnlyWhileTheLeftButtonIsHeldOnTheButton)
{
    CForm* form = MakeForm("frmRepeat", 0, 0, 200, 100);
    CTextButton* button = Button(form, "btnRepeat", 10, 10);
    button->evtMouseDownContinue = [](CGuiData*) { ++g_seen.repeats; };
    // Puts the mouse over the button first, since holding the left button does nothing for a
    // control the mouse is not on.
    button->MouseRun(15, 15, kMove);

    HoldLeft(true);
    HoldFrames(12);
    // Index 0 is the left button. It still counts as a plain press after 12 held frames; the 13th
    // turns it into a repeat.
    EXPECT_FALSE(m_app->IsMouseContinue(0));
    button->FrameMove(m_tick);
    EXPECT_EQ(g_seen.repeats, 0) << "12 held frames are not yet a repeat";
    HoldFrames(1);
    EXPECT_TRUE(m_app->IsMouseContinue(0));
    button->FrameMove(m_tick);
    // A second call at the same tick gives a second repeat, so the callback runs once for each
    // FrameMove and has no timer of its own.
    button->FrameMove(m_tick);
    EXPECT_EQ(g_seen.repeats, 2);

    button->MouseRun(300, 300, kMove);
    button->FrameMove(m_tick);
    EXPECT_EQ(g_seen.repeats, 2) << "not with the mouse elsewhere";
    // The mouse is back on the button before it is disabled, so the missing repeat is due to the
    // disabling and not to the mouse position.
    button->MouseRun(15, 15, kMove);
    button->SetIsEnabled(false);
    button->FrameMove(m_tick);
    EXPECT_EQ(g_seen.repeats, 2) << "not while disabled";
    button->SetIsEnabled(true);
    HoldLeft(false);
    EXPECT_FALSE(m_app->IsMouseContinue(0));
    button->FrameMove(m_tick);
    EXPECT_EQ(g_seen.repeats, 2) << "the release ends the repeat";
    // An index without a mouse button behind it answers false.
    EXPECT_FALSE(m_app->IsMouseContinue(5)) << "no such button";
}

TEST_F(ButtonsTest, CopiesKeepTheSettingsAndOwnTheirPictures)
{
    CForm* form = MakeForm("frmCopy", 0, 0, 200, 100);
    CTextButton* button = Button(form, "btnCopy", 10, 10);
    button->SetCaption("Go");
    button->SetModalResult(3);
    button->SetFlashCycle(400);
    button->evtMouseClick = CountClick;
    // Clone returns a pointer to a base class, and the cast back is valid because the source is a
    // CTextButton. The copy gets its own ID but keeps the caption, result, flash cycle and
    // callback.
    auto* copy = static_cast<CTextButton*>(button->Clone());
    EXPECT_NE(copy->GetID(), button->GetID());
    EXPECT_EQ(copy->GetCaption(), "Go");
    EXPECT_EQ(copy->GetModalResult(), 3);
    EXPECT_EQ(copy->GetFlashCycle(), 400);
    // Changing the frame on the copy shows whether the picture is shared: the source must still be
    // on frame 0.
    copy->GetImage()->SetFrame(3);
    EXPECT_EQ(button->GetImage()->GetFrame(), 0);
    copy->DoClick();
    // The callback was copied from the source, but it reports the control that was clicked.
    EXPECT_EQ(g_seen.sender, copy);

    CCheckBox* box = Box(form, "chkCopy", 10, 40, "Sound");
    box->SetIsChecked(true);
    auto* other = MakeControl<CCheckBox>(form, "chkOther", 10, 60, 16, 16, false);
    // CopyFrom writes into an existing control, taking over the checked state and caption, and the
    // picture follows with frame 1.
    EXPECT_TRUE(other->CopyFrom(box));
    EXPECT_TRUE(other->GetIsChecked());
    EXPECT_EQ(other->GetCaption(), "Sound");
    EXPECT_EQ(other->GetImage()->GetFrame(), 1);
    EXPECT_FALSE(other->CopyFrom(button)) << "only from the same class";
}

// Without a caption the box is only as wide as its picture. A caption starts 5 pixels right of the
// picture, and the hit area then reaches to the end of the text.
TEST_F(ButtonsTest, ACheckBoxTogglesOnAClickAndItsCaptionWidensTheHitArea)
{
    CForm* form = MakeForm("frmBoxes", 100, 100, 300, 100);
    CCheckBox* plain = Box(form, "chkPlain", 10, 10);
    plain->evtCheckChange = CountChange;
    EXPECT_EQ(plain->GetX2() - plain->GetX(), 16) << "as wide as frame 0";
    EXPECT_EQ(plain->GetTextX(), 16);
    // The box covers screen x from 110 up to 126, so 127 misses it.
    EXPECT_FALSE(plain->MouseRun(127, 115, kPress)) << "right of the picture";

    EXPECT_TRUE(plain->MouseRun(115, 115, kPress));
    EXPECT_FALSE(plain->GetIsChecked()) << "the press alone toggles nothing";
    EXPECT_TRUE(plain->MouseRun(115, 115, kRelease));
    EXPECT_TRUE(plain->GetIsChecked());
    EXPECT_EQ(plain->GetImage()->GetFrame(), 1);
    EXPECT_EQ(g_seen.changes, 1);
    plain->MouseRun(115, 115, kPress);
    // Unlike a text button, a check box forgets its press when the mouse leaves, so the release
    // that follows toggles nothing.
    plain->MouseRun(300, 300, kMove);
    plain->MouseRun(115, 115, kRelease);
    EXPECT_TRUE(plain->GetIsChecked()) << "leaving drops the press";
    EXPECT_EQ(g_seen.changes, 1);
    plain->SetIsChecked(false);
    EXPECT_EQ(g_seen.changes, 1) << "setting it calls nothing";

    CCheckBox* captioned = Box(form, "chkCaption", 10, 50, "Music");
    const int textWidth = CGuiFont::I().GetWidth("Music");
    // A width of zero would leave no caption to click on, and the checks below would prove
    // nothing.
    ASSERT_GT(textWidth, 0);
    EXPECT_EQ(captioned->GetTextX(), 21);
    EXPECT_EQ(captioned->GetTextY(), (16 - CGuiFont::I().GetHeight("S")) / 2);
    EXPECT_EQ(captioned->GetX2(), captioned->GetX() + 21 + textWidth);
    // The box starts at 110 and its text at 110 + 21, so this x is the last pixel column of the
    // caption. One further right would already be outside.
    captioned->MouseRun(110 + 21 + textWidth - 1, 155, kPress);
    captioned->MouseRun(110 + 21 + textWidth - 1, 155, kRelease);
    EXPECT_TRUE(captioned->GetIsChecked()) << "clicking the caption toggles the box";
    Frame([&] { captioned->Render(); });
    const auto texts = CallsOf(VLDrawKind::Text);
    ASSERT_EQ(texts.size(), 1u);
    // The text is recorded in screen coordinates: 100 for the form, 10 for the box and 21 for the
    // text offset.
    EXPECT_EQ(texts[0].x1, 131);
    EXPECT_EQ(texts[0].colour, CCheckBox::kDefaultTextColor);
}

// The group sends one change event for each real change of the active box, whether it comes from
// Init, a click or SetActiveIndex.
TEST_F(ButtonsTest, ACheckGroupKeepsExactlyOneBoxChecked)
{
    CForm* form = MakeForm("frmGroup", 0, 0, 300, 100);
    CCheckBox* boxes[3];
    CCheckGroup* group = Group(form, boxes);
    // This box is already in the group, so adding it again is refused and the count stays at 3.
    EXPECT_FALSE(group->AddCheckBox(boxes[0]));
    EXPECT_EQ(group->GetBoxCount(), 3);
    // Adding boxes selects none of them; -1 stands for no active box until Init runs.
    EXPECT_EQ(group->GetActiveIndex(), -1);

    group->Init();
    EXPECT_EQ(group->GetActiveIndex(), 0);
    EXPECT_TRUE(boxes[0]->GetIsChecked());
    EXPECT_EQ(g_seen.changes, 1) << "starting checks the first box and tells so";

    const auto click = [&](int x) {
        group->MouseRun(x, 15, kPress);
        group->MouseRun(x, 15, kRelease);
    };
    // Hits box 0, which is already active. A lone check box would toggle off here, but the group
    // keeps it checked and sends no event.
    click(15);
    EXPECT_TRUE(boxes[0]->GetIsChecked()) << "the checked box stays checked";
    EXPECT_EQ(g_seen.changes, 1);
    click(95);
    EXPECT_EQ(group->GetActiveIndex(), 2);
    EXPECT_EQ(group->GetActiveBox(), boxes[2]);
    EXPECT_EQ(g_seen.changes, 2);
    EXPECT_EQ(g_seen.sender, group);
    const bool checked[3] = {boxes[0]->GetIsChecked(), boxes[1]->GetIsChecked(), boxes[2]->GetIsChecked()};
    // Each bool adds 0 or 1, so a sum of 1 means exactly one box is checked.
    EXPECT_EQ(checked[0] + checked[1] + checked[2], 1);
    EXPECT_TRUE(checked[2]);

    // 3 is the first index past the last box, and -1 is the value that stands for no selection.
    // Both are ignored, and neither sends an event, as the count of 3 at the end of the test
    // shows.
    for (const int bad : {3, 7, -1}) {
        group->SetActiveIndex(bad);
        EXPECT_EQ(group->GetActiveIndex(), 2) << bad << " is past the boxes";
    }
    group->SetActiveIndex(1);
    EXPECT_TRUE(boxes[1]->GetIsChecked());
    EXPECT_FALSE(boxes[2]->GetIsChecked());
    EXPECT_EQ(g_seen.changes, 3);
}

TEST_F(ButtonsTest, ACopiedCheckGroupBindsItsOwnBoxes)
{
    CForm* form = MakeForm("frmGroupCopy", 0, 0, 300, 100);
    CCheckBox* boxes[3];
    CCheckGroup* group = Group(form, boxes);
    group->Init();
    group->SetActiveIndex(1);
    // Building the source group has already called CountChange, so the record is cleared to make
    // sure the sender seen later comes from the copy.
    g_seen = Seen{};

    auto* copy = static_cast<CCheckGroup*>(group->Clone());
    EXPECT_EQ(copy->GetBoxCount(), 3);
    EXPECT_EQ(copy->GetActiveIndex(), 1);
    std::vector<CCheckBox*> copied;
    // Collects the copy's own children in index order. The cast holds because the group contains
    // nothing but check boxes.
    copy->ForEachCompent([&](CCompent* child, int) { copied.push_back(static_cast<CCheckBox*>(child)); });
    ASSERT_EQ(copied.size(), 3u);
    // The active box has to be one of the copy's children; a pointer still aimed at the source's
    // box would fail here.
    EXPECT_EQ(copy->GetActiveBox(), copied[1]);
    EXPECT_TRUE(copied[1]->GetIsChecked());
    EXPECT_FALSE(copied[0]->GetIsChecked());

    // Calls the handler that the group has set on its box, without going through the mouse. If the
    // copied boxes were still bound to the source, this would move the source's selection from 1
    // to 2 and leave the copy at 1.
    copied[2]->evtCheckChange(copied[2]);
    EXPECT_EQ(copy->GetActiveIndex(), 2);
    EXPECT_EQ(g_seen.sender, copy) << "the copy takes the source's callback";
    EXPECT_EQ(group->GetActiveIndex(), 1) << "the source is untouched";
    EXPECT_TRUE(boxes[1]->GetIsChecked());
}
