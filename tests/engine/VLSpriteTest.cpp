#include "EngineTestApp.h"

#include "engine/CVLFont.h"
#include "engine/UIClip.h"
#include "engine/VLRender.h"
#include "engine/VLSprite.h"
#include "engine/VLTexture.h"
#include "support/DamagedCopies.h"
#include "support/Pictures.h"
#include "support/ScopedWorkDir.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace enginetest;
using namespace Vexlor;

namespace {

constexpr uint32_t kRed = 0xffff0000;
constexpr uint32_t kHalfGreen = 0x8000ff00;

// A screen of the given depth on a black background, recording, with a 4 x 4
// texture "half.tga": red in the left two columns, half-transparent green in
// the right two, and a white one "white.tga".
class VLSpriteTest : public ::testing::Test {
protected:
    void Open(int depth)
    {
        RegisterTestClass();
        ASSERT_TRUE(m_app.Init(nullptr, kClassName, 320, 240, depth, 0));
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
        ui::UIClip::Instance().Reset();
        g_Render.GetRecorder().Enable(false);
        m_app.End();
    }

    // Draws one frame and reads it back.
    testsupport::BmpImage Frame(const std::function<void()>& draw)
    {
        m_app.draw = draw;
        m_app.Frame(1);
        EXPECT_TRUE(g_Render.CaptureScreen("sprite.bmp"));
        testsupport::BmpImage shot;
        shot.Load("sprite.bmp");
        return shot;
    }

    testsupport::ScopedWorkDir m_dir;
    TestApp m_app;
    VLTexture m_half;
    VLTexture m_white;
    std::unique_ptr<VLSprite> m_sprite;
};

} // namespace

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
    EXPECT_NEAR(int(shot.At(42, 10) >> 8 & 0xff), 64, 1);
    EXPECT_EQ(shot.At(60, 10), 0x3366ccu);
    EXPECT_EQ(shot.At(65, 15), 0x3366ccu);
    EXPECT_EQ(shot.At(66, 15), 0u);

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
    const testsupport::BmpImage shot = Frame([&] {
        ui::UIClip::Instance().SetClipRect(102, 102, 3, 3);
        m_sprite->Draw(&m_half, VLRectF{0, 0, 4, 4}, 2.0f, 2.0f, 100, 100, 0xffffffff);
        ui::UIClip::Instance().Reset();
        // Only the texels of the source, even where the scaled pixel centre
        // falls on the edge of the next texel.
        m_sprite->Draw(&m_half, VLRectF{0, 0, 2, 4}, 3.0f, 1.0f, 150, 100, 0xffffffff);
        // Fractional source edges: half a texel drawn at scale 2 is one pixel.
        m_sprite->Draw(&m_half, VLRectF{1.5f, 0, 2.5f, 1}, 2.0f, 1.0f, 200, 100, 0xffffffff);
        m_sprite->Draw(&m_half, VLRectF{0, 0, 4, 4}, 1.0f, 1.0f, -1, -1, 0xffffffff);
    });
    ASSERT_TRUE(shot.IsLoaded());
    EXPECT_EQ(shot.CountOtherThan(0, 95, 95, 125, 125), 9) << "3 x 3 pixels inside the clip";
    EXPECT_EQ(shot.At(102, 102), 0xff0000u);
    EXPECT_EQ(shot.At(101, 102), 0u);
    EXPECT_EQ(shot.At(105, 104), 0u);
    EXPECT_EQ(shot.CountOtherThan(0xff0000, 150, 100, 156, 104), 0);
    EXPECT_EQ(shot.At(156, 100), 0u);
    EXPECT_EQ(shot.At(200, 100), 0xff0000u);
    EXPECT_EQ(shot.At(201, 100) >> 16, 0u);
    EXPECT_EQ(shot.At(202, 100), 0u);
    EXPECT_EQ(shot.At(0, 0), 0xff0000u) << "cut by the screen's edge";
    EXPECT_EQ(shot.At(1, 1) >> 16, 0u);
}

TEST_F(VLSpriteTest, DegenerateDrawsDrawNothingAndANullTextureIsRefused)
{
    const testsupport::BmpImage shot = Frame([&] {
        EXPECT_LT(m_sprite->Draw(nullptr, VLRectF{0, 0, 4, 4}, 1, 1, 0, 0, 0xffffffff), 0);
        for (const VLRectF source : {VLRectF{0, 0, 0, 4}, VLRectF{3, 0, 1, 4}, VLRectF{0, 0, 4, 4}})
            EXPECT_EQ(m_sprite->Draw(&m_half, source, 0.0f, 1.0f, 5, 5, 0xffffffff), 0);
        m_sprite->Draw(&m_half, VLRectF{0, 0, 4, 4}, -1.0f, 1.0f, 50, 5, 0xffffffff);
        m_sprite->Draw(&m_half, VLRectF{0, 0, 4, 4}, 1.0f, 1.0f, 1e30f, 5, 0xffffffff);
        m_sprite->Draw(&m_half, VLRectF{0, 0, 4, 4}, 1.0f, 1.0f, 60, 5, 0x00ffffff);
        m_sprite->Draw(&m_half, VLRectF{10, 10, 20, 20}, 1.0f, 1.0f, 70, 5, 0xffffffff);
    });
    EXPECT_EQ(shot.CountOtherThan(0, 0, 0, 320, 240), 0);
    EXPECT_EQ(g_Render.GetRecorder().GetCalls().size(), 7u) << "every draw with a texture is recorded";
    EXPECT_EQ(VLSprite::Create(nullptr), nullptr);
}

TEST_F(VLSpriteTest, ASixteenBitScreenTakesTintedAndBlendedTexels)
{
    m_app.End();
    Open(16);
    const testsupport::BmpImage shot = Frame([&] {
        m_sprite->Draw(&m_white, VLRectF{0, 0, 2, 2}, 4.0f, 4.0f, 10, 10, 0xffff0000);
        m_sprite->Draw(&m_half, VLRectF{2, 0, 4, 4}, 1.0f, 1.0f, 30, 10, 0xffffffff);
    });
    ASSERT_TRUE(shot.IsLoaded());
    EXPECT_GE(shot.At(12, 12) >> 16, 0xf0u);
    EXPECT_EQ(shot.At(12, 12) & 0xffff, 0u);
    EXPECT_NEAR(int(shot.At(30, 10) >> 8 & 0xff), 128, 8);
}

TEST_F(VLSpriteTest, EngineTextStaysInsideTheClipAndDrawsItsShadowFirst)
{
    CVLFont font;
    ASSERT_TRUE(font.CreateFont(&g_Render, "font", 16, 3, 0));
    const testsupport::BmpImage shot = Frame([&] {
        ui::UIClip::Instance().SetClipRect(0, 0, 20, 240);
        font.DrawText("WWWWWWWW", 5, 20, 0xffffffff);
        ui::UIClip::Instance().Reset();
        font.DrawTextShadow("W", 101, 101, 100, 100, 0xff0000ff, 0xffffffff);
    });
    EXPECT_GT(shot.CountOtherThan(0, 0, 20, 20, 40), 0);
    EXPECT_EQ(shot.CountOtherThan(0, 20, 0, 90, 240), 0);
    const auto& calls = g_Render.GetRecorder().GetCalls();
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
    testsupport::ForEachDamagedCopy(valid, [&](std::string_view copy) {
        testsupport::WriteFile("damaged.tga", std::string(copy));
        VLTexture texture;
        if (texture.Load("damaged.tga")) {
            ++loaded;
            ASSERT_GT(texture.GetWidth(), 0);
            ASSERT_GT(texture.GetHeight(), 0);
            (void)texture.GetRow(texture.GetHeight() - 1)[texture.GetWidth() - 1];
        }
    });
    EXPECT_GT(loaded, 0);
}
