// The passive controls: labels, the fading title banner, pictures, frame
// pictures, flashing pictures, drag titles and 3D-view hosts.
#include "GuiFixture.h"

#include "gui/controls/C3DCompent.h"
#include "gui/controls/CDragTitle.h"
#include "gui/controls/CFlashImage.h"
#include "gui/controls/CImage.h"
#include "gui/controls/CLabel.h"
#include "gui/controls/CTitle.h"
#include "gui/core/CDrag.h"
#include "gui/core/CForm.h"
#include "gui/draw/CGuiFont.h"

#include <memory>
#include <string>

using namespace GUI;
using Vexlor::VLDrawKind;

namespace {

// The two bits add up to 12, the number NoteMouse writes for a right press; a left press (kPress)
// is written as 9.
constexpr uint32_t kRightPress = 0x04 | 0x08;
constexpr uint32_t kDoubleClick = 0x100;
// The alpha of a dragged picture, 0xA0 in the top byte of its colour.
constexpr uint8_t kDragAlpha = 160;

// The callbacks' log, in the order they ran. The tests clear it between steps, so a comparison
// covers only the calls since then.
std::string g_events;

// Adds one entry of the form "name x,y key;" with the key bits in decimal, for example "img
// 112,122 9;".
void NoteMouse(CGuiData* sender, int x, int y, uint32_t key)
{
    g_events += sender->GetName() + " " + std::to_string(x) + "," + std::to_string(y) + " " + std::to_string(key) + ";";
}

// The form stands at (100, 100): a control made at (10, 20) draws at (110, 120), and the mouse
// points in the tests are screen points too.
class PassiveControlsTest : public GuiFixture {
protected:
    void SetUp() override
    {
        GuiFixture::SetUp();
        g_events.clear();
        m_form = MakeForm("frmPassive", 100, 100, 400, 300);
        // 30 x 20 texels hold exactly the three frames of 10 x 20 that Load can cut from it.
        Texture("texture/pic.tga", 30, 20, 0xFF40A040);
    }
    // The extra arguments go on to MakeControl after the fixed ones; the picture controls get
    // their number of frames this way.
    template <typename T, typename... Args>
    T* Make(const char* name, int x, int y, int w, int h, Args... args)
    {
        return MakeControl<T>(m_form, name, x, y, w, h, false, args...);
    }
    // A picture of `frames` frames of 10 x 20 texels side by side.
    static void Load(CGuiPic* pic, int frames, float scale = 1.0f)
    {
        // Frame i starts at texel 10 * i. Scale 1 keeps the picture's size, while scale 0 lets
        // Refresh stretch the frame to its control.
        for (int i = 0; i < frames; ++i)
            pic->LoadImage("texture/pic.tga", 10, 20, i, i * 10, 0, scale, scale);
    }
    // Renders the control in a frame of its own and returns the calls of one kind. The other kinds
    // of the same frame can still be asked for with CallsOf until the next frame.
    std::vector<Vexlor::VLDrawCall> Draw(CGuiData* control, VLDrawKind kind)
    {
        Frame([&] { control->Render(); });
        return CallsOf(kind);
    }

    CForm* m_form = nullptr;
};

} // namespace

TEST_F(PassiveControlsTest, ALabelDrawsItsCaptionAndItsAlphaKeepsTheColour)
{
    auto* label = Make<CLabel>("lbl", 10, 20, 100, 16);
    label->SetCaption("Harbor");
    label->SetTextColor(0xFF102030);
    // 128 is 0x80 and replaces only the top byte: 0xFF102030 becomes 0x80102030.
    label->SetAlpha(128);
    EXPECT_EQ(label->GetTextColor(), 0x80102030u);
    const auto texts = Draw(label, VLDrawKind::Text);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, "Harbor");
    EXPECT_EQ(texts[0].x1, 110);
    EXPECT_EQ(texts[0].y1, 120);

    // The clone is not put on the form, so the test owns it and frees it here.
    std::unique_ptr<CLabel> copy(static_cast<CLabel*>(label->Clone()));
    EXPECT_STREQ(copy->GetCaption(), "Harbor");
    auto* ex = Make<CLabelEx>("lblEx", 0, 0, 10, 10);
    EXPECT_FALSE(ex->CopyFrom(label)) << "only from exactly the same class";
    EXPECT_FALSE(label->CopyFrom(ex));
}

TEST_F(PassiveControlsTest, ALabelExCentresInTheCurrentFontAndDrawsItsShadow)
{
    auto* label = Make<CLabelEx>("lblEx", 10, 20, 200, 16);
    label->SetCaption("Port");
    label->SetTextColor(0xFFFFFFFF);
    label->SetShadowColor(0xFF000080);
    label->SetIsCenter(true);
    // The label's left edge on the screen is 10 + 100 = 110; half of the width the text leaves
    // free is added to it.
    const int x = 110 + (200 - CGuiFont::I().GetWidth("Port")) / 2;
    auto texts = Draw(label, VLDrawKind::Text);
    // The shadow is drawn first, one pixel right and down, so that the text lies over it.
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].colour, 0xFF000080u);
    EXPECT_EQ(texts[0].x1, x + 1);
    EXPECT_EQ(texts[0].y1, 121);
    EXPECT_EQ(texts[1].x1, x);

    label->SetIsShadow(false);
    label->SetIsCenter(false);
    texts = Draw(label, VLDrawKind::Text);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].x1, 110);
    label->SetFont(5);
    EXPECT_TRUE(Draw(label, VLDrawKind::Text).empty()) << "a font that does not exist draws nothing";
}

TEST_F(PassiveControlsTest, ATitleFadesOutOverThreeSecondsCentredAThirdDownTheWindow)
{
    // The 10 x 10 size has no part in the result: the title places itself by the 1024 x 768 window
    // and the width of its text.
    auto* title = Make<CTitle>("title", 0, 0, 10, 10);
    Load(title->GetImage(), 3);
    title->Init();
    m_tick = 5000;
    EXPECT_TRUE(Draw(title, VLDrawKind::Text).empty()) << "Init hides it";

    const uint32_t T = 7000;
    // The tick is set before SetCaption because the caption starts the fade, and all times below
    // count from T.
    CGameApp::SetCurTick(T);
    title->SetCaption("Harbor");
    const int w = CGuiFont::I().GetWidth("Harbor");
    EXPECT_EQ(title->GetLeftX(), (1024 - w) / 2 - 10);
    EXPECT_EQ(title->GetMiddleX(), (1024 - w) / 2);
    EXPECT_EQ(title->GetRightX(), (1024 + w) / 2);
    EXPECT_EQ(title->GetPicY(), (768 - 20) / 3);
    EXPECT_EQ(title->GetTextY(), (768 - 20) / 3 + 5);

    // Half of the 3000 ms: half of 255, cut to a whole number, is 127 or 0x7F, for the letters,
    // their ring and the pictures alike.
    m_tick = T + 1499;
    const auto texts = Draw(title, VLDrawKind::Text);
    ASSERT_GT(texts.size(), 1u);
    EXPECT_EQ(texts.back().colour, 0x7FF01000u) << "alpha 127 half way";
    // Every text before the last belongs to the black ring; the letters come last and so lie on
    // top.
    for (size_t i = 0; i + 1 < texts.size(); ++i)
        EXPECT_EQ(texts[i].colour, 0x7F000000u) << "the black ring fades with the letters";
    const auto sprites = CallsOf(VLDrawKind::Sprite);
    ASSERT_EQ(sprites.size(), 3u);
    EXPECT_EQ(sprites[0].x1, title->GetMiddleX()) << "middle first, then the ends";
    EXPECT_NEAR(sprites[0].x2 - sprites[0].x1, w, 1) << "the middle stretched to the text";
    EXPECT_EQ(sprites[1].x1, title->GetLeftX());
    EXPECT_EQ(sprites[2].x1, title->GetRightX());
    EXPECT_EQ(sprites[2].colour >> 24, 127u);

    // The last moment of the fade still makes every draw call, however faint; one tick later there
    // is none, neither text nor picture.
    m_tick = T + 2999;
    EXPECT_EQ(Draw(title, VLDrawKind::Text).size(), texts.size());
    m_tick = T + 3000;
    EXPECT_TRUE(Draw(title, VLDrawKind::Text).empty());
    EXPECT_TRUE(CallsOf(VLDrawKind::Sprite).empty());
}

TEST_F(PassiveControlsTest, ATitleInAFontThatDoesNotExistPlacesAsAnEmptyText)
{
    auto* title = Make<CTitle>("title", 0, 0, 10, 10);
    Load(title->GetImage(), 3);
    // A missing font measures every text as 0 wide, so the middle shrinks to nothing at 1024 / 2 =
    // 512 and the left end stands its own 10 pixels before it.
    title->SetFont(9);
    title->SetCaption("Harbor");
    EXPECT_EQ(title->GetLeftX(), 512 - 10);
    EXPECT_EQ(title->GetRightX(), 512);
}

TEST_F(PassiveControlsTest, FlashModesBlinkStepFramesAndScrollInFiveExactSteps)
{
    auto* blink = Make<CFlashImage>("blink", 0, 0, 60, 20);
    blink->SetMode(CFlashImage::fmBlink);
    blink->SetInterval(100);
    blink->Init();
    // The first call already switches the picture off. After that it changes only when 100 ms have
    // passed since the last change: 1099 is one too early, 1100 shows it, 1150 leaves it and 1200
    // hides it.
    const struct {
        uint32_t tick;
        bool shown;
    } kBlinks[] = {{1000, false}, {1099, false}, {1100, true}, {1150, true}, {1200, false}};
    for (const auto& b : kBlinks) {
        blink->FrameMove(b.tick);
        EXPECT_EQ(blink->GetIsShow(), b.shown) << b.tick;
    }

    auto* frames = Make<CFlashImage>("frames", 0, 0, 60, 20, 3);
    Load(frames->GetImage(), 3);
    frames->SetMode(CFlashImage::fmFrames);
    frames->SetInterval(100);
    frames->Init();
    // Each round moves once at a full interval and once 50 ms later, and the second call must not
    // step. The frames run 1, 2 and back to 0.
    for (uint32_t step = 1; step <= 3; ++step) {
        frames->FrameMove(1000 + 100 * step);
        frames->FrameMove(1050 + 100 * step);
        EXPECT_EQ(frames->GetImage()->GetFrame(), static_cast<int>(step % 3));
    }

    // No mode is set, so this one runs in the mode a new control has, scrolling.
    auto* scroll = Make<CFlashImage>("scroll", 10, 10, 10, 20);
    Load(scroll->GetImage(), 1, 0.0f);
    // The control is widened after loading with scale 0, so a stretching mode would make the frame
    // 60 wide at Refresh. Scrolling leaves it at 10.
    scroll->SetSize(60, 20);
    scroll->SetInterval(100);
    scroll->Init();
    scroll->Refresh();
    EXPECT_EQ(scroll->GetImage()->GetWidth(0), 10) << "scrolling keeps the picture's size";
    // The span is the control's width less the picture's, 60 - 10 = 50, and five steps of 10 cross
    // it. The offset 50 is still shown before it starts again at 0.
    ASSERT_EQ(scroll->GetScrollSpan(), 50);
    for (int offset : {10, 20, 30, 40, 50, 0, 10}) {
        scroll->FrameMove(m_tick += 100);
        EXPECT_EQ(scroll->GetScrollOffset(), offset);
        const auto sprites = Draw(scroll, VLDrawKind::Sprite);
        ASSERT_EQ(sprites.size(), 1u);
        EXPECT_EQ(sprites[0].x1, 110 + offset);
        // The source rectangle moves by the same offset as the place on the screen.
        EXPECT_EQ(sprites[0].srcLeft, static_cast<float>(offset));
    }

    auto* still = Make<CFlashImage>("still", 0, 0, 60, 20, 2);
    Load(still->GetImage(), 2);
    // A mode outside the known ones: a late tick neither hides the picture nor changes its frame.
    still->SetMode(7);
    still->Init();
    still->FrameMove(5000);
    EXPECT_TRUE(still->GetIsShow());
    EXPECT_EQ(still->GetImage()->GetFrame(), 0);
}

TEST_F(PassiveControlsTest, ADraggedPictureDrawsHalfTransparentAtTheDragOffset)
{
    auto* image = Make<CImage>("img", 10, 20, 10, 20);
    Load(image->GetImage(), 1);
    image->SetIsDrag(true);
    image->evtMouseDown = NoteMouse;
    auto sprites = Draw(image, VLDrawKind::Sprite);
    ASSERT_EQ(sprites.size(), 1u);
    EXPECT_EQ(sprites[0].x1, 110);
    EXPECT_EQ(sprites[0].colour, 0xFFFFFFFFu);

    // The held button is set apart from the mouse messages, and it has to be down before the press
    // and the move that turn into a drag.
    HoldLeft(true);
    EXPECT_TRUE(image->MouseRun(112, 122, kPress));
    EXPECT_EQ(g_events, "img 112,122 9;") << "the press reaches the click callback";
    g_events.clear();
    // The move starts the drag but is no press, so the callback stays silent.
    EXPECT_TRUE(image->MouseRun(115, 125, kMove)) << "the drag starts; the mouse is still in";
    EXPECT_EQ(g_events, "");
    ASSERT_EQ(CDrag::GetDragObj(), image);
    // From here the drag object takes the moves. The picture was gripped 2 pixels in from its
    // corner (110, 120), so the mouse at (132, 132) puts it at (130, 130).
    CDrag::GetDrag()->MouseRun(132, 132, kMove);
    sprites = Draw(image, VLDrawKind::Sprite);
    ASSERT_EQ(sprites.size(), 1u);
    EXPECT_EQ(sprites[0].x1, 130);
    EXPECT_EQ(sprites[0].y1, 130);
    // Only the alpha changes to 160; the colour stays white.
    EXPECT_EQ(sprites[0].colour, static_cast<uint32_t>(kDragAlpha) << 24 | 0xFFFFFF);
}

TEST_F(PassiveControlsTest, PicturesAnswerOnlyALeftPressInsideWhileShownAndEnabled)
{
    auto* image = Make<CImage>("img", 10, 20, 10, 20);
    auto* frame = Make<CFrameImage>("frm", 50, 20, 10, 20);
    // Both classes go through the same steps. evtMouseDown is reached through each class itself,
    // hence the casts.
    for (CCompent* c : {static_cast<CCompent*>(image), static_cast<CCompent*>(frame)}) {
        SCOPED_TRACE(c->GetName());
        if (auto* i = dynamic_cast<CImage*>(c))
            i->evtMouseDown = NoteMouse;
        else
            static_cast<CFrameImage*>(c)->evtMouseDown = NoteMouse;
        // 2 pixels inside the left edge. The controls are 10 wide, so x + 40 below is outside.
        const int x = c->GetX() + 2;
        g_events.clear();
        EXPECT_TRUE(c->MouseRun(x, 122, kMove));
        EXPECT_FALSE(c->MouseRun(x + 40, 122, kPress));
        EXPECT_EQ(g_events, "");
        // Being disabled must refuse the very press that is accepted again two lines on.
        c->SetIsEnabled(false);
        EXPECT_FALSE(c->MouseRun(x, 122, kPress));
        c->SetIsEnabled(true);
        EXPECT_TRUE(c->MouseRun(x, 122, kPress));
        EXPECT_EQ(g_events, c->GetName() + " " + std::to_string(x) + ",122 9;");
    }
}

TEST_F(PassiveControlsTest, AFramePictureDrawsNothingWhileHiddenAndHalfTransparentWhileDragged)
{
    auto* frame = Make<CFrameImage>("frm", 10, 20, 40, 30);
    // A frame picture draws in pieces, so the checks below ask only that there are sprites and
    // look at the first, the one at the left edge.
    ASSERT_TRUE(frame->GetFrameImage()->LoadImage("texture/pic.tga", 10, 20, 0, 0, nullptr, 0, 0));
    frame->Refresh();
    auto sprites = Draw(frame, VLDrawKind::Sprite);
    ASSERT_FALSE(sprites.empty());
    EXPECT_EQ(sprites[0].x1, 110);
    EXPECT_EQ(sprites[0].colour, 0xFFFFFFFFu);
    frame->SetIsShow(false);
    EXPECT_TRUE(Draw(frame, VLDrawKind::Sprite).empty());
    frame->SetIsShow(true);

    frame->SetIsDrag(true);
    HoldLeft(true);
    frame->MouseRun(112, 122, kPress);
    // The mouse goes 10 pixels right from the press, which takes the left edge from 110 to 120.
    frame->MouseRun(122, 127, kMove);
    ASSERT_EQ(CDrag::GetDragObj(), frame);
    sprites = Draw(frame, VLDrawKind::Sprite);
    ASSERT_FALSE(sprites.empty());
    EXPECT_EQ(sprites[0].x1, 120);
    EXPECT_EQ(sprites[0].colour >> 24, kDragAlpha);
}

TEST_F(PassiveControlsTest, ADragTitleDragsAtOnceAndWithShowDragOffDrawsOnlyInPlace)
{
    // This control comes with its own drag object whose start distance is 0, so the press alone
    // starts the drag; the pictures above need a move as well.
    auto* thumb = Make<CDragTitle>("thumb", 10, 20, 10, 20);
    Load(thumb->GetImage(), 1);
    ASSERT_NE(thumb->GetDrag(), nullptr);
    EXPECT_EQ(thumb->GetDrag()->GetStartDistance(), 0);
    HoldLeft(true);
    EXPECT_FALSE(thumb->MouseRun(200, 200, kPress)) << "outside";
    EXPECT_TRUE(thumb->MouseRun(112, 122, kPress));
    ASSERT_EQ(CDrag::GetDragObj(), thumb) << "the press starts the drag";
    CDrag::GetDrag()->MouseRun(132, 132, kMove);

    // DragRender draws the moving copy, apart from Render, which draws the control in its place.
    Frame([&] { thumb->DragRender(); });
    auto sprites = CallsOf(VLDrawKind::Sprite);
    ASSERT_EQ(sprites.size(), 1u);
    EXPECT_EQ(sprites[0].x1, 130);
    EXPECT_EQ(sprites[0].colour >> 24, kDragAlpha);

    // Switches off only the moving copy: DragRender draws nothing, and Render still draws at 110
    // although the drag goes on.
    thumb->SetIsShowDrag(false);
    Frame([&] { thumb->DragRender(); });
    EXPECT_TRUE(CallsOf(VLDrawKind::Sprite).empty());
    sprites = Draw(thumb, VLDrawKind::Sprite);
    ASSERT_EQ(sprites.size(), 1u);
    EXPECT_EQ(sprites[0].x1, 110);
}

TEST_F(PassiveControlsTest, A3DHostGivesItsCentreToTheRenderCallbackAndReportsPressesAndDoubleClicks)
{
    // Odd sizes show the rounding: 110 + 51 / 2 = 135 and 120 + 31 / 2 = 135, both halves cut to
    // whole pixels.
    auto* host = Make<C3DCompent>("host", 10, 20, 51, 31);
    EXPECT_EQ(host->GetCenterX(), 135);
    EXPECT_EQ(host->GetCenterY(), 135);
    host->SetRenderEvent([](C3DCompent* sender, int x, int y) {
        g_events += sender->GetName() + " at " + std::to_string(x) + "," + std::to_string(y) + ";";
    });
    host->Render();
    EXPECT_EQ(g_events, "host at 135,135;");

    host->evtMouseDown = NoteMouse;
    host->evtMouseDBClick = [](CGuiData*, int, int, uint32_t) { g_events += "double;"; };
    g_events.clear();
    // All three messages inside are taken, but the move calls nothing, so the log holds only the
    // right press and the double click.
    EXPECT_TRUE(host->MouseRun(120, 130, kMove));
    EXPECT_TRUE(host->MouseRun(120, 130, kRightPress));
    EXPECT_TRUE(host->MouseRun(120, 130, kDoubleClick));
    EXPECT_FALSE(host->MouseRun(300, 300, kPress));
    EXPECT_EQ(g_events, "host 120,130 12;double;");
}

TEST_F(PassiveControlsTest, CopiesOwnTheirPicturesFrameByFrame)
{
    auto* image = Make<CImage>("img", 10, 20, 10, 20, 2);
    Load(image->GetImage(), 2, 0.0f);
    auto* copy = static_cast<CImage*>(image->Clone());
    // Changes the copy alone; a frame shared with the source would show up in the next check.
    copy->GetImage()->SetFrame(1);
    EXPECT_EQ(image->GetImage()->GetFrame(), 0);
    // Refresh stretches the copy's scale 0 frames to the new width of 40, while the source's stay
    // at 10.
    copy->SetSize(40, 40);
    copy->Refresh();
    EXPECT_EQ(copy->GetImage()->GetWidth(0), 40) << "a copy's stretched frames follow the copy";
    EXPECT_EQ(image->GetImage()->GetWidth(0), 10);

    auto* other = Make<CImage>("other", 0, 0, 5, 5, 2);
    ASSERT_TRUE(other->CopyFrom(copy));
    EXPECT_EQ(other->GetImage()->GetFrame(), 1);
    // The flash picture is another class, and CopyFrom refuses it.
    EXPECT_FALSE(other->CopyFrom(Make<CFlashImage>("flash", 0, 0, 5, 5)));
}
