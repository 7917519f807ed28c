/*
 * Draws sprites and text through the engine's renderer, then checks what reached the screen and
 * what the draw recorder noted. The fixture opens a screen, loads two small textures and hands
 * each test's drawing callback to the app for one frame; the result is read back as a captured
 * picture or hashed straight from the screen. The renderer and the clip rectangle are global, so
 * tests set them while drawing and teardown puts them back. Tests of textures alone need no screen
 * and use only files.
 */
#include "EngineTestApp.h"
#include "ScreenHash.h"

#include "engine/CVLFont.h"
#include "engine/UIClip.h"
#include "engine/VLRender.h"
#include "engine/VLSprite.h"
#include "engine/VLTexture.h"
#include "support/DamagedCopies.h"
#include "support/Pictures.h"
#include "support/ScopedWorkDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

using namespace enginetest;
using namespace Vexlor;

namespace {

// Colours are written with alpha in the top byte, then red, green and blue. The captured picture
// gives back only the lower three bytes, so an opaque red texel reads as 0xff0000 there.
constexpr uint32_t kRed = 0xffff0000;
constexpr uint32_t kHalfGreen = 0x8000ff00;

// A screen of the given depth on a black background, recording, with a 4 x 4
// texture "half.tga": red in the left two columns, half-transparent green in
// the right two, and a white one "white.tga".
class VLSpriteTest : public ::testing::Test {
protected:
    // Runs for every test through SetUp with 32 bits. A test that wants another depth or size
    // calls m_app.End() first and then this again, which loads the textures anew and replaces the
    // sprite with one made on the new device.
    void Open(int depth, int width = 320, int height = 240)
    {
        RegisterTestClass();
        ASSERT_TRUE(m_app.Init(nullptr, kClassName, width, height, depth, 0));
        // Black under everything lets the tests read 0 as a pixel that nothing touched, and makes
        // a blended channel simply colour times alpha.
        g_Render.SetBackgroundColor(0xff000000);
        g_Render.GetRecorder().Enable(true);
        std::vector<uint32_t> texels;
        for (int i = 0; i < 16; ++i)
            texels.push_back(i % 4 < 2 ? kRed : kHalfGreen);
        testsupport::WriteFile("half.tga", testsupport::MakeTga(4, 4, texels));
        testsupport::WriteFile("white.tga", testsupport::MakeTga(2, 2, 0xffffffffu));
        ASSERT_TRUE(m_half.Load("half.tga"));
        ASSERT_TRUE(m_white.Load("white.tga"));
        m_sprite = VLSprite::Create(g_Render.GetDevice());
        ASSERT_NE(m_sprite, nullptr);
    }
    void SetUp() override { Open(32); }
    void TearDown() override
    {
        // The clip rectangle is one shared instance, so one left set would cut the drawing of the
        // next test.
        ui::UIClip::Instance().Reset();
        g_Render.GetRecorder().Enable(false);
        m_app.End();
    }

    // Draws one frame and reads it back.
    testsupport::BmpImage Frame(const std::function<void()>& draw)
    {
        // The callback runs inside m_app.Frame, which is why tests can capture their locals by
        // reference. The screen is captured after the frame has finished, written to a file and
        // loaded again, so callers check IsLoaded before they trust single pixels.
        m_app.draw = draw;
        m_app.Frame(1);
        EXPECT_TRUE(g_Render.CaptureScreen("sprite.bmp"));
        testsupport::BmpImage shot;
        shot.Load("sprite.bmp");
        return shot;
    }

    // Declared first so that it is destroyed last, after the sprite, the textures and the app that
    // worked with files in it.
    testsupport::ScopedWorkDir m_dir;
    TestApp m_app;
    VLTexture m_half;
    VLTexture m_white;
    std::unique_ptr<VLSprite> m_sprite;
};

} // namespace

// The first draw covers x 10 to 17 at scale 2: texel columns 0 and 1 fill 10 to 13 in red, columns
// 2 and 3 fill 14 to 17 in green. The ends are exclusive, so 18 must stay black.
TEST_F(VLSpriteTest, ScaledTexelsBlendByTheirAlphaAndTheTint)
{
    const VLRectF all{0, 0, 4, 4};
    const testsupport::BmpImage shot = Frame([&] {
        m_sprite->Draw(&m_half, all, 2.0f, 2.0f, 10, 10, 0xffffffff);
        m_sprite->Draw(&m_half, all, 1.0f, 1.0f, 40, 10, 0x80ffffff);
        m_sprite->Draw(&m_white, VLRectF{0, 0, 2, 2}, 3.0f, 3.0f, 60, 10, 0xff3366cc);
    });
    ASSERT_TRUE(shot.IsLoaded());
    EXPECT_EQ(shot.At(10, 10), 0xff0000u);
    EXPECT_EQ(shot.At(13, 17), 0xff0000u);
    EXPECT_NEAR(int(shot.At(14, 10) >> 8 & 0xff), 128, 1) << "half-transparent green over black";
    EXPECT_EQ(shot.At(14, 10) & 0xff00ff, 0u);
    EXPECT_EQ(shot.At(17, 17) & 0xff00ff, 0u);
    EXPECT_EQ(shot.At(18, 10), 0u) << "the scaled extent ends at 10 + 4 x 2";
    EXPECT_EQ(shot.At(10, 18), 0u);
    EXPECT_NEAR(int(shot.At(40, 10) >> 16), 128, 1) << "the tint's alpha halves the opaque red";
    // Texel alpha and tint alpha multiply: 255 x 128/255 x 128/255 is about 64. The tolerance of 1
    // leaves room for rounding.
    EXPECT_NEAR(int(shot.At(42, 10) >> 8 & 0xff), 64, 1);
    // A white texel takes the tint's colour unchanged, and 2 texels at scale 3 end at 60 + 6 = 66.
    EXPECT_EQ(shot.At(60, 10), 0x3366ccu);
    EXPECT_EQ(shot.At(65, 15), 0x3366ccu);
    EXPECT_EQ(shot.At(66, 15), 0u);

    // The recorder holds one entry for each Draw, in the order drawn. x2 is the exclusive right
    // edge, 10 + 4 x 2 = 18, and the text of a sprite's entry is the name its texture was loaded
    // by.
    const auto& calls = g_Render.GetRecorder().GetCalls();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].kind, VLDrawKind::Sprite);
    EXPECT_EQ(calls[0].text, "half.tga");
    EXPECT_EQ(calls[0].x1, 10);
    EXPECT_EQ(calls[0].x2, 18);
    EXPECT_EQ(calls[0].scaleX, 2.0f);
    EXPECT_EQ(calls[0].srcRight, 4.0f);
    EXPECT_EQ(calls[1].colour, 0x80ffffffu);
}

TEST_F(VLSpriteTest, TheClipRectangleAndTheSourceRectangleBoundTheDrawnPixels)
{
    // Unclipped, the first draw would cover 100 to 107 both ways; the clip leaves 102 to 104.
    // Columns 102 and 103 are red and 104 is the first green one, so all nine pixels differ from
    // black.
    const testsupport::BmpImage shot = Frame([&] {
        ui::UIClip::Instance().SetClipRect(102, 102, 3, 3);
        m_sprite->Draw(&m_half, VLRectF{0, 0, 4, 4}, 2.0f, 2.0f, 100, 100, 0xffffffff);
        ui::UIClip::Instance().Reset();
        // Only the texels of the source, even where the scaled pixel centre
        // falls on the edge of the next texel.
        m_sprite->Draw(&m_half, VLRectF{0, 0, 2, 4}, 3.0f, 1.0f, 150, 100, 0xffffffff);
        // Fractional source edges: half a texel drawn at scale 2 is one pixel.
        m_sprite->Draw(&m_half, VLRectF{1.5f, 0, 2.5f, 1}, 2.0f, 1.0f, 200, 100, 0xffffffff);
        // Starting at -1, the screen's pixel (0, 0) shows texel (1, 1), which is red, and pixel
        // (1, 1) shows texel (2, 2), which is green.
        m_sprite->Draw(&m_half, VLRectF{0, 0, 4, 4}, 1.0f, 1.0f, -1, -1, 0xffffffff);
    });
    ASSERT_TRUE(shot.IsLoaded());
    EXPECT_EQ(shot.CountOtherThan(0, 95, 95, 125, 125), 9) << "3 x 3 pixels inside the clip";
    EXPECT_EQ(shot.At(102, 102), 0xff0000u);
    EXPECT_EQ(shot.At(101, 102), 0u);
    EXPECT_EQ(shot.At(105, 104), 0u);
    // Two texels at scale 3 fill 150 to 155. A single green pixel here would mean that sampling
    // had run past the source's right edge into column 2.
    EXPECT_EQ(shot.CountOtherThan(0xff0000, 150, 100, 156, 104), 0);
    EXPECT_EQ(shot.At(156, 100), 0u);
    // Pixel centres lie at source 1.5 + 0.25 = 1.75 and 1.5 + 0.75 = 2.25, so the first pixel
    // takes red column 1 and the second green column 2.
    EXPECT_EQ(shot.At(200, 100), 0xff0000u);
    EXPECT_EQ(shot.At(201, 100) >> 16, 0u);
    EXPECT_EQ(shot.At(202, 100), 0u);
    EXPECT_EQ(shot.At(0, 0), 0xff0000u) << "cut by the screen's edge";
    EXPECT_EQ(shot.At(1, 1) >> 16, 0u);
}

// A missing texture gives a negative result, while a draw that merely covers nothing succeeds with
// 0.
TEST_F(VLSpriteTest, DegenerateDrawsDrawNothingAndANullTextureIsRefused)
{
    const testsupport::BmpImage shot = Frame([&] {
        EXPECT_LT(m_sprite->Draw(nullptr, VLRectF{0, 0, 4, 4}, 1, 1, 0, 0, 0xffffffff), 0);
        // An empty source, one whose right lies left of its left, and a good one, each with a
        // horizontal scale of zero.
        for (const VLRectF source : {VLRectF{0, 0, 0, 4}, VLRectF{3, 0, 1, 4}, VLRectF{0, 0, 4, 4}})
            EXPECT_EQ(m_sprite->Draw(&m_half, source, 0.0f, 1.0f, 5, 5, 0xffffffff), 0);
        // The rest are a negative scale, a position far beyond the range of an int, a tint with no
        // alpha and a source wholly outside the 4 x 4 texture.
        m_sprite->Draw(&m_half, VLRectF{0, 0, 4, 4}, -1.0f, 1.0f, 50, 5, 0xffffffff);
        m_sprite->Draw(&m_half, VLRectF{0, 0, 4, 4}, 1.0f, 1.0f, 1e30f, 5, 0xffffffff);
        m_sprite->Draw(&m_half, VLRectF{0, 0, 4, 4}, 1.0f, 1.0f, 60, 5, 0x00ffffff);
        m_sprite->Draw(&m_half, VLRectF{10, 10, 20, 20}, 1.0f, 1.0f, 70, 5, 0xffffffff);
    });
    EXPECT_EQ(shot.CountOtherThan(0, 0, 0, 320, 240), 0);
    // Three draws in the loop and four after it make seven. They are recorded although they leave
    // no pixel; the refused one without a texture is not.
    EXPECT_EQ(g_Render.GetRecorder().GetCalls().size(), 7u) << "every draw with a texture is recorded";
    EXPECT_EQ(VLSprite::Create(nullptr), nullptr);
}

TEST_F(VLSpriteTest, ASixteenBitScreenTakesTintedAndBlendedTexels)
{
    // SetUp has already opened a 32-bit screen, which must be ended before another is opened.
    m_app.End();
    Open(16);
    const testsupport::BmpImage shot = Frame([&] {
        m_sprite->Draw(&m_white, VLRectF{0, 0, 2, 2}, 4.0f, 4.0f, 10, 10, 0xffff0000);
        m_sprite->Draw(&m_half, VLRectF{2, 0, 4, 4}, 1.0f, 1.0f, 30, 10, 0xffffffff);
    });
    ASSERT_TRUE(shot.IsLoaded());
    // A 16-bit screen keeps fewer bits of each channel, so full red and half green are compared
    // with wider margins than on 32 bits.
    EXPECT_GE(shot.At(12, 12) >> 16, 0xf0u);
    EXPECT_EQ(shot.At(12, 12) & 0xffff, 0u);
    EXPECT_NEAR(int(shot.At(30, 10) >> 8 & 0xff), 128, 8);
}

namespace {

// A picture whose rows hold every kind of alpha the GUI's pictures have: long
// clear and opaque stretches, short ones between, and partial alphas, each
// texel of its own colour.
std::vector<uint32_t> AlphaPatternTexels(int width, int height)
{
    // Each pattern repeats along its row at its own length, and the rows go through the six
    // patterns in turn. The run test below spells out the runs these lengths give at a width of
    // 60, so a change here changes its numbers and the recorded hashes too.
    const std::vector<std::vector<uint32_t>> alphas = {
        {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 128, 128, 128, 0,
         255, 1, 127, 254},
        {255},
        {0},
        {0, 0, 0, 255, 255, 255},
        {1, 128, 254, 255, 0, 64, 200},
        {255, 255, 255, 255, 255, 255, 255, 255, 255, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 90},
    };
    std::vector<uint32_t> texels;
    for (int y = 0; y < height; ++y) {
        const std::vector<uint32_t>& row = alphas[size_t(y) % alphas.size()];
        // The remainder by 256 keeps each channel within its own byte, so no sum carries into the
        // next. 37 is odd, so red alone differs between any two texels of a row up to 256 wide.
        for (int x = 0; x < width; ++x)
            texels.push_back(row[size_t(x) % row.size()] << 24 | uint32_t(x * 37 + y * 11) % 256 << 16 |
                             uint32_t(x * 13 + 90) % 256 << 8 | uint32_t(y * 29 + x * 5) % 256);
    }
    return texels;
}

// An opaque picture of slowly changing colours under everything else.
std::vector<uint32_t> BackgroundTexels(int width, int height)
{
    std::vector<uint32_t> texels;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            texels.push_back(0xff000000u | uint32_t(x / 3) % 256 << 16 | uint32_t(y) % 256 << 8 |
                             uint32_t(x + y) % 256);
    return texels;
}

} // namespace

// The screen after many draws of a picture of every alpha, in every tint,
// scale, source rectangle and clip, over a background wider than the columns'
// spans, as the pixel-by-pixel drawing made it before rows went run by run.
TEST_F(VLSpriteTest, EveryAlphaTintScaleAndClipGivesTheRecordedScreen)
{
    // One hash for each depth, since the same drawing rounds differently on 16 bits. Any change to
    // the textures, the lists below or the order of draws gives other hashes.
    const struct {
        int depth;
        uint64_t hash;
    } cases[] = {{32, 0x910858bb9d5ecc10ull}, {16, 0xa4472a56a907a86bull}};
    for (const auto& c : cases) {
        m_app.End();
        Open(c.depth, 600, 180);
        testsupport::WriteFile("pattern.tga", testsupport::MakeTga(60, 12, AlphaPatternTexels(60, 12)));
        testsupport::WriteFile("background.tga", testsupport::MakeTga(600, 180, BackgroundTexels(600, 180)));
        VLTexture pattern;
        VLTexture background;
        ASSERT_TRUE(pattern.Load("pattern.tga"));
        ASSERT_TRUE(background.Load("background.tga"));
        const uint32_t tints[] = {0xffffffff, 0x80ffffff, 0x01ffffff, 0xff3366cc, 0x90c08040};
        const struct {
            float x, y;
        } scales[] = {{1, 1}, {2, 2}, {0.5f, 0.5f}, {3, 1.5f}, {0.75f, 1.25f}, {1.1f, 0.9f}};
        const VLRectF sources[] = {{0, 0, 60, 12}, {1.5f, 0.5f, 57.25f, 11.5f}, {8, 1, 30, 4}, {9, 0, 10, 12}};
        Frame([&] {
            m_sprite->Draw(&background, VLRectF{0, 0, 600, 180}, 1, 1, 0, 0, 0xffffffff);
            // Numbers the 5 x 6 x 4 = 120 draws and gives each its own place, so later draws blend
            // over parts of earlier ones.
            int k = 0;
            for (const uint32_t tint : tints)
                for (const auto& scale : scales)
                    for (const VLRectF& source : sources) {
                        // x runs from -20 up to 599 and y from -10 up to 179, so some draws hang
                        // over the edges of the 600 x 180 screen. Some also start between pixels:
                        // draw 14 has 1358 % 620 - 20 + 0.5 = 98.5 and 742 % 190 - 10 + 0.25 =
                        // 162.25.
                        const float x = float(k * 97 % 620) - 20 + (k % 3 == 2 ? 0.5f : 0.0f);
                        const float y = float(k * 53 % 190) - 10 + (k % 5 == 4 ? 0.25f : 0.0f);
                        if (k % 4 == 3)
                            ui::UIClip::Instance().SetClipRect(int(x) + 7, int(y) + 1, 23, 5);
                        m_sprite->Draw(&pattern, source, scale.x, scale.y, x, y, tint);
                        ui::UIClip::Instance().Reset();
                        ++k;
                    }
            // Wider than a span, at one texel a pixel and stretched.
            m_sprite->Draw(&pattern, VLRectF{0, 0, 60, 12}, 10, 1, 3, 150, 0xffffffff);
            // 60 texels at 9.5 make 570 pixels. Its rows 163 to 174 lie clear of the strips at 150
            // and 176, so the three do not blend with each other.
            m_sprite->Draw(&pattern, VLRectF{0, 0, 60, 12}, 9.5f, 1, 3, 163, 0xc0ffffff);
            m_sprite->Draw(&background, VLRectF{10, 20, 590, 21}, 1, 1, 4, 176, 0xffffffff);
        });
        Fnv hash;
        // Hashes the screen itself; the picture Frame captured is not used. A failure prints the
        // new hash in hex, the form the table uses.
        hash.AddPixels(*g_Render.GetScreen());
        EXPECT_EQ(hash.Get(), c.hash) << "screen of " << c.depth << " bits: 0x" << std::hex << hash.Get();
    }
}

// An opaque picture drawn at another size than its own is kept from its last
// draw: drawn again, it gives the pixels sampling gave, and a move, a clip or
// another picture loaded into the same texture draws anew.
TEST_F(VLSpriteTest, AnOpaquePictureDrawnAgainAtAnotherSizeGivesTheSamePixels)
{
    for (const int depth : {32, 16}) {
        m_app.End();
        Open(depth, 600, 180);
        std::vector<uint32_t> mirrored = BackgroundTexels(600, 180);
        // Reversing the whole list turns the picture by half a turn: other texels, but the same
        // size and still opaque, so size alone cannot tell the two files apart.
        std::reverse(mirrored.begin(), mirrored.end());
        testsupport::WriteFile("background.tga", testsupport::MakeTga(600, 180, BackgroundTexels(600, 180)));
        testsupport::WriteFile("mirrored.tga", testsupport::MakeTga(600, 180, mirrored));
        VLTexture picture;
        ASSERT_TRUE(picture.Load("background.tga"));
        ASSERT_TRUE(picture.IsOpaque());
        // Draws one frame and returns the hash of its screen. The second draw covers more than its
        // clip of 200 x 60, so moving clipLeft changes which pixels show while the draw's own
        // arguments stay equal.
        const auto screen = [&](const VLTexture& texture, float x, int clipLeft) {
            Frame([&] {
                m_sprite->Draw(&texture, VLRectF{0, 0, 600, 180}, 0.78125f, 0.9f, x, 3, 0xffffffff);
                ui::UIClip::Instance().SetClipRect(clipLeft, 90, 200, 60);
                m_sprite->Draw(&texture, VLRectF{20.5f, 10, 300, 90}, 1.7f, 1.3f, 250, 80, 0xffffffff);
                ui::UIClip::Instance().Reset();
            });
            Fnv hash;
            hash.AddPixels(*g_Render.GetScreen());
            return hash.Get();
        };
        const uint64_t first = screen(picture, 2.5f, 260);
        // Each setting is drawn twice: the repeat must match, and the next setting must differ
        // from the one before, or pixels kept wrongly would pass unnoticed.
        EXPECT_EQ(screen(picture, 2.5f, 260), first) << depth << " bits";
        const uint64_t moved = screen(picture, 3.0f, 260);
        EXPECT_NE(moved, first);
        EXPECT_EQ(screen(picture, 3.0f, 260), moved);
        const uint64_t clipped = screen(picture, 3.0f, 300);
        EXPECT_NE(clipped, moved);
        EXPECT_EQ(screen(picture, 3.0f, 300), clipped);
        // Loaded into the same object, so the texture's address and size stay as they were and
        // only its texels tell that kept pixels are out of date.
        ASSERT_TRUE(picture.Load("mirrored.tga"));
        const uint64_t reloaded = screen(picture, 2.5f, 260);
        EXPECT_NE(reloaded, first);
        EXPECT_EQ(screen(picture, 2.5f, 260), reloaded);
        // A texture object not drawn before has no earlier draw to reuse, so its pixels confirm
        // those of the reloaded one.
        VLTexture fresh;
        ASSERT_TRUE(fresh.Load("mirrored.tga"));
        EXPECT_EQ(screen(fresh, 2.5f, 260), reloaded);
    }
}

TEST(VLTexture, RowsAreCutIntoClearOpaqueAndMixedRunsOfTheirAlpha)
{
    const testsupport::ScopedWorkDir dir;
    testsupport::WriteFile("pattern.tga", testsupport::MakeTga(60, 12, AlphaPatternTexels(60, 12)));
    VLTexture texture;
    ASSERT_TRUE(texture.Load("pattern.tga"));
    const auto runs = [&](int y) {
        std::vector<std::tuple<int, int, VLAlphaKind>> out;
        // Runs are half open, from start up to but not including end, and each begins where the
        // one before ended, so together they cover the row.
        for (const VLAlphaRun* run = texture.GetRunsBegin(y); run != texture.GetRunsEnd(y); ++run)
            out.emplace_back(run->start, run->end, run->kind);
        return out;
    };
    using R = std::vector<std::tuple<int, int, VLAlphaKind>>;
    constexpr VLAlphaKind kClear = VLAlphaKind::Clear;
    constexpr VLAlphaKind kOpaque = VLAlphaKind::Opaque;
    constexpr VLAlphaKind kMixed = VLAlphaKind::Mixed;
    // The 30-texel pattern fits twice into 60: 10 clear, 12 opaque, then 8 of changing alpha that
    // stay together as one mixed run.
    EXPECT_EQ(runs(0), (R{{0, 10, kClear}, {10, 22, kOpaque}, {22, 30, kMixed}, {30, 40, kClear}, {40, 52, kOpaque},
                          {52, 60, kMixed}}));
    EXPECT_EQ(runs(1), (R{{0, 60, kOpaque}}));
    EXPECT_EQ(runs(2), (R{{0, 60, kClear}}));
    EXPECT_EQ(runs(3), (R{{0, 60, kMixed}})) << "stretches of three are too short to be runs";
    // The 22-texel pattern is cut off in its third round. Nine opaque texels still make a run of
    // their own, but the seven clear ones left from 53 to 60 do not.
    EXPECT_EQ(runs(5), (R{{0, 9, kOpaque}, {9, 21, kClear}, {21, 22, kMixed}, {22, 31, kOpaque}, {31, 43, kClear},
                          {43, 44, kMixed}, {44, 53, kOpaque}, {53, 60, kMixed}}))
        << "a short clear stretch at the row's end joins the mixed run";
}

TEST_F(VLSpriteTest, EngineTextStaysInsideTheClipAndDrawsItsShadowFirst)
{
    CVLFont font;
    ASSERT_TRUE(font.CreateFont(&g_Render, "font", 16, 3, 0));
    const testsupport::BmpImage shot = Frame([&] {
        ui::UIClip::Instance().SetClipRect(0, 0, 20, 240);
        // The text starts inside the 20-pixel clip and would run on past it. The shadowed letter
        // stands at 100, to the right of the columns checked for overflow, so it cannot disturb
        // that check.
        font.DrawText("WWWWWWWW", 5, 20, 0xffffffff);
        ui::UIClip::Instance().Reset();
        font.DrawTextShadow("W", 101, 101, 100, 100, 0xff0000ff, 0xffffffff);
    });
    EXPECT_GT(shot.CountOtherThan(0, 0, 20, 20, 40), 0);
    EXPECT_EQ(shot.CountOtherThan(0, 20, 0, 90, 240), 0);
    const auto& calls = g_Render.GetRecorder().GetCalls();
    // One entry for the clipped text and two for the shadowed one: the shadow at 101 in blue, then
    // the letter at 100 in white, which must come last to lie on top.
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[1].x1, 101);
    EXPECT_EQ(calls[1].colour, 0xff0000ffu);
    EXPECT_EQ(calls[2].x1, 100);
    EXPECT_EQ(calls[2].colour, 0xffffffffu);
}

TEST_F(VLSpriteTest, FontsMeasureOneWidthPerByte)
{
    CVLFont font;
    ASSERT_TRUE(font.CreateFont(&g_Render, "font", 12, 3, 0));
    VLSize one;
    VLSize mixed;
    VLSize chinese;
    ASSERT_TRUE(font.GetTextSize("i", &one));
    // Two letters and one two-byte character make four bytes, as wide as four times "i". The wide
    // W measures no more than the narrow i.
    ASSERT_TRUE(font.GetTextSize("iW\xD6\xD0", &mixed));
    ASSERT_TRUE(font.GetTextSize("\xD6\xD0\xCE\xC4", &chinese));
    EXPECT_GT(one.cx, 0);
    EXPECT_EQ(mixed.cx, 4 * one.cx);
    EXPECT_EQ(chinese.cx, 4 * one.cx);
}

TEST(VLTexture, FilesWithoutAlphaAreOpaqueAndMissingFilesLoadNothing)
{
    VLTexture bmp;
    ASSERT_TRUE(bmp.Load((std::string(GIX_TEST_DATA_DIR) + "/blue8.tga").c_str()));
    EXPECT_EQ(bmp.GetWidth(), 8);
    EXPECT_EQ(bmp.GetRow(3)[3], 0xff0000ffu);
    VLTexture missing;
    // A failed load must leave the texture empty, with a width of 0, rather than half set up.
    EXPECT_FALSE(missing.Load("texture/none.tga"));
    EXPECT_FALSE(missing.IsLoaded());
    EXPECT_EQ(missing.GetWidth(), 0);
}

TEST(VLTexture, DamagedPictureFilesLoadOrFailButNeverCrash)
{
    const testsupport::ScopedWorkDir dir;
    std::vector<uint32_t> texels;
    for (uint32_t i = 0; i < 16; ++i)
        texels.push_back(0x80000000u | i * 0x111111u);
    const std::string valid = testsupport::MakeTga(4, 4, texels);
    int loaded = 0;
    // Every copy overwrites the same file and is loaded into a new texture, so nothing carries
    // over from one copy to the next.
    testsupport::ForEachDamagedCopy(valid, [&](std::string_view copy) {
        testsupport::WriteFile("damaged.tga", std::string(copy));
        VLTexture texture;
        // Either result is accepted. When a copy loads, its last texel is read, because a size
        // larger than the texels held would show there first.
        if (texture.Load("damaged.tga")) {
            ++loaded;
            ASSERT_GT(texture.GetWidth(), 0);
            ASSERT_GT(texture.GetHeight(), 0);
            (void)texture.GetRow(texture.GetHeight() - 1)[texture.GetWidth() - 1];
        }
    });
    // If every copy were refused, the checks on loaded textures would never have run.
    EXPECT_GT(loaded, 0);
}
