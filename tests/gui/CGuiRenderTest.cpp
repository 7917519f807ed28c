/*
 * Checks what the GUI's drawing layer sends to the engine: clipped sprites, fills and outlines,
 * text and tips, and beside that the mouse conversion and the colour dialog. Frame runs one frame
 * with the given drawing inside it; CallsOf then lists that frame's draw calls by kind, and the
 * returned image shows the pixels. Clip, screen size and fonts belong to single shared objects
 * reached through I(), so a setting lasts until it is changed. Each clip is therefore taken back
 * within the frame that set it.
 */
#include "GuiFixture.h"

#include "engine/VLRender.h"
#include "engine/VLSprite.h"
#include "gui/core/CImeInput.h"
#include "gui/draw/CGuiFont.h"
#include "gui/draw/CGuiRender.h"
#include "gui/draw/TexturesAndColors.h"
#include "platform/ColorDialog.h"
#include "tables/CRawDataSet.h"

using GUI::CGuiFont;
using GUI::CGuiRender;
using GUI::stGuiFrame;
using Vexlor::VLDrawKind;

namespace {

using CGuiRenderTest = GuiFixture;

// Makes a frame whose source begins at the texture's corner, with one scale for both axes.
stGuiFrame FrameOf(int texture, int w, int h, float scale = 1.0f)
{
    stGuiFrame frame;
    frame.nTexture = texture;
    frame.nWidth = w;
    frame.nHeight = h;
    frame.fScaleX = scale;
    frame.fScaleY = scale;
    return frame;
}

} // namespace

TEST_F(CGuiRenderTest, StartsWithTheFrameTexturesAndTheDeviceHandlersRegistered)
{
    CGuiRender& render = CGuiRender::I();
    EXPECT_GE(render.GetFrameTexture(), 0);
    EXPECT_GE(render.GetOutlineTexture(), 0);
    EXPECT_NE(GUI::GetTexture(render.GetFrameTexture(), false), nullptr);
    EXPECT_NE(GUI::GetTexture(render.GetOutlineTexture(), false), nullptr);
    // Texture information is there for a registered id and null for an id such as -5.
    ASSERT_NE(GUI::GetTextureInfo(render.GetFrameTexture()), nullptr);
    EXPECT_STREQ(GUI::GetTextureInfo(render.GetFrameTexture())->szDataName, "texture/ui/frame.tga");
    EXPECT_EQ(GUI::GetTextureInfo(-5), nullptr);
    ASSERT_FALSE(Vexlor::lwGetOutputLoseDeviceProcs().empty());
    ASSERT_FALSE(Vexlor::lwGetOutputResetDeviceProcs().empty());
    // Calls the handler registered last, just as a lost or reset device would. It must return 1
    // and log no lost message.
    EXPECT_EQ(Vexlor::lwGetOutputLoseDeviceProcs().back()(), 1);
    EXPECT_EQ(Vexlor::lwGetOutputResetDeviceProcs().back()(), 1);
    EXPECT_EQ(ReadLog("error").find("msglost"), std::string::npos);
}

TEST_F(CGuiRenderTest, TheClipCutsEachSpriteToThePartInsideIt)
{
    const int texture = Texture("texture/test/bar.tga", 40, 16, 0xffffffff);
    // The clip covers x 100 to 130 and y 100 to 150. At x 95 a width of 40 reaches 135, so 5
    // texels go on each side and 5 to 35 remain. At scale 2 the cut is halved in the source:
    // starting at x 90, 10 pixels are 5 texels, and the 30 visible pixels are 15 more, up to 20.
    // From y 140 only 10 pixels fit, which are 5 texels.
    const struct {
        const char* what;
        int x, y, width;
        float scale;
        bool drawn;
        float left, top, right, bottom;  // the source drawn
        float drawX, drawY;
    } kCases[] = {
        {"inside", 102, 110, 16, 1.0f, true, 0, 0, 16, 16, 102, 110},
        {"across left and right", 95, 110, 40, 1.0f, true, 5, 0, 35, 16, 100, 110},
        {"across the top", 102, 92, 16, 1.0f, true, 0, 8, 16, 16, 102, 100},
        {"scaled across left and right", 90, 110, 40, 2.0f, true, 5, 0, 20, 16, 100, 110},
        {"scaled across the bottom", 102, 140, 8, 2.0f, true, 0, 0, 8, 5, 102, 140},
        {"above", 102, 84, 16, 1.0f, false, 0, 0, 0, 0, 0, 0},
        {"below", 102, 150, 16, 1.0f, false, 0, 0, 0, 0, 0, 0},
        {"left, touching", 84, 110, 16, 1.0f, false, 0, 0, 0, 0, 0, 0},
        {"right", 130, 110, 16, 1.0f, false, 0, 0, 0, 0, 0, 0},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        const testsupport::BmpImage shot = Frame([&] {
            CGuiRender::I().SetClipRect(100, 100, 30, 50);
            CGuiRender::I().RenderSprite(c.x, c.y, FrameOf(texture, c.width, 16, c.scale));
            CGuiRender::I().ResetClipRect();
        });
        const auto sprites = CallsOf(VLDrawKind::Sprite);
        // A sprite that merely touches the clip is not sent at all: 84 + 16 = 100 ends on its left
        // edge, and x 130 begins on its right one.
        ASSERT_EQ(sprites.size(), c.drawn ? 1u : 0u);
        if (!c.drawn) {
            EXPECT_EQ(shot.CountOtherThan(0, 0, 0, 300, 300), 0);
            continue;
        }
        EXPECT_EQ(sprites[0].srcLeft, c.left);
        EXPECT_EQ(sprites[0].srcTop, c.top);
        EXPECT_EQ(sprites[0].srcRight, c.right);
        EXPECT_EQ(sprites[0].srcBottom, c.bottom);
        EXPECT_EQ(sprites[0].x, c.drawX);
        EXPECT_EQ(sprites[0].y, c.drawY);
        // Clipping shortens the source and moves the start, but leaves the scale alone, so the
        // visible part isn't squeezed.
        EXPECT_EQ(sprites[0].scaleX, c.scale);
        // Four areas surround the clip: left of 100, right of 130, above 100 and below 150.
        EXPECT_EQ(shot.CountOtherThan(0, 0, 0, 100, 300) + shot.CountOtherThan(0, 130, 0, 300, 300) +
                      shot.CountOtherThan(0, 100, 0, 130, 100) + shot.CountOtherThan(0, 100, 150, 130, 300),
                  0)
            << "nothing outside the clip";
    }
}

TEST_F(CGuiRenderTest, FillsAndOutlinesStretchTheFrameTexel)
{
    const testsupport::BmpImage shot = Frame([] {
        // An outline takes two corners and consists of four strokes 2 pixels thick; each fill
        // below is one sprite, which makes seven calls.
        CGuiRender::I().LineFrame(0, 0, 10, 10, 0xff00ff00);
        CGuiRender::I().FillFrame(100, 100, 140, 120, 0xffff0000);
        CGuiRender::I().FillFrame(120, 100, 160, 120, 0x800000ff);
        CGuiRender::I().SetClipRect(200, 200, 10, 10);
        CGuiRender::I().FillFrame(190, 190, 260, 260, 0xffffffff);
        CGuiRender::I().ResetClipRect();
    });
    const auto sprites = CallsOf(VLDrawKind::Sprite);
    ASSERT_EQ(sprites.size(), 7u);
    // Top, left, bottom, right. The bottom stroke lies below y 10 and the right one starts at y 2,
    // so the outline covers x 0 to 9 and y 0 to 11.
    const struct {
        float x, y, scaleX, scaleY;
    } kStrokes[] = {{0, 0, 10, 2}, {0, 0, 2, 10}, {0, 10, 10, 2}, {8, 2, 2, 10}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(sprites[size_t(i)].text, "texture/ui/frame.tga");
        EXPECT_EQ(sprites[size_t(i)].x, kStrokes[i].x);
        EXPECT_EQ(sprites[size_t(i)].y, kStrokes[i].y);
        EXPECT_EQ(sprites[size_t(i)].scaleX, kStrokes[i].scaleX);
        EXPECT_EQ(sprites[size_t(i)].scaleY, kStrokes[i].scaleY);
        // Each stroke uses a single texel of the frame texture, so its scale equals its size in
        // pixels.
        EXPECT_EQ(sprites[size_t(i)].srcRight, 1.0f);
    }
    EXPECT_EQ(sprites[6].x, 200.0f) << "the clipped fill starts at the clip";

    ASSERT_TRUE(shot.IsLoaded());
    EXPECT_EQ(shot.At(5, 11), 0x00ff00u) << "the bottom stroke reaches row 11";
    EXPECT_EQ(shot.At(5, 12), 0u);
    EXPECT_EQ(shot.At(9, 5), 0x00ff00u);
    EXPECT_EQ(shot.At(10, 5), 0u);
    EXPECT_EQ(shot.At(5, 5), 0u);
    EXPECT_EQ(shot.At(110, 110), 0xff0000u);
    // Alpha 0x80 is 128 of 255: blue comes to 128 and the red beneath keeps 127. At x 150 the
    // first fill has ended, so there is no red left to see.
    const uint32_t blended = shot.At(130, 110);
    EXPECT_NEAR(int(blended >> 16), 127, 2) << "half blue over red";
    EXPECT_NEAR(int(blended & 0xff), 128, 2);
    EXPECT_EQ(shot.At(150, 110) >> 16, 0u);
    EXPECT_EQ(shot.At(200, 200), 0xffffffu);
    EXPECT_EQ(shot.At(209, 209), 0xffffffu);
    EXPECT_EQ(shot.At(210, 205), 0u) << "the clip's right edge lies outside";
    EXPECT_EQ(shot.At(199, 205), 0u);
}

TEST_F(CGuiRenderTest, AMissingTextureDrawsNothingAndIsLoggedOncePerAttempt)
{
    // A name gets a valid id even when its file doesn't exist; the load is tried when something is
    // drawn.
    const int missing = GetTextureID("texture/test/missing.tga");
    ASSERT_GE(missing, 0);
    for (int attempt = 0; attempt < 2; ++attempt)
        Frame([&] { CGuiRender::I().RenderSprite(10, 10, FrameOf(missing, 8, 8)); });
    EXPECT_TRUE(CallsOf(VLDrawKind::Sprite).empty());
    const std::string log = ReadLog("error");
    const std::string line = "Load Raw Data [texture/test/missing.tga] Failed!";
    const size_t first = log.find(line);
    ASSERT_NE(first, std::string::npos);
    EXPECT_NE(log.find(line, first + 1), std::string::npos);
    // The search for a third line has to fail: two frames, two attempts, two lines. A failed load
    // isn't remembered, but it isn't repeated within a frame either.
    EXPECT_EQ(log.find(line, log.find(line, first + 1) + 1), std::string::npos);
    Frame([] { CGuiRender::I().RenderSprite(10, 10, FrameOf(-1, 8, 8)); });
    EXPECT_TRUE(CallsOf(VLDrawKind::Sprite).empty());
}

TEST_F(CGuiRenderTest, InAWindowLowerThanItsModeTheMouseYIsStretched)
{
    // Starts the application again with a client area 30 pixels lower than the 768 of the mode set
    // next.
    Start(1024, 738);
    CGuiRender& render = CGuiRender::I();
    render.SetScreen(1024, 768, false);
    EXPECT_EQ(render.GetScreenWidth(), 1024);
    EXPECT_EQ(render.GetScreenHeight(), 738);
    int x = 500;
    int y = 369;
    // Only y is converted: 369 * 768 / 738 = 384. The widths agree at 1024, so x stays as it is.
    render.ScreenToUI(x, y);
    EXPECT_EQ(x, 500);
    EXPECT_EQ(y, 384);
    int dx = 300;
    int dy = 200;
    render.ScreenConvert(dx, dy);
    EXPECT_EQ(dy, 200) << "drawing is never scaled";
    EXPECT_NE(ReadLog("setscreen").find("ScreenSize: 1024, 768  ClientSize: 1024, 738  IsFull: 0"),
              std::string::npos);

    // In full screen no stretching takes place and 369 comes back unchanged. SetScreen also passes
    // the mode and its size on to the text input.
    render.SetScreen(1024, 768, true);
    y = 369;
    render.ScreenToUI(x, y);
    EXPECT_EQ(y, 369);
    EXPECT_TRUE(GUI::CImeInput::I().IsFullScreen());
    EXPECT_EQ(GUI::CImeInput::I().GetScreenWidth(), 1024);
    EXPECT_EQ(GUI::CImeInput::I().GetScreenHeight(), 768);
}

TEST_F(CGuiRenderTest, FontsTakeTheirSizeForExactlyEightHundredPixels)
{
    CGuiFont& fonts = CGuiFont::I();
    // The two sizes are for a screen 800 wide and for other widths; 801 already takes the second
    // one.
    const int index = fonts.AddFont("font", 0, 11, 15);
    EXPECT_TRUE(fonts.HasFont());
    for (const auto& [width, size] : {std::pair{800, 11}, std::pair{801, 15}, std::pair{1024, 15}}) {
        SCOPED_TRACE(width);
        // A new screen width recreates the fonts in their places, so the count and the index from
        // AddFont must stay the same.
        CGuiRender::I().SetScreen(width, 600, false);
        ASSERT_EQ(fonts.GetFontCount(), index + 1);
        EXPECT_EQ(fonts.GetFont(index)->GetFontSize(), size);
    }
    int w = 0;
    int h = 0;
    EXPECT_TRUE(fonts.GetFontSize(index, "ab", w, h));
    EXPECT_GT(w, 0);
    EXPECT_FALSE(fonts.GetFontSize(index + 1, "ab", w, h));
    Frame([&] {
        // The first index past the end is ignored, also when the shadow is asked for, so the two
        // text calls found belong to the third line alone.
        fonts.RenderFont(index + 1, "none", 0, 0, 0xffffffff);
        fonts.RenderShadow(index + 1, "none", 0, 0, 0xffffffff, 0xff000000);
        fonts.RenderShadow(index, "\xD6\xD0 ab", 50, 60, 0xffffff00, 0xff000000);
    });
    const auto texts = CallsOf(VLDrawKind::Text);
    ASSERT_EQ(texts.size(), 2u) << "an index at the count draws nothing";
    // The shadow goes down first, one pixel right and below, so that the text itself lies on top.
    EXPECT_EQ(texts[0].x1, 51);
    EXPECT_EQ(texts[0].y1, 61);
    EXPECT_EQ(texts[0].colour, 0xff000000u);
    EXPECT_EQ(texts[1].x1, 50);
    EXPECT_EQ(texts[1].colour, 0xffffff00u);
}

TEST_F(CGuiRenderTest, ATipIsMovedLeftByExactlyWhatWouldPassTheRightEdge)
{
    CGuiFont& fonts = CGuiFont::I();
    fonts.AddFont("font", 0, 12, 12);
    CGuiRender::I().SetScreen(1024, 768, false);
    int w = 0;
    int h = 0;
    fonts.GetSize("tip text", w, h);
    ASSERT_GT(w, 0);
    // The tip's box starts 5 pixels left of x and is w + 15 wide, so it ends at x + w + 10. This x
    // puts that end exactly on the right edge at 1024.
    const int fitting = 1024 - w - 10;
    const struct {
        int x;
        // An x 7 pixels too far is moved back by those 7; tips that fit keep their place.
        int drawnX;
    } kCases[] = {{fitting, fitting}, {fitting + 7, fitting}, {100, 100}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.x);
        Frame([&] { fonts.RenderTip("tip text", c.x, 300); });
        const auto fills = CallsOf(VLDrawKind::Sprite);
        const auto texts = CallsOf(VLDrawKind::Text);
        ASSERT_EQ(fills.size(), 1u);
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(fills[0].x, float(c.drawnX - 5));
        // The box starts 3 pixels above the given y and is 8 pixels higher than the text.
        EXPECT_EQ(fills[0].y, 297.0f);
        EXPECT_EQ(fills[0].scaleX, float(w + 15));
        EXPECT_EQ(fills[0].scaleY, float(h + 8));
        EXPECT_EQ(fills[0].colour, CGuiFont::kTipBackground);
        EXPECT_EQ(texts[0].x1, c.drawnX - 1);
        EXPECT_EQ(texts[0].colour, CGuiFont::kTipText);
    }
    Frame([&] { fonts.RenderCenterTip("tip text", 500, 300); });
    ASSERT_EQ(CallsOf(VLDrawKind::Text).size(), 1u);
    // Half the text's width, rounded down, comes off the given x; the last pixel is the same
    // offset as in an ordinary tip.
    EXPECT_EQ(CallsOf(VLDrawKind::Text)[0].x1, 500 - w / 2 - 1);
}

TEST_F(CGuiRenderTest, TheChosenColourKeepsTheAlphaAndCancelKeepsTheColour)
{
    platform::CHOOSECOLOR seen;
    platform::COLORREF firstCustom = 0;
    bool answer = true;
    // Stands in for the dialog and keeps what it was opened with. The first custom colour is read
    // during the call, since the structure holds only a pointer to it.
    platform::SetColorChooserPresenter([&](platform::CHOOSECOLOR& choice) {
        seen = choice;
        firstCustom = choice.lpCustColors[0];
        choice.rgbResult = 0x00332211;
        return answer;
    });
    uint32_t colour = 0x80AABBCC;
    EXPECT_TRUE(GUI::SelectColor(colour));
    // The dialog's value has red in its low byte: 0x00332211 means red 0x11, green 0x22 and blue
    // 0x33. With the old alpha 0x80 in front that is 0x80112233.
    EXPECT_EQ(colour, 0x80112233u);
    EXPECT_EQ(seen.rgbResult, 0x00CCBBAAu) << "opened on the colour, red in the low byte";
    EXPECT_EQ(firstCustom, 0x00CCBBAAu);
    EXPECT_EQ(seen.Flags, platform::CC_SOLIDCOLOR | platform::CC_FULLOPEN | platform::CC_RGBINIT);
    EXPECT_EQ(seen.hwndOwner, m_app->GetHWND());
    answer = false;
    EXPECT_FALSE(GUI::SelectColor(colour));
    EXPECT_EQ(colour, 0x80112233u);
    // The presenter refers to this test's local variables, so it has to be removed before they go
    // out of scope.
    platform::SetColorChooserPresenter(nullptr);
    EXPECT_FALSE(GUI::SelectColor(colour)) << "headless: Cancel at once";
}
