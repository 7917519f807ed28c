/*
 * Exercises a picture made of numbered frames, each with its own texture cell, scale and colour,
 * and one of them current. Frames are filled by SetImage or the load methods, and a scale of 0
 * asks for stretching to the owner, which Refresh works out again when the owner's size changes.
 * Indexes outside the count are ignored throughout instead of failing. Some operations on the
 * whole picture look at frame 0 first, so an empty frame 0 matters even when another one is
 * current.
 */
#include "GuiFixture.h"

#include "gui/core/CGuiData.h"
#include "gui/draw/CGuiPic.h"

using GUI::CGuiData;
using GUI::CGuiPic;
using GUI::stGuiFrame;
using Vexlor::VLDrawKind;

namespace {

using CGuiPicTest = GuiFixture;

CGuiData* Owner(int width, int height)
{
    // No Refresh is needed, since stretching uses only the width and height that were set.
    auto* owner = new CGuiData;
    owner->SetSize(width, height);
    return owner;
}

} // namespace

TEST_F(CGuiPicTest, FrameCountsAndIndexesPastTheCountAreIgnored)
{
    // A count of 0 is raised to 1, so frame 0 exists in every picture.
    CGuiPic none(nullptr, 0);
    EXPECT_EQ(none.GetMax(), 1);
    EXPECT_TRUE(none.IsNull());

    const int texture = Texture("texture/test/strip.tga", 40, 10, 0xffffffff);
    CGuiPic pic(nullptr, 3);
    // Cuts the strip into cells at x 0, 10 and 20; the source edges checked further down tell the
    // frames apart by these.
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(pic.SetImage(i, texture, i * 10, 0, 10, 10, 1.0f, 1.0f));
    EXPECT_FALSE(pic.SetImage(3, texture, 0, 0, 10, 10, 1.0f, 1.0f));
    pic.SetFrame(2);
    for (const int bad : {3, 4, -1}) {
        SCOPED_TRACE(bad);
        pic.SetFrame(bad);
        EXPECT_EQ(pic.GetFrame(), 2);
        EXPECT_EQ(pic.GetImage(bad), nullptr);
        EXPECT_EQ(pic.GetWidth(bad), 0);
        pic.SetFrameScale(bad, 100, 100);
    }
    pic.Next();
    EXPECT_EQ(pic.GetFrame(), 0) << "after the last frame the first";
    EXPECT_EQ(pic.GetWidth(1), 10);

    Frame([&] {
        pic.RenderFrame(3, 0, 0);
        pic.RenderFrame(-1, 0, 0);
        pic.RenderFrame(1, 5, 6);
        pic.RenderAll(50, 50);
    });
    const auto sprites = CallsOf(VLDrawKind::Sprite);
    // The two bad indexes draw nothing; one call comes from frame 1 and three from RenderAll, the
    // last of them frame 2.
    ASSERT_EQ(sprites.size(), 4u);
    EXPECT_EQ(sprites[0].srcLeft, 10.0f);
    EXPECT_EQ(sprites[0].x, 5.0f);
    EXPECT_EQ(sprites[3].srcLeft, 20.0f);

    // Setting the count discards the loaded frames and goes back to frame 0, even when the count
    // grows.
    pic.SetMax(4);
    EXPECT_EQ(pic.GetMax(), 4);
    EXPECT_EQ(pic.GetFrame(), 0);
    EXPECT_TRUE(pic.IsNull()) << "a new count starts with default frames";
}

TEST_F(CGuiPicTest, EmptySizesRefuseAndScaleZeroStretchesToTheOwnerOnly)
{
    const int texture = Texture("texture/test/cell.tga", 10, 10, 0xffffffff);
    CGuiPic loose;
    // An empty width or height is refused before anything is stored, so the frame stays without a
    // texture.
    EXPECT_FALSE(loose.SetImage(0, texture, 0, 0, 0, 10, 1.0f, 1.0f));
    EXPECT_TRUE(loose.IsNull());
    EXPECT_FALSE(loose.SetImage(0, texture, 0, 0, 10, 0, 1.0f, 1.0f));
    ASSERT_TRUE(loose.SetImage(0, texture, 0, 0, 10, 10, 0.0f, 0.0f));
    EXPECT_EQ(loose.GetImage(0)->fScaleX, 1.0f) << "no owner: scale 1.0";
    EXPECT_FALSE(loose.IsStretch());

    CGuiData* owner = Owner(40, 20);
    CGuiPic stretched(owner, 2);
    ASSERT_TRUE(stretched.SetImage(0, texture, 0, 0, 10, 10, 0.0f, 0.0f));
    EXPECT_TRUE(stretched.IsStretch());
    // The scales come from owner size over cell size: 40 / 10 = 4 and 20 / 10 = 2. After the
    // resize they are 30 / 10 = 3 and 50 / 10 = 5, but only once Refresh has run.
    EXPECT_EQ(stretched.GetWidth(), 40);
    EXPECT_EQ(stretched.GetHeight(), 20);
    owner->SetSize(30, 50);
    stretched.Refresh();
    EXPECT_EQ(stretched.GetImage(0)->fScaleX, 3.0f);
    EXPECT_EQ(stretched.GetImage(0)->fScaleY, 5.0f);
    EXPECT_EQ(stretched.GetImage(1)->fScaleX, 1.0f) << "a frame without texture keeps its scale";
    // An explicit scale takes the picture out of stretching, so later sizes of the owner no longer
    // matter.
    ASSERT_TRUE(stretched.SetImage(0, texture, 0, 0, 10, 10, 2.0f, 2.0f));
    EXPECT_FALSE(stretched.IsStretch());

    CGuiPic all(owner, 4);
    EXPECT_TRUE(all.LoadAllImage("texture/test/cell.tga", 10, 10));
    // The frames are taken side by side, cell i at x = i * 10.
    EXPECT_EQ(all.GetImage(3)->nX, 30);
    EXPECT_EQ(all.GetImage(3)->nTexture, texture);
    EXPECT_EQ(all.GetWidth(3), 30);
    EXPECT_TRUE(all.IsStretch());
}

TEST_F(CGuiPicTest, AnUnloadedFrameDrawsTransparentUntilItsAlphaIsSet)
{
    const int texture = Texture("texture/test/cell.tga", 10, 10, 0xffffffff);
    CGuiPic pic(nullptr, 2);
    ASSERT_TRUE(pic.LoadImage("texture/test/cell.tga", 10, 10, 0));
    ASSERT_TRUE(pic.LoadImage("texture/test/cell.tga", 10, 10, 1));
    pic.UnLoadImage(0);
    const stGuiFrame& cleared = *pic.GetImage(0);
    EXPECT_EQ(cleared.nTexture, -1);
    EXPECT_EQ(cleared.dwColor, 0u);
    EXPECT_EQ(cleared.fScaleX, 0.0f);
    EXPECT_EQ(pic.GetImage(1)->nTexture, texture);
    pic.UnLoadImage(5);
    EXPECT_EQ(pic.GetImage(1)->nTexture, texture);

    // SetImage fills in texture, cell and scale but not the colour, which unloading set to 0. The
    // sprite is still issued, with alpha 0.
    ASSERT_TRUE(pic.SetImage(0, texture, 0, 0, 10, 10, 1.0f, 1.0f));
    Frame([&] { pic.Render(0, 0); });
    ASSERT_EQ(CallsOf(VLDrawKind::Sprite).size(), 1u);
    EXPECT_EQ(CallsOf(VLDrawKind::Sprite)[0].colour, 0u);
    // Only the top byte changes, so the frame comes out black, not white. RenderAlpha ignores the
    // stored colour and uses white with its own alpha, 160 = 0xA0.
    pic.SetAlpha(255);
    Frame([&] {
        pic.Render(0, 0);
        pic.RenderAlpha(20, 0, 160);
    });
    EXPECT_EQ(CallsOf(VLDrawKind::Sprite)[0].colour, 0xFF000000u);
    EXPECT_EQ(CallsOf(VLDrawKind::Sprite)[1].colour, 0xA0FFFFFFu);

    // Without an index all frames are reset, and to a scale of 1.0, where unloading a single frame
    // left 0.0.
    pic.UnLoadImage();
    EXPECT_TRUE(pic.IsNull());
    EXPECT_EQ(pic.GetImage(1)->nTexture, -1);
    pic.SetScale(50, 50);
    EXPECT_EQ(pic.GetImage(1)->fScaleX, 1.0f) << "nothing while frame 0 has no texture";
}

TEST_F(CGuiPicTest, CopiesOwnTheirFrames)
{
    const int texture = Texture("texture/test/cell.tga", 10, 10, 0xffffffff);
    CGuiPic source(nullptr, 2);
    source.SetImage(1, texture, 0, 0, 10, 10, 1.0f, 1.0f);
    source.SetFrame(1);
    CGuiPic copy(source);
    CGuiPic assigned(nullptr, 2);
    assigned.Copy(source);
    source.SetScale(20, 30);
    for (CGuiPic* pic : {&copy, &assigned}) {
        EXPECT_EQ(pic->GetFrame(), 1);
        EXPECT_EQ(pic->GetImage(1)->nTexture, texture);
        EXPECT_EQ(pic->GetImage(1)->fScaleX, 1.0f);
    }
    EXPECT_EQ(source.GetWidth(1), 10) << "frame 0 has no texture: SetScale did nothing";
    // Both take a size in pixels: 20 and 30 over the 10 x 10 cell give scales 2 and 3. Unlike
    // SetScale they work although frame 0 is empty.
    source.SetScaleW(20);
    source.SetScaleH(30);
    EXPECT_EQ(source.GetWidth(1), 20);
    EXPECT_EQ(source.GetHeight(1), 30);
}
